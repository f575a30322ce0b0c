#pragma once

// The strict conversion of a text to a 32-bit integer that the proxy port and
// the status code go through.

#include <cstdint>
#include <optional>
#include <string_view>

namespace net {

// Leading blanks, an optional sign, then decimal digits or a hexadecimal
// number after "$", "x", "X", "0x" or "0X"; nothing after it; within the
// signed 32-bit range. Nothing for any other text, the empty one included.
std::optional<std::int32_t> strictToInt(std::string_view text);

} // namespace net
