#pragma once

// Telephone numbers as a person types them, and the codes of the data files
// matched against them. Everything is cp1251 bytes; only ASCII digits and
// separators take part.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The fewest digits a typed text needs to be read as a telephone number; a
// code of a town, an operator or a country has fewer.
inline constexpr std::size_t kMinNumberDigits = 7;

struct PhoneNumber {
    // An international number's digits, country code first; a local
    // number's digits as dialled.
    std::string digits;
    // A number dialled within a town, without its code ("212-34-56"): it
    // tells no country, town or operator, only the acquaintances whose
    // numbers end with it.
    bool local = false;
    bool operator==(const PhoneNumber&) const = default;
};

// The number a typed text stands for, or nothing when the text is no
// telephone number. A telephone number is at least kMinNumberDigits digits,
// an international prefix not counted, and nothing else but blanks (space,
// tab, no-break space), brackets, dashes, dots and one "+" in front. The
// digits read as dialled from Russia:
//   "+" in front:                 the international number as written;
//   "00" or "810" in front:       an international prefix, dropped, when
//                                 kMinNumberDigits or more follow; before
//                                 fewer they begin a local number
//                                 ("000-00-01");
//   11 digits starting with "8":  the trunk prefix before a Russian national
//                                 number, which becomes "7" (+7);
//   11 digits starting with "7":  +7 as written;
//   10 digits:                    a Russian national number written without
//                                 its "8" ("(846) 212-34-56"), given "7";
//   7 to 9 digits:                a local number: shorter than any national
//                                 number of Russia, and few whole
//                                 international numbers are that short;
//   12 digits or more, and 11 starting with neither 7 nor 8: an
//                                 international number without its "+".
// "810" is taken before the trunk prefix: no Russian code starts with 10.
std::optional<PhoneNumber> ReadPhoneNumber(std::string_view text);

// How many digits of the number a code takes: the count of the code's digits
// when they, blanks left out, begin the number; 0 when they do not, when the
// code has no digit, or when it holds anything else but digits and blanks.
std::size_t CodePrefixLength(std::string_view code, std::string_view number);

// A town that owns only some numbers of its code (a town of Moscow's zone
// 495) writes after the code a colon and the beginnings of its local
// numbers, separated by commas: "495:50,55" is Люберцы, whose numbers are
// 495 50… and 495 55…. Blanks and dashes between their digits are left out
// ("41631:2-0").
inline constexpr char kTownRangesMark = ':';

// The code a town's code field shows: the text before its ranges, the whole
// field when it has none.
std::string_view TownDialledCode(std::string_view field);

// How many digits of a Russian national number a town's code field takes:
// those of its code and of its longest range that begins the rest of the
// number, of its code alone when it has no ranges. 0 when the code does not
// begin the number (CodePrefixLength), when no range of a field with ranges
// begins the rest, or when a range is empty or holds anything else but
// digits, blanks and dashes: a town with ranges owns no other number.
std::size_t TownCodePrefixLength(std::string_view field, std::string_view national);

// The digits of a country's code before its first blank: the calling code the
// country shares with others ("1 876" is 1 of Jamaica, "44 1481" 44 of
// Guernsey); all of them when there is no blank ("49").
std::size_t CallingCodeLength(std::string_view code);

} // namespace core
