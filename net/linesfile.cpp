#include "linesfile.h"

#include "platform/regularfile.h"
#include "platform/savetemp.h"

#include <chrono>

namespace net {

std::vector<std::string> splitLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(i));
            break;
        }
        lines.emplace_back(text.substr(i, end - i));
        i = end + 1;
        if (text[end] == '\r' && i < text.size() && text[i] == '\n')
            ++i;
    }
    return lines;
}

std::optional<std::vector<std::string>> readLinesFile(const std::string& path) {
    const std::optional<std::string> bytes = platform::readRegularFile(path, kMaxMessagesFile);
    if (!bytes)
        return std::nullopt;
    return splitLines(*bytes);
}

bool writeLinesFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return platform::replaceFile(path, bytes);
}

bool writeLinesFileRetrying(const std::string& path, const std::vector<std::string>& lines,
                            StopSignal& stop) {
    using namespace std::chrono_literals;
    if (writeLinesFile(path, lines))
        return true;
    return stop.sleepFor(200ms) && writeLinesFile(path, lines);
}

} // namespace net
