// The zone table read from its file, the zones it gives the answers and the
// local time written out, on small tables of our own.

#include "core/answerzones.h"
#include "core/directory.h"
#include "core/localtimetext.h"
#include "core/numberowners.h"
#include "core/zonetable.h"
#include "tests/core/fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using fixture::cp;

constexpr platform::Instant kWinter = 1768475100000; // 2026-01-15 11:05 UTC
constexpr platform::Instant kSummer = 1784113500000; // 2026-07-15 11:05 UTC

const char kTable[] = "$ a comment\n"
                      "subject#Самарская область#Europe/Samara\n"
                      "subject#Республика Саха (Якутия)#Asia/Yakutsk Asia/Khandyga\n"
                      "subject#Республика Саха (Якутия)#Asia/Srednekolymsk\n"
                      "subject#Калининградская область#Europe/Kaliningrad\n"
                      "split#411#Asia/Yakutsk\n"
                      "split#41153#Asia/Khandyga\n"
                      "split#41156#Asia/Srednekolymsk\n"
                      "split#846#Europe/Samara\n"
                      "country#США#US#America/New_York America/Chicago Pacific/Honolulu\n"
                      "country#Россия#RU#Europe/Kaliningrad Europe/Samara Asia/Yakutsk\n"
                      "prefix#1#America/New_York America/Chicago Pacific/Honolulu "
                      "America/Toronto\n"
                      "prefix#1212#America/New_York\n"
                      "prefix#7#Europe/Moscow\n"
                      "prefix#7800#Asia/Almaty Europe/Samara\n"
                      "prefix#44#Europe/London\n";

std::vector<std::string> names(const core::Zones& zones) {
    return {zones.begin(), zones.end()};
}

using V = std::vector<std::string>;

core::ZoneTable table() {
    core::ZoneTable t;
    EXPECT_TRUE(t.loadBytes(cp(kTable)));
    return t;
}

TEST(ZoneTable, LookUps) {
    const core::ZoneTable t = table();
    EXPECT_EQ(names(t.subjectZones(cp("самарская ОБЛАСТЬ"))), V{"Europe/Samara"});
    // Lines of one key join.
    EXPECT_EQ(names(t.subjectZones(cp("Республика Саха (Якутия)"))),
              (V{"Asia/Yakutsk", "Asia/Khandyga", "Asia/Srednekolymsk"}));
    // A subject of several zones is split by the longest code of a town;
    // one no row covers, or a row's zone the subject lacks, shows them all.
    const std::string sakha = cp("Республика Саха (Якутия)");
    EXPECT_EQ(names(t.townZones(sakha, "41153")), V{"Asia/Khandyga"});
    EXPECT_EQ(names(t.townZones(sakha, "4112")), V{"Asia/Yakutsk"});
    EXPECT_EQ(names(t.townZones(sakha, "41156")), V{"Asia/Srednekolymsk"});
    EXPECT_EQ(names(t.townZones(sakha, "846")).size(), 3u);
    EXPECT_EQ(names(t.townZones(sakha, "")).size(), 3u);
    EXPECT_EQ(names(t.townZones(cp("Самарская область"), "41153")), V{"Europe/Samara"});
    EXPECT_TRUE(t.townZones(cp("Нет такой"), "846").empty());
    // A country by its name, else by its code's digits.
    EXPECT_EQ(names(t.countryZones(cp("сша"), "1")).size(), 3u);
    EXPECT_EQ(names(t.countryZones(cp("Канада"), "1")).size(), 4u);
    EXPECT_EQ(names(t.countryZones(cp("Где-то"), "1 212")), V{"America/New_York"});
    EXPECT_TRUE(t.countryZones(cp("Где-то"), "-").empty());
    std::size_t length = 0;
    EXPECT_EQ(names(t.prefixZones("12125550100", &length)), V{"America/New_York"});
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(names(t.prefixZones("13125550100", &length)).size(), 4u);
    EXPECT_EQ(length, 1u);
    EXPECT_TRUE(t.prefixZones("380441234567", &length).empty());
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(fixture::utf8(t.countryOfRegion("US")), "США");
    EXPECT_TRUE(t.countryOfRegion("CA").empty());
    EXPECT_TRUE(t.russian("Asia/Khandyga"));
    EXPECT_FALSE(t.russian("Europe/Moscow")); // a prefix's zone, no subject's
}

TEST(ZoneTable, DamagedOrMissingTableHoldsNothing) {
    const char* damaged[] = {
        "prefix#1#America/New_York\nwhat#1#America/New_York\n",   // an unknown kind
        "prefix#1#America/New_York\nprefix#1a#Europe/London\n",   // not digits
        "prefix#1#America/New_York\nprefix#44#Europe/London#x\n", // a field too many
        "prefix#1#America/New_York\nprefix#44#London\n",          // no IANA id
        "prefix#1#America/New_York\nprefix#44#Europe/London  Europe/Paris\n",
        "prefix#1#America/New_York\nprefix#44#../etc/passwd\n",
        "prefix#1#America/New_York\nsubject##Europe/London\n",
        "$ nothing but comments\n",
        "",
    };
    for (const char* bytes : damaged) {
        core::ZoneTable t;
        EXPECT_FALSE(t.loadBytes(bytes)) << bytes;
        EXPECT_TRUE(t.empty()) << bytes;
        EXPECT_TRUE(t.prefixZones("12125550100").empty()) << bytes;
    }
    // A good load after a failed one, and a failed one after a good one.
    core::ZoneTable t;
    EXPECT_TRUE(t.loadBytes(cp(kTable)));
    fixture::DataDir dir;
    EXPECT_FALSE(t.load(dir.dir() + core::kZoneFile));
    EXPECT_TRUE(t.prefixZones("12125550100").empty());
    dir.write(core::kZoneFile, kTable);
    EXPECT_TRUE(t.load(dir.dir() + core::kZoneFile));
    EXPECT_EQ(names(t.prefixZones("12125550100")), V{"America/New_York"});
    // A folder in its place is no table.
    core::ZoneTable folder;
    EXPECT_FALSE(folder.load(dir.dir()));
}

TEST(LocalTimeText, ZonesAndInstants) {
    const core::ZoneTable t = table();
    using core::ZoneNaming;
    struct Case {
        V zones;
        platform::Instant at;
        ZoneNaming naming;
        const char* want;
    } cases[] = {
        {{"Europe/Samara"}, kWinter, ZoneNaming::Moscow, "15:05, UTC+4 (MSK+1)"},
        {{"Europe/Samara"}, kWinter, ZoneNaming::Ids, "15:05, UTC+4 (Europe/Samara)"},
        {{"Europe/Kaliningrad"}, kWinter, ZoneNaming::Moscow, "13:05, UTC+2 (MSK−1)"},
        {{"Asia/Yakutsk", "Asia/Khandyga"}, kWinter, ZoneNaming::Moscow, "20:05, UTC+9 (MSK+6)"},
        {{"Asia/Srednekolymsk", "Asia/Yakutsk"},
         kWinter,
         ZoneNaming::Moscow,
         "20:05…22:05, UTC+9…+11 (MSK+6…+8)"},
        {{"America/New_York"}, kWinter, ZoneNaming::Moscow, "06:05, UTC−5 (America/New_York)"},
        {{"America/New_York"}, kSummer, ZoneNaming::Ids, "07:05, UTC−4 (America/New_York)"},
        {{"America/New_York", "Pacific/Honolulu", "America/Chicago"},
         kWinter,
         ZoneNaming::Moscow,
         "01:05…06:05, UTC−10…−5"},
        {{"America/Chicago", "Pacific/Honolulu"},
         kWinter,
         ZoneNaming::Ids,
         "01:05…05:05, UTC−10…−6 (Pacific/Honolulu America/Chicago)"},
        {{"Europe/London"}, kWinter, ZoneNaming::Ids, "11:05, UTC (Europe/London)"},
        {{"Europe/Samara"}, kWinter, ZoneNaming::Brief, "15:05 (MSK+1)"},
        {{"Asia/Srednekolymsk", "Asia/Yakutsk"},
         kWinter,
         ZoneNaming::Brief,
         "20:05…22:05 (MSK+6…+8)"},
        {{"America/New_York"}, kSummer, ZoneNaming::Brief, "07:05 (UTC−4)"},
        {{"Asia/Kolkata"}, kWinter, ZoneNaming::Ids, "16:35, UTC+5:30 (Asia/Kolkata)"},
        {{"Pacific/Kiritimati"}, kWinter, ZoneNaming::Ids, "01:05, UTC+14 (Pacific/Kiritimati)"},
        // An id ICU does not know is left out; none known, no time at all.
        {{"Mars/Olympus", "Europe/Samara"}, kWinter, ZoneNaming::Moscow, "15:05, UTC+4 (MSK+1)"},
        {{"Mars/Olympus"}, kWinter, ZoneNaming::Moscow, ""},
        {{}, kWinter, ZoneNaming::Ids, ""},
    };
    for (const Case& c : cases) {
        const core::Zones zones(c.zones.begin(), c.zones.end());
        EXPECT_EQ(core::LocalTimeText(zones, c.at, c.naming, t), c.want) << c.want;
    }
}

class NumberZonesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_.write("country.txt", "США#1\nКанада#1\nРоссия#7\nКазахстан#7\nВеликобритания#44\n");
        data_.write("town.txt", "Самарская область#город#Самара#846\n"
                                "Республика Саха (Якутия)#улус#Хандыга#41153\n"
                                "Республика Саха (Якутия)#зона 411#Якутск#4112\n");
        data_.write("mobile.txt", "Россия#МТС#910\n");
        data_.write("friends.txt", "");
        fixture::RecordingFeedback feedback;
        directory_.LoadAll(data_.dir(), feedback);
        table_ = table();
        directory_.zones = table_;
    }
    V zonesOf(const char* text) {
        const std::optional<core::PhoneNumber> number = core::ReadPhoneNumber(text);
        EXPECT_TRUE(number) << text;
        const core::NumberOwners owners(directory_, *number);
        return names(core::NumberZones(owners, *number, table_));
    }
    fixture::DataDir data_;
    core::Directory directory_;
    core::ZoneTable table_;
};

TEST_F(NumberZonesTest, NumbersAndTowns) {
    struct Case {
        const char* number;
        V want;
    } cases[] = {
        // The town's subject beats the library's prefix 7.
        {"8 846 212-34-56", {"Europe/Samara"}},
        {"+7 41153 1-23-45", {"Asia/Khandyga"}},
        {"+7 4112 12-34-56", {"Asia/Yakutsk"}},
        // No town: the library's longest prefix...
        {"+1 212 555 0100", {"America/New_York"}},
        // ...unless it says no more than the code of the one country found,
        // whose own zones are closer.
        {"8 910 123-45-67", {"Europe/Kaliningrad", "Europe/Samara", "Asia/Yakutsk"}},
        {"+44 20 7946 0000", {"Europe/London"}},
        // A prefix of a shared code naming the other country's zones too:
        // the one country's among them.
        {"8 800 555-35-35", {"Europe/Samara"}},
        // ...also where the library's region decides the tie of США and Канада...
        {"+1 312 555 0100", {"America/New_York", "America/Chicago", "Pacific/Honolulu"}},
        // ...and with the two left for a number the library finds invalid, the prefix's.
        {"+1 312 555 01",
         {"America/New_York", "America/Chicago", "Pacific/Honolulu", "America/Toronto"}},
        {"+380 44 123 4567", {}},
        {"212-34-56", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zonesOf(c.number), c.want) << c.number;
}

TEST_F(NumberZonesTest, LinesRegionsAndGroups) {
    EXPECT_EQ(names(core::TownLineZones(table_, cp("Республика Саха (Якутия)#улус#Хандыга#41153"))),
              V{"Asia/Khandyga"});
    EXPECT_EQ(names(core::RegionZones(table_, cp("Республика Саха (Якутия)"))).size(), 3u);
    EXPECT_EQ(names(core::CountryLineZones(table_, cp("Ямайка#1 212"))), V{"America/New_York"});
    EXPECT_EQ(names(core::OperatorGroupZones(table_, cp("Россия"))).size(), 3u);
    EXPECT_TRUE(core::OperatorGroupZones(table_, cp("Спутниковая связь (+881)")).empty());
}

} // namespace
