#include "zoneclock.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <utility>

namespace platform {
namespace {

std::mutex clockMutex;
std::function<Instant()> testClock;

Instant systemNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<Instant> environmentNow() {
    const char* text = std::getenv("TELVARIX_NOW");
    if (!text || !*text)
        return std::nullopt;
    std::int64_t seconds = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, seconds);
    // Beyond some 290 million years the milliseconds would not fit.
    constexpr std::int64_t kLimit = std::int64_t(1) << 42;
    if (error != std::errc() || stop != end || seconds > kLimit || seconds < -kLimit)
        return std::nullopt;
    return seconds * 1000;
}

// Division that rounds towards minus infinity, for instants before 1970.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

Instant now() {
    std::function<Instant()> clock;
    {
        const std::lock_guard<std::mutex> lock(clockMutex);
        clock = testClock;
    }
    if (clock)
        return clock();
    if (const std::optional<Instant> fixed = environmentNow())
        return *fixed;
    return systemNow();
}

void setClock(std::function<Instant()> clock) {
    const std::lock_guard<std::mutex> lock(clockMutex);
    testClock = std::move(clock);
}

std::optional<ZoneTime> zoneTimeAt(std::string_view zone, Instant at) {
    const icu::UnicodeString id =
        icu::UnicodeString::fromUTF8(icu::StringPiece(zone.data(), int32_t(zone.size())));
    const std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(id));
    // An id ICU does not know gives the "Etc/Unknown" zone, of offset 0.
    if (!tz || *tz == icu::TimeZone::getUnknown())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t dst = 0;
    tz->getOffset(static_cast<UDate>(at), false, raw, dst, status);
    if (U_FAILURE(status))
        return std::nullopt;
    const std::int64_t offset = std::int64_t(raw) + dst;
    constexpr std::int64_t kMinute = std::int64_t(60) * 1000;
    constexpr std::int64_t kDay = std::int64_t(24) * 60;
    const std::int64_t minutes = floorDiv(at + offset, kMinute);
    const std::int64_t ofDay = minutes - floorDiv(minutes, kDay) * kDay;
    return ZoneTime{int(ofDay / 60), int(ofDay % 60), int(offset / kMinute)};
}

} // namespace platform
