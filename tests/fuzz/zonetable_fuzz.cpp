// The zone table fed any bytes: it holds all of it or nothing, what it gives
// is shaped as an IANA id (nothing a path could climb out with), and a second
// load of the same bytes answers alike.

#include "core/zonetable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool idCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           c == '+' || c == '-' || c == '/';
}

void checkZones(const core::Zones& zones) {
    for (std::string_view zone : zones) {
        check(!zone.empty() && zone.front() != '/' && zone.find('/') != std::string_view::npos);
        for (char c : zone)
            check(idCharacter(c));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    core::ZoneTable table;
    const bool loaded = table.loadBytes(bytes);
    check(loaded == !table.empty());
    // Keys taken from the input itself: its first digits and its first field.
    const std::string digits(bytes.substr(0, std::min<std::size_t>(size, 12)));
    const std::string field(bytes.substr(0, bytes.find('#')));
    std::size_t length = 99;
    checkZones(table.prefixZones(digits, &length));
    check(length <= digits.size());
    checkZones(table.prefixZones("12125550100"));
    checkZones(table.subjectZones(field));
    checkZones(table.townZones(field, digits));
    checkZones(table.countryZones(field, digits));
    check(table.countryOfRegion(field).size() <= size);
    core::ZoneTable again;
    check(again.loadBytes(bytes) == loaded);
    check(again.prefixZones(digits) == table.prefixZones(digits));
    return 0;
}
