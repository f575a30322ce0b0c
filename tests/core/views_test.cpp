#include "fixture.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using fixture::outline;

namespace {

std::string townOutline(const std::vector<std::string>& lines) {
    return outline(*core::BuildTownTree(fixture::holderOf(lines)));
}

std::string mobileOutline(const std::vector<std::string>& lines) {
    return outline(*core::BuildMobileTree(fixture::holderOf(lines)));
}

TEST(BuildTownTree, Grouping) {
    struct Case {
        std::vector<std::string> lines;
        std::string want;
    } cases[] = {
        {{"R#C#X#1", "R#C#Y#2"}, "R\n  C\n    X [1]\n    Y [2]\n"},
        // A new region always starts a new second-level node.
        {{"R1#C#X#1", "R2#C#Y#2"}, "R1\n  C\n    X [1]\nR2\n  C\n    Y [2]\n"},
        {{"R#C"}, "R\n  C\n    -- [--]\n"},
        // Groups are compared byte for byte: runs of one text in two cases are separate nodes.
        {{"R#C#X#1", "r#C#Y#2", "R#C#Z#3"},
         "r\n  C\n    Y [2]\nR\n  C\n    X [1]\nR\n  C\n    Z [3]\n"},
        {{"R#C#X#1", "R#D#Y#2", "R#C#Z#3"}, "R\n  C\n    X [1]\n  C\n    Z [3]\n  D\n    Y [2]\n"},
        // Entries in order of their whole text: the name first, then the code.
        {{"R#C#Б#2", "R#C#А#9", "R#C#Б#1"}, "R\n  C\n    А [9]\n    Б [1]\n    Б [2]\n"},
        {{"Область А#Район Б#Посёлок В#12345"}, "Область А\n  Район Б\n    Посёлок В [12345]\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(townOutline(c.lines), c.want) << testing::PrintToString(c.lines);
}

TEST(BuildTownTree, ImagesAndCollapsed) {
    auto tree = core::BuildTownTree(fixture::holderOf({"R#C#X#1"}));
    EXPECT_EQ(outline(*tree, true), "R {01}\n  C {01}\n    X [1] {01}\n");
}

// A level longer than the stretch sortAll takes at a time, with one node's
// children across the stretch's end: each node's children in order, and
// every child still under its own parent.
TEST(ViewTreeSort, LongLevelSortsEachNodesChildrenApart) {
    struct Parent {
        const char* name;
        int children;
    } parents[] = {{"B", 3}, {"A", 70000}, {"C", 5}};
    core::ViewTree tree(2);
    char text[16];
    for (const Parent& p : parents) {
        tree.addNode(0, p.name, 0, 1);
        // Added last to first, with the parent's name: sorting must turn them round.
        for (int i = p.children - 1; i >= 0; --i) {
            std::snprintf(text, sizeof text, "%s%06d", p.name, i);
            tree.addNode(1, text, 0, 1);
        }
    }
    tree.sortAll();
    const auto& top = tree.level(0);
    ASSERT_EQ(top.size(), 3u);
    for (std::uint32_t t = 0; t < top.size(); ++t) {
        const std::string name(tree.text(top[t]));
        EXPECT_EQ(name, std::string(1, char('A' + t)));
        const int count = name == "A" ? 70000 : name == "B" ? 3 : 5;
        ASSERT_EQ(tree.childCount(0, t), std::uint32_t(count)) << name;
        for (std::uint32_t c = 0; c < tree.childCount(0, t); ++c) {
            const core::ViewNode& child = tree.level(1)[top[t].firstChild + c];
            std::snprintf(text, sizeof text, "%s%06u", name.c_str(), c);
            ASSERT_EQ(tree.text(child), text) << name << " child " << c;
            ASSERT_EQ(child.parent, t) << name << " child " << c;
        }
    }
}

// Groups found in order keep it, the others are sorted, and the outcome is
// one stable sort of each node's children by the collation, case counting:
// case twins apart ("а" before "А"), equal texts (told apart by their
// images) in the order they came. Groups in order and out of it lie side
// by side, under parents that move, on every level.
TEST(ViewTreeSort, GroupsInOrderOrNotAsOneStableSort) {
    struct Node {
        std::string text;
        std::uint8_t image;
        std::vector<Node> children;
    };
    std::uint8_t image = 0;
    auto leaves = [&](const std::vector<std::string>& texts) {
        std::vector<Node> nodes;
        nodes.reserve(texts.size());
        for (const auto& t : texts)
            nodes.push_back({t, std::uint8_t(image++ % 16), {}});
        return nodes;
    };
    std::vector<Node> top = {
        {"Б", 0, {{"б", 1, leaves({"1", "2", "3"})}, {"в", 2, leaves({"2", "1"})}}},
        {"А", 3, {{"а", 4, leaves({"x", "X", "x", "y"})}, {"А", 5, leaves({"y", "x"})}}},
        {"а", 6, {{"я", 7, leaves({})}, {"ю", 8, leaves({"к", "к", "л"})}, {"б", 9, {}}}},
        {"В", 10, {{"а", 11, leaves({"Y", "y", "x"})}}},
    };
    core::ViewTree tree(3);
    auto add = [&](auto&& self, const std::vector<Node>& nodes, std::size_t depth) -> void {
        for (const Node& n : nodes) {
            tree.addNode(depth, fixture::cp(n.text), n.image, 1);
            self(self, n.children, depth + 1);
        }
    };
    add(add, top, 0);
    tree.sortAll();

    auto sorted = [](auto&& self, std::vector<Node> nodes) -> std::vector<Node> {
        std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
            return platform::collate(fixture::cp(a.text), fixture::cp(b.text),
                                     platform::CaseRule::Respect) < 0;
        });
        for (Node& n : nodes)
            n.children = self(self, n.children);
        return nodes;
    };
    std::string want;
    auto write = [&](auto&& self, const std::vector<Node>& nodes, std::size_t depth) -> void {
        for (const Node& n : nodes) {
            want += std::string(depth * 2, ' ') + n.text + " {" + std::to_string(n.image) + "1}\n";
            self(self, n.children, depth + 1);
        }
    };
    write(write, sorted(sorted, top), 0);
    EXPECT_EQ(outline(tree, true), want);
}

// Sorting one level moves its nodes' children along with them, down every
// level: a node's children follow those of the node before it, also for a
// node without children between two with.
TEST(ViewTreeSort, DeeperLevelsFollowTheirParents) {
    core::ViewTree tree(3);
    for (const char* top : {"C", "B", "A"}) {
        tree.addNode(0, top, 0, 1);
        for (const char* mid : {"z", "y", "x"}) {
            tree.addNode(1, std::string(top) + mid, 0, 1);
            if (std::string_view(mid) == "y")
                continue; // childless
            for (const char* leaf : {"2", "1"})
                tree.addNode(2, std::string(top) + mid + leaf, 0, 1);
        }
    }
    tree.sortAll();
    std::string want;
    for (const char* top : {"A", "B", "C"}) {
        want += std::string(top) + "\n";
        for (const char* mid : {"x", "y", "z"}) {
            want += "  " + std::string(top) + mid + "\n";
            if (std::string_view(mid) != "y")
                for (const char* leaf : {"1", "2"})
                    want += "    " + std::string(top) + mid + leaf + "\n";
        }
    }
    EXPECT_EQ(outline(tree), want);
    // Every node lies among its parent's children.
    for (std::size_t d = 1; d < tree.depth(); ++d)
        for (std::uint32_t i = 0; i < tree.level(d).size(); ++i) {
            const std::uint32_t parent = tree.level(d)[i].parent;
            const std::uint32_t first = tree.level(d - 1)[parent].firstChild;
            EXPECT_TRUE(first <= i && i < first + tree.childCount(d - 1, parent))
                << "level " << d << " node " << i;
        }
}

TEST(BuildMobileTree, GroupsAndTexts) {
    EXPECT_EQ(mobileOutline({"Город А#Оператор Б#900", "Город А#Оператор В#901"}),
              "Город А\n  Оператор Б [900]\n  Оператор В [901]\n");
    EXPECT_EQ(mobileOutline({"Город А"}), "Город А\n  -- [--]\n");
    EXPECT_EQ(mobileOutline({"г#О#1", "Г#О#2"}), "г\n  О [1]\nГ\n  О [2]\n");
    auto friends = core::BuildFriendsTree(fixture::holderOf({"Работа#Иван#000-00-00"}));
    EXPECT_EQ(outline(*friends, true), "Работа {01}\n  Иван [000-00-00] {01}\n");
}

TEST(Builds, EmptyHolderFails) {
    core::LineHolder empty;
    EXPECT_FALSE(core::BuildTownTree(empty));
    EXPECT_FALSE(core::BuildMobileTree(empty));
    EXPECT_FALSE(core::BuildFriendsTree(empty));
    EXPECT_FALSE(core::BuildCountryGrid(empty));
}

TEST(BuildCountryGrid, OneRowPerLineInHolderOrder) {
    auto rows = core::BuildCountryGrid(fixture::holderOf({"Б#2", "А#", "В#3#лишнее"}));
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows,
              (core::CountryRows{
                  {fixture::cp("Б"), "2"}, {fixture::cp("А"), "--"}, {fixture::cp("В"), "3"}}));
}

} // namespace
