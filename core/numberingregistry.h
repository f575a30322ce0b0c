#pragma once

// The mobile part of the register of the Russian numbering plan ("Реестр
// Российской системы и плана нумерации", Минцифры России) as the ministry
// publishes it: UTF-8 text, perhaps with a byte-order mark, fields separated
// by ';' and never quoted, one range of numbers a line under one header.
// The file comes from outside: anything but that shape is refused, with the
// line that breaks it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The header line of the registry's files (UTF-8).
inline constexpr std::string_view kRegistryHeader =
    "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН";

// The largest registry file read: the mobile part is a few megabytes.
inline constexpr std::uint64_t kMaxRegistryFile = std::uint64_t(64) << 20;

// One range: the national numbers (ten digits after +7, the code first) from
// `first` to `last`, given to one holder for one territory.
struct NumberRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::string holder;    // the holder's name as the file spells it (UTF-8)
    std::string taxNumber; // ИНН: 10 or 12 digits
    std::string territory; // "Территория ГАР" as the file gives it (UTF-8)
    std::size_t line = 0;  // in the file, from 1 for the header
};

// The digits of a national number, ten.
std::string NationalDigits(std::uint64_t number);

class NumberingRegistry {
public:
    // The ranges of a registry file's bytes, in the order of their numbers.
    // Fails, with a message that names the line (UTF-8), on a header other
    // than kRegistryHeader, text that is no UTF-8, a line of other than
    // eight fields or with an empty one, a code outside 900 to 999, a
    // number other than seven digits, a range that ends before it begins or
    // whose capacity is not its count of numbers, a tax number other than 10
    // or 12 digits, ranges that overlap, and a file without ranges.
    static NumberingRegistry read(std::string_view bytes);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::vector<NumberRange>& ranges() const { return ranges_; }

private:
    std::vector<NumberRange> ranges_;
    std::string error_;
};

} // namespace core
