#pragma once

// The time zones of the directory's answers, from the zone table: a line of
// a tab, a region of the cities tab, a group of the operators tab and the
// owners of a telephone number.

#include "core/numberowners.h"
#include "core/zonetable.h"

#include <string_view>

namespace core {

// A line of town.txt: its region's zones, split by the town's code.
Zones TownLineZones(const ZoneTable& table, std::string_view line);
// A region of the cities tab (field 1 of town.txt): every zone it has.
Zones RegionZones(const ZoneTable& table, std::string_view region);
// A line of country.txt.
Zones CountryLineZones(const ZoneTable& table, std::string_view line);
// A group of mobile.txt: the zones of the country it is named for.
Zones OperatorGroupZones(const ZoneTable& table, std::string_view group);

// The zones of a whole number: its towns' when it has any (the subjects'
// own table beats the library's prefixes for Russia); else those of the
// longest prefix of the library that begins it. Where one country is found,
// its own zones among them (a prefix of a shared code may name the other
// countries' too), and all its zones when that prefix is no longer than its
// calling code. Empty for a local number.
Zones NumberZones(const NumberOwners& owners, const PhoneNumber& number, const ZoneTable& table);

} // namespace core
