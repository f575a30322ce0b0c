#include "phonenumber.h"

#include "platform/ascii.h"

namespace core {
namespace {

using platform::isAsciiDigit;

// A blank between the digits of a number or a code: space, tab, no-break space.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\xA0';
}

bool isSeparator(char c) {
    return isBlank(c) || c == '(' || c == ')' || c == '-' || c == '.';
}

// The national numbers of Russia are ten digits long.
constexpr std::size_t kRussianNationalDigits = 10;

} // namespace

std::optional<PhoneNumber> ReadPhoneNumber(std::string_view text) {
    std::string digits;
    bool plus = false;
    bool begun = false; // past the blanks in front, where a "+" may stand
    for (char c : text) {
        if (isAsciiDigit(c))
            digits += c;
        else if (c == '+' && !begun)
            plus = true;
        else if (!isSeparator(c))
            return std::nullopt;
        begun = begun || !isBlank(c);
    }
    // The prefix only dials out of the country: the fewest digits are
    // counted without it. Too few follow it for a whole number, and it is
    // the start of a local one.
    std::size_t prefix = plus                        ? 0
                         : digits.starts_with("00")  ? 2
                         : digits.starts_with("810") ? 3
                                                     : 0;
    if (digits.size() - prefix < kMinNumberDigits)
        prefix = 0;
    digits.erase(0, prefix);
    if (digits.size() < kMinNumberDigits)
        return std::nullopt;
    if (plus || prefix > 0)
        return PhoneNumber{digits};
    if (digits.size() == kRussianNationalDigits + 1 && digits[0] == '8')
        digits[0] = '7';
    else if (digits.size() == kRussianNationalDigits)
        digits.insert(digits.begin(), '7');
    else if (digits.size() < kRussianNationalDigits)
        return PhoneNumber{digits, true};
    return PhoneNumber{digits};
}

std::size_t CodePrefixLength(std::string_view code, std::string_view number) {
    std::size_t n = 0;
    for (char c : code) {
        if (isBlank(c))
            continue;
        if (!isAsciiDigit(c) || n >= number.size() || number[n] != c)
            return 0;
        ++n;
    }
    return n;
}

std::string_view TownDialledCode(std::string_view field) {
    return field.substr(0, field.find(kTownRangesMark));
}

std::size_t TownCodePrefixLength(std::string_view field, std::string_view national) {
    const std::size_t mark = field.find(kTownRangesMark);
    const std::size_t code = CodePrefixLength(field.substr(0, mark), national);
    if (code == 0 || mark == std::string_view::npos)
        return code;
    const std::string_view rest = national.substr(code);
    std::size_t longest = 0;
    for (std::size_t from = mark + 1;;) {
        const std::size_t comma = field.find(',', from);
        std::size_t digits = 0;
        bool begins = true;
        for (char c : field.substr(from, comma - from)) {
            if (isBlank(c) || c == '-')
                continue;
            if (!isAsciiDigit(c))
                return 0;
            begins = begins && digits < rest.size() && rest[digits] == c;
            ++digits;
        }
        if (digits == 0)
            return 0;
        if (begins && digits > longest)
            longest = digits;
        if (comma == std::string_view::npos)
            break;
        from = comma + 1;
    }
    return longest == 0 ? 0 : code + longest;
}

std::size_t CallingCodeLength(std::string_view code) {
    std::size_t n = 0;
    for (char c : code) {
        if (isAsciiDigit(c))
            ++n;
        else if (n > 0)
            break;
    }
    return n;
}

} // namespace core
