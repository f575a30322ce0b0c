#pragma once

// The time now and the local time of a time zone, from ICU's zone rules
// (IANA ids): daylight-saving time where a zone has it, and every change of
// a zone's rules, never a fixed offset. The machine's own zone plays no part.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// Milliseconds since 1970-01-01 00:00 UTC.
using Instant = std::int64_t;

// The clock's time: the one a test has set; else, when the environment's
// TELVARIX_NOW holds whole seconds since 1970 UTC, that fixed instant (the
// test hook of whole programs); else the system's.
Instant now();
// Puts `clock` in place of the system's; an empty function puts the system's back.
void setClock(std::function<Instant()> clock);

struct ZoneTime {
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    // From UTC, daylight-saving time included.
    int offsetMinutes = 0;
    bool operator==(const ZoneTime&) const = default;
};

// The local time in `zone` (an IANA id such as "Europe/Samara") at `at`;
// nothing for an id ICU does not know.
std::optional<ZoneTime> zoneTimeAt(std::string_view zone, Instant at);

} // namespace platform
