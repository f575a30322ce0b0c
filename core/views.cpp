#include "views.h"

#include "core/datafile.h"
#include "core/mobilegroups.h"
#include "core/phonenumber.h"
#include "platform/ascii.h"
#include "platform/text.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace core {
namespace {

constexpr std::string_view kEmptyField = "--";

std::string_view field(std::string_view line, int n) {
    std::string_view f = fieldView(line, n);
    return f.empty() ? kEmptyField : f;
}

// A town's code as its entry shows it: the code dialled, without the
// ranges of the numbers the town owns, which its name tells.
std::string_view townCode(std::string_view line) {
    const std::string_view code = TownDialledCode(fieldView(line, 4));
    return code.empty() ? kEmptyField : code;
}

// An entry's text: "name [code]", or "name (code)" in a search's results.
constexpr std::string_view kSquare[] = {" [", "]"};
constexpr std::string_view kRound[] = {" (", ")"};

template <typename Sink>
void addEntry(Sink& tree, std::size_t depth, std::string_view name, std::string_view code,
              const std::string_view (&brackets)[2], std::uint8_t image) {
    tree.addNode(depth, {name, brackets[0], code, brackets[1]}, image, 1);
}

// Counts the nodes and text a build adds, so that the tree is then built
// to its size at once: a tree that grows node by node holds half as much
// again while its vectors move, and gives its spare room back by copying.
class NodeCounter {
public:
    explicit NodeCounter(std::size_t depth) : nodes_(depth, 0) {}
    void addNode(std::size_t depth, std::initializer_list<std::string_view> text, std::uint8_t,
                 std::uint8_t) {
        ++nodes_[depth];
        for (std::string_view piece : text)
            bytes_ += piece.size();
    }
    void addNode(std::size_t depth, std::string_view text, std::uint8_t image,
                 std::uint8_t selectedImage) {
        addNode(depth, {text}, image, selectedImage);
    }
    ViewTree sizedTree() const {
        ViewTree tree(nodes_.size());
        for (std::size_t d = 0; d < nodes_.size(); ++d)
            tree.reserve(d, nodes_[d]);
        tree.reserveText(bytes_);
        return tree;
    }

private:
    std::vector<std::size_t> nodes_;
    std::size_t bytes_ = 0;
};

// Some lines of a holder, picked by their indices, read as the tree builds
// read a holder.
class PickedLines {
public:
    PickedLines(const LineHolder& holder, const std::vector<std::uint32_t>& picked)
        : holder_(holder), picked_(picked) {}
    std::size_t count() const { return picked_.size(); }
    std::string_view at(std::size_t i) const { return holder_.at(picked_[i]); }

private:
    const LineHolder& holder_;
    const std::vector<std::uint32_t>& picked_;
};

// Lines made for a view, read as the tree builds read a holder.
class MadeLines {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    std::size_t count() const { return lines_.size(); }
    std::string_view at(std::size_t i) const { return lines_[i]; }

private:
    std::vector<std::string> lines_;
};

// The indices of the lines to build from.
template <typename Keep>
std::vector<std::uint32_t> keptLines(const LineHolder& holder, const Keep& keep) {
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0, n = holder.count(); i < n; ++i)
        if (keep(holder.at(i)))
            kept.push_back(static_cast<std::uint32_t>(i));
    return kept;
}

// A tree built by `add` (called with a sink that takes addNode calls) to
// its size: counted first, then built.
template <typename Add> ViewTree sizedBuild(std::size_t depth, const Add& add) {
    NodeCounter counter(depth);
    add(counter);
    ViewTree tree = counter.sizedTree();
    add(tree);
    return tree;
}

// Looks for the upper-cased pattern in the upper-cased text, upper-casing
// the text byte by byte as it goes instead of copying it.
class Matcher {
public:
    explicit Matcher(std::string_view pattern)
        : pattern_(platform::upperCp1251(pattern)), upper_(platform::upperCp1251Table()) {}

    bool contains(std::string_view text) const {
        const std::size_t m = pattern_.size();
        if (m == 0 || text.size() < m)
            return false;
        const char first = pattern_[0];
        for (std::size_t i = 0, last = text.size() - m; i <= last; ++i) {
            if (up(text[i]) != first)
                continue;
            std::size_t k = 1;
            while (k < m && up(text[i + k]) == pattern_[k])
                ++k;
            if (k == m)
                return true;
        }
        return false;
    }

private:
    char up(char c) const { return upper_[static_cast<unsigned char>(c)]; }

    std::string pattern_;
    const char* upper_;
};

// Region, second-level and entry nodes; a new group starts whenever the
// text differs byte for byte from the line before, and a new region always
// starts a new second-level node.
template <typename Sink, typename Lines>
void addTownNodes(Sink& tree, const Lines& lines, std::uint8_t entryImage) {
    std::string_view prev1, prev2;
    bool first = true;
    for (std::size_t i = 0, n = lines.count(); i < n; ++i) {
        const std::string_view line = lines.at(i);
        std::string_view f1 = field(line, 1), f2 = field(line, 2);
        if (first || f1 != prev1) {
            tree.addNode(0, f1, 0, 1);
            tree.addNode(1, f2, 0, 1);
        } else if (f2 != prev2) {
            tree.addNode(1, f2, 0, 1);
        }
        addEntry(tree, 2, field(line, 3), townCode(line), kSquare, entryImage);
        prev1 = f1;
        prev2 = f2;
        first = false;
    }
}

template <typename Lines> ViewTree townTree(const Lines& lines, std::uint8_t entryImage) {
    ViewTree tree = sizedBuild(3, [&](auto& sink) { addTownNodes(sink, lines, entryImage); });
    tree.sortAll();
    return tree;
}

template <typename Keep>
ViewTree townTree(const LineHolder& holder, const Keep& keep, std::uint8_t entryImage) {
    const std::vector<std::uint32_t> kept = keptLines(holder, keep);
    return townTree(PickedLines(holder, kept), entryImage);
}

// Group and entry nodes (operators by city, acquaintances by group).
template <typename Sink, typename Lines>
void addGroupNodes(Sink& tree, const Lines& lines, bool filtered) {
    std::string_view prevGroup;
    bool first = true;
    for (std::size_t i = 0, n = lines.count(); i < n; ++i) {
        const std::string_view line = lines.at(i);
        std::string_view f1 = field(line, 1);
        // The full build compares groups exactly; a search without regard to case,
        // so groups differing in case merge under the first one's text.
        if (first || (filtered ? !platform::equalUpperCp1251(f1, prevGroup) : f1 != prevGroup))
            tree.addNode(0, f1, 0, 1);
        if (filtered)
            addEntry(tree, 1, field(line, 2), field(line, 3), kRound, 1);
        else
            addEntry(tree, 1, field(line, 2), field(line, 3), kSquare, 0);
        prevGroup = f1;
        first = false;
    }
}

template <typename Lines> ViewTree groupTree(const Lines& lines, bool filtered) {
    ViewTree tree = sizedBuild(2, [&](auto& sink) { addGroupNodes(sink, lines, filtered); });
    if (!filtered)
        tree.sortAll();
    return tree;
}

template <typename Keep>
ViewTree groupTree(const LineHolder& holder, const Keep& keep, bool filtered) {
    const std::vector<std::uint32_t> kept = keptLines(holder, keep);
    return groupTree(PickedLines(holder, kept), filtered);
}

// A search's group tree: in the holder's order, every node expanded.
template <typename Lines> ViewTree foundGroupTree(const Lines& lines) {
    ViewTree tree = groupTree(lines, true);
    tree.expandAll();
    return tree;
}

std::optional<ViewTree> fullGroupTree(const LineHolder& holder) {
    if (holder.count() == 0)
        return std::nullopt;
    return groupTree(holder, false); // every line: the holder reads as its own list
}

template <typename Build, typename Show>
void buildStep(Build build, Show show, const std::string& message, Feedback& feedback) {
    bool failed = false;
    try {
        auto view = build();
        if (view)
            show(std::move(*view));
        else
            failed = true;
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) {
        show({});
        feedback.showMessage(message);
    }
}

// A line of country.txt as the grid shows it.
CountryRow countryRow(std::string_view line) {
    return {std::string(field(line, 1)), std::string(field(line, 2))};
}

// The lines that each search keeps.
using LineFilter = std::function<bool(std::string_view)>;

LineFilter TownSearchFilter(std::string_view pattern) {
    return [matcher = Matcher(pattern)](std::string_view line) { return matcher.contains(line); };
}

LineFilter MobileSearchFilter(std::string_view pattern) {
    return [matcher = Matcher(pattern)](std::string_view line) {
        return matcher.contains(field(line, 3)) || matcher.contains(field(line, 1));
    };
}

LineFilter FriendsSearchFilter(std::string_view pattern) {
    return [matcher = Matcher(pattern)](std::string_view line) {
        return matcher.contains(field(line, 2)) || matcher.contains(field(line, 3));
    };
}

LineFilter CountrySearchFilter(std::string_view text) {
    std::string wanted(text.substr(0, kMaxLine));
    // People write a code with a "+" in front ("+7", "+1 876"): it is the code.
    if (wanted.size() > 1 && wanted[0] == '+' && platform::isAsciiDigit(wanted[1]))
        wanted.erase(0, 1);
    const bool code = platform::allAsciiDigits(wanted);
    return [matcher = Matcher(wanted), wanted, code](std::string_view line) {
        std::string_view f1 = field(line, 1), f2 = field(line, 2);
        // A code written with the digits that pick a country out of a shared
        // one ("1 876") is equal to the digits typed together ("1876").
        return code ? CodePrefixLength(f2, wanted) == wanted.size()
                    : matcher.contains(f1) || matcher.contains(f2);
    };
}

} // namespace

std::optional<ViewTree> BuildTownTree(const LineHolder& shTown) {
    if (shTown.count() == 0)
        return std::nullopt;
    return townTree(shTown, 0);
}

std::optional<ViewTree> BuildMobileTree(const LineHolder& shMobile) {
    return fullGroupTree(shMobile);
}

std::optional<ViewTree> BuildFriendsTree(const LineHolder& shFriends) {
    return fullGroupTree(shFriends);
}

std::optional<CountryRows> BuildCountryGrid(const LineHolder& shCountry) {
    if (shCountry.count() == 0)
        return std::nullopt;
    CountryRows rows;
    rows.reserve(shCountry.count());
    for (std::size_t i = 0, n = shCountry.count(); i < n; ++i) {
        const std::string_view line = shCountry.at(i);
        rows.push_back(countryRow(line));
    }
    return rows;
}

ViewTree SearchTown(const LineHolder& shTown, std::string_view pattern) {
    ViewTree tree = townTree(shTown, TownSearchFilter(pattern), 1);
    tree.expandAll();
    return tree;
}

ViewTree SearchMobile(const LineHolder& shMobile, std::string_view pattern) {
    const std::vector<std::uint32_t> kept = keptLines(shMobile, MobileSearchFilter(pattern));
    return foundGroupTree(PickedLines(shMobile, kept));
}

ViewTree SearchFriends(const LineHolder& shFriends, std::string_view pattern) {
    const std::vector<std::uint32_t> kept = keptLines(shFriends, FriendsSearchFilter(pattern));
    return foundGroupTree(PickedLines(shFriends, kept));
}

CountryRows SearchCountry(const LineHolder& shCountry, std::string_view text) {
    const LineFilter keep = CountrySearchFilter(text);
    CountryRows rows;
    for (std::size_t i = 0, n = shCountry.count(); i < n; ++i) {
        const std::string_view line = shCountry.at(i);
        if (keep(line))
            rows.push_back(countryRow(line));
    }
    return rows;
}

ViewTree TownOwnerTree(const NumberOwners& owners) {
    ViewTree tree;
    if (!owners.towns().empty()) {
        tree = townTree(PickedLines(owners.directory().shTown, owners.towns()), 1);
    } else {
        // A mobile number: its region, its operator, and the town where the
        // registry names one (else the region again), with the prefix.
        const LineHolder& shMobile = owners.directory().shMobile;
        MadeLines lines;
        for (std::uint32_t i : owners.regionalOperators()) {
            const std::string_view line = shMobile.at(i);
            const std::string_view group = field(line, 1);
            const std::string_view region = GroupRegion(group, GroupCountry(group));
            const std::string_view entry = field(line, 2);
            const std::string_view town = EntryTown(entry);
            lines.add(std::string(region) + '#' + std::string(EntryOperator(entry)) + '#' +
                      std::string(town.empty() ? region : town) + '#' +
                      std::string(field(line, 3)));
        }
        tree = townTree(lines, 1);
    }
    tree.expandAll();
    return tree;
}

ViewTree MobileOwnerTree(const NumberOwners& owners) {
    return foundGroupTree(PickedLines(owners.directory().shMobile, owners.operators()));
}

CountryRows CountryOwnerRows(const NumberOwners& owners) {
    const LineHolder& shCountry = owners.directory().shCountry;
    CountryRows rows;
    for (std::uint32_t i : owners.countries())
        rows.push_back(countryRow(shCountry.at(i)));
    return rows;
}

ViewTree FriendsOwnerTree(const NumberOwners& owners) {
    return foundGroupTree(PickedLines(owners.directory().shFriends, owners.friends()));
}

namespace {

enum class Tab { town, mobile, country, friends };

// An owner of the number on another tab, as that tab writes its entries.
struct OwnerElsewhere {
    std::string lead; // "Номер на вкладке «Города»: ", cp1251
    std::string_view name, code;
    const std::string_view* brackets; // before the code and after it
};

// A country's name and code read side by side, as in its grid.
constexpr std::string_view kSideBySide[] = {" ", ""};

// The owners of the number on the tabs other than `here`, in the tabs' order.
std::vector<OwnerElsewhere> ownersElsewhere(const NumberOwners& owners, Tab here) {
    std::vector<OwnerElsewhere> found;
    const Directory& d = owners.directory();
    const auto add = [&](Tab tab, const char* caption, const LineHolder& holder,
                         const std::vector<std::uint32_t>& (NumberOwners::*lines)() const,
                         int nameField, const std::string_view(&brackets)[2]) {
        if (tab == here)
            return;
        const std::string lead =
            platform::utf8ToCp1251(std::string("Номер на вкладке «") + caption + "»: ");
        for (std::uint32_t i : (owners.*lines)()) {
            const std::string_view line = holder.at(i);
            found.push_back({lead, field(line, nameField),
                             tab == Tab::town ? townCode(line) : field(line, nameField + 1),
                             brackets});
        }
    };
    add(Tab::town, kTownTabCaption, d.shTown, &NumberOwners::towns, 3, kSquare);
    add(Tab::mobile, kMobileTabCaption, d.shMobile, &NumberOwners::operators, 2, kRound);
    add(Tab::country, kCountryTabCaption, d.shCountry, &NumberOwners::countries, 1, kSideBySide);
    add(Tab::friends, kFriendsTabCaption, d.shFriends, &NumberOwners::friends, 2, kRound);
    return found;
}

// The owners elsewhere as top-level entries of a tree.
ViewTree elsewhereTree(const NumberOwners& owners, Tab here) {
    const std::vector<OwnerElsewhere> found = ownersElsewhere(owners, here);
    return sizedBuild(1, [&](auto& sink) {
        for (const OwnerElsewhere& o : found)
            sink.addNode(0, {o.lead, o.name, o.brackets[0], o.code, o.brackets[1]}, 1, 1);
    });
}

// The owners elsewhere as rows of the country grid: the code in its column.
CountryRows elsewhereRows(const NumberOwners& owners) {
    CountryRows rows;
    for (const OwnerElsewhere& o : ownersElsewhere(owners, Tab::country))
        rows.push_back({o.lead + std::string(o.name), std::string(o.code)});
    return rows;
}

// What a search found, or, when it found nothing and the text is a
// telephone number, what `owner` builds for the number's owners; when the
// tab has none of them, what `elsewhere` builds to say where they are.
template <typename View, typename Owner, typename Elsewhere>
View foundOrOwner(View found, const Directory& directory, std::string_view text, Owner owner,
                  Elsewhere elsewhere) {
    if (!found.empty())
        return found;
    std::optional<PhoneNumber> number = ReadPhoneNumber(text);
    if (!number)
        return found;
    const NumberOwners owners(directory, std::move(*number));
    View view = owner(owners);
    return view.empty() ? elsewhere(owners) : view;
}

} // namespace

ViewTree FindTown(const Directory& directory, std::string_view pattern) {
    return foundOrOwner(SearchTown(directory.shTown, pattern), directory, pattern, TownOwnerTree,
                        [](const NumberOwners& o) { return elsewhereTree(o, Tab::town); });
}

ViewTree FindMobile(const Directory& directory, std::string_view pattern) {
    return foundOrOwner(SearchMobile(directory.shMobile, pattern), directory, pattern,
                        MobileOwnerTree,
                        [](const NumberOwners& o) { return elsewhereTree(o, Tab::mobile); });
}

CountryRows FindCountry(const Directory& directory, std::string_view text) {
    return foundOrOwner(SearchCountry(directory.shCountry, text), directory, text, CountryOwnerRows,
                        elsewhereRows);
}

ViewTree FindFriends(const Directory& directory, std::string_view pattern) {
    const LineHolder& shFriends = directory.shFriends;
    const std::vector<std::uint32_t> found = keptLines(shFriends, FriendsSearchFilter(pattern));
    std::optional<PhoneNumber> number = ReadPhoneNumber(pattern);
    if (!number)
        return foundGroupTree(PickedLines(shFriends, found));
    // The lines holding the text as typed, and those holding the same number
    // written otherwise, in the holder's order.
    const NumberOwners owners(directory, std::move(*number));
    const std::vector<std::uint32_t>& owning = owners.friends();
    std::vector<std::uint32_t> shown;
    std::set_union(found.begin(), found.end(), owning.begin(), owning.end(),
                   std::back_inserter(shown));
    if (shown.empty())
        return elsewhereTree(owners, Tab::friends);
    return foundGroupTree(PickedLines(shFriends, shown));
}

void Reload(Directory& directory, const DataPaths& paths, Feedback& feedback, ViewSink& views) {
    directory.LoadAll(paths, feedback);
    feedback.showWait("Обновление деревьев");
    buildStep([&] { return BuildTownTree(directory.shTown); },
              [&](ViewTree t) { views.showTownTree(std::move(t)); }, kTownTreeFailure, feedback);
    buildStep([&] { return BuildMobileTree(directory.shMobile); },
              [&](ViewTree t) { views.showMobileTree(std::move(t)); }, kMobileTreeFailure,
              feedback);
    buildStep([&] { return BuildCountryGrid(directory.shCountry); },
              [&](CountryRows r) { views.showCountryRows(std::move(r)); }, kCountryGridFailure,
              feedback);
    buildStep([&] { return BuildFriendsTree(directory.shFriends); },
              [&](ViewTree t) { views.showFriendsTree(std::move(t)); }, kFriendsTreeFailure,
              feedback);
    feedback.hideWait();
}

} // namespace core
