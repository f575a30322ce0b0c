#include "numberowners.h"

#include "core/datafile.h"
#include "core/phonenumber.h"
#include "platform/text.h"

#include <algorithm>
#include <utility>

namespace core {
namespace {

// town.txt holds the codes of Russia, dialled after its calling code.
constexpr std::string_view kTownCallingCode = "7";

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && platform::compareUpperCp1251(a, b) == 0;
}

} // namespace

NumberOwners::NumberOwners(const Directory& directory, std::string number)
    : number_(std::move(number)) {
    findCountries(directory.shCountry);
    findOperators(directory.shMobile);
    findTowns(directory.shTown);
}

void NumberOwners::findCountries(const LineHolder& shCountry) {
    for (std::size_t i = 0, n = shCountry.count(); i < n; ++i) {
        const std::string_view line = shCountry.at(i);
        const std::string_view code = fieldView(line, 2);
        const std::size_t length = CodePrefixLength(code, number_);
        if (length == 0 || length < countryLength_)
            continue;
        if (length > countryLength_) {
            countryLength_ = length;
            countries_.clear();
        }
        countries_.push_back({std::string(fieldView(line, 1)), CallingCodeLength(code)});
    }
}

const NumberOwners::Country* NumberOwners::countryOfGroup(std::string_view group) const {
    for (const Country& country : countries_)
        if (sameName(country.name, group))
            return &country;
    return nullptr;
}

std::size_t NumberOwners::operatorLength(std::string_view line) const {
    const Country* country = countryOfGroup(fieldView(line, 1));
    if (!country)
        return 0;
    const std::string_view national = std::string_view(number_).substr(country->callingLength);
    const std::size_t length = CodePrefixLength(fieldView(line, 3), national);
    return length == 0 ? 0 : country->callingLength + length;
}

void NumberOwners::findOperators(const LineHolder& shMobile) {
    if (countries_.empty())
        return;
    std::vector<std::string_view> groups; // of the operators found so far
    for (std::size_t i = 0, n = shMobile.count(); i < n; ++i) {
        const std::string_view line = shMobile.at(i);
        const std::size_t length = operatorLength(line);
        if (length == 0 || length < operatorLength_)
            continue;
        if (length > operatorLength_) {
            operatorLength_ = length;
            groups.clear();
        }
        groups.push_back(fieldView(line, 1));
    }
    if (operatorLength_ == 0)
        return;
    // The operator tells which of the countries sharing a code it is.
    std::erase_if(countries_, [&](const Country& country) {
        return std::none_of(groups.begin(), groups.end(),
                            [&](std::string_view g) { return sameName(country.name, g); });
    });
}

std::size_t NumberOwners::townLength(std::string_view line) const {
    if (!std::string_view(number_).starts_with(kTownCallingCode))
        return 0;
    return CodePrefixLength(fieldView(line, 4),
                            std::string_view(number_).substr(kTownCallingCode.size()));
}

void NumberOwners::findTowns(const LineHolder& shTown) {
    if (!std::string_view(number_).starts_with(kTownCallingCode))
        return;
    for (std::size_t i = 0, n = shTown.count(); i < n; ++i)
        townLength_ = std::max(townLength_, townLength(shTown.at(i)));
}

bool NumberOwners::ownsCountry(std::string_view line) const {
    return countryLength_ > 0 && CodePrefixLength(fieldView(line, 2), number_) == countryLength_ &&
           countryOfGroup(fieldView(line, 1));
}

bool NumberOwners::ownsTown(std::string_view line) const {
    return townLength_ > 0 && townLength(line) == townLength_;
}

bool NumberOwners::ownsMobile(std::string_view line) const {
    return operatorLength_ > 0 && operatorLength(line) == operatorLength_;
}

bool NumberOwners::ownsFriend(std::string_view line) const {
    const std::optional<std::string> number = ReadPhoneNumber(fieldView(line, 3));
    return number && *number == number_;
}

} // namespace core
