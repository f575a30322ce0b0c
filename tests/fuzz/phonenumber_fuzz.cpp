// The number reader fed any bytes: it reads a telephone number exactly when
// the text is one written out plainly (enough digits, nothing but
// separators and a "+" in front), gives digits alone, takes a short number
// without a prefix, or one whose prefix too few digits follow, for a local
// one, and reads an international number back
// as itself with a "+" in front. The code matcher takes the
// digits of a code that begin a number and nothing else; the town code
// matcher those of a town's code and of its longest range that begins the
// rest, where every range is digits, and nothing when none does.

#include "core/phonenumber.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The digits of each range of a town's code field after its mark, or
// nothing when a range is empty or holds anything else but digits, blanks
// and dashes.
std::optional<std::vector<std::string>> plainRanges(std::string_view ranges) {
    std::vector<std::string> out(1);
    for (char c : ranges) {
        if (c == ',') {
            if (out.back().empty())
                return std::nullopt;
            out.emplace_back();
        } else if (digit(c)) {
            out.back() += c;
        } else if (!blank(c) && c != '-') {
            return std::nullopt;
        }
    }
    if (out.back().empty())
        return std::nullopt;
    return out;
}

void checkTownCode(std::string_view field, std::string_view national) {
    const std::size_t length = core::TownCodePrefixLength(field, national);
    const std::size_t mark = field.find(core::kTownRangesMark);
    const std::string_view shown = core::TownDialledCode(field);
    check(field.starts_with(shown) && shown.find(core::kTownRangesMark) == std::string_view::npos);
    const std::size_t code = core::CodePrefixLength(shown, national);
    if (mark == std::string_view::npos) {
        check(length == code);
        return;
    }
    const std::optional<std::vector<std::string>> ranges = plainRanges(field.substr(mark + 1));
    std::size_t longest = 0;
    if (code > 0 && ranges)
        for (const std::string& range : *ranges)
            if (national.substr(code).starts_with(range))
                longest = std::max(longest, range.size());
    check(length == (longest == 0 ? 0 : code + longest));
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
    checkTownCode(code, number);
    return 0;
}
