// Russia's mobile rows of the shipped mobile.txt against the numbering
// registry's copy in tools/data/ and our tables beside it, read here on their
// own (not through the program's import, which made the rows): every range's
// numbers find their own operator and region through the program's loaders
// and number lookup, numbers of no range say so, and no row reaches past the
// registry's ranges.

#include "core/datafile.h"
#include "core/directory.h"
#include "core/mobilegroups.h"
#include "core/numberowners.h"
#include "core/views.h"
#include "platform/text.h"
#include "tests/core/fixture.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using fixture::cp;
using fixture::utf8;

const std::string kTools = TELVARIX_SOURCE_DIR "/tools/data/";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        parts.push_back(part);
    if (!text.empty() && text.back() == by)
        parts.emplace_back();
    return parts;
}

// A table of ours: the first column and the second, comments and blank
// lines left out.
std::map<std::string, std::string> table(const std::string& name) {
    std::map<std::string, std::string> rows;
    std::istringstream in(readText(kTools + name));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> cells = split(line, '\t');
        EXPECT_GE(cells.size(), 2u) << name << ": " << line;
        if (cells.size() >= 2) {
            EXPECT_TRUE(rows.emplace(cells[0], cells[1]).second) << name << ": " << line;
        }
    }
    return rows;
}

struct Range {
    std::uint64_t first, last;
    std::string taxNumber, territory;
    std::string group, entry; // cp1251, as our tables file the range
};

// The registry's date as the files write it: 2026-08-19 is "19.08.2026".
std::string registryDate() {
    const std::string iso = table("ru-numbering.tsv").at("date");
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

// The ranges of the snapshot in the order of their numbers, filed by the
// tables: the operator by the tax number; the region by the territory's
// last part ("=" its own name, "Россия" none), the town its first part.
const std::vector<Range>& ranges() {
    static const std::vector<Range> all = [] {
        const auto operators = table("ru-operators.tsv");
        const auto regions = table("ru-territories.tsv");
        std::vector<Range> out;
        std::string text = readText(TELVARIX_REGISTRY_CSV);
        EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"));
        std::vector<std::string> lines = split(text, '\n');
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].empty())
                continue;
            const std::vector<std::string> f = split(lines[i], ';');
            EXPECT_EQ(f.size(), 8u) << lines[i];
            if (f.size() != 8)
                continue;
            Range r{std::stoull(f[0] + f[1]), std::stoull(f[0] + f[2]), f[7], f[6], {}, {}};
            const std::size_t bar = r.territory.rfind('|');
            const std::string subject =
                bar == std::string::npos ? r.territory : r.territory.substr(bar + 1);
            const std::string town = r.territory.find('|') == std::string::npos
                                         ? ""
                                         : r.territory.substr(0, r.territory.find('|'));
            EXPECT_TRUE(operators.count(r.taxNumber)) << "ИНН " << r.taxNumber;
            EXPECT_TRUE(regions.count(subject)) << subject;
            const std::string value = regions.count(subject) ? regions.at(subject) : "";
            const std::string region = value == "=" ? subject : value == "Россия" ? "" : value;
            r.group = cp("Россия" + (region.empty() ? "" : ", " + region));
            r.entry = cp((operators.count(r.taxNumber) ? operators.at(r.taxNumber) : "") +
                         (town.empty() ? "" : " — " + town));
            out.push_back(std::move(r));
        }
        std::sort(out.begin(), out.end(),
                  [](const Range& a, const Range& b) { return a.first < b.first; });
        return out;
    }();
    return all;
}

std::string nationalDigits(std::uint64_t n) {
    return std::to_string(n);
}

// The shipped files loaded as the window loads them, and for the numbers of
// each four first digits (9000 to 9999) a directory of the lines that may
// own them: every country and acquaintance, the operators and towns whose
// prefix or code agrees with the four digits as far as either goes. A line
// of other digits begins none of those numbers, so the owners found in it
// are those of the whole files; a look-up then reads a few hundred lines,
// not 90,000.
class Shipped {
public:
    static const Shipped& get() {
        static const Shipped shipped;
        return shipped;
    }
    const core::Directory& forNumber(const std::string& national) const {
        const std::string key = national.substr(0, kKey);
        auto [at, made] = byKey_.try_emplace(key);
        if (made) {
            auto pick = [](const std::vector<std::string>& lines, core::LineHolder& to) {
                to.assign(lines);
            };
            pick(countries_, at->second.shCountry);
            pick(friends_, at->second.shFriends);
            pick(mobile_[key], at->second.shMobile);
            pick(towns_[key], at->second.shTown);
        }
        return at->second;
    }
    const core::Directory& whole() const { return whole_; }

private:
    static constexpr std::size_t kKey = 4;

    Shipped() {
        fixture::RecordingFeedback feedback;
        whole_.LoadAll(std::string(TELVARIX_SOURCE_DIR "/data/"), feedback);
        EXPECT_TRUE(feedback.messages().empty());
        for (std::size_t i = 0; i < whole_.shCountry.count(); ++i)
            countries_.emplace_back(whole_.shCountry.at(i));
        for (std::size_t i = 0; i < whole_.shFriends.count(); ++i)
            friends_.emplace_back(whole_.shFriends.at(i));
        bucket(whole_.shMobile, 3, mobile_);
        bucket(whole_.shTown, 4, towns_);
    }

    // Each line under every key its code field agrees with, in holder order.
    static void bucket(const core::LineHolder& holder, int field,
                       std::map<std::string, std::vector<std::string>>& by) {
        for (std::size_t i = 0; i < holder.count(); ++i) {
            const std::string_view code = core::fieldView(holder.at(i), field);
            if (code.empty() || code.size() > 10 || code[0] != '9')
                continue;
            if (code.size() >= kKey) {
                by[std::string(code.substr(0, kKey))].emplace_back(holder.at(i));
                continue;
            }
            std::uint64_t keys = 1;
            for (std::size_t k = code.size(); k < kKey; ++k)
                keys *= 10;
            for (std::uint64_t k = 0; k < keys; ++k) {
                std::string tail = std::to_string(k);
                tail.insert(0, kKey - code.size() - tail.size(), '0');
                by[std::string(code) + tail].emplace_back(holder.at(i));
            }
        }
    }

    core::Directory whole_;
    std::vector<std::string> countries_, friends_;
    mutable std::map<std::string, std::vector<std::string>> mobile_, towns_;
    mutable std::map<std::string, core::Directory> byKey_;
};

// What the tabs show for a +7 number (national digits): the country rows,
// the operators' group and entry, and the cities tab's region.
struct Shown {
    std::string countries;
    std::vector<std::pair<std::string, std::string>> operators; // group, entry (cp1251)
    std::string region;                                         // cities tab's top node
};

Shown lookUp(const std::string& national) {
    const core::Directory& d = Shipped::get().forNumber(national);
    const core::NumberOwners owners(d, core::PhoneNumber{"7" + national});
    Shown shown;
    for (const core::CountryRow& row : core::CountryOwnerRows(owners))
        shown.countries += utf8(row.country) + " " + row.code + ";";
    for (std::uint32_t i : owners.operators())
        shown.operators.emplace_back(core::fieldView(d.shMobile.at(i), 1),
                                     core::fieldView(d.shMobile.at(i), 2));
    const core::ViewTree tree = core::TownOwnerTree(owners);
    if (!tree.level(0).empty())
        shown.region = tree.text(tree.level(0)[0]);
    return shown;
}

// By the first two digits of the code (90 to 99), so that the ten parts run
// side by side.
class EveryRange : public testing::TestWithParam<int> {};

TEST_P(EveryRange, ResolvesToItsOperatorAndRegion) {
    const std::vector<Range>& all = ranges();
    ASSERT_GT(all.size(), 17000u);
    std::size_t checked = 0;
    for (const Range& r : all) {
        if (r.first / 100'000'000 != static_cast<std::uint64_t>(GetParam()))
            continue;
        ++checked;
        for (std::uint64_t n : {r.first, r.first + (r.last - r.first) / 2, r.last}) {
            const Shown shown = lookUp(nationalDigits(n));
            ASSERT_EQ(shown.countries, "Россия 7;") << n;
            ASSERT_EQ(shown.operators.size(), 1u) << n;
            ASSERT_EQ(utf8(shown.operators[0].first), utf8(r.group)) << n;
            ASSERT_EQ(utf8(shown.operators[0].second), utf8(r.entry)) << n;
            const std::string_view region = core::GroupRegion(r.group, cp("Россия"));
            ASSERT_EQ(utf8(shown.region), utf8(region)) << n;
        }
    }
    EXPECT_GT(checked, 0u);
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryRange, testing::Range(90, 100));

// Between the ranges, and before and after them, a +7 9xx number is told as
// given to nobody by the registry of its date: neither an operator nor unknown.
TEST(Registry, NumbersOfNoRangeAreNotAllocated) {
    const std::string notAllocated =
        "номер не выделен (реестр нумерации на " + registryDate() + ")";
    std::uint64_t next = 9'000'000'000;
    std::size_t gaps = 0;
    auto checkGap = [&](std::uint64_t first, std::uint64_t last) {
        for (std::uint64_t n : {first, last}) {
            const Shown shown = lookUp(nationalDigits(n));
            ASSERT_EQ(shown.countries, "Россия 7;") << n;
            ASSERT_EQ(shown.operators.size(), 1u) << n;
            EXPECT_EQ(utf8(shown.operators[0].first), "Россия") << n;
            EXPECT_EQ(utf8(shown.operators[0].second), notAllocated) << n;
            EXPECT_EQ(shown.region, "") << n;
        }
        ++gaps;
    };
    for (const Range& r : ranges()) {
        if (r.first > next)
            checkGap(next, r.first - 1);
        next = r.last + 1;
    }
    if (next <= 9'999'999'999)
        checkGap(next, 9'999'999'999);
    EXPECT_GT(gaps, 1000u);
}

std::uint64_t firstOf(std::string_view prefix) {
    std::string digits(prefix);
    digits.resize(10, '0');
    return std::stoull(digits);
}

// Each Russian row's numbers are numbers of ranges filed as the row is, end
// to end: no row takes a number of another range or of none.
TEST(Registry, NoRussianRowReachesPastTheRanges) {
    const std::vector<Range>& all = ranges();
    const core::LineHolder& shMobile = Shipped::get().whole().shMobile;
    std::size_t rows = 0;
    for (std::size_t i = 0; i < shMobile.count(); ++i) {
        const std::string_view line = shMobile.at(i);
        const std::string_view group = core::fieldView(line, 1);
        if (group != cp("Россия") && core::GroupCountry(group) != cp("Россия"))
            continue;
        const std::string_view prefix = core::fieldView(line, 3);
        if (prefix == "9")
            continue; // the row of numbers in no range
        ++rows;
        const std::uint64_t first = firstOf(prefix);
        std::uint64_t span = 1;
        for (std::size_t k = prefix.size(); k < 10; ++k)
            span *= 10;
        const std::uint64_t last = first + span - 1;
        auto r = std::upper_bound(all.begin(), all.end(), first,
                                  [](std::uint64_t n, const Range& x) { return n < x.first; });
        ASSERT_NE(r, all.begin()) << utf8(line);
        --r;
        std::uint64_t covered = first - 1;
        for (; r != all.end() && r->first <= last; ++r) {
            ASSERT_EQ(r->first <= covered + 1 && r->last > covered, true) << utf8(line);
            ASSERT_EQ(r->group, group) << utf8(line);
            ASSERT_EQ(r->entry, core::fieldView(line, 2)) << utf8(line);
            covered = r->last;
        }
        ASSERT_GE(covered, last) << utf8(line);
    }
    EXPECT_GT(rows, 60000u);
}

// Russia's groups and operators are those of our tables, and every row of
// the tables is one the registry needs.
TEST(Registry, GroupsAndOperatorsComeFromTheTables) {
    const auto operators = table("ru-operators.tsv");
    const auto territories = table("ru-territories.tsv");
    std::set<std::string> official;
    for (const auto& [source, name] : table("ru-regions.tsv"))
        if (name != "-" && name != "*")
            official.insert(name);
    // A region is an official name, two of them as people say them, or the
    // registry's own name ("="); "Россия" is the whole country.
    std::set<std::string> groups = {cp("Россия")};
    for (const auto& [territory, region] : territories) {
        const std::size_t both = region.find(" и ");
        if (region == "=") {
            groups.insert(cp("Россия, " + territory));
        } else if (region != "Россия") {
            EXPECT_TRUE(official.count(region) ||
                        (both != std::string::npos && official.count(region.substr(0, both)) &&
                         official.count(region.substr(both + std::string_view(" и ").size()))))
                << region;
            groups.insert(cp("Россия, " + region));
        }
    }
    std::set<std::string> names;
    for (const auto& [taxNumber, name] : operators)
        names.insert(cp(name));
    const core::LineHolder& shMobile = Shipped::get().whole().shMobile;
    for (std::size_t i = 0; i < shMobile.count(); ++i) {
        const std::string_view line = shMobile.at(i);
        const std::string group(core::fieldView(line, 1));
        if (group != cp("Россия") && core::GroupCountry(group) != cp("Россия"))
            continue;
        EXPECT_TRUE(groups.count(group)) << utf8(line);
        if (core::fieldView(line, 3) != "9") {
            EXPECT_TRUE(names.count(std::string(core::EntryOperator(core::fieldView(line, 2)))))
                << utf8(line);
        }
    }
    std::set<std::string> taxNumbers, subjects;
    for (const Range& r : ranges()) {
        taxNumbers.insert(r.taxNumber);
        subjects.insert(r.territory.substr(r.territory.rfind('|') + 1));
    }
    for (const auto& [taxNumber, name] : operators)
        EXPECT_TRUE(taxNumbers.count(taxNumber)) << "unused row " << taxNumber << " " << name;
    for (const auto& [territory, region] : territories)
        EXPECT_TRUE(subjects.count(territory)) << "unused row " << territory;
}

// The registry's date is the one of its copy, wherever a user reads it: the
// comment lines of mobile.txt and the help page's sources.
TEST(Registry, DateIsTheCopysWhereverShown) {
    const std::string date = registryDate();
    const std::string mobile = utf8(readText(TELVARIX_SOURCE_DIR "/data/mobile.txt"));
    EXPECT_NE(mobile.find("$ Россия: Реестр Российской системы и плана нумерации, Минцифры "
                          "России, на " +
                          date),
              std::string::npos);
    const std::string help = readText(TELVARIX_SOURCE_DIR "/help/datafiles.html");
    EXPECT_NE(help.find("Реестр Российской системы и плана нумерации, Минцифры России, " + date),
              std::string::npos);
}

} // namespace
