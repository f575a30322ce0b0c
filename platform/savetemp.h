#pragma once

// The one way the program saves a file: the bytes go to a new file in the
// target's folder, are synced to the disk, and the new file then takes the
// target's name, so that a reader never meets half a file and a crash
// leaves the old file or the new one.
//
// The new file is named "." + the target's name + ".telvarix-XXXXXX.tmp"
// (six letters or digits), a name no person gives a file. A save holds an
// exclusive lock (flock) on it for as long as it writes, so that a later save
// of the same file can tell a leftover of a save that was killed (nobody
// holds its lock) from one that a live save, of this process or of another
// copy of the program, is still writing. A save removes the leftovers of
// killed saves of its file before it begins: files of that name in the
// folder where it writes that are regular files of this user and unlocked.
// Anything else stays.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SaveTemp {
public:
    // A save of `target` (whose folder must exist), its leftovers removed;
    // nothing when no new file can be made there.
    static std::optional<SaveTemp> beside(const std::string& target);

    SaveTemp(SaveTemp&& other) noexcept;
    SaveTemp& operator=(SaveTemp&& other) noexcept;
    SaveTemp(const SaveTemp&) = delete;
    SaveTemp& operator=(const SaveTemp&) = delete;
    // A save that was neither replaced nor placed leaves nothing behind.
    ~SaveTemp();

    const std::string& target() const { return target_; }
    // The new file's name while it is written.
    const std::string& path() const { return path_; }

    // Appends to the new file; false on an error.
    [[nodiscard]] bool write(std::string_view bytes);

    // Gives the new file the target's name in place of the file that has it,
    // whose permissions it takes; a new target is private to the user (0600).
    // False when that failed; the new file is gone either way.
    [[nodiscard]] bool replace();

    enum class Placed { Made, NameTaken, Failed };
    // Gives the new file the target's name only when nothing has it: what
    // holds the name meanwhile stays, and NameTaken says so. The new file is
    // gone afterwards either way.
    [[nodiscard]] Placed placeNew();

private:
    SaveTemp(int fd, std::string path, std::string target);
    bool sync();
    void discard();

    int fd_ = -1;
    std::string path_;
    std::string target_;
};

// Puts `bytes` in place of the file at `path` in one save: written beside
// it, synced and renamed over it. False when anything fails; the old file
// is then as it was.
bool replaceFile(const std::string& path, std::string_view bytes);

} // namespace platform
