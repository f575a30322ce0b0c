#pragma once

// Leftovers of interrupted saves, planted beside a file for the tests of the
// savers that remove them.

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace testleftovers {

namespace fs = std::filesystem;

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline void plant(const fs::path& file, const std::string& bytes = "half a save") {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A save under way, as another copy of the program would hold it: the file's
// lock, held for as long as this lives.
class LiveSave {
public:
    explicit LiveSave(const fs::path& file) {
        plant(file);
        fd_ = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LiveSave() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LiveSave(const LiveSave&) = delete;
    LiveSave& operator=(const LiveSave&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace testleftovers
