#include "mobilegroups.h"

namespace core {

std::string_view GroupRegion(std::string_view group, std::string_view country) {
    if (group.size() <= country.size() + kRegionSeparator.size() || !group.starts_with(country) ||
        group.substr(country.size(), kRegionSeparator.size()) != kRegionSeparator)
        return {};
    return group.substr(country.size() + kRegionSeparator.size());
}

std::string_view GroupCountry(std::string_view group) {
    const std::size_t at = group.find(kRegionSeparator);
    return at == std::string_view::npos ? std::string_view() : group.substr(0, at);
}

std::string_view EntryOperator(std::string_view entry) {
    return entry.substr(0, entry.find(kTownSeparator));
}

std::string_view EntryTown(std::string_view entry) {
    const std::size_t at = entry.find(kTownSeparator);
    return at == std::string_view::npos ? std::string_view()
                                        : entry.substr(at + kTownSeparator.size());
}

} // namespace core
