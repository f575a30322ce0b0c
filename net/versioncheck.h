#pragma once

// The version check: the number in the server's version file against the
// program's own, and the text of the offer to download the new version.

#include <optional>
#include <string>
#include <string_view>

namespace net {

// The number of a version text: optional blanks, an optional sign, digits
// with an optional "." and more digits (at least one digit in all), an
// optional exponent, optional blanks, nothing else. The separator is "."
// whatever the locale. Only the first 255 characters are looked at.
std::optional<double> versionNumber(std::string_view text);

// Whether the text is a number strictly greater than the program's own
// version (telvarix::ProgramVersion of version.h).
bool offersUpdate(std::string_view text);

// The offer's caption and text, in cp1251; the version text stands in the
// text as received, blanks included.
std::string offerCaption();
std::string offerText(std::string_view versionText);

} // namespace net
