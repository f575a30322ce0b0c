#pragma once

// Leftovers of interrupted saves, and the user's own files that look like
// them, planted beside a file for the tests of the savers.

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testleftovers {

namespace fs = std::filesystem;

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline void plant(const fs::path& file, const std::string& bytes = "half a save") {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The name a save gives its temporary file of `file`, with six letters or
// digits of its own.
inline std::string tempName(const std::string& file, const std::string& six) {
    return "." + file + ".telvarix-" + six + ".tmp";
}

// A save under way, as another copy of the program would hold it: the file's
// lock, held for as long as this lives.
class LiveSave {
public:
    explicit LiveSave(const fs::path& file) {
        plant(file);
        fd_ = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LiveSave() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LiveSave(const LiveSave&) = delete;
    LiveSave& operator=(const LiveSave&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A folder as a save of `file` finds it: leftovers of its killed saves, which
// it removes, and what it keeps: a live save's file; things of its name that
// are no regular file of this user (a link, a folder, a FIFO, another user's
// file where the test may make one); the user's own files whose names look
// like temporary ones, of this program or any other.
class Field {
public:
    Field(const fs::path& dir, const std::string& file)
        : dir_(dir), live_(dir / tempName(file, "Q1w2E3")) {
        plant(dir / tempName(file, "Ab3xYz"), std::string(1 << 20, 'x'));
        plant(dir / tempName(file, "000000"));
        kept_ = {
            tempName(file, "Q1w2E3"),
            "." + file + ".backup",
            "." + file + ".abc123",
            "." + file + ".draft1",
            "." + file + ".Ab3xYz",
            "." + file + "~",
            file + ".copy-Ab3xYz",
            file + ".1.2.tmp",
            file + ".4242.0.tmp",
            file + ".bak",
            "." + file + ".telvarix-Ab3xY.tmp",
            "." + file + ".telvarix-Ab3xYz7.tmp",
            "." + file + ".telvarix-Ab-xYz.tmp",
            "." + file + ".telvarix-Ab3xYz",
            tempName(file, "Ab3xYz") + "~",
            file + ".telvarix-Ab3xYz.tmp",
            tempName("x" + file, "Ab3xYz"),
            tempName("other.txt", "Ab3xYz"),
        };
        for (std::size_t i = 1; i < kept_.size(); ++i)
            plant(dir / kept_[i]);
        // Named as ours but no regular file of this user.
        fs::create_directory(dir / "elsewhere");
        plant(dir / "elsewhere" / "target");
        kept_.emplace_back("elsewhere");
        fs::create_symlink(dir / "elsewhere" / "target", dir / tempName(file, "LiNk00"));
        kept_.push_back(tempName(file, "LiNk00"));
        fs::create_directory(dir / tempName(file, "Folder"));
        kept_.push_back(tempName(file, "Folder"));
        ::mkfifo((dir / tempName(file, "Fifo00")).c_str(), 0600);
        kept_.push_back(tempName(file, "Fifo00"));
        if (::geteuid() == 0) {
            const fs::path theirs = dir / tempName(file, "Other0");
            plant(theirs);
            if (::chown(theirs.c_str(), 65534, 65534) == 0)
                kept_.push_back(tempName(file, "Other0"));
            else
                fs::remove(theirs);
        }
    }

    bool ready() const { return live_.locked(); }
    // What the folder holds after the save: what it keeps and `added`, sorted.
    std::vector<std::string> after(std::vector<std::string> added) const {
        added.insert(added.end(), kept_.begin(), kept_.end());
        std::sort(added.begin(), added.end());
        return added;
    }
    // The file a kept link points to is untouched.
    bool linkTargetKept() const { return fs::exists(dir_ / "elsewhere" / "target"); }

private:
    fs::path dir_;
    LiveSave live_;
    std::vector<std::string> kept_;
};

} // namespace testleftovers
