#include "fixture.h"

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
