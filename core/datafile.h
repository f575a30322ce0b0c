#pragma once

// The data files: one record per line, fields separated by '#', '$' comment lines.

#include "platform/ascii.h"
#include "platform/regularfile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The longest line the program keeps; the rest of a longer line is skipped.
inline constexpr std::size_t kMaxLine = 255;

// The largest data file read; no real one comes near it. A larger file, or
// anything that is not a regular file (a FIFO, a device, a folder), is a
// failure of that file, told at once.
inline constexpr std::uint64_t kMaxDataFile = std::uint64_t(256) << 20;

// Field n (from 1) of a line; a missing or empty field, and any field of a
// blank line, reads "--", so the result is never empty.
std::string GetField(std::string_view line, int n);

// The same field without a copy; empty when GetField would give "--".
std::string_view fieldView(std::string_view line, int n);

// Removes leading and trailing characters of code 32 or less.
using platform::trimBlanks;

// A read line as the program keeps it: trimmed, not a comment, not empty.
std::optional<std::string_view> acceptLine(std::string_view raw);

// Reads the lines of a data file (LF or CR LF ends a line; a lone CR is
// dropped; Ctrl-Z ends the file; only the first 255 characters of a line
// count; a last line without a line end is kept) and hands every accepted
// line on. False when the file is no regular file of at most kMaxDataFile
// bytes or could not be read; the lines handed on before a read error stay
// handed on.
bool readDataFile(const std::string& path, const std::function<void(std::string_view)>& accept);

// The same from a file already open, from its current place.
bool readDataFile(platform::RegularFile& file, const std::function<void(std::string_view)>& accept);

// The same over bytes already in memory.
void readDataBytes(std::string_view bytes, const std::function<void(std::string_view)>& accept);

} // namespace core
