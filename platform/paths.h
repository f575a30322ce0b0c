#pragma once

#include <cstdint>
#include <string>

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

} // namespace platform
