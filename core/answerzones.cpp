#include "answerzones.h"

#include "core/datafile.h"
#include "core/mobilegroups.h"
#include "core/phonenumber.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdint>

namespace core {
namespace {

void addNew(Zones& into, const Zones& more) {
    for (std::string_view zone : more)
        if (std::find(into.begin(), into.end(), zone) == into.end())
            into.push_back(zone);
}

} // namespace

Zones TownLineZones(const ZoneTable& table, std::string_view line) {
    return table.townZones(fieldView(line, 1), fieldView(line, 4));
}

Zones RegionZones(const ZoneTable& table, std::string_view region) {
    return table.subjectZones(region);
}

Zones CountryLineZones(const ZoneTable& table, std::string_view line) {
    return table.countryZones(fieldView(line, 1), fieldView(line, 2));
}

Zones OperatorGroupZones(const ZoneTable& table, std::string_view group) {
    // A group named for no country (a satellite network) has no code to go by.
    Zones zones = table.countryZones(group, std::string_view("-"));
    if (!zones.empty())
        return zones;
    // A country's region ("Россия, Самарская область"): the zones of its
    // subject, or of both subjects it names ("Москва и Московская область");
    // failing that, the country's.
    const std::string_view country = GroupCountry(group);
    if (country.empty())
        return zones;
    const std::string_view region = GroupRegion(group, country);
    zones = table.subjectZones(region);
    static const std::string kAnd = platform::utf8ToCp1251(" и ");
    if (const std::size_t at = region.find(kAnd); zones.empty() && at != std::string_view::npos) {
        const Zones first = table.subjectZones(region.substr(0, at));
        const Zones second = table.subjectZones(region.substr(at + kAnd.size()));
        if (!first.empty() && !second.empty()) {
            addNew(zones, first);
            addNew(zones, second);
        }
    }
    return zones.empty() ? table.countryZones(country, std::string_view("-")) : zones;
}

Zones NumberZones(const NumberOwners& owners, const PhoneNumber& number, const ZoneTable& table) {
    Zones zones;
    if (number.local || table.empty())
        return zones;
    const Directory& directory = owners.directory();
    for (std::uint32_t line : owners.towns())
        addNew(zones, TownLineZones(table, directory.shTown.at(line)));
    if (!zones.empty())
        return zones;
    // A mobile number of a region ("Россия, Самарская область") has the
    // region's time.
    for (std::uint32_t line : owners.operators()) {
        const std::string_view group = fieldView(directory.shMobile.at(line), 1);
        if (!GroupCountry(group).empty())
            addNew(zones, OperatorGroupZones(table, group));
    }
    if (!zones.empty())
        return zones;
    std::size_t length = 0;
    zones = table.prefixZones(number.digits, &length);
    const std::vector<std::uint32_t>& countries = owners.countries();
    if (countries.size() == 1) {
        const std::string_view row = directory.shCountry.at(countries.front());
        const Zones own = CountryLineZones(table, row);
        if (length <= CallingCodeLength(fieldView(row, 2)) || zones.empty())
            return own.empty() ? zones : own;
        // A prefix of a code shared with other countries (7800) may name
        // their zones as well: the country's own are the answer's.
        Zones shared;
        for (std::string_view zone : zones)
            if (std::find(own.begin(), own.end(), zone) != own.end())
                shared.push_back(zone);
        if (!shared.empty())
            return shared;
    }
    return zones;
}

} // namespace core
