#pragma once

// Countries that share a calling code and that the data files leave tied for
// a number (Канада and США for +1 212 ...): libphonenumber's region for the
// whole number decides, by the zone table's name of that region.

#include "core/directory.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

// Of the rows `tied` of directory.shCountry, those of the country of the
// library's region for `digits` (an international number's); all of them
// when the library finds the number no valid one, the table names no
// country for its region, or no row is that country's.
std::vector<std::uint32_t> CountriesOfLibraryRegion(const Directory& directory,
                                                    const std::vector<std::uint32_t>& tied,
                                                    std::string_view digits);

} // namespace core
