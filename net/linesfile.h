#pragma once

// Texts as lists of lines, and the local messages file that holds them.

#include "stopsignal.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Lines end in CR LF, LF or CR; a NUL ends the text; a last line without a
// line end counts; a line end at the very end adds no empty line.
std::vector<std::string> splitLines(std::string_view text);

// The most bytes of the messages file: the body fetched for it, the file its
// lines make when written with CR LF, and the file read back. The server's
// file is a few hundred bytes; the cap also bounds the lines a file gives.
inline constexpr std::size_t kMaxMessagesFile = std::size_t(1) << 20;

// The lines of a file; nothing when it is no regular file of at most
// kMaxMessagesFile bytes (a FIFO, a device, a folder) or cannot be read.
std::optional<std::vector<std::string>> readLinesFile(const std::string& path);

// Replaces the file with the lines, each followed by CR LF, through a
// platform::SaveTemp, so that a reader, or another run writing at the same
// time, never meets a half-written file, and a crash never leaves one.
[[nodiscard]] bool writeLinesFile(const std::string& path, const std::vector<std::string>& lines);

// The same, with one more try 200 ms after a failed one; false when both
// failed or a stop came during the pause.
[[nodiscard]] bool writeLinesFileRetrying(const std::string& path,
                                          const std::vector<std::string>& lines, StopSignal& stop);

} // namespace net
