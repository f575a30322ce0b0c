#include "fixture.h"

#include <gtest/gtest.h>

using fixture::cp;
using fixture::outline;

namespace {

const std::vector<std::string> kTowns{
    "Самарская область#городской округ Самара#Самара#846",
    "Самарская область#Сызранский район#Сызрань# 8464",
    "Московская область#Подольск#Подольск#4967",
    "Москва#Москва#Москва#495",
};

std::string town(const std::vector<std::string>& lines, std::string_view pattern) {
    auto h = fixture::holderOf(lines);
    return outline(core::SearchTown(h, cp(pattern)), true);
}

TEST(SearchTown, Cases) {
    struct Case {
        std::vector<std::string> lines;
        std::string pattern;
        std::string want;
    } cases[] = {
        // The separators are part of the searched line.
        {kTowns, "#",
         "Москва {01+}\n  Москва {01+}\n    Москва [495] {11+}\n"
         "Московская область {01+}\n  Подольск {01+}\n    Подольск [4967] {11+}\n"
         "Самарская область {01+}\n  городской округ Самара {01+}\n    Самара [846] {11+}\n"
         "  Сызранский район {01+}\n    Сызрань [ 8464] {11+}\n"},
        // A text across two fields.
        {kTowns, "ара#84",
         "Самарская область {01+}\n  городской округ Самара {01+}\n    Самара [846] {11+}\n"},
        // A leading blank is part of the pattern.
        {kTowns, " 846",
         "Самарская область {01+}\n  Сызранский район {01+}\n    Сызрань [ 8464] {11+}\n"},
        // Case ignored, Cyrillic and Latin.
        {kTowns, "МОСКВА", "Москва {01+}\n  Москва {01+}\n    Москва [495] {11+}\n"},
        {{"Region#Dist#Town#1"}, "tOWN", "Region {01+}\n  Dist {01+}\n    Town [1] {11+}\n"},
        {kTowns, "--", ""},
        {kTowns, "нет такого", ""},
        // A new region starts its second level afresh, the same name or not.
        {{"R1#C#X#1", "R2#C#Y#1"},
         "#1",
         "R1 {01+}\n  C {01+}\n    X [1] {11+}\nR2 {01+}\n  C {01+}\n    Y [1] {11+}\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(town(c.lines, c.pattern), c.want) << c.pattern;
}

TEST(SearchMobile, Cases) {
    const std::vector<std::string> lines{"Самара#МТС#917", "самара#Билайн#927", "Тольятти#МегаФон#",
                                         "Казань#Tele2#904"};
    struct Case {
        std::string pattern;
        std::string want;
    } cases[] = {
        // Consecutive groups differing only in case go under the first one's text.
        {"сАмАрА", "Самара {01+}\n  МТС (917) {11+}\n  Билайн (927) {11+}\n"},
        {"9", "Самара {01+}\n  МТС (917) {11+}\n  Билайн (927) {11+}\nКазань {01+}\n  Tele2 (904) "
              "{11+}\n"},
        // An empty field reads "--".
        {"-", "Тольятти {01+}\n  МегаФон (--) {11+}\n"},
        // The operator's name is not searched.
        {"tele2", ""},
    };
    auto h = fixture::holderOf(lines);
    for (const auto& c : cases)
        EXPECT_EQ(outline(core::SearchMobile(h, cp(c.pattern)), true), c.want) << c.pattern;
}

TEST(SearchFriends, NameOrNumber) {
    auto h = fixture::holderOf({"Работа#Иван#123", "Работа#Пётр#", "Семья#Мама#456"});
    EXPECT_EQ(outline(core::SearchFriends(h, cp("иван"))), "Работа\n  Иван (123)\n");
    EXPECT_EQ(outline(core::SearchFriends(h, cp("--"))), "Работа\n  Пётр (--)\n");
    EXPECT_EQ(outline(core::SearchFriends(h, cp("45"))), "Семья\n  Мама (456)\n");
    EXPECT_EQ(outline(core::SearchFriends(h, cp("Семья"))), ""); // the group is not searched
}

TEST(SearchCountry, Cases) {
    auto h = fixture::holderOf({"Россия#7", "Казахстан#7", "Беларусь#375", "Эстония#372",
                                "Острова#+7", "Антарктида#", "США#1", "Ямайка#1 876",
                                "Ямайка#1 658", "Гернси#44 1481"});
    struct Case {
        std::string text;
        std::vector<std::string> want;
    } cases[] = {
        {"7", {"Россия", "Казахстан"}}, // digits only: the code exactly
        {"37", {}},
        {"1", {"США"}},       // not the countries whose code only begins with 1
        {"1876", {"Ямайка"}}, // the code's digits, blanks aside
        {"187", {}},
        {"18765", {}},
        {"441481", {"Гернси"}},
        {"1 876", {"Ямайка"}}, // a blank makes it text: containment
        {"1 8", {"Ямайка"}},
        {"Ямайка", {"Ямайка", "Ямайка"}}, // one row for each of its codes
        {"+7", {"Россия", "Казахстан"}},  // a "+" in front: the code
        {"+1876", {"Ямайка"}},
        {"+441481", {"Гернси"}},
        {"+1 876", {"Ямайка"}},
        {"+", {"Острова"}}, // otherwise containment
        {"бел", {"Беларусь"}},
        {"ОСТ", {"Острова"}},
        {"--", {"Антарктида"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& row : core::SearchCountry(h, cp(c.text)))
            got.push_back(fixture::utf8(row.country));
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(Search, EmptyHolderGivesEmptyViews) {
    core::LineHolder empty;
    EXPECT_TRUE(core::SearchTown(empty, "a").empty());
    EXPECT_TRUE(core::SearchMobile(empty, "a").empty());
    EXPECT_TRUE(core::SearchFriends(empty, "a").empty());
    EXPECT_TRUE(core::SearchCountry(empty, "7").empty());
}

} // namespace
