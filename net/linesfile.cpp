#include "linesfile.h"

#include "platform/ascii.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/savetemp.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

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

namespace {

std::string tempNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
}

// A name tempNameFor gives beside the file: its name + ".<pid>.<n>.tmp".
bool isTempName(std::string_view file, std::string_view entry) {
    constexpr std::string_view kTail = ".tmp";
    if (entry.size() <= file.size() + kTail.size() || entry.substr(0, file.size()) != file ||
        entry[file.size()] != '.' || !entry.ends_with(kTail))
        return false;
    const std::string_view numbers =
        entry.substr(file.size() + 1, entry.size() - file.size() - 1 - kTail.size());
    const std::size_t dot = numbers.find('.');
    return dot != std::string_view::npos && platform::allAsciiDigits(numbers.substr(0, dot)) &&
           platform::allAsciiDigits(numbers.substr(dot + 1));
}

} // namespace

bool writeLinesFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    const std::filesystem::path where(path);
    const std::string name = where.filename().string();
    // Temporary files of earlier saves that were cut short go first; those
    // of saves still under way, here or in another copy, are locked.
    platform::removeLeftoverTemps(where.parent_path().string(),
                                  [&](std::string_view entry) { return isTempName(name, entry); });
    std::string temp;
    const int fd = platform::makeLockedTemp(
        [&](std::string& made) {
            made = tempNameFor(path);
            return open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        },
        temp);
    if (fd < 0)
        return false;
    // Renamed while still open and so locked: until then it is in use.
    bool written = platform::writeAll(fd, bytes) && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!written)
        unlink(temp.c_str());
    written = close(fd) == 0 && written;
    return written;
}

bool writeLinesFileRetrying(const std::string& path, const std::vector<std::string>& lines,
                            StopSignal& stop) {
    using namespace std::chrono_literals;
    if (writeLinesFile(path, lines))
        return true;
    return stop.sleepFor(200ms) && writeLinesFile(path, lines);
}

} // namespace net
