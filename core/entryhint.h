#pragma once

// The hints of the window's entries (UTF-8): the local time of a region,
// town, country row or operator group, and for the entries answering a
// telephone number, what the number tells (numberfacts.h). Each is made
// when it is shown, at that instant, so that it is never stale.

#include "core/directory.h"
#include "core/localtimetext.h"
#include "core/phonenumber.h"
#include "core/views.h"
#include "core/viewtree.h"
#include "platform/zoneclock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace core {

enum class HintTab { Town, Mobile, Friends };

// The hint of node `index` of level `depth` of a tab's tree: "Местное время:
// 14:05, UTC+4 (MSK+1)" for a region (level 0) and a town entry (level 2) of
// the cities tab and a group (level 0) of the operators tab; for an entry of
// a tree that answers `answered` (its owners, and "Номер на вкладке …"),
// the number's lines instead. Empty when there is nothing to tell.
std::string TreeEntryHint(const Directory& directory, HintTab tab, const ViewTree& tree,
                          std::size_t depth, std::uint32_t index,
                          const std::optional<PhoneNumber>& answered, platform::Instant at);

// The same for a row of the countries grid.
std::string CountryRowHint(const Directory& directory, const CountryRow& row,
                           const std::optional<PhoneNumber>& answered, platform::Instant at);

// What the answer to `number` tells of it, one line each (NumberFactLines).
std::string NumberAnswerHint(const Directory& directory, const PhoneNumber& number,
                             platform::Instant at);

// The number a search text answers: a whole number, not a local one.
std::optional<PhoneNumber> AnsweredNumber(std::string_view text);

} // namespace core
