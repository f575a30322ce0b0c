#pragma once

// Letter case of the ASCII letters alone, for protocol words and names
// (header names, schemes, host names, registry keys) whatever the locale.

#include <string>
#include <string_view>

namespace platform {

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
