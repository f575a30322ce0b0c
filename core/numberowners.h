#pragma once

// Who owns a telephone number in the directory: its country, its town, its
// operator and the acquaintances with that number. Each is the longest code
// that begins the number, found in one pass over a holder's lines; neither
// the holders' order nor any collation plays a part.

#include "core/directory.h"
#include "core/phonenumber.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

class NumberOwners {
public:
    // The owners of `number` are found in `directory`, which must not change
    // while this lives. A local number has acquaintances alone.
    NumberOwners(const Directory& directory, PhoneNumber number);
    NumberOwners(const NumberOwners&) = delete;
    NumberOwners& operator=(const NumberOwners&) = delete;

    // What a load keeps of the files to find the owners of `number`, and
    // nothing it does not need: the countries, towns, operators and
    // acquaintances whose code, prefix or number could be the number's. The
    // owners found in `directory` loaded with them are those of the whole
    // files. The operators' test reads the countries loaded before it.
    static LineTests linesThatMayOwn(const PhoneNumber& number, const Directory& directory);

    // The directory whose lines the lists below index.
    const Directory& directory() const { return directory_; }

    // The lines that own the number, as their indices in the directory's
    // shCountry, shTown, shMobile and shFriends, in the holder's order. Each list is found the
    // first time it is asked for, so that a tab pays for its own file alone.
    //  - Countries: the rows whose code digits (blanks left out) are the
    //    longest that begin the number. When several rows have them (Russia
    //    and Kazakhstan both "7"), those whose names the operator found is
    //    filed under; failing an operator, the town country alone when a
    //    town is found (the towns are all Russia's); failing both, the
    //    country of libphonenumber's region for the whole number (by the
    //    directory's zone table); all of them otherwise.
    //  - Towns: for a number of +7, the lines whose code, with the longest
    //    of their number ranges that begins the rest, is the longest that
    //    begins the national number (846, 8464, 84676; 495 50 Люберцы
    //    before 495 Москва); a line with ranges the number is not in owns
    //    nothing (TownCodePrefixLength).
    //  - Operators: the lines filed under the name of a country found by its
    //    code whose prefix is the longest that begins the national number,
    //    the digits after the country's calling code ("1" of "1 876"). A
    //    line filed under a region of a country ("Россия, Самарская область")
    //    is filed under the country.
    //  - Acquaintances: the lines whose number reads as the same number;
    //    for a local number, those whose number ends with its digits.
    const std::vector<std::uint32_t>& countries() const;
    const std::vector<std::uint32_t>& towns() const;
    const std::vector<std::uint32_t>& operators() const;
    const std::vector<std::uint32_t>& friends() const;
    // For a number that no town's code begins, the operators' lines filed
    // under a region of the towns' country: they tell the number's region.
    std::vector<std::uint32_t> regionalOperators() const;

private:
    // A country row whose code is the longest that begins the number.
    struct Candidate {
        std::uint32_t line;
        std::string_view name;     // field 1 of the row, cp1251
        std::size_t callingLength; // digits of its shared calling code
    };
    // Names hashed and compared as the searches compare groups, letter case
    // ignored.
    struct NameHash {
        std::size_t operator()(std::string_view name) const;
    };
    struct SameName {
        bool operator()(std::string_view a, std::string_view b) const;
    };

    // The country rows whose code is the longest that begins the number,
    // and their names in an index: an operator's line finds its own in one
    // look-up, so that many countries sharing a code cost no more than one.
    struct Candidates {
        std::vector<Candidate> rows;
        std::unordered_map<std::string_view, std::size_t, NameHash, SameName> byName;
    };

    // Found the first time the countries or operators are asked for; the
    // towns and acquaintances need none.
    const Candidates& candidates() const;
    void findOperators() const;
    // The candidate an operator's line is filed under, or npos.
    std::size_t candidateOf(std::string_view line) const;
    // The candidate of a group: the country of that name, or of the name
    // before the group's region.
    std::size_t candidateOfGroup(std::string_view group) const;

    const Directory& directory_;
    PhoneNumber number_;

    mutable std::optional<Candidates> candidates_;
    mutable std::optional<std::vector<std::uint32_t>> countries_;
    mutable std::optional<std::vector<std::uint32_t>> towns_;
    mutable std::optional<std::vector<std::uint32_t>> operators_;
    mutable std::optional<std::vector<std::uint32_t>> friends_;
};

} // namespace core
