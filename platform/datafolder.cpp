#include "datafolder.h"

#include "paths.h"
#include "regularfile.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The file whose presence tells a folder of shipped files.
constexpr const char* kMarkFile = "town.txt";

bool isAbsolute(const char* path) {
    return path && path[0] == '/';
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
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

// The home folder: HOME when absolute, else the user's entry.
std::string homeFolder(const char* home) {
    if (isAbsolute(home))
        return home;
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        isAbsolute(found->pw_dir))
        return found->pw_dir;
    return {};
}

// The folder and the ones above it that are missing, each made 0700.
bool makeFolders(const std::string& dir) {
    for (std::size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1)) {
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Copies `from` to the new file `to`, which must not exist yet: written
// beside it under a name of its own and linked into place, so a reader never
// sees half a copy and a copy made meanwhile by another run is kept.
bool copyNew(const std::string& from, const std::string& to, std::uint64_t cap) {
    std::optional<RegularFile> source = RegularFile::open(from);
    if (!source || source->size() > cap)
        return false;
    std::string temp = to + ".copy-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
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
        if (total > cap) {
            ok = false;
            break;
        }
        for (std::ptrdiff_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(fd, chunk.data() + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            ok = put > 0;
            done += put;
        }
        if (!ok)
            break;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::link(temp.c_str(), to.c_str()) != 0)
        ok = errno == EEXIST;
    ::unlink(temp.c_str());
    return ok;
}

} // namespace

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
    if (exists(copy) || copyNew(shipped_ + name, copy, cap))
        return copy;
    return std::nullopt;
}

bool DataFolder::makeUserFolder() const {
    return makeFolders(user_);
}

} // namespace platform
