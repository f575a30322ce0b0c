#include "directory.h"

#include "core/datafile.h"
#include "platform/regularfile.h"
#include "platform/text.h"

#include <filesystem>
#include <future>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

namespace core {
namespace {

// The order of the steps in each loader decides how the sorted flag treats
// duplicates: a holder whose flag is still off when the lines go in keeps
// equal lines, one whose flag is on drops them.

// The lines of a file end to end in one buffer: a few allocations for a
// file instead of one for each line.
class ReadLines {
public:
    bool read(const std::string& path) {
        std::optional<platform::RegularFile> file = platform::RegularFile::open(path);
        if (!file || file->size() > kMaxDataFile)
            return false;
        // Room for the whole file at once; the lines can only be shorter.
        bytes_.reserve(static_cast<std::size_t>(file->size()));
        ends_.reserve(static_cast<std::size_t>(file->size() / 16));
        return readDataFile(*file, [&](std::string_view line) {
            bytes_.append(line);
            ends_.push_back(bytes_.size());
        });
    }
    std::vector<std::string_view> views() const {
        std::vector<std::string_view> lines;
        lines.reserve(ends_.size());
        std::size_t start = 0;
        for (std::size_t end : ends_) {
            lines.emplace_back(bytes_.data() + start, end - start);
            start = end;
        }
        return lines;
    }

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
};

// A filtered load of a large file weighs its lines by the collation's
// primary hash, which takes some milliseconds to make: it is made on a
// thread of its own while the file is read. The result waits for it.
std::future<void> hashWhileReading(const std::string& path, const Directory::LineFilter& only) {
    constexpr std::uintmax_t kLargeFile = std::uintmax_t{64} * 1024;
    std::error_code error;
    if (!only || std::filesystem::file_size(path, error) < kLargeFile || error)
        return {};
    try {
        return std::async(std::launch::async, [] { platform::primaryHash(); });
    } catch (const std::system_error&) {
        // No thread to spare: the hash is made when the holder first needs it.
        return {};
    }
}

// The holder takes the lines read, or with a filter those of them it keeps.
void fill(LineHolder& holder, const ReadLines& read, const Directory::LineFilter& only) {
    if (only)
        holder.assignKept(read.views(), only);
    else
        holder.assign(read.views());
}

// Runs one step of a loader; false when the step returns false or runs out
// of room (memory, or a holder past its 4 GB of text), the only way a step
// that returns nothing fails. A loader tells that as the failure of its
// file and goes on with the lines it has: it never passes a failure on.
template <typename Step> bool attempt(Step step) {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Step>>) {
            step();
            return true;
        } else {
            return step();
        }
    } catch (const std::exception&) {
        return false;
    }
}

void forceSort(LineHolder& holder) {
    holder.setSorted(false);
    holder.setSorted(true);
}

} // namespace

void Directory::LoadCountry(const std::string& dataDir, Feedback& feedback,
                            const LineFilter& only) {
    shCountry.clear();
    // Adding the lines one by one is what assigning them does; the keys of
    // a batch are made at once.
    ReadLines lines;
    auto hashing = hashWhileReading(dataDir + kCountryFile, only);
    bool ok = attempt([&] { return lines.read(dataDir + kCountryFile); });
    ok = attempt([&] { fill(shCountry, lines, only); }) && ok;
    if (!ok)
        feedback.showMessage("Не могу открыть файл со списком стран");
    forceSort(shCountry);
}

void Directory::LoadMobile(const std::string& dataDir, Feedback& feedback, const LineFilter& only) {
    feedback.showWait("Загрузка кодов операторов мобильной связи");
    ReadLines lines;
    shMobile.clear();
    auto hashing = hashWhileReading(dataDir + kMobileFile, only);
    if (!attempt([&] { return lines.read(dataDir + kMobileFile); }))
        feedback.showMessage("Не могу открыть файл со списком операторов мобильной связи");
    if (!attempt([&] { fill(shMobile, lines, only); }))
        feedback.showMessage("Не могу открыть файл со списком операторов мобильной связи");
    forceSort(shMobile);
    feedback.hideWait();
}

void Directory::LoadTown(const std::string& dataDir, Feedback& feedback, const LineFilter& only) {
    ReadLines lines;
    feedback.showWait("Загрузка телефонов городов");
    shTown.clear();
    auto hashing = hashWhileReading(dataDir + kTownFile, only);
    if (!attempt([&] { return lines.read(dataDir + kTownFile); }))
        feedback.showMessage("Не могу открыть файл со списком городов");
    forceSort(shTown);
    feedback.hideWait();
    // The flag is on by now: every line goes to its place and a line equal to
    // one already held is dropped.
    if (!attempt([&] { fill(shTown, lines, only); }))
        feedback.showMessage("Не могу открыть файл со списком городов");
}

void Directory::LoadFriends(const std::string& dataDir, Feedback& feedback,
                            const LineFilter& only) {
    ReadLines lines;
    feedback.showWait("Загрузка телефонов знакомых");
    shFriends.clear();
    auto hashing = hashWhileReading(dataDir + kFriendsFile, only);
    if (!attempt([&] { return lines.read(dataDir + kFriendsFile); }))
        feedback.showMessage("Не могу открыть файл со списком знакомых");
    if (!attempt([&] { fill(shFriends, lines, only); }))
        feedback.showMessage("Не могу открыть файл со списком знакомых");
    forceSort(shFriends);
    feedback.hideWait();
}

void Directory::LoadCountry(const std::string& dataDir, Feedback& feedback) {
    LoadCountry(dataDir, feedback, {});
}

void Directory::LoadMobile(const std::string& dataDir, Feedback& feedback) {
    LoadMobile(dataDir, feedback, {});
}

void Directory::LoadTown(const std::string& dataDir, Feedback& feedback) {
    LoadTown(dataDir, feedback, {});
}

void Directory::LoadFriends(const std::string& dataDir, Feedback& feedback) {
    LoadFriends(dataDir, feedback, {});
}

void Directory::LoadAll(const std::string& dataDir, Feedback& feedback) {
    LoadCountry(dataDir, feedback);
    LoadMobile(dataDir, feedback);
    LoadTown(dataDir, feedback);
    LoadFriends(dataDir, feedback);
}

} // namespace core
