#include "regiontie.h"

#include "core/datafile.h"
#include "platform/numberplan.h"
#include "platform/text.h"

#include <optional>

namespace core {

std::vector<std::uint32_t> CountriesOfLibraryRegion(const Directory& directory,
                                                    const std::vector<std::uint32_t>& tied,
                                                    std::string_view digits) {
    if (tied.size() < 2 || directory.zones.empty())
        return tied;
    const std::optional<platform::NumberPlanFacts> facts = platform::describeNumber(digits);
    // A number the library does not hold valid gets no region from it.
    if (!facts || facts->fit != platform::NumberFit::Valid || facts->region.empty())
        return tied;
    const std::string_view name = directory.zones.countryOfRegion(facts->region);
    if (name.empty())
        return tied;
    std::vector<std::uint32_t> named;
    for (std::uint32_t line : tied)
        if (platform::equalUpperCp1251(fieldView(directory.shCountry.at(line), 1), name))
            named.push_back(line);
    return named.empty() ? tied : named;
}

} // namespace core
