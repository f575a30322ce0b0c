// The shipped zone table with the shipped data files: every town, region,
// country row and operator group has a time ICU can tell, and numbers find
// the zones of their places.

#include "core/answerzones.h"
#include "core/datafile.h"
#include "core/directory.h"
#include "core/localtimetext.h"
#include "core/numberowners.h"
#include "core/zonetable.h"
#include "platform/text.h"
#include "tests/core/fixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kDataDir = TELVARIX_SOURCE_DIR "/data/";
constexpr platform::Instant kWinter = 1768475100000; // 2026-01-15 11:05 UTC

class ShippedZones : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fixture::RecordingFeedback feedback;
        directory_ = new core::Directory;
        directory_->LoadAll(kDataDir, feedback);
        table_ = new core::ZoneTable;
        ASSERT_TRUE(table_->load(kDataDir + core::kZoneFile));
    }
    static void TearDownTestSuite() {
        delete directory_;
        delete table_;
    }
    static std::string timeOf(const core::Zones& zones) {
        return core::LocalTimeText(zones, kWinter, core::ZoneNaming::Moscow, *table_);
    }
    static std::vector<std::string> numberZones(const char* text) {
        const std::optional<core::PhoneNumber> number = core::ReadPhoneNumber(text);
        EXPECT_TRUE(number) << text;
        const core::NumberOwners owners(*directory_, *number);
        const core::Zones zones = core::NumberZones(owners, *number, *table_);
        return {zones.begin(), zones.end()};
    }
    static core::Directory* directory_;
    static core::ZoneTable* table_;
};

core::Directory* ShippedZones::directory_ = nullptr;
core::ZoneTable* ShippedZones::table_ = nullptr;

TEST_F(ShippedZones, EveryEntryHasItsTime) {
    std::set<std::string> regions, groups;
    for (std::size_t i = 0; i < directory_->shTown.count(); ++i) {
        const std::string_view line = directory_->shTown.at(i);
        regions.emplace(core::fieldView(line, 1));
        EXPECT_NE(timeOf(core::TownLineZones(*table_, line)), "") << fixture::utf8(line);
    }
    for (const std::string& region : regions)
        EXPECT_NE(timeOf(core::RegionZones(*table_, region)), "") << fixture::utf8(region);
    for (std::size_t i = 0; i < directory_->shCountry.count(); ++i) {
        const std::string_view line = directory_->shCountry.at(i);
        EXPECT_NE(timeOf(core::CountryLineZones(*table_, line)), "") << fixture::utf8(line);
    }
    for (std::size_t i = 0; i < directory_->shMobile.count(); ++i)
        groups.emplace(core::fieldView(directory_->shMobile.at(i), 1));
    for (const std::string& group : groups) {
        // The networks of no country have no zone.
        if (group.find('+') != std::string::npos)
            continue;
        EXPECT_NE(timeOf(core::OperatorGroupZones(*table_, group)), "") << fixture::utf8(group);
    }
}

TEST_F(ShippedZones, NumbersAndTowns) {
    using V = std::vector<std::string>;
    struct Case {
        const char* number;
        V zones;
    } cases[] = {
        {"+7 495 123-45-67", {"Europe/Moscow"}},     {"8 846 212-34-56", {"Europe/Samara"}},
        {"8 4012 12-34-56", {"Europe/Kaliningrad"}}, {"+7 423 212-34-56", {"Asia/Vladivostok"}},
        {"+7 4112 12-34-56", {"Asia/Yakutsk"}},      {"+7 41153 1-23-45", {"Asia/Khandyga"}},
        {"+7 41154 1-23-45", {"Asia/Ust-Nera"}},     {"+7 41157 1-23-45", {"Asia/Srednekolymsk"}},
        {"+7 4242 12-34-56", {"Asia/Sakhalin"}},     {"+7 42453 1-23-45", {"Asia/Srednekolymsk"}},
        {"+7 3652 12-34-56", {"Europe/Simferopol"}}, {"+1 212 555 0100", {"America/New_York"}},
        {"+1 876 502 1234", {"America/Jamaica"}},    {"+44 20 7946 0000", {"Europe/London"}},
        {"+49 30 1234567", {"Europe/Berlin"}},       {"+86 10 1234 5678", {"Asia/Shanghai"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberZones(c.number), c.zones) << c.number;
    // The subjects of several zones, whole.
    EXPECT_EQ(
        timeOf(core::RegionZones(*table_, platform::utf8ToCp1251("Республика Саха (Якутия)"))),
        "20:05…22:05, UTC+9…+11 (MSK+6…+8)");
    EXPECT_EQ(timeOf(core::RegionZones(*table_, platform::utf8ToCp1251("Сахалинская область"))),
              "22:05, UTC+11 (MSK+8)");
    EXPECT_EQ(timeOf(core::CountryLineZones(
                  *table_, platform::utf8ToCp1251("США (Соединенные Штаты Америки)#1"))),
              "01:05…06:05, UTC−10…−5");
}

} // namespace
