// Telephone numbers as typed, read and matched against a small directory:
// the country, town, operator and acquaintance that own each.

#include "core/directory.h"
#include "core/numberowners.h"
#include "core/phonenumber.h"
#include "core/views.h"
#include "fixture.h"

#include <gtest/gtest.h>

using fixture::cp;
using fixture::outline;
using fixture::utf8;

namespace {

// The files as they are written now: the code of a country sharing its
// calling code with others holds a blank before the digits of its own.
const char kCountries[] = "Россия#7\nКазахстан#7\nСША#1\nЯмайка#1 876\nБагамы#1 242\n"
                          "Великобритания#44\nГернси#44 1481\nГермания#49\n";
const char kTowns[] = "Самарская область#городской округ Самара#Самара#846\n"
                      "Самарская область#городской округ Сызрань#Сызрань#8464\n"
                      "Самарская область#Безенчукский район#Безенчук#84676\n"
                      "Москва#Москва#Москва#495\n";
// Operators' prefixes follow the calling code: Jamaica's begin with 876.
const char kOperators[] = "Россия#МТС#910\nРоссия#Билайн#9109\nКазахстан#Kcell#701\n"
                          "Ямайка#Digicel#876555\nСША#Verizon#2125\nГернси#Sure#14817\n";
const char kFriends[] = "Работа#Иван#8 (846) 212-34-56\nСемья#Мама#+7 910 123 45 67\n"
                        "Семья#Тётя#212-34-56\nСемья#Брат#не помню\n";

class Directory {
public:
    explicit Directory(const char* countries = kCountries, const char* operators = kOperators) {
        data_.write("country.txt", countries);
        data_.write("town.txt", kTowns);
        data_.write("mobile.txt", operators);
        data_.write("friends.txt", kFriends);
        fixture::RecordingFeedback feedback;
        directory_.LoadAll(data_.dir(), feedback);
        EXPECT_TRUE(feedback.messages().empty());
    }
    // The same files loaded again, keeping only the lines that may own the number.
    void loadFor(const core::PhoneNumber& number) {
        fixture::RecordingFeedback feedback;
        directory_.LoadAll(data_.dir(), feedback,
                           core::NumberOwners::linesThatMayOwn(number, directory_));
        EXPECT_TRUE(feedback.messages().empty());
    }
    const core::Directory& get() const { return directory_; }

    // Every owner of the number, tab by tab: "countries | towns | operators |
    // acquaintances", each the entries' texts joined by ", ".
    std::string owners(const core::PhoneNumber& number) const {
        const core::NumberOwners owners(directory_, number);
        std::string out;
        for (const core::CountryRow& row : core::CountryOwnerRows(owners))
            out += (out.empty() ? "" : ", ") + utf8(row.country) + " " + utf8(row.code);
        out += " |" + entries(core::TownOwnerTree(owners));
        out += " |" + entries(core::MobileOwnerTree(owners));
        out += " |" + entries(core::FriendsOwnerTree(owners));
        return out;
    }

private:
    static std::string entries(const core::ViewTree& tree) {
        std::string out;
        for (const core::ViewNode& node : tree.level(tree.depth() - 1))
            out += (out.empty() ? " " : ", ") + utf8(tree.text(node));
        return out;
    }

    fixture::DataDir data_;
    core::Directory directory_;
};

TEST(ReadPhoneNumber, TypedTextsAndTheirOwners) {
    struct Case {
        std::string typed;
        std::string number; // "+" and the digits, a local number's alone; empty: none
        std::string owners;
    } cases[] = {
        // Blanks, brackets, dashes and dots anywhere; blanks around it.
        {"+7 846 212-34-56", "+78462123456",
         "Россия 7 | Самара [846] | | Иван (8 (846) 212-34-56)"},
        {"  +7(846)212.34.56\t", "+78462123456",
         "Россия 7 | Самара [846] | | Иван (8 (846) 212-34-56)"},
        {"+7\xC2\xA0"
         "846\xC2\xA0"
         "2123456",
         "+78462123456", "Россия 7 | Самара [846] | | Иван (8 (846) 212-34-56)"},
        // The trunk prefix 8 before ten digits is +7; so are ten digits alone.
        {"8 (846) 212-34-56", "+78462123456",
         "Россия 7 | Самара [846] | | Иван (8 (846) 212-34-56)"},
        {"(846) 212-34-56", "+78462123456", "Россия 7 | Самара [846] | | Иван (8 (846) 212-34-56)"},
        {"78462123456", "+78462123456", "Россия 7 | Самара [846] | | Иван (8 (846) 212-34-56)"},
        // The longest of the matching town codes: 846, 8464, 84676.
        {"8-8464-12-34-56", "+78464123456", "Россия 7 | Сызрань [8464] | |"},
        {"+7 84676 2-12-34", "+78467621234", "Россия 7 | Безенчук [84676] | |"},
        // A town tells Russia from Kazakhstan; with neither town nor operator both show.
        {"+7 999 123 45 67", "+79991234567", "Казахстан 7, Россия 7 | | |"},
        // The operator tells Russia from Kazakhstan, which share 7; the longer prefix wins.
        {"8.910.123.45.67", "+79101234567", "Россия 7 | | МТС (910) | Мама (+7 910 123 45 67)"},
        {"8 910 912 34 56", "+79109123456", "Россия 7 | | Билайн (9109) |"},
        {"9101234567", "+79101234567", "Россия 7 | | МТС (910) | Мама (+7 910 123 45 67)"},
        // The international prefixes 00 and 810.
        {"00 7 701 123 45 67", "+77011234567", "Казахстан 7 | | Kcell (701) |"},
        {"8 10 7 846 212 34 56", "+78462123456",
         "Россия 7 | Самара [846] | | Иван (8 (846) 212-34-56)"},
        // A shared calling code: 1 876 is Jamaica, the rest of 1 the USA.
        {"+1 876 555 0123", "+18765550123", "Ямайка 1 876 | | Digicel (876555) |"},
        {"810 1 876 999 0123", "+18769990123", "Ямайка 1 876 | | |"},
        // Seven digits after the prefix are the fewest.
        {"00 1234567", "+1234567", "США 1 | | |"},
        {"810 123 45 67", "+1234567", "США 1 | | |"},
        {"+1 212 555 0123", "+12125550123", "США 1 | | Verizon (2125) |"},
        {"001 242 300 0000", "+12423000000", "Багамы 1 242 | | |"},
        {"+44 1481 712345", "+441481712345", "Гернси 44 1481 | | Sure (14817) |"},
        {"+44 20 7946 0000", "+442079460000", "Великобритания 44 | | |"},
        {"+49 30 1234567", "+49301234567", "Германия 49 | | |"},
        // A number of no country: only an acquaintance can own it.
        {"+380 44 123 4567", "+380441234567", " | | |"},
        // Seven to nine digits are a local number: no country, town or operator.
        {"212-34-56", "2123456", " | | | Тётя (212-34-56)"},
        {"2 123 456", "2123456", " | | | Тётя (212-34-56)"},
        {"8 846 21 23 4", "884621234", " | | |"},
        // Not telephone numbers: a name, codes, too few digits, other characters.
        {"Самара", "", ""},
        {"846", "", ""},
        {"+7 846", "", ""},
        {"84676", "", ""},
        // Too few digits once the international prefix is dropped.
        {"810 7 846", "", ""},
        {"00 7 84676", "", ""},
        {"0012345", "", ""},
        {"810 123 456", "", ""},
        {"212-345", "", ""},
        {"+7 846 212-34-5x", "", ""},
        {"7+846 212 34 56", "", ""},
        {"++7 846 212 34 56", "", ""},
        {"+7 846/212 34 56", "", ""},
        {"#846#2123456", "", ""},
        {"", "", ""},
    };
    const Directory directory;
    for (const auto& c : cases) {
        const std::optional<core::PhoneNumber> number = core::ReadPhoneNumber(cp(c.typed));
        const std::string read = !number ? "" : (number->local ? "" : "+") + number->digits;
        EXPECT_EQ(read, c.number) << c.typed;
        if (number) {
            EXPECT_EQ(directory.owners(*number), c.owners) << c.typed;
        }
    }
}

TEST(NumberOwners, CountriesWithBareSharedCodes) {
    // The files as they were: every member of a shared code writes it bare.
    const Directory directory("Россия#7\nКазахстан#7\nСША#1\nЯмайка#1\n",
                              "Ямайка#Digicel#876555\nРоссия#МТС#910\n");
    struct Case {
        std::string digits;
        std::string owners;
    } cases[] = {
        // The operator tells which of the countries of 1 the number is in.
        {"18765550123", "Ямайка 1 | | Digicel (876555) |"},
        {"18769990123", "США 1, Ямайка 1 | | |"},
        {"79101234567", "Россия 7 | | МТС (910) | Мама (+7 910 123 45 67)"},
        {"78464123456", "Россия 7 | Сызрань [8464] | |"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(directory.owners({c.digits}), c.owners) << c.digits;
}

// Russia's operators filed by region ("Россия, Самарская область") and the
// row of numbers in no range are Russia's; the cities tab shows the region.
TEST(NumberOwners, RegionsOfACountry) {
    const Directory directory(
        "Россия#7\nКазахстан#7\nБонэйр, Синт-Эстатиус и Саба#599 7\n",
        "Россия, Самарская область#МегаФон#927\n"
        "Россия, Красноярский край#Ростелеком — г. Норильск#9585145\n"
        "Россия, Москва и Московская область#МТС#916\n"
        "Россия#Иридиум#954\nРоссия#номер не выделен (реестр нумерации на 19.08.2026)#9\n"
        "Казахстан#Kcell#701\nБонэйр, Синт-Эстатиус и Саба#Digicel#7\n");
    struct Case {
        std::string digits;
        std::string owners;
    } cases[] = {
        {"79271234567", "Россия 7 | Самарская область [927] | МегаФон (927) |"},
        {"79585145500", "Россия 7 | г. Норильск [9585145] | Ростелеком — г. Норильск (9585145) |"},
        {"79161234567", "Россия 7 | Москва и Московская область [916] | МТС (916) |"},
        // Used all over the country: no region to show.
        {"79541010000", "Россия 7 | | Иридиум (954) |"},
        // No range: given to nobody, told apart from a number of nobody.
        {"79071234567", "Россия 7 | | номер не выделен (реестр нумерации на 19.08.2026) (9) |"},
        {"77011234567", "Казахстан 7 | | Kcell (701) |"},
        {"78462123456", "Россия 7 | Самара [846] | | Иван (8 (846) 212-34-56)"},
        // A country whose name holds the separator is found by its own name.
        {"5997123456", "Бонэйр, Синт-Эстатиус и Саба 599 7 | | Digicel (7) |"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(directory.owners({c.digits}), c.owners) << c.digits;
    const core::NumberOwners norilsk(directory.get(), {"79585145500"});
    EXPECT_EQ(outline(core::TownOwnerTree(norilsk), true),
              "Красноярский край {01+}\n  Ростелеком {01+}\n    г. Норильск [9585145] {11+}\n");
    EXPECT_EQ(outline(core::MobileOwnerTree(norilsk)),
              "Россия, Красноярский край\n  Ростелеком — г. Норильск (9585145)\n");
}

// A look-up of one number loads only the lines that may own it, and finds
// the same owners as in the whole files.
TEST(NumberOwners, LinesThatMayOwnFindTheSameOwners) {
    for (const char* typed :
         {"+7 846 212-34-56", "8 910 912 34 56", "8 910 123 45 67", "+7 999 123 45 67",
          "+7 84676 2-12-34", "+1 876 555 0123", "+1 212 555 0123", "+44 1481 712345", "212-34-56",
          "00 7 701 1234567"}) {
        const core::PhoneNumber number = *core::ReadPhoneNumber(cp(typed));
        Directory directory;
        const std::string whole = directory.owners(number);
        directory.loadFor(number);
        EXPECT_EQ(directory.owners(number), whole) << typed;
        const core::Directory& d = directory.get();
        EXPECT_LE(d.shCountry.count() + d.shTown.count() + d.shMobile.count(), 4u) << typed;
    }
}

TEST(CodePrefixLength, Cases) {
    struct Case {
        std::string code, number;
        std::size_t want;
    } cases[] = {
        {"846", "78462123456", 0}, {"846", "8462123456", 3},
        {" 8464", "8464123", 4},   {"1 876", "18765550123", 4},
        {"1 876", "1212", 0},      {"", "123", 0},
        {"--", "123", 0},          {"12a", "123", 0},
        {"1234", "123", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::CodePrefixLength(c.code, c.number), c.want) << c.code << " " << c.number;
    EXPECT_EQ(core::CallingCodeLength("1 876"), 1u);
    EXPECT_EQ(core::CallingCodeLength("44 1481"), 2u);
    EXPECT_EQ(core::CallingCodeLength("49"), 2u);
    EXPECT_EQ(core::CallingCodeLength(" 358 18"), 3u);
}

// The owners take the form of each tab's search: the same nodes, images and
// expansion as a search that finds the same lines.
TEST(NumberOwners, ViewsInTheSearchesForm) {
    const Directory directory;
    const core::Directory& d = directory.get();
    const core::NumberOwners samara(d, {"78467621234"});
    EXPECT_EQ(outline(core::TownOwnerTree(samara), true),
              outline(core::SearchTown(d.shTown, cp("Безенчук")), true));
    EXPECT_EQ(outline(core::TownOwnerTree(samara)),
              "Самарская область\n  Безенчукский район\n    Безенчук [84676]\n");
    const core::NumberOwners kcell(d, {"77011234567"});
    EXPECT_EQ(outline(core::MobileOwnerTree(kcell), true),
              outline(core::SearchMobile(d.shMobile, cp("701")), true));
    EXPECT_EQ(outline(core::MobileOwnerTree(kcell)), "Казахстан\n  Kcell (701)\n");
    const core::NumberOwners mts(d, {"79101234567"});
    EXPECT_EQ(outline(core::FriendsOwnerTree(mts), true),
              outline(core::SearchFriends(d.shFriends, cp("Мама")), true));
    EXPECT_EQ(outline(core::FriendsOwnerTree(mts)), "Семья\n  Мама (+7 910 123 45 67)\n");
}

// The tabs' searches: a text the usual rule finds lines for is left to it;
// only one that finds nothing and is a number shows the owners.
TEST(FindSearches, OwnersOnlyWhereTheSearchFindsNothing) {
    const Directory directory;
    const core::Directory& d = directory.get();
    struct Case {
        std::string text;
        std::string town, mobile, friends;
    } cases[] = {
        // Found by the usual rule: both lines holding the text, not the owner alone.
        {"212-34-56", "", "", "Работа\n  Иван (8 (846) 212-34-56)\nСемья\n  Тётя (212-34-56)\n"},
        {"Самара", "Самарская область\n  городской округ Самара\n    Самара [846]\n", "", ""},
        // Found by no line: the owners.
        {"+7 846 212 34 56", "Самарская область\n  городской округ Самара\n    Самара [846]\n", "",
         "Работа\n  Иван (8 (846) 212-34-56)\n"},
        {"8 910 123-45-67", "", "Россия\n  МТС (910)\n", "Семья\n  Мама (+7 910 123 45 67)\n"},
        // Neither found nor a number.
        {"нет такого", "", "", ""},
        {"+380 44 123 4567", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outline(core::FindTown(d, cp(c.text))), c.town) << c.text;
        EXPECT_EQ(outline(core::FindMobile(d, cp(c.text))), c.mobile) << c.text;
        EXPECT_EQ(outline(core::FindFriends(d, cp(c.text))), c.friends) << c.text;
    }
    EXPECT_EQ(core::FindCountry(d, cp("+1 876 555 0123")),
              (core::CountryRows{{cp("Ямайка"), "1 876"}}));
    EXPECT_EQ(core::FindCountry(d, cp("Ямайка")), core::SearchCountry(d.shCountry, cp("Ямайка")));
    EXPECT_TRUE(core::FindCountry(d, cp("+380 44 123 4567")).empty());
    EXPECT_TRUE(core::FindCountry(d, cp("нет такого")).empty());
}

} // namespace
