#pragma once

// The four line holders of the directory and their loaders.

#include "core/feedback.h"
#include "core/lineholder.h"

#include <array>
#include <string>

namespace core {

inline constexpr const char* kTownFile = "town.txt";
inline constexpr const char* kMobileFile = "mobile.txt";
inline constexpr const char* kCountryFile = "country.txt";
inline constexpr const char* kFriendsFile = "friends.txt";
// The four in the order of the window's tabs.
inline constexpr std::array<const char*, 4> kDataFiles = {kTownFile, kMobileFile, kCountryFile,
                                                          kFriendsFile};

class Directory {
public:
    LineHolder shTown;
    LineHolder shMobile;
    LineHolder shCountry;
    LineHolder shFriends;

    // dataDir ends with its separator; the files are dataDir + file name.
    // Each loader replaces its holder from its file and tells the user of its
    // own failure; none passes a failure on.
    void LoadCountry(const std::string& dataDir, Feedback& feedback);
    void LoadMobile(const std::string& dataDir, Feedback& feedback);
    void LoadTown(const std::string& dataDir, Feedback& feedback);
    void LoadFriends(const std::string& dataDir, Feedback& feedback);

    // The four in their fixed order.
    void LoadAll(const std::string& dataDir, Feedback& feedback);
};

} // namespace core
