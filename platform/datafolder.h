#pragma once

// Where the program's files are read and written. A copy run from its build
// folder or an unpacked folder keeps everything beside its executable. An
// installed copy (<prefix>/bin, with the shipped files in
// <prefix>/share/telvarix/) reads the shipped files from there, except that
// the user's own copy of a file in $XDG_DATA_HOME/telvarix/ (without it,
// ~/.local/share/telvarix/) is read in its place, file by file; what the
// program writes goes to the user's folder.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class DataFolder {
public:
    // Everything in one folder (ending with its separator), read and written.
    // An empty name is no folder at all, never the working folder: nothing
    // is read or written (known() is false).
    explicit DataFolder(const std::string& folder);

    // Chosen for an executable in exeDir (ending with its separator), with
    // the values of XDG_DATA_HOME and HOME (null when unset). A relative
    // XDG_DATA_HOME or HOME is ignored. An empty exeDir (the executable's
    // folder cannot be told) gives no folder.
    static DataFolder forExecutable(const std::string& exeDir, const char* xdgDataHome,
                                    const char* home);
    // For this process: its executable and its environment.
    static DataFolder standard();

    // False for no folder: the files are found nowhere.
    bool known() const { return !shipped_.empty(); }
    bool installed() const { return user_ != shipped_; }
    // The folder of the shipped files, with its separator.
    const std::string& shippedFolder() const { return shipped_; }
    // The user's folder, with its separator; empty when an installed copy
    // has no home to put it in.
    const std::string& userFolder() const { return user_; }

    // Where file `name` is read: the user's copy when there is one, else the
    // shipped file. Empty, a path that opens nothing, for no folder.
    std::string readPath(const std::string& name) const;
    // Where file `name` is written; the user's folder is made (0700) when
    // missing. Empty when there is no user's folder.
    std::string writePath(const std::string& name) const;
    // What makeUserCopy gives.
    struct UserCopy {
        enum class Outcome { Ready, NotMade, InTheWay };
        Outcome outcome = Outcome::NotMade;
        // The copy; for a failure, where it would be (empty when there is no
        // user's folder).
        std::string path;
        bool operator==(const UserCopy&) const = default;
    };
    // The user's copy of file `name`, copied from the shipped file (at most
    // `cap` bytes) when the user has none yet. Beside the executable the
    // file is its own copy. InTheWay when what has the copy's name in the
    // user's folder is no regular file of the user, through a link or not
    // (a link to nothing, a folder, a FIFO, another user's file): it stays
    // as it is, and nothing is handed on in its place. NotMade with no path
    // when there is no folder at all.
    UserCopy makeUserCopy(const std::string& name, std::uint64_t cap) const;

    bool operator==(const DataFolder&) const = default;

private:
    DataFolder(std::string shipped, std::string user);
    bool makeUserFolder() const;

    std::string shipped_;
    std::string user_;
};

// Puts `bytes` in place of the regular data file at `path` in one step,
// through a SaveTemp: written beside it, synced and renamed over it, with the
// old file's permissions. False when anything fails; the old file is then as
// it was and nothing is left beside it.
bool replaceDataFile(const std::string& path, std::string_view bytes);

} // namespace platform
