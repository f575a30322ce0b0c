#pragma once

// The four directory views built from the holders: the full builds of the
// reload and the filtered rebuilds of the searches.

#include "core/directory.h"
#include "core/feedback.h"
#include "core/lineholder.h"
#include "core/numberowners.h"
#include "core/viewtree.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct CountryRow {
    std::string country; // field 1, cp1251
    std::string code;    // field 2
    bool operator==(const CountryRow&) const = default;
};
using CountryRows = std::vector<CountryRow>;

// What the user is told when a full build fails (UTF-8).
inline constexpr char kTownTreeFailure[] = "Не могу построить дерево кодов городов";
inline constexpr char kMobileTreeFailure[] =
    "Не могу построить дерево кодов операторов мобильной связи";
inline constexpr char kCountryGridFailure[] = "Не могу построить список кодов стран";
inline constexpr char kFriendsTreeFailure[] = "Не могу построить дерево телефонов знакомых";

// The tabs' captions (UTF-8): the window's, and where the owners of a number
// found on another tab are said to be.
inline constexpr char kTownTabCaption[] = "Города";
inline constexpr char kMobileTabCaption[] = "Операторы мобильной связи";
inline constexpr char kCountryTabCaption[] = "Страны мира";
inline constexpr char kFriendsTabCaption[] = "Знакомые";

// Full builds. An empty holder is a failure (no value); the view is then empty.
std::optional<ViewTree> BuildTownTree(const LineHolder& shTown);
std::optional<ViewTree> BuildMobileTree(const LineHolder& shMobile);
std::optional<CountryRows> BuildCountryGrid(const LineHolder& shCountry);
std::optional<ViewTree> BuildFriendsTree(const LineHolder& shFriends);

// Filtered rebuilds. The tree searches take the pattern as typed, the country
// search the trimmed text, of which a "+" before a code is left out ("+7" is
// the code 7); a text contains the pattern when the cp1251 upper-cased text
// holds the upper-cased pattern.
ViewTree SearchTown(const LineHolder& shTown, std::string_view pattern);
ViewTree SearchMobile(const LineHolder& shMobile, std::string_view pattern);
ViewTree SearchFriends(const LineHolder& shFriends, std::string_view pattern);
CountryRows SearchCountry(const LineHolder& shCountry, std::string_view text);

// The owners of a telephone number in the form of each tab's search: the
// town under its region and second level, the operator under its country,
// the country's row, the acquaintance under the group. Each reads the
// lines of the owners' own directory.
ViewTree TownOwnerTree(const NumberOwners& owners);
ViewTree MobileOwnerTree(const NumberOwners& owners);
CountryRows CountryOwnerRows(const NumberOwners& owners);
ViewTree FriendsOwnerTree(const NumberOwners& owners);

// The searches of the window's tabs: the search above, and when it finds
// nothing and its text is a telephone number (ReadPhoneNumber), the owners
// of the number instead; the acquaintances' search shows its owners beside
// the lines it finds, a number being the same however it is written. When
// the number has owners on the other tabs alone, each of them is an entry
// that says where it is: "Номер на вкладке «Страны мира»: Великобритания 44"
// at the top of a tree; in the grid, the tab and name, and the code beside.
// They take the text as the search above takes it.
ViewTree FindTown(const Directory& directory, std::string_view pattern);
ViewTree FindMobile(const Directory& directory, std::string_view pattern);
CountryRows FindCountry(const Directory& directory, std::string_view text);
ViewTree FindFriends(const Directory& directory, std::string_view pattern);

// Where the views go.
class ViewSink {
public:
    virtual ~ViewSink() = default;
    virtual void showTownTree(ViewTree tree) = 0;
    virtual void showMobileTree(ViewTree tree) = 0;
    virtual void showCountryRows(CountryRows rows) = 0;
    virtual void showFriendsTree(ViewTree tree) = 0;
};

// The reload: the four loaders, then the four builds under the wait banner,
// each build telling of its own failure and the next one going on.
void Reload(Directory& directory, const DataPaths& paths, Feedback& feedback, ViewSink& views);

} // namespace core
