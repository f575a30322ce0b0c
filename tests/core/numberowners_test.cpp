// Telephone numbers as typed, read and matched against a small directory:
// the country, town, operator and acquaintance that own each.

#include "core/directory.h"
#include "core/entrynumber.h"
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
                      "Москва#Москва#Москва#495\n"
                      // Towns owning ranges of their zone's numbers.
                      "Московская область#зона 495#Люберцы (номера 50…, 55…)#495:50,55\n"
                      "Московская область#зона 495#Мытищи (номера 57…)#495:57\n"
                      "Московская область#зона 495#Химки (номера 573…, 58…)#495: 573, 58\n"
                      "Москва#зона 498#Газопровод (номера 617…)#498:617\n"
                      "Москва#зона 498#Коммунарка (номера 617…)#498:617\n"
                      "Амурская область#зона 416#Ивановский район (номера 2-0…)#41631:2-0\n";
// Operators' prefixes follow the calling code: Jamaica's begin with 876.
const char kOperators[] = "Россия#МТС#910\nРоссия#Билайн#9109\nКазахстан#Kcell#701\n"
                          "Ямайка#Digicel#876555\nСША#Verizon#2125\nГернси#Sure#14817\n";
const char kFriends[] = "Работа#Иван#8 (846) 212-34-56\nСемья#Мама#+7 910 123 45 67\n"
                        "Семья#Тётя#212-34-56\nСемья#Брат#не помню\n"
                        "Друзья#Пётр#+7 846 000-00-01\nДрузья#Павел#8 (812) 000 00 01\n";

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
        // Seven to nine digits are a local number: no country, town or operator,
        // but every acquaintance whose number ends with it, however written.
        {"212-34-56", "2123456", " | | | Иван (8 (846) 212-34-56), Тётя (212-34-56)"},
        {"2 123 456", "2123456", " | | | Иван (8 (846) 212-34-56), Тётя (212-34-56)"},
        {"0000001", "0000001", " | | | Павел (8 (812) 000 00 01), Пётр (+7 846 000-00-01)"},
        {"000 00 01", "0000001", " | | | Павел (8 (812) 000 00 01), Пётр (+7 846 000-00-01)"},
        {"46 000-00-01", "460000001", " | | | Пётр (+7 846 000-00-01)"},
        {"100-00-01", "1000001", " | | |"},
        {"8 846 21 23 4", "884621234", " | | |"},
        // Not telephone numbers: a name, codes, too few digits, other characters.
        {"Самара", "", ""},
        {"846", "", ""},
        {"+7 846", "", ""},
        {"84676", "", ""},
        // Too few digits after an international prefix for a whole number:
        // they begin a local number.
        {"810 7 846", "8107846", " | | |"},
        {"00 7 84676", "00784676", " | | |"},
        {"0012345", "0012345", " | | |"},
        {"810 123 456", "810123456", " | | |"},
        {"00 123 4", "", ""},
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

// A town whose code field has ranges owns the numbers of its code that
// begin with one of them, and owns them before its code's other lines; the
// longest code and range wins, and equal ones show together.
TEST(NumberOwners, TownsOwningRangesOfTheirCode) {
    const std::string neither = "Казахстан 7, Россия 7 | | |";
    struct Case {
        std::string typed, owners;
    } cases[] = {
        {"(495) 503-12-34", "Россия 7 | Люберцы (номера 50…, 55…) [495] | |"},
        {"8 495 553 12 34", "Россия 7 | Люберцы (номера 50…, 55…) [495] | |"},
        // Outside every range, the zone's own line.
        {"(495) 123-45-67", "Россия 7 | Москва [495] | |"},
        {"(495) 513-45-67", "Россия 7 | Москва [495] | |"},
        // The longer range within a range: 573… is Химки, the rest of 57… Мытищи.
        {"(495) 573-12-34", "Россия 7 | Химки (номера 573…, 58…) [495] | |"},
        {"(495) 574-12-34", "Россия 7 | Мытищи (номера 57…) [495] | |"},
        {"(495) 581-12-34", "Россия 7 | Химки (номера 573…, 58…) [495] | |"},
        {"+7 498 617-00-00",
         "Россия 7 | Газопровод (номера 617…) [498], Коммунарка (номера 617…) [498] | |"},
        // No line owns the zone's other numbers.
        {"+7 498 618-00-00", neither},
        // A dash between the digits of a range is left out.
        {"8 (41631) 2-01-23", "Россия 7 | Ивановский район (номера 2-0…) [41631] | |"},
        {"8 (41631) 2-11-23", neither},
        {"8 (41631) 3-01-23", neither},
    };
    const Directory directory;
    for (const auto& c : cases) {
        const std::optional<core::PhoneNumber> number = core::ReadPhoneNumber(cp(c.typed));
        ASSERT_TRUE(number) << c.typed;
        EXPECT_EQ(directory.owners(*number), c.owners) << c.typed;
    }
}

TEST(TownCodePrefixLength, Cases) {
    struct Case {
        std::string field, national;
        std::size_t want;
    } cases[] = {
        // Without ranges, the code alone, as CodePrefixLength reads it.
        {"495", "4951234567", 3},
        {" 84 62", "8462123456", 4},
        {"846", "4951234567", 0},
        {"84a", "8461234567", 0},
        // The code and its longest range that begins the rest; nothing outside.
        {"495:50,55", "4955031234", 5},
        {"495:50,55", "4955531234", 5},
        {"495:50,55", "4951234567", 0},
        {"495:5,548-7", "4955487000", 7},
        {"495:5,548-7", "4955400000", 4},
        {"41631:2-0", "4163120123", 7},
        {" 495 : 5 0 , 5-5 ", "4955531234", 5},
        {"846:50", "4955031234", 0},
        // A range is digits: empty ranges and other characters own nothing.
        {"495:", "4955031234", 0},
        {"495:50,", "4955031234", 0},
        {"495:,50", "4955031234", 0},
        {"495:5x", "4955031234", 0},
        {"495:50:55", "4955031234", 0},
        {"495:50…", "4955031234", 0},
        {":50", "5031234567", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::TownCodePrefixLength(cp(c.field), c.national), c.want)
            << c.field << " " << c.national;
    EXPECT_EQ(core::TownDialledCode("495:50,55"), "495");
    EXPECT_EQ(core::TownDialledCode("846"), "846");
    EXPECT_EQ(core::TownDialledCode(":50"), "");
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
          "00 7 701 1234567", "(495) 503-12-34", "(495) 123-45-67", "000 00 01"}) {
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
// only one that finds nothing and is a number shows the owners, or, where
// it has owners on other tabs alone, an entry for each telling its tab. The
// acquaintances' search adds the owners to the lines it finds.
TEST(FindSearches, OwnersOnlyWhereTheSearchFindsNothing) {
    const Directory directory;
    const core::Directory& d = directory.get();
    const std::string ivan = "Работа\n  Иван (8 (846) 212-34-56)\n";
    const std::string samara = "Самарская область\n  городской округ Самара\n    Самара [846]\n";
    const std::string atFriends = "Номер на вкладке «Знакомые»: ";
    const std::string atCountries = "Номер на вкладке «Страны мира»: ";
    struct Case {
        std::string text;
        std::string town, mobile, friends;
    } cases[] = {
        // Found by the usual rule: the lines holding the text; a local number
        // is on the acquaintances' tab alone.
        {"212-34-56", atFriends + "Иван (8 (846) 212-34-56)\n" + atFriends + "Тётя (212-34-56)\n",
         atFriends + "Иван (8 (846) 212-34-56)\n" + atFriends + "Тётя (212-34-56)\n",
         ivan + "Семья\n  Тётя (212-34-56)\n"},
        {"Самара", samara, "", ""},
        // A town's entry shows the code dialled, without its ranges.
        {"Люберцы", "Московская область\n  зона 495\n    Люберцы (номера 50…, 55…) [495]\n", "",
         ""},
        // The acquaintances written otherwise are found beside those holding the text.
        {"000-00-01",
         atFriends + "Павел (8 (812) 000 00 01)\n" + atFriends + "Пётр (+7 846 000-00-01)\n",
         atFriends + "Павел (8 (812) 000 00 01)\n" + atFriends + "Пётр (+7 846 000-00-01)\n",
         "Друзья\n  Павел (8 (812) 000 00 01)\n  Пётр (+7 846 000-00-01)\n"},
        {"2123456", atFriends + "Иван (8 (846) 212-34-56)\n" + atFriends + "Тётя (212-34-56)\n",
         atFriends + "Иван (8 (846) 212-34-56)\n" + atFriends + "Тётя (212-34-56)\n",
         ivan + "Семья\n  Тётя (212-34-56)\n"},
        // Found by no line: the owners, and where no owner is on the tab, the others.
        {"+7 846 212 34 56", samara,
         "Номер на вкладке «Города»: Самара [846]\n" + atCountries + "Россия 7\n" + atFriends +
             "Иван (8 (846) 212-34-56)\n",
         ivan},
        {"8 910 123-45-67",
         "Номер на вкладке «Операторы мобильной связи»: МТС (910)\n" + atCountries + "Россия 7\n" +
             atFriends + "Мама (+7 910 123 45 67)\n",
         "Россия\n  МТС (910)\n", "Семья\n  Мама (+7 910 123 45 67)\n"},
        {"(495) 503-12-34", "Московская область\n  зона 495\n    Люберцы (номера 50…, 55…) [495]\n",
         "Номер на вкладке «Города»: Люберцы (номера 50…, 55…) [495]\n" + atCountries +
             "Россия 7\n",
         "Номер на вкладке «Города»: Люберцы (номера 50…, 55…) [495]\n" + atCountries +
             "Россия 7\n"},
        {"+44 20 7946 0000", atCountries + "Великобритания 44\n",
         atCountries + "Великобритания 44\n", atCountries + "Великобритания 44\n"},
        // Neither found nor a number, and a number nothing owns.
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
    // The grid tells the tab and name, with the number in the code's column.
    EXPECT_EQ(core::FindCountry(d, cp("0000001")),
              (core::CountryRows{{cp(atFriends + "Павел"), cp("8 (812) 000 00 01")},
                                 {cp(atFriends + "Пётр"), cp("+7 846 000-00-01")}}));
    EXPECT_TRUE(core::FindCountry(d, cp("+380 44 123 4567")).empty());
    EXPECT_TRUE(core::FindCountry(d, cp("нет такого")).empty());
}

} // namespace

// A whole number written out for the clipboard and the tray: as the library
// groups it where it holds it valid, else by the directory's codes, where a
// town's ranges and a Russian operator's long registry prefix are no code
// dialled apart.
TEST(WrittenNumber, LibraryGroupingElseTheDirectorysCodes) {
    const Directory directory(
        "Россия#7\nЯмайка#1 876\n",
        "Россия, Москва и Московская область#МТС#9161234\nЯмайка#Digicel#8763\n");
    struct Case {
        std::string typed, written;
    } cases[] = {
        {"8 (846) 212-34-56", "+7 846 212-34-56"},
        {"(495) 503-12-34", "+7 495 503-12-34"},
        {"+7 916 123-45-67", "+7 916 123-45-67"},
        {"+1 876 502 1234", "+1 876-502-1234"},
        // Of no valid form: the directory's codes.
        {"+7 84676 2-12-3", "+7 84676 21-23"},
        {"+7 916 123 45 6", "+7 916 12-34-56"},
    };
    for (const auto& c : cases) {
        const std::optional<core::PhoneNumber> number = core::ReadPhoneNumber(cp(c.typed));
        ASSERT_TRUE(number) << c.typed;
        EXPECT_EQ(core::WrittenNumber(directory.get(), *number), c.written) << c.typed;
    }
}
