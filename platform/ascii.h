#pragma once

// The ASCII letters and digits alone, for protocol words, names and numbers
// (header names, schemes, host names, registry keys, telephone numbers)
// whatever the locale.

#include <string>
#include <string_view>

namespace platform {

constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Not empty, and nothing but the digits 0 to 9.
bool allAsciiDigits(std::string_view text);

constexpr char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Without the leading and trailing characters of code 32 or less.
std::string_view trimBlanks(std::string_view text);
// Without the leading and trailing blanks and tabs (header values).
std::string_view trimSpaceTab(std::string_view text);

} // namespace platform
