// The local time of a zone at a fixed instant, from the zone's rules: never
// from the machine's own zone, whichever TZ names.

#include "platform/zoneclock.h"
#include "tests/envguard.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <unicode/timezone.h>

namespace {

using platform::Instant;
using platform::ZoneTime;

constexpr Instant kWinter = 1768475100000; // 2026-01-15 11:05 UTC
constexpr Instant kSummer = 1784113500000; // 2026-07-15 11:05 UTC

struct Case {
    const char* zone;
    Instant at;
    ZoneTime want;
};

const Case kCases[] = {
    {"Europe/Moscow", kWinter, {14, 5, 180}},
    {"Europe/Samara", kWinter, {15, 5, 240}},
    {"Asia/Vladivostok", kWinter, {21, 5, 600}},
    {"Asia/Yakutsk", kWinter, {20, 5, 540}},
    {"Europe/Kaliningrad", kWinter, {13, 5, 120}},
    {"America/New_York", kWinter, {6, 5, -300}},
    {"America/New_York", kSummer, {7, 5, -240}}, // daylight-saving time
    {"Europe/Moscow", kSummer, {14, 5, 180}},    // none since 2011
    // Across the date line: the next day's 01:05 and the same day's 00:05.
    {"Pacific/Kiritimati", kWinter, {1, 5, 840}},
    {"Pacific/Pago_Pago", kWinter, {0, 5, -660}},
    {"Asia/Kolkata", kWinter, {16, 35, 330}},
    // Rules that changed: Moscow kept UTC+4 from 2011 to 2014, Volgograd
    // went to UTC+4 in 2018 and back in December 2020, Samara had summer
    // time on UTC+4 until 2009 and on Moscow's UTC+3 in 2010.
    {"Europe/Moscow", 1358247900000, {15, 5, 240}},
    {"Europe/Volgograd", 1592219100000, {15, 5, 240}},
    {"Europe/Volgograd", 1623755100000, {14, 5, 180}},
    {"Europe/Samara", 1247655900000, {16, 5, 300}},
    {"Europe/Samara", 1279191900000, {15, 5, 240}},
    // Before 1970 the minutes still count forwards.
    {"Europe/London", -315619200000 + 59 * Instant(60000), {0, 59, 0}},
};

// The machine's zone, for C and for ICU's default, named by TZ.
void setMachineZone(const char* tz) {
    testenv::EnvGuard::set("TZ", tz);
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
}

TEST(ZoneClock, LocalTimeFollowsTheZoneRulesWhateverTheMachineZone) {
    testenv::EnvGuard keepTz("TZ");
    for (const char* tz : {"UTC", "Asia/Tokyo", "America/Los_Angeles", "Europe/Samara", ""}) {
        setMachineZone(tz);
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.at) + ", TZ=" + tz);
            const std::optional<ZoneTime> got = platform::zoneTimeAt(c.zone, c.at);
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, c.want);
        }
    }
    setMachineZone(nullptr);
}

TEST(ZoneClock, UnknownZoneHasNoTime) {
    for (const char* zone : {"", "Mars/Olympus", "Europe/Samara ", "UTC+4", "../../etc/passwd"})
        EXPECT_FALSE(platform::zoneTimeAt(zone, kWinter)) << zone;
}

TEST(ZoneClock, TestClockAndTheEnvironmentsFixedInstant) {
    testenv::EnvGuard keep("TELVARIX_NOW", nullptr);
    platform::setClock([] { return kWinter; });
    EXPECT_EQ(platform::now(), kWinter);
    {
        testenv::EnvGuard fixed("TELVARIX_NOW", "1784113500");
        EXPECT_EQ(platform::now(), kWinter); // a test's clock goes first
        platform::setClock({});
        EXPECT_EQ(platform::now(), kSummer);
    }
    for (const char* bad : {"", "12x", "1784113500.5", "99999999999999999999"}) {
        testenv::EnvGuard fixed("TELVARIX_NOW", bad);
        EXPECT_NE(platform::now(), kSummer) << bad;
        EXPECT_GT(platform::now(), kWinter - 365LL * 86400000) << bad; // the system's
    }
}

} // namespace
