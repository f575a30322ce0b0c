#include "fixture.h"

#include <gtest/gtest.h>

using fixture::cp;
using fixture::lines;
using Lines = std::vector<std::string>;

namespace {

TEST(LineHolder, AppendsWhileUnsorted) {
    auto h = fixture::holderOf({"в", "а", "б", "а", "А"});
    EXPECT_EQ(lines(h), (Lines{"в", "а", "б", "а", "А"}));
}

TEST(LineHolder, SortingKeepsEveryLine) {
    auto h = fixture::holderOf({"в", "а", "Б", "а", "А"});
    h.setSorted(true);
    Lines got = lines(h);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[4], "в");
    EXPECT_EQ(got[3], "Б");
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

TEST(LineHolder, SortedAddAgainstLinesHeldBefore) {
    auto h = fixture::holderOf({"б", "а", "б"});
    h.setSorted(true); // the two б stay
    h.add(cp("Б"));
    h.add(cp("в"));
    EXPECT_EQ(lines(h), (Lines{"а", "б", "б", "в"}));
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
