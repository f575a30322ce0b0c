#pragma once

// The telephone number or code an entry of a tab carries, written the way
// another program dials it and a person reads it.

#include "core/directory.h"
#include "core/phonenumber.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

struct EntryNumber {
    // "+7 846 212-34-56", "+7 846", "+1 876" (ASCII).
    std::string written;
    // The international digits, calling code first.
    std::string digits;
    // A whole number, which can be called; a code cannot.
    bool whole = false;
    bool operator==(const EntryNumber&) const = default;
};

// A number in the directory's grouping: "+", the calling code of its
// country, the code of its town or operator, then the rest in groups of two
// from the end, the first of up to three ("+7 846 212-34-56"). A number of
// no country the directory knows is "+" and its digits; a local number its
// groups alone ("212-34-56").
std::string WrittenNumber(const Directory& directory, const PhoneNumber& number);

// The codes of the entries, nothing when the code holds anything but digits
// and blanks: a town's code field (a Russian code, "+7 846", its ranges left
// out), a country row's code ("+1 876") and an operator's prefix under the
// country the directory knows by that name ("+7 916").
std::optional<EntryNumber> TownCodeNumber(std::string_view codeField);
std::optional<EntryNumber> CountryCodeNumber(std::string_view code);
std::optional<EntryNumber> OperatorCodeNumber(const Directory& directory, std::string_view country,
                                              std::string_view prefix);

// An acquaintance's number field as a whole international number. A field
// that is no number as typed (letters, ";" or quotes among its digits) is
// read from its digits alone, with a "+" when one stands first: whatever the
// file holds, the digits are all the number keeps. Nothing for a local
// number, which has no international form, or too few digits.
std::optional<EntryNumber> FriendNumber(const Directory& directory, std::string_view field);

} // namespace core
