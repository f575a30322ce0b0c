#include "paths.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kExecutableLink = "/proc/self/exe";

// The test hooks; set before anything reads them.
const char* executableLink = kExecutableLink;
UserHomeLookup userHomeLookup = nullptr;

} // namespace

std::string executableDir() {
    std::unique_ptr<char, decltype(&std::free)> path(realpath(executableLink, nullptr), &std::free);
    if (!path)
        return {};
    std::string full(path.get());
    return full.substr(0, full.rfind('/') + 1);
}

void setExecutableLink(const char* link) {
    executableLink = link ? link : kExecutableLink;
}

FileStamp fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {true,
            static_cast<std::uint64_t>(st.st_dev),
            static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            ns(st.st_mtim),
            ns(st.st_ctim)};
}

std::string homeFolder(const char* home) {
    if (home && home[0] == '/')
        return home;
    if (userHomeLookup) {
        const char* entry = userHomeLookup();
        return entry && entry[0] == '/' ? entry : std::string();
    }
    std::array<char, 16384> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

void setUserHomeLookup(UserHomeLookup lookup) {
    userHomeLookup = lookup;
}

bool makeFolders(const std::string& dir) {
    std::filesystem::path sofar;
    for (const auto& part : std::filesystem::path(dir)) {
        sofar /= part;
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace platform
