#pragma once

// Reading a file that comes from outside: it is opened only when it is a
// regular file, the open never waits (a FIFO or a device is refused, not
// waited on), and no more is read than the caller's cap, so a link to
// /dev/zero or a pipe fed without end cannot hold or flood the caller.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class RegularFile {
public:
    // Nothing when the path names no regular file or it cannot be read.
    static std::optional<RegularFile> open(const std::string& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The size the file had when it was opened.
    std::uint64_t size() const { return size_; }
    // Up to `room` bytes from the current place; 0 at the end, -1 on an error.
    std::ptrdiff_t read(char* into, std::size_t room);
    // Up to `room` bytes from `offset`, without moving the current place.
    std::ptrdiff_t readAt(std::uint64_t offset, char* into, std::size_t room) const;

private:
    RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The whole file, when it is a regular file of at most `cap` bytes; nothing
// when it is not one, cannot be read, or holds (or grows to) more.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t cap);

} // namespace platform
