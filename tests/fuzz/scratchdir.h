#pragma once

// A folder of the fuzz run's own for the files a target writes, in memory
// where the machine has /dev/shm, removed when the run ends.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string makeScratchDir(const char* name) {
    namespace fs = std::filesystem;
    static std::string dir;
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    dir = pattern;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    });
    return dir;
}
