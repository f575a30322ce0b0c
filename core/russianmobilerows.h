#pragma once

// The Russian rows of mobile.txt made from the numbering registry: every
// range filed under its region ("Россия, Самарская область") and its
// operator, as the fewest prefixes that cover exactly its numbers, and a row
// of prefix 9 that tells a +7 9xx number of no range ("номер не выделен").
// Ranges of one holder and territory that follow each other within a code
// are merged before they are cut. The rows are proved before they are
// handed out: the first and last number of every range find a row of its
// own by the longest prefix, and every row's numbers lie in a range of its
// own.

#include "core/numberingregistry.h"
#include "core/registrytables.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The comment lines of the registry's rows begin with this (cp1251 of
// "$ Россия: "); the first of them names the registry and its date.
extern const std::string kRegistryCommentMark;
// The text of the row of numbers in no range, before the registry's date
// (UTF-8).
inline constexpr std::string_view kNotAllocated = "номер не выделен";

// Ranges that the tables could not place: their holder's tax number and
// name, or their territory, and the lines of the file that hold them.
struct Unplaced {
    std::string key;    // the tax number, or the territory's federal subject
    std::string holder; // the holder's name, for a tax number
    std::vector<std::size_t> lines;
};

class RussianMobileRows {
public:
    // `date` is the registry's date as people read it ("19.08.2026"). A
    // range whose tax number the tables do not list keeps the holder's own
    // name; one whose territory they do not list goes under the registry's
    // own name of it: both are told in unplacedHolders and
    // unplacedTerritories. Fails on a text that code page 1251 cannot hold,
    // that holds a '#', or makes a line longer than the program reads, and
    // when the proof fails.
    static RussianMobileRows build(const NumberingRegistry& registry, const RegistryTables& tables,
                                   std::string_view date);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The comment lines, then the data lines, cp1251, without line ends.
    const std::vector<std::string>& comments() const { return comments_; }
    const std::vector<std::string>& rows() const { return rows_; }

    std::size_t ranges() const { return ranges_; }
    std::size_t merged() const { return merged_; }
    // The rows of ranges, the row of prefix 9 not counted.
    std::size_t prefixes() const { return prefixes_; }
    const std::vector<Unplaced>& unplacedHolders() const { return unplacedHolders_; }
    const std::vector<Unplaced>& unplacedTerritories() const { return unplacedTerritories_; }

private:
    std::string error_;
    std::vector<std::string> comments_;
    std::vector<std::string> rows_;
    std::size_t ranges_ = 0;
    std::size_t merged_ = 0;
    std::size_t prefixes_ = 0;
    std::vector<Unplaced> unplacedHolders_;
    std::vector<Unplaced> unplacedTerritories_;
};

// What the first registry comment of a mobile.txt text names: the registry
// and its date (UTF-8, without the mark); empty when the file has none.
std::string RegistryNamed(std::string_view mobileFile);

// The fewest prefixes of national numbers (ten digits) whose numbers are
// exactly first to last: each a run of digits, as a prefix of mobile.txt.
std::vector<std::string> CoveringPrefixes(std::uint64_t first, std::uint64_t last);

} // namespace core
