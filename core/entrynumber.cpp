#include "entrynumber.h"

#include "core/datafile.h"
#include "core/numberowners.h"
#include "core/phonenumber.h"
#include "platform/numberplan.h"
#include "platform/text.h"

#include <algorithm>

namespace core {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The digits of a code of digits and blanks; nothing for one holding
// anything else, or no digit.
std::optional<std::string> codeDigits(std::string_view code) {
    std::string digits;
    for (char c : code) {
        if (isDigit(c))
            digits += c;
        else if (!isBlank(c))
            return std::nullopt;
    }
    if (digits.empty())
        return std::nullopt;
    return digits;
}

// The subscriber's part in groups of two from the end, the first of up to
// three: "212-34-56", "12-34-56", "123".
std::string grouped(std::string_view digits) {
    std::string out;
    std::size_t head = digits.size();
    while (head > 3)
        head -= 2;
    out.append(digits.substr(0, head));
    for (std::size_t i = head; i < digits.size(); i += 2) {
        if (!out.empty())
            out += '-';
        out.append(digits.substr(i, 2));
    }
    return out;
}

// "+", the calling code, then the code after it as written, its blanks
// one space each ("+1 876 3").
EntryNumber codeNumber(std::string_view calling, std::string_view rest) {
    EntryNumber number;
    number.digits = std::string(calling);
    number.written = "+" + std::string(calling);
    bool blank = true;
    for (char c : rest) {
        if (isDigit(c)) {
            number.written += blank ? " " : "";
            number.written += c;
            number.digits += c;
        }
        blank = !isDigit(c);
    }
    return number;
}

constexpr std::string_view kRussianCallingCode = "7";

} // namespace

std::string WrittenNumber(const Directory& directory, const PhoneNumber& number) {
    if (number.local)
        return grouped(number.digits);
    // A number the library holds valid is written as it groups it; others
    // by the directory's own codes.
    if (const std::optional<platform::NumberPlanFacts> facts =
            platform::describeNumber(number.digits);
        facts && facts->fit == platform::NumberFit::Valid && !facts->international.empty())
        return facts->international;
    const NumberOwners owners(directory, number);
    if (owners.countries().empty())
        return "+" + number.digits;
    const std::string_view countryCode =
        fieldView(directory.shCountry.at(owners.countries().front()), 2);
    const std::size_t calling = std::min(CallingCodeLength(countryCode), number.digits.size());
    const std::string_view national = std::string_view(number.digits).substr(calling);
    // The longest code that begins the national number: a town's, an
    // operator's prefix, or the digits of the country's own code after its
    // calling code ("876" of "1 876").
    std::size_t area = CodePrefixLength(countryCode, number.digits);
    area = area > calling ? area - calling : 0;
    // A town's number ranges and the registry's long prefixes of a Russian
    // operator are no code one dials apart: a Russian number's operator
    // code is its first three digits.
    const bool russian = number.digits.starts_with(kRussianCallingCode);
    if (russian)
        for (std::uint32_t line : owners.towns())
            area = std::max(
                area, CodePrefixLength(TownDialledCode(fieldView(directory.shTown.at(line), 4)),
                                       national));
    constexpr std::size_t kRussianOperatorCode = 3;
    for (std::uint32_t line : owners.operators()) {
        const std::size_t prefix =
            CodePrefixLength(fieldView(directory.shMobile.at(line), 3), national);
        area = std::max(area, russian ? std::min(prefix, kRussianOperatorCode) : prefix);
    }
    area = std::min(area, national.size());
    std::string written = "+" + number.digits.substr(0, calling);
    if (area > 0)
        written += " " + std::string(national.substr(0, area));
    if (area < national.size())
        written += " " + grouped(national.substr(area));
    return written;
}

std::optional<EntryNumber> TownCodeNumber(std::string_view codeField) {
    const std::optional<std::string> digits = codeDigits(TownDialledCode(codeField));
    if (!digits)
        return std::nullopt;
    return codeNumber(kRussianCallingCode, TownDialledCode(codeField));
}

std::optional<EntryNumber> CountryCodeNumber(std::string_view code) {
    const std::optional<std::string> digits = codeDigits(code);
    if (!digits)
        return std::nullopt;
    const std::string_view trimmed = trimBlanks(code);
    const std::size_t calling = std::min(CallingCodeLength(trimmed), digits->size());
    return codeNumber(std::string_view(*digits).substr(0, calling), trimmed.substr(calling));
}

std::optional<EntryNumber> OperatorCodeNumber(const Directory& directory, std::string_view country,
                                              std::string_view prefix) {
    const std::optional<std::string> digits = codeDigits(prefix);
    if (!digits)
        return std::nullopt;
    for (std::size_t i = 0, n = directory.shCountry.count(); i < n; ++i) {
        const std::string_view line = directory.shCountry.at(i);
        if (!platform::equalUpperCp1251(fieldView(line, 1), country))
            continue;
        const std::string_view code = trimBlanks(fieldView(line, 2));
        const std::optional<std::string> countryDigits = codeDigits(code);
        if (!countryDigits)
            continue;
        const std::size_t calling = std::min(CallingCodeLength(code), countryDigits->size());
        return codeNumber(std::string_view(*countryDigits).substr(0, calling), prefix);
    }
    return std::nullopt;
}

std::optional<EntryNumber> FriendNumber(const Directory& directory, std::string_view field) {
    std::optional<PhoneNumber> number = ReadPhoneNumber(field);
    if (!number) {
        const std::string_view trimmed = trimBlanks(field);
        std::string digits = trimmed.starts_with('+') ? "+" : "";
        for (char c : trimmed)
            if (isDigit(c))
                digits += c;
        number = ReadPhoneNumber(digits);
    }
    if (!number || number->local)
        return std::nullopt;
    return EntryNumber{WrittenNumber(directory, *number), number->digits, true};
}

} // namespace core
