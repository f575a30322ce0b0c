#include "paths.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace platform {

std::string executableDir() {
    std::unique_ptr<char, decltype(&std::free)> path(realpath("/proc/self/exe", nullptr),
                                                     &std::free);
    if (!path)
        return {};
    std::string full(path.get());
    return full.substr(0, full.rfind('/') + 1);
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

} // namespace platform
