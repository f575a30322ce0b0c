// The number reader fed any bytes: it reads a telephone number exactly when
// the text is one written out plainly (enough digits, nothing but
// separators and a "+" in front), gives digits alone, takes a short number
// without a prefix, or one whose prefix too few digits follow, for a local
// one, and reads an international number back
// as itself with a "+" in front. The code matcher takes the
// digits of a code that begin a number and nothing else.

#include "core/phonenumber.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\xA0';
}

// The rule written out plainly: the digits of a telephone number, with
// whether a "+" stood in front and how many digits of an international
// prefix (00, 810) stand before the number, or nothing.
bool plainNumber(std::string_view text, std::string& digits, bool& plus, std::size_t& prefix) {
    std::size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    plus = i < text.size() && text[i] == '+';
    if (plus)
        ++i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (digit(c))
            digits += c;
        else if (!blank(c) && c != '(' && c != ')' && c != '-' && c != '.')
            return false;
    }
    prefix = plus ? 0 : digits.starts_with("00") ? 2 : digits.starts_with("810") ? 3 : 0;
    // Before too few digits for a whole number, the prefix begins a local one.
    if (digits.size() - prefix < core::kMinNumberDigits)
        prefix = 0;
    return digits.size() >= core::kMinNumberDigits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string typed;
    bool plus = false;
    std::size_t prefix = 0;
    const bool isNumber = plainNumber(text, typed, plus, prefix);
    const std::optional<core::PhoneNumber> read = core::ReadPhoneNumber(text);
    check(read.has_value() == isNumber);
    if (read) {
        const std::string& digits = read->digits;
        for (char c : digits)
            check(digit(c));
        // The prefix taken away and the rest kept, or at most a "7" given.
        check(digits.size() >= core::kMinNumberDigits);
        check(digits.size() <= typed.size() + 1 && digits.size() + 3 >= typed.size());
        check(read->local == (prefix == 0 && !plus && typed.size() < 10));
        if (prefix > 0)
            check(digits == typed.substr(prefix));
        if (plus || read->local)
            check(digits == typed);
        if (!read->local)
            check(core::ReadPhoneNumber("+" + digits) == read);
    }

    // The first half a code, the second a number.
    const std::string_view code = text.substr(0, size / 2), number = text.substr(size / 2);
    const std::size_t length = core::CodePrefixLength(code, number);
    check(length <= number.size());
    if (length > 0) {
        std::string codeDigits;
        for (char c : code) {
            check(digit(c) || blank(c));
            if (digit(c))
                codeDigits += c;
        }
        check(number.substr(0, length) == codeDigits);
    }
    check(core::CallingCodeLength(code) <= code.size());
    return 0;
}
