#include "datafolder.h"

#include "paths.h"
#include "regularfile.h"
#include "savetemp.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The file whose presence tells a folder of shipped files.
constexpr const char* kMarkFile = "town.txt";

// What follows a file's name in the name of a copy under way, with six
// letters or digits of mkostemp after it.
constexpr std::string_view kCopyTail = ".copy-";

bool isAbsolute(const char* path) {
    return path && path[0] == '/';
}

bool exists(const std::string& path) {
    return fileStamp(path).exists;
}

bool isRegular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

// A name the copy of `file` is written under: file + ".copy-" + six letters
// or digits.
bool isCopyName(std::string_view file, std::string_view entry) {
    constexpr std::size_t kRandom = 6;
    const std::size_t prefix = file.size() + kCopyTail.size();
    if (entry.size() != prefix + kRandom || entry.substr(0, file.size()) != file ||
        entry.substr(file.size(), kCopyTail.size()) != kCopyTail)
        return false;
    for (char c : entry.substr(prefix))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// Copies `from` to the new file `name` of `folder` (with its separator),
// which must not exist yet: written beside it under a name of its own and
// linked into place, so a reader never sees half a copy and a copy made
// meanwhile by another run is kept. The copy holds the lock of savetemp.h
// while it writes, and the leftovers of copies that were killed go first.
bool copyNew(const std::string& from, const std::string& folder, const std::string& name,
             std::uint64_t cap) {
    std::optional<RegularFile> source = RegularFile::open(from);
    if (!source || source->size() > cap)
        return false;
    removeLeftoverTemps(folder, [&](std::string_view entry) { return isCopyName(name, entry); });
    const std::string to = folder + name;
    std::string temp;
    const int fd = makeLockedTemp(
        [&](std::string& path) {
            path = to + std::string(kCopyTail) + "XXXXXX";
            return ::mkostemp(path.data(), O_CLOEXEC);
        },
        temp);
    if (fd < 0)
        return false;
    std::vector<char> chunk(std::size_t{64} << 10);
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const std::ptrdiff_t got = source->read(chunk.data(), chunk.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        total += std::uint64_t(got);
        ok = total <= cap && writeAll(fd, std::string_view(chunk.data(), std::size_t(got)));
        if (!ok)
            break;
    }
    ok = ok && ::fsync(fd) == 0;
    // Linked and unlinked while still open, so that its lock tells any
    // cleaner that it is in use until it no longer has its temporary name.
    if (ok && ::link(temp.c_str(), to.c_str()) != 0)
        ok = errno == EEXIST;
    ::unlink(temp.c_str());
    ok = ::close(fd) == 0 && ok;
    return ok;
}

} // namespace

bool replaceDataFile(const std::string& path, std::string_view bytes) {
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = path.substr(folder.size());
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return false;
    removeLeftoverTemps(folder, [&](std::string_view entry) { return isCopyName(name, entry); });
    std::string temp;
    const int fd = makeLockedTemp(
        [&](std::string& made) {
            made = path + std::string(kCopyTail) + "XXXXXX";
            return ::mkostemp(made.data(), O_CLOEXEC);
        },
        temp);
    if (fd < 0)
        return false;
    // Renamed while still open, so that its lock tells any cleaner that it
    // is in use until it no longer has its temporary name.
    bool ok = ::fchmod(fd, old.st_mode & 07777) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0 &&
              ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    ok = ::close(fd) == 0 && ok;
    return ok;
}

DataFolder::DataFolder(const std::string& folder)
    : DataFolder(withSeparator(folder), withSeparator(folder)) {}

DataFolder::DataFolder(std::string shipped, std::string user)
    : shipped_(std::move(shipped)), user_(std::move(user)) {}

DataFolder DataFolder::forExecutable(const std::string& exeDir, const char* xdgDataHome,
                                     const char* home) {
    const std::string beside = withSeparator(exeDir);
    // exeDir is <prefix>/bin/: the package's files are in <prefix>/share/telvarix/.
    std::string prefix = beside.substr(0, beside.size() > 1 ? beside.size() - 1 : 0);
    prefix = prefix.substr(0, prefix.rfind('/') + 1);
    const std::string package = prefix + "share/telvarix/";
    if (beside.empty() || exists(beside + kMarkFile) || prefix.empty() ||
        !isRegular(package + kMarkFile))
        return DataFolder(beside);
    std::string dataHome;
    if (isAbsolute(xdgDataHome)) {
        dataHome = xdgDataHome;
    } else if (const std::string homeDir = homeFolder(home); !homeDir.empty()) {
        dataHome = homeDir + "/.local/share";
    }
    return {package, dataHome.empty() ? std::string() : withSeparator(dataHome) + "telvarix/"};
}

DataFolder DataFolder::standard() {
    return forExecutable(executableDir(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string DataFolder::readPath(const std::string& name) const {
    if (installed() && !user_.empty() && exists(user_ + name))
        return user_ + name;
    return shipped_ + name;
}

std::string DataFolder::writePath(const std::string& name) const {
    if (user_.empty())
        return {};
    if (installed())
        makeUserFolder();
    return user_ + name;
}

std::optional<std::string> DataFolder::makeUserCopy(const std::string& name,
                                                    std::uint64_t cap) const {
    if (!installed())
        return shipped_ + name;
    if (user_.empty() || !makeUserFolder())
        return std::nullopt;
    const std::string copy = user_ + name;
    if (exists(copy) || copyNew(shipped_ + name, user_, name, cap))
        return copy;
    return std::nullopt;
}

bool DataFolder::makeUserFolder() const {
    return makeFolders(user_);
}

} // namespace platform
