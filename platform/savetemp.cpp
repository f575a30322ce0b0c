#include "savetemp.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

bool lock(int fd, int how) {
    for (;;) {
        if (::flock(fd, how) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

int makeLockedTemp(const std::function<int(std::string& path)>& make, std::string& path) {
    // A cleaner takes a file only while its lock is free, and the lock is
    // free for the moment between making the file and locking it: a file
    // that lost its name in that moment is given up for a new one.
    constexpr int kTries = 8;
    for (int i = 0; i < kTries; ++i) {
        const int fd = make(path);
        if (fd < 0)
            return -1;
        // Without locks (a file system that has none) the save goes on
        // unlocked; a cleaner cannot lock the file either, so it stays.
        (void)lock(fd, LOCK_EX);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

void removeLeftoverTemps(const std::string& dir,
                         const std::function<bool(std::string_view)>& ours) {
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!folder)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder))
        if (ours(entry->d_name))
            names.emplace_back(entry->d_name);
    const int at = ::dirfd(folder);
    for (const std::string& name : names) {
        // Without blocking, and never through a link.
        const int fd =
            ::openat(at, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            lock(fd, LOCK_EX | LOCK_NB)) {
            // Still the file that was locked: a save may have renamed it away
            // after it was opened here, and a new one may carry its name.
            struct stat now {};
            if (::fstatat(at, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                now.st_dev == st.st_dev && now.st_ino == st.st_ino)
                (void)::unlinkat(at, name.c_str(), 0);
        }
        ::close(fd);
    }
    ::closedir(folder);
}

} // namespace platform
