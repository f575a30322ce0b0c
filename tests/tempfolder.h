#pragma once

// A folder of a test's own under the system's temporary folder, made fresh
// and removed with everything in it when the test is done with it.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testfolder {

class TempFolder {
public:
    // name starts the folder's name, so that a leftover tells whose it is.
    // inMemory puts it under /dev/shm where the machine has one: a fuzz run
    // writes a file for every input.
    explicit TempFolder(const std::string& name = "telvarix", bool inMemory = false) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = inMemory && fs::is_directory("/dev/shm", ec)
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (base / (name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // With its trailing separator, as the loaders take a data folder.
    std::string dir() const { return path_.string() + "/"; }
    // The path of a file in the folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A file's whole bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace testfolder
