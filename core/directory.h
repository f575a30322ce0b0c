#pragma once

// The four line holders of the directory and their loaders.

#include "core/feedback.h"
#include "core/lineholder.h"
#include "core/zonetable.h"
#include "platform/datafolder.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace core {

inline constexpr const char* kTownFile = "town.txt";
inline constexpr const char* kMobileFile = "mobile.txt";
inline constexpr const char* kCountryFile = "country.txt";
inline constexpr const char* kFriendsFile = "friends.txt";
// The four in the order of the window's tabs.
inline constexpr std::array<const char*, 4> kDataFiles = {kTownFile, kMobileFile, kCountryFile,
                                                          kFriendsFile};

// Where each of the four files is read, in the order of kDataFiles.
struct DataPaths {
    std::array<std::string, kDataFiles.size()> path;
    // The zone table's, beside them.
    std::string zones;

    // All four in one folder, which ends with its separator: a folder
    // stands for its four files wherever a table is taken.
    DataPaths(const std::string& dataDir);
    // Each where the data folder reads it.
    explicit DataPaths(const platform::DataFolder& folder);

    const std::string& of(const char* name) const;
    bool operator==(const DataPaths&) const = default;
};

// Which lines a load keeps, file by file; an empty test keeps every line.
struct LineTests {
    std::function<bool(std::string_view)> country;
    std::function<bool(std::string_view)> mobile;
    std::function<bool(std::string_view)> town;
    std::function<bool(std::string_view)> friends;
};

class Directory {
public:
    LineHolder shTown;
    LineHolder shMobile;
    LineHolder shCountry;
    LineHolder shFriends;
    // The time zones of the answers; empty when the table is missing or damaged.
    ZoneTable zones;

    // Each loader replaces its holder from its file, read where `paths`
    // says, and tells the user of its own failure; none passes a failure on.
    void LoadCountry(const DataPaths& paths, Feedback& feedback);
    void LoadMobile(const DataPaths& paths, Feedback& feedback);
    void LoadTown(const DataPaths& paths, Feedback& feedback);
    void LoadFriends(const DataPaths& paths, Feedback& feedback);

    // The zone table, silently: without it the answers only lack their time.
    void LoadZones(const DataPaths& paths);

    // The four in their fixed order, then the zone table.
    void LoadAll(const DataPaths& paths, Feedback& feedback);
    // The same, each holder given only the lines its test keeps, as if the
    // files held no others: a look-up that needs a few lines holds no more.
    // A test may read the holders loaded before its own.
    void LoadAll(const DataPaths& paths, Feedback& feedback, const LineTests& keep);

private:
    using Test = std::function<bool(std::string_view)>;
    void loadCountry(const DataPaths& paths, Feedback& feedback, const Test& keep);
    void loadMobile(const DataPaths& paths, Feedback& feedback, const Test& keep);
    void loadTown(const DataPaths& paths, Feedback& feedback, const Test& keep);
    void loadFriends(const DataPaths& paths, Feedback& feedback, const Test& keep);
};

} // namespace core
