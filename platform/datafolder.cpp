#include "datafolder.h"

#include "paths.h"
#include "regularfile.h"
#include "savetemp.h"

#include <cstdlib>
#include <optional>
#include <string_view>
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

// The user's own file, through a link or not: what the editor may be given.
bool isUsersRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Copies `from` to the new file `to`, which must not exist yet: placed as a
// new file by a SaveTemp, so a reader never sees half a copy and a copy made
// meanwhile by another run is kept, when it is the user's own file.
DataFolder::UserCopy::Outcome copyNew(const std::string& from, const std::string& to,
                                      std::uint64_t cap) {
    using Outcome = DataFolder::UserCopy::Outcome;
    std::optional<RegularFile> source = RegularFile::open(from);
    if (!source || source->size() > cap)
        return Outcome::NotMade;
    std::optional<SaveTemp> save = SaveTemp::beside(to);
    if (!save)
        return Outcome::NotMade;
    std::vector<char> chunk(std::size_t{64} << 10);
    std::uint64_t total = 0;
    for (;;) {
        const std::ptrdiff_t got = source->read(chunk.data(), chunk.size());
        if (got == 0)
            break;
        total += std::uint64_t(got);
        if (got < 0 || total > cap ||
            !save->write(std::string_view(chunk.data(), std::size_t(got))))
            return Outcome::NotMade;
    }
    switch (save->placeNew()) {
    case SaveTemp::Placed::Made:
        return Outcome::Ready;
    case SaveTemp::Placed::NameTaken:
        return isUsersRegularFile(to) ? Outcome::Ready : Outcome::InTheWay;
    case SaveTemp::Placed::Failed:
        break;
    }
    return Outcome::NotMade;
}

} // namespace

bool replaceDataFile(const std::string& path, std::string_view bytes) {
    return isRegular(path) && replaceFile(path, bytes);
}

DataFolder::DataFolder(const std::string& folder)
    : DataFolder(withSeparator(folder), withSeparator(folder)) {}

DataFolder::DataFolder(std::string shipped, std::string user)
    : shipped_(std::move(shipped)), user_(std::move(user)) {}

DataFolder DataFolder::forExecutable(const std::string& exeDir, const char* xdgDataHome,
                                     const char* home) {
    const std::string beside = withSeparator(exeDir);
    // Without the executable's folder the files are found nowhere: the
    // working folder is not the program's.
    if (beside.empty())
        return DataFolder(std::string());
    // exeDir is <prefix>/bin/: the package's files are in <prefix>/share/telvarix/.
    std::string prefix = beside.substr(0, beside.size() > 1 ? beside.size() - 1 : 0);
    prefix = prefix.substr(0, prefix.rfind('/') + 1);
    const std::string package = prefix + "share/telvarix/";
    if (exists(beside + kMarkFile) || prefix.empty() || !isRegular(package + kMarkFile))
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
    if (!known())
        return {};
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

DataFolder::UserCopy DataFolder::makeUserCopy(const std::string& name, std::uint64_t cap) const {
    if (!known())
        return {};
    if (!installed())
        return {UserCopy::Outcome::Ready, shipped_ + name};
    if (user_.empty())
        return {};
    const std::string copy = user_ + name;
    if (!makeUserFolder())
        return {UserCopy::Outcome::NotMade, copy};
    // Whatever has the name already is the user's copy, or in its way.
    struct stat st {};
    if (::lstat(copy.c_str(), &st) == 0)
        return {isUsersRegularFile(copy) ? UserCopy::Outcome::Ready : UserCopy::Outcome::InTheWay,
                copy};
    return {copyNew(shipped_ + name, copy, cap), copy};
}

bool DataFolder::makeUserFolder() const {
    return makeFolders(user_);
}

} // namespace platform
