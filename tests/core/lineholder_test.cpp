#include "fixture.h"
#include "platform/text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>
#include <utility>

using fixture::cp;
using fixture::lines;
using Lines = std::vector<std::string>;

namespace {

TEST(LineHolder, AppendsWhileUnsorted) {
    auto h = fixture::holderOf({"в", "а", "б", "а", "А"});
    EXPECT_EQ(lines(h), (Lines{"в", "а", "б", "а", "А"}));
}

// Lines equal but for letter case stay, in the order they came.
TEST(LineHolder, SortingKeepsEveryLine) {
    auto h = fixture::holderOf({"в", "а", "Б", "А", "а"});
    h.setSorted(true);
    EXPECT_EQ(lines(h), (Lines{"а", "А", "а", "Б", "в"}));
}

TEST(LineHolder, SortedAddDropsLinesEqualIgnoringCase) {
    core::LineHolder h;
    h.setSorted(true);
    for (const char* l : {"Самара#846", "Москва#495", "САМАРА#846", "москва#495", "Анапа#86133",
                          "ёлка", "Ёлка", "елка", "і", "І", "ў", "Ў", "Latin", "LATIN"})
        h.add(cp(l));
    // The first of equal lines stays; е and ё are different letters; the
    // Russian collation puts Cyrillic before Latin.
    EXPECT_EQ(lines(h), (Lines{"Анапа#86133", "елка", "ёлка", "і", "Москва#495", "Самара#846", "ў",
                               "Latin"}));
}

// Two lines are equal when they differ in letter case alone; every other
// difference keeps both, also where the collation weighs the texts alike.
TEST(LineHolder, EqualOnlyWhenLetterCaseAloneDiffers) {
    struct Case {
        std::string a, b;
        bool equal;
    } cases[] = {
        {cp("самара"), cp("САМАРА"), true},
        {cp("Ё"), cp("ё"), true},
        {cp("Самара#846"), cp("сАМАРА#846"), true},
        {"Latin", "LATIN", true},
        {cp("ё"), cp("е"), false},
        {cp("№1"), "No1", false},
        {cp("a\u00a0b"), "a b", false}, // a no-break space
        {cp("T…"), "T...", false},
        {cp("™"), "TM", false},
        {"a\x01"
         "b",
         "ab", false},
        {"a\xad"
         "b",
         "ab", false}, // a soft hyphen
    };
    for (const Case& c : cases) {
        for (const auto& [first, second] : {std::pair(c.a, c.b), std::pair(c.b, c.a)}) {
            SCOPED_TRACE(fixture::utf8(first) + " | " + fixture::utf8(second));
            // One at a time, as the country file goes in.
            core::LineHolder added;
            added.setSorted(true);
            added.add(first);
            added.add(second);
            // A whole list, as the town file goes in.
            core::LineHolder assigned;
            assigned.setSorted(true);
            assigned.assign(std::vector<std::string>{first, second});
            // The second added when the first is held already.
            core::LineHolder held;
            held.setSorted(true);
            held.add(first);
            ASSERT_EQ(held.count(), 1u);
            held.add(second);
            for (const core::LineHolder* h : {&added, &assigned, &held}) {
                if (c.equal) {
                    EXPECT_EQ(lines(*h), Lines{fixture::utf8(first)});
                } else {
                    Lines got = lines(*h);
                    std::sort(got.begin(), got.end());
                    Lines both{fixture::utf8(first), fixture::utf8(second)};
                    std::sort(both.begin(), both.end());
                    EXPECT_EQ(got, both);
                }
            }
        }
    }
}

// Lines the collation weighs alike but the holder keeps apart get one fixed
// place among themselves, whatever order they come in, and the lines around
// them keep the collation's order.
TEST(LineHolder, LinesKeptApartHaveAFixedPlace) {
    const Lines sorted{"Nn", "No1", "№1", "No1 ", "No2"};
    std::vector<std::string> list;
    for (const auto& l : sorted)
        list.push_back(cp(l));
    std::sort(list.begin(), list.end());
    do {
        core::LineHolder h;
        h.setSorted(true);
        h.assign(list);
        EXPECT_EQ(lines(h), sorted);
        core::LineHolder unsorted;
        for (const auto& l : list)
            unsorted.add(l);
        unsorted.setSorted(true);
        EXPECT_EQ(lines(unsorted), sorted);
    } while (std::next_permutation(list.begin(), list.end()));
}

TEST(LineHolder, SortedAddAgainstLinesHeldBefore) {
    auto h = fixture::holderOf({"б", "а", "б"});
    h.setSorted(true); // the two б stay
    h.add(cp("Б"));
    h.add(cp("в"));
    EXPECT_EQ(lines(h), (Lines{"а", "б", "б", "в"}));
}

// A holder in order lets its collation keys go and makes them again for
// the next lines: a long one (its keys made on several threads) places them
// as the first lines were placed.
TEST(LineHolder, LaterLinesFindTheirPlacesAfterAReadAndAResort) {
    std::vector<std::string> many;
    for (int i = 9999; i >= 0; --i)
        many.push_back(cp("Город ") + std::to_string(100000 + i));
    core::LineHolder h;
    h.setSorted(true);
    h.assign(many);
    ASSERT_EQ(h.count(), 10000u);
    EXPECT_EQ(h.at(0), cp("Город 100000"));
    h.add(cp("ГОРОД 100005")); // equal but for letter case: dropped
    h.add(cp("Город 100005а"));
    h.add(cp("Город 099999"));
    ASSERT_EQ(h.count(), 10002u);
    EXPECT_EQ(h.at(0), cp("Город 099999"));
    EXPECT_EQ(h.at(6), cp("Город 100005"));
    EXPECT_EQ(h.at(7), cp("Город 100005а"));
    // Unsorted lines appended, then the whole sorted again.
    h.setSorted(false);
    h.add(cp("Город 000001"));
    EXPECT_EQ(h.at(10002), cp("Город 000001"));
    h.setSorted(true);
    EXPECT_EQ(h.at(0), cp("Город 000001"));
    EXPECT_EQ(h.at(10002), cp("Город 109999"));
    h.add(cp("город 000001"));
    EXPECT_EQ(h.count(), 10003u);
}

TEST(LineHolder, AssignFollowsTheFlag) {
    const std::vector<std::string> list{cp("б"), cp("а"), cp("Б")};
    core::LineHolder off;
    off.assign(list);
    EXPECT_EQ(lines(off), (Lines{"б", "а", "Б"}));
    core::LineHolder on;
    on.setSorted(true);
    on.add(cp("x"));
    on.assign(list); // cleared first
    EXPECT_EQ(lines(on), (Lines{"а", "б"}));
}

// A holder that takes its lines' text over holds what a copying one holds:
// for a text short enough to live inside its string object, for a long one,
// with the flag off and on, and with lines added after it.
TEST(LineHolder, AssignTakingTheTextOverHoldsTheSameLines) {
    std::string longText;
    for (int i = 0; i < 3000; ++i)
        longText += cp("я");
    longText += cp("баБ");
    for (const std::string& text : {cp("бааБ"), longText}) {
        const std::size_t n = text.size();
        for (bool sorted : {false, true}) {
            std::string owned = text;
            const std::vector<std::string_view> views = {
                std::string_view(owned).substr(0, n - 3), std::string_view(owned).substr(n - 3, 1),
                std::string_view(owned).substr(n - 2, 1), std::string_view(owned).substr(n - 1)};
            core::LineHolder copying, taking;
            copying.setSorted(sorted);
            taking.setSorted(sorted);
            copying.assign(views);
            taking.assign(std::move(owned), views);
            owned.assign(n, 'x'); // what the holder took must not be read through the views
            EXPECT_EQ(lines(taking), lines(copying)) << n << (sorted ? " sorted" : "");
            copying.add(cp("в"));
            taking.add(cp("в"));
            EXPECT_EQ(lines(taking), lines(copying)) << n << (sorted ? " sorted" : "");
        }
    }
    core::LineHolder h;
    std::string text = "abc";
    const std::string elsewhere = "d";
    EXPECT_THROW(h.assign(std::move(text), {std::string_view(elsewhere)}), std::logic_error);
}

// A long list is sorted with each line keyed once, a longer one a bucket at
// a time (the lists below are of both lengths). Whatever the way, the
// holder holds what one stable sort by the keys gives: held lines stay,
// the first of equal added lines stays unless an equal line is held, and
// equal lines keep the order they came in, also where thousands of them in
// every letter case lie around a bucket's bound. A list that comes nearly
// in order (as the data files do: a few lines and a block out of place) is
// sorted by comparing lines instead, with the same outcome.
class LongLists : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(LongLists, HoldWhatOneSortGives) {
    // Lines of a few shapes, a tenth of them one line in changing letter case.
    std::vector<std::string> all;
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    const auto [count, nearlyInOrder] = GetParam();
    for (int i = 0; i < count; ++i) {
        std::string line = (next() >> 16) % 10 == 0
                               ? cp("Одинаковая строка")
                               : cp("Город ") + std::to_string((next() >> 8) % 30000) + "#" +
                                     cp(i % 3 ? "з" : "Ж");
        for (char& c : line)
            if ((next() >> 20) % 4 == 0)
                c = platform::upperCp1251(c);
        all.push_back(line);
    }
    if (nearlyInOrder) {
        std::stable_sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
            return platform::collate(a, b, platform::CaseRule::Ignore) < 0;
        });
        std::rotate(all.begin() + count / 3, all.begin() + count / 2,
                    all.begin() + count / 2 + 500);
        for (int i = 0; i + 997 < count; i += 997 * 7)
            std::swap(all[std::size_t(i)], all[std::size_t(count - 1 - i)]);
    }
    // The model: every line with its key, stably sorted; `added` marks the
    // lines that come in while the flag is on.
    struct Line {
        std::string key, text;
        bool added;
    };
    auto model = [](const std::vector<std::string>& held, const std::vector<std::string>& added) {
        std::vector<Line> lines;
        for (const auto* list : {&held, &added})
            for (const auto& t : *list)
                lines.push_back(
                    {platform::collationKey(t, platform::CaseRule::Ignore), t, list == &added});
        auto compare = [](const Line& a, const Line& b) {
            return platform::compareIgnoringCase(a.key, a.text, b.key, b.text);
        };
        std::stable_sort(lines.begin(), lines.end(),
                         [&](const Line& a, const Line& b) { return compare(a, b) < 0; });
        Lines out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].added || i == 0 || compare(lines[i - 1], lines[i]) != 0)
                out.push_back(fixture::utf8(lines[i].text));
        return out;
    };
    const std::vector<std::string> first(all.begin(), all.begin() + count * 2 / 3);
    const std::vector<std::string> later(all.begin() + count * 2 / 3, all.end());

    core::LineHolder assigned; // flag on: equal lines dropped
    assigned.setSorted(true);
    assigned.assign(all);
    EXPECT_EQ(lines(assigned), model({}, all));

    core::LineHolder resorted; // flag off, then on: every line stays
    resorted.assign(first);
    resorted.setSorted(true);
    const Lines held = model(first, {});
    EXPECT_EQ(lines(resorted), held);
    ASSERT_EQ(held.size(), first.size());
    for (const auto& l : later)
        resorted.add(l);
    EXPECT_EQ(lines(resorted), model(first, later));
}

INSTANTIATE_TEST_SUITE_P(LineHolder, LongLists,
                         testing::Combine(testing::Values(90000, 300000), testing::Bool()));

TEST(LineHolder, ClearKeepsTheFlag) {
    core::LineHolder h;
    h.setSorted(true);
    h.clear();
    EXPECT_TRUE(h.sorted());
    h.add(cp("a"));
    h.add(cp("A"));
    EXPECT_EQ(h.count(), 1u);
}

} // namespace
