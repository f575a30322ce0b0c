#pragma once

// How mobile.txt files a country's numbers by region: the group "Россия,
// Самарская область" is Russia's, for the numbers used in that region, and
// an entry "Ростелеком — г. Норильск" names the town its numbers are used
// in. The texts are cp1251, as the data files hold them.

#include <string_view>

namespace core {

// Between a group's country and its region.
inline constexpr std::string_view kRegionSeparator = ", ";
// Between an entry's operator and its town: an em dash between blanks,
// which no operator's name holds.
inline constexpr std::string_view kTownSeparator = " \x97 ";

// The region a group names after its country's name and kRegionSeparator;
// empty when the group is no such thing.
std::string_view GroupRegion(std::string_view group, std::string_view country);
// The text before the group's first kRegionSeparator: the country of a
// group that names a region; empty when it has none.
std::string_view GroupCountry(std::string_view group);
// An entry's operator and its town (empty when it names none).
std::string_view EntryOperator(std::string_view entry);
std::string_view EntryTown(std::string_view entry);

} // namespace core
