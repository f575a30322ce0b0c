#include "directory.h"

#include "core/datafile.h"
#include "platform/regularfile.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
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
    // The lines that `keep` keeps; every line when it is empty.
    bool read(const std::string& path, const std::function<bool(std::string_view)>& keep) {
        std::optional<platform::RegularFile> file = platform::RegularFile::open(path);
        if (!file || file->size() > kMaxDataFile)
            return false;
        // Room for the whole file at once; the lines can only be shorter.
        // A test keeps few: its room grows with them.
        if (!keep) {
            bytes_.reserve(static_cast<std::size_t>(file->size()));
            ends_.reserve(static_cast<std::size_t>(file->size() / 16));
        }
        return readDataFile(*file, [&](std::string_view line) {
            if (keep && !keep(line))
                return;
            bytes_.append(line);
            ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
        });
    }
    // Gives the holder the lines and the buffer they lie in; nothing is left.
    void handTo(LineHolder& holder) {
        std::vector<std::string_view> lines;
        lines.reserve(ends_.size());
        std::size_t start = 0;
        for (std::uint32_t end : ends_) {
            lines.emplace_back(bytes_.data() + start, end - start);
            start = end;
        }
        ends_ = std::vector<std::uint32_t>();
        holder.assign(std::move(bytes_), lines);
    }

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_; // a data file is far below 4 GB
};

// Runs one step of a loader; false when the step returns false or throws:
// it runs out of room (memory, or a holder past its 4 GB of text) or, for a
// sort, has no collation to sort by. A loader tells that as the failure of
// its file and goes on with the lines it has: it never passes a failure on.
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

// Turns the holder's flag off, then on, as a step of its loader: false when
// the sort fails (no collation to sort by, no room). Its lines are then in
// no order, and nothing may read them as a holder's: it is left empty, with
// its flag on as the sort would have left it (an empty holder sorts without
// a comparison).
bool forceSort(LineHolder& holder) {
    if (attempt([&] {
            holder.setSorted(false);
            holder.setSorted(true);
        }))
        return true;
    holder.clear();
    holder.setSorted(true);
    return false;
}

} // namespace

DataPaths::DataPaths(const std::string& dataDir) {
    for (std::size_t i = 0; i < path.size(); ++i)
        path[i] = dataDir + kDataFiles[i];
    zones = dataDir + kZoneFile;
}

DataPaths::DataPaths(const platform::DataFolder& folder) {
    for (std::size_t i = 0; i < path.size(); ++i)
        path[i] = folder.readPath(kDataFiles[i]);
    zones = folder.readPath(kZoneFile);
}

const std::string& DataPaths::of(const char* name) const {
    for (std::size_t i = 0; i < path.size(); ++i)
        if (std::string_view(kDataFiles[i]) == name)
            return path[i];
    throw std::logic_error(std::string("no data file ") + name);
}

void Directory::LoadCountry(const DataPaths& paths, Feedback& feedback) {
    loadCountry(paths, feedback, {});
}

void Directory::loadCountry(const DataPaths& paths, Feedback& feedback, const Test& keep) {
    shCountry.clear();
    // Adding the lines one by one is what assigning them does; the keys of
    // a batch are made at once.
    ReadLines lines;
    bool ok = attempt([&] { return lines.read(paths.of(kCountryFile), keep); });
    ok = attempt([&] { lines.handTo(shCountry); }) && ok;
    if (!ok)
        feedback.showFileMessage("Не могу открыть файл со списком стран", paths.of(kCountryFile));
    if (!forceSort(shCountry))
        feedback.showFileMessage("Не могу открыть файл со списком стран", paths.of(kCountryFile));
}

void Directory::LoadMobile(const DataPaths& paths, Feedback& feedback) {
    loadMobile(paths, feedback, {});
}

void Directory::loadMobile(const DataPaths& paths, Feedback& feedback, const Test& keep) {
    feedback.showWait("Загрузка кодов операторов мобильной связи");
    ReadLines lines;
    shMobile.clear();
    if (!attempt([&] { return lines.read(paths.of(kMobileFile), keep); }))
        feedback.showFileMessage("Не могу открыть файл со списком операторов мобильной связи",
                                 paths.of(kMobileFile));
    if (!attempt([&] { lines.handTo(shMobile); }))
        feedback.showFileMessage("Не могу открыть файл со списком операторов мобильной связи",
                                 paths.of(kMobileFile));
    if (!forceSort(shMobile))
        feedback.showFileMessage("Не могу открыть файл со списком операторов мобильной связи",
                                 paths.of(kMobileFile));
    feedback.hideWait();
}

void Directory::LoadTown(const DataPaths& paths, Feedback& feedback) {
    loadTown(paths, feedback, {});
}

void Directory::loadTown(const DataPaths& paths, Feedback& feedback, const Test& keep) {
    ReadLines lines;
    feedback.showWait("Загрузка телефонов городов");
    shTown.clear();
    if (!attempt([&] { return lines.read(paths.of(kTownFile), keep); }))
        feedback.showFileMessage("Не могу открыть файл со списком городов", paths.of(kTownFile));
    if (!forceSort(shTown))
        feedback.showFileMessage("Не могу открыть файл со списком городов", paths.of(kTownFile));
    feedback.hideWait();
    // The flag is on by now: every line goes to its place and a line equal to
    // one already held is dropped. They are put there now, not at the first
    // read, so that the sort fails here, as this loader's failure.
    if (!attempt([&] {
            lines.handTo(shTown);
            shTown.settle();
        })) {
        shTown.clear();
        feedback.showFileMessage("Не могу открыть файл со списком городов", paths.of(kTownFile));
    }
}

void Directory::LoadFriends(const DataPaths& paths, Feedback& feedback) {
    loadFriends(paths, feedback, {});
}

void Directory::loadFriends(const DataPaths& paths, Feedback& feedback, const Test& keep) {
    ReadLines lines;
    feedback.showWait("Загрузка телефонов знакомых");
    shFriends.clear();
    if (!attempt([&] { return lines.read(paths.of(kFriendsFile), keep); }))
        feedback.showFileMessage("Не могу открыть файл со списком знакомых",
                                 paths.of(kFriendsFile));
    if (!attempt([&] { lines.handTo(shFriends); }))
        feedback.showFileMessage("Не могу открыть файл со списком знакомых",
                                 paths.of(kFriendsFile));
    if (!forceSort(shFriends))
        feedback.showFileMessage("Не могу открыть файл со списком знакомых",
                                 paths.of(kFriendsFile));
    feedback.hideWait();
}

void Directory::LoadAll(const DataPaths& paths, Feedback& feedback) {
    LoadAll(paths, feedback, {});
}

void Directory::LoadAll(const DataPaths& paths, Feedback& feedback, const LineTests& keep) {
    loadCountry(paths, feedback, keep.country);
    loadMobile(paths, feedback, keep.mobile);
    loadTown(paths, feedback, keep.town);
    loadFriends(paths, feedback, keep.friends);
    LoadZones(paths);
}

void Directory::LoadZones(const DataPaths& paths) {
    zones.load(paths.zones);
}

} // namespace core
