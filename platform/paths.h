#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable (links resolved) with its trailing
// separator; empty when it cannot be told.
std::string executableDir();

// What tells that a file has changed: which file the path names, its size and
// its change times. A missing file has the stamp of none, so two equal stamps
// mean the same file with the same content, as far as the system tells.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const std::string& path);

// The home folder: `home` (the value of HOME, null when unset) when it is
// absolute, else the one of the user's entry when that is; empty otherwise.
std::string homeFolder(const char* home);

// Makes the folder and the missing ones above it, each private to the user
// (0700); true when the folder is there afterwards.
bool makeFolders(const std::string& dir);

// Writes all of `bytes` to `fd`, going on after a signal; false on an error.
bool writeAll(int fd, std::string_view bytes);

} // namespace platform
