#include "savetemp.h"

#include "ascii.h"
#include "paths.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

// What follows the target's name in a new file's name, around mkostemps'
// six letters or digits.
constexpr std::string_view kMark = ".telvarix-";
constexpr std::string_view kTail = ".tmp";
constexpr std::size_t kRandom = 6;

bool isAsciiLetterOrDigit(char c) {
    return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "." + file + ".telvarix-" + six letters or digits + ".tmp".
bool isOurName(std::string_view file, std::string_view entry) {
    const std::size_t head = 1 + file.size() + kMark.size();
    if (entry.size() != head + kRandom + kTail.size() || entry[0] != '.' ||
        entry.substr(1, file.size()) != file ||
        entry.substr(1 + file.size(), kMark.size()) != kMark ||
        entry.substr(head + kRandom) != kTail)
        return false;
    for (char c : entry.substr(head, kRandom))
        if (!isAsciiLetterOrDigit(c))
            return false;
    return true;
}

bool lock(int fd, int how) {
    for (;;) {
        if (::flock(fd, how) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Removes from `dir` the leftovers of killed saves of `file`: files of our
// name that are regular files of this user and whose lock nobody holds.
// Links, folders, other users' files and files of other names stay.
void removeLeftovers(const std::string& dir, std::string_view file) {
    DIR* folder = ::opendir(dir.c_str());
    if (!folder)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder))
        if (isOurName(file, entry->d_name))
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

// Makes a new file from the mkostemps pattern and takes the save's lock on
// it; the descriptor, or -1.
int makeLocked(const std::string& pattern, std::string& path) {
    // A cleaner takes a file only while its lock is free, and the lock is
    // free for the moment between making the file and locking it: a file
    // that lost its name in that moment is given up for a new one.
    constexpr int kTries = 8;
    for (int i = 0; i < kTries; ++i) {
        path = pattern;
        const int fd = ::mkostemps(path.data(), int(kTail.size()), O_CLOEXEC);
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

} // namespace

std::optional<SaveTemp> SaveTemp::beside(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = target.substr(prefix.size());
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    removeLeftovers(prefix.empty() ? "." : prefix, name);
    std::string path;
    const int fd =
        makeLocked(prefix + "." + name + std::string(kMark) + "XXXXXX" + std::string(kTail), path);
    if (fd < 0)
        return std::nullopt;
    return SaveTemp(fd, std::move(path), target);
}

SaveTemp::SaveTemp(int fd, std::string path, std::string target)
    : fd_(fd), path_(std::move(path)), target_(std::move(target)) {}

SaveTemp::SaveTemp(SaveTemp&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::exchange(other.path_, {})),
      target_(std::move(other.target_)) {}

SaveTemp& SaveTemp::operator=(SaveTemp&& other) noexcept {
    if (this != &other) {
        discard();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::exchange(other.path_, {});
        target_ = std::move(other.target_);
    }
    return *this;
}

SaveTemp::~SaveTemp() {
    discard();
}

bool SaveTemp::write(std::string_view bytes) {
    return fd_ >= 0 && writeAll(fd_, bytes);
}

bool SaveTemp::sync() {
    return ::fsync(fd_) == 0;
}

bool SaveTemp::replace() {
    if (fd_ < 0)
        return false;
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::fchmod(fd_, st.st_mode & 07777);
    // Renamed while still open, so that its lock tells any cleaner that it
    // is in use until it no longer has its temporary name.
    if (!sync() || ::rename(path_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    path_.clear();
    // Synced: what the close could still report has reached the disk.
    (void)::close(std::exchange(fd_, -1));
    return true;
}

SaveTemp::Placed SaveTemp::placeNew() {
    if (fd_ < 0)
        return Placed::Failed;
    Placed placed = Placed::Failed;
    // Linked and unlinked while still open, for the lock as above.
    if (sync()) {
        if (::link(path_.c_str(), target_.c_str()) == 0)
            placed = Placed::Made;
        else if (errno == EEXIST)
            placed = Placed::NameTaken;
    }
    discard();
    return placed;
}

void SaveTemp::discard() {
    if (!path_.empty())
        (void)::unlink(path_.c_str());
    path_.clear();
    if (fd_ >= 0)
        (void)::close(std::exchange(fd_, -1));
}

bool replaceFile(const std::string& path, std::string_view bytes) {
    std::optional<SaveTemp> save = SaveTemp::beside(path);
    return save && save->write(bytes) && save->replace();
}

} // namespace platform
