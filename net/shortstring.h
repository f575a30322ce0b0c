#pragma once

// Short strings: texts of at most 255 single-byte characters, as the proxy
// fields, the version text and the messages' fields are held.

#include <cstddef>
#include <string>
#include <string_view>

namespace net {

inline constexpr std::size_t kShortString = 255;

// The first 255 characters; the rest is cut.
std::string shortString(std::string_view text);

// The text before the first C; the whole text when it holds no C.
std::string BeforeChar(std::string_view S, char C);

// The text after the first C; empty when it holds no C.
std::string AfterChar(std::string_view S, char C);

} // namespace net
