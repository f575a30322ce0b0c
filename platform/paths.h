#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable (links resolved) with its trailing
// separator; empty when it cannot be told (no /proc: some sandboxes and chroots).
std::string executableDir();
// Tests point executableDir() at a link of their own in place of
// /proc/self/exe (a missing one stands for a system without /proc); null
// puts /proc/self/exe back.
void setExecutableLink(const char* link);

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
// absolute, else the one of the user's entry when that is; empty otherwise
// (a container run with a uid that has no entry).
std::string homeFolder(const char* home);
// Tests stand a lookup of their own in for the user's entry: it answers the
// entry's home folder, null for a user without one. Null puts the user
// database back.
using UserHomeLookup = const char* (*)();
void setUserHomeLookup(UserHomeLookup lookup);

// Makes the folder and the missing ones above it, each private to the user
// (0700); true when the folder is there afterwards.
bool makeFolders(const std::string& dir);

// Writes all of `bytes` to `fd`, going on after a signal; false on an error.
bool writeAll(int fd, std::string_view bytes);

} // namespace platform
