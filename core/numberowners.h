#pragma once

// Who owns a telephone number in the directory: its country, its town, its
// operator and the acquaintances with that number. Each is the longest code
// that begins the number, found in one pass over a holder's lines; neither
// the holders' order nor any collation plays a part.

#include "core/directory.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class NumberOwners {
public:
    // `number` is the digits of an international number, as ReadPhoneNumber
    // gives them.
    NumberOwners(const Directory& directory, std::string number);

    const std::string& number() const { return number_; }

    // Whether a line of country.txt, town.txt, mobile.txt or friends.txt
    // owns the number.
    //  - Countries: the rows whose code digits (blanks left out) are the
    //    longest that begin the number. When several rows have them (Russia
    //    and Kazakhstan both "7"), those whose names the operator found is
    //    filed under; all of them when no operator is found.
    //  - Towns: for a number of +7, the lines whose code is the longest that
    //    begins the national number (846, 8464, 84676).
    //  - Operators: the lines filed under the name of a country found by its
    //    code whose prefix is the longest that begins the national number,
    //    the digits after the country's calling code ("1" of "1 876").
    //  - Acquaintances: the lines whose number reads as the same number.
    bool ownsCountry(std::string_view line) const;
    bool ownsTown(std::string_view line) const;
    bool ownsMobile(std::string_view line) const;
    bool ownsFriend(std::string_view line) const;

private:
    struct Country {
        std::string name;          // field 1 of its row, cp1251
        std::size_t callingLength; // digits of the shared calling code
    };

    void findCountries(const LineHolder& shCountry);
    void findOperators(const LineHolder& shMobile);
    void findTowns(const LineHolder& shTown);
    // The country of a mobile group, or none; names compare as the searches
    // compare groups, letter case ignored.
    const Country* countryOfGroup(std::string_view group) const;
    // The digits an operator's line takes of the number, its country's
    // calling code included; 0 when it owns none of it.
    std::size_t operatorLength(std::string_view line) const;
    std::size_t townLength(std::string_view line) const;

    std::string number_;
    std::size_t countryLength_ = 0; // 0: no country owns the number
    std::vector<Country> countries_;
    std::size_t operatorLength_ = 0;
    std::size_t townLength_ = 0;
};

} // namespace core
