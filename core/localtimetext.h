#pragma once

// The local time of an answer's zones as the user reads it (UTF-8):
// "14:05, UTC+4 (MSK+1)". Several zones of different offsets give their
// span, "09:05…14:05, UTC−10…−5".

#include "core/zonetable.h"
#include "platform/zoneclock.h"

#include <string>

namespace core {

enum class ZoneNaming {
    // The window: Russia's zones by their difference from Moscow ("MSK+1"),
    // one other zone by its id, several others not at all.
    Moscow,
    // The lookup: the zones' ids, blank-separated ("Europe/Samara").
    Ids,
    // Where room is short: the time and Moscow's difference for Russia's
    // zones, the offset from UTC for others ("14:05 (MSK+1)", "06:05 (UTC−5)").
    Brief,
};

// Empty when no zone is one ICU knows.
std::string LocalTimeText(const Zones& zones, platform::Instant at, ZoneNaming naming,
                          const ZoneTable& table);

// "UTC+4", "UTC−3:30", "UTC" from minutes east of UTC.
std::string UtcOffsetText(int offsetMinutes);

} // namespace core
