#include "localtimetext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace core {
namespace {

constexpr const char* kMinus = "\u2212";
constexpr const char* kThrough = "\u2026";

std::string clockText(const platform::ZoneTime& t) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

// "+4", "−3:30", "+0": an offset's sign, hours and any minutes.
std::string signedOffset(int minutes) {
    std::string out(minutes < 0 ? kMinus : "+");
    const int m = std::abs(minutes);
    out += std::to_string(m / 60);
    if (m % 60 != 0) {
        char rest[4];
        std::snprintf(rest, sizeof rest, ":%02d", m % 60);
        out += rest;
    }
    return out;
}

// "UTC+4" or "UTC−10…−5": the offsets' span after `prefix`; a lone zero is
// the prefix alone.
// Texts are appended piece by piece: g++ 12 warns falsely of "+" chains here.
std::string span(const char* prefix, int low, int high) {
    std::string out(prefix);
    if (low == high)
        return low == 0 ? out : out.append(signedOffset(low));
    return out.append(signedOffset(low)).append(kThrough).append(signedOffset(high));
}

} // namespace

std::string UtcOffsetText(int offsetMinutes) {
    return span("UTC", offsetMinutes, offsetMinutes);
}

std::string LocalTimeText(const Zones& zones, platform::Instant at, ZoneNaming naming,
                          const ZoneTable& table) {
    std::vector<std::pair<platform::ZoneTime, std::string_view>> known;
    for (std::string_view zone : zones)
        if (const std::optional<platform::ZoneTime> t = platform::zoneTimeAt(zone, at))
            known.emplace_back(*t, zone);
    if (known.empty())
        return {};
    std::stable_sort(known.begin(), known.end(), [](const auto& a, const auto& b) {
        return a.first.offsetMinutes < b.first.offsetMinutes;
    });
    const platform::ZoneTime& first = known.front().first;
    const platform::ZoneTime& last = known.back().first;
    std::string out = clockText(first);
    if (last.offsetMinutes != first.offsetMinutes)
        out.append(kThrough).append(clockText(last));
    const std::string utc = span("UTC", first.offsetMinutes, last.offsetMinutes);
    const bool russian = std::all_of(known.begin(), known.end(),
                                     [&](const auto& z) { return table.russian(z.second); });
    if (naming != ZoneNaming::Brief)
        out.append(", ").append(utc);

    std::string named;
    if (naming == ZoneNaming::Brief && !russian) {
        named = utc;
    } else if (naming == ZoneNaming::Ids) {
        for (const auto& z : known)
            named.append(named.empty() ? "" : " ").append(z.second);
    } else if (russian) {
        if (const std::optional<platform::ZoneTime> moscow =
                platform::zoneTimeAt("Europe/Moscow", at)) {
            const int m = moscow->offsetMinutes;
            named = span("MSK", first.offsetMinutes - m, last.offsetMinutes - m);
        }
    } else if (known.size() == 1) {
        named = known.front().second;
    }
    if (!named.empty())
        out.append(" (").append(named).append(")");
    return out;
}

} // namespace core
