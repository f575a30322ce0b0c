#include "entryhint.h"

#include "core/answerzones.h"
#include "core/numberfacts.h"
#include "core/numberowners.h"

namespace core {
namespace {

constexpr std::string_view kTimeLead = "Местное время: ";

std::string timeHint(const Directory& directory, const Zones& zones, platform::Instant at) {
    const std::string time = LocalTimeText(zones, at, ZoneNaming::Moscow, directory.zones);
    return time.empty() ? time : std::string(kTimeLead) + time;
}

// The code of a town entry, "Самара [846]": the digits in its last brackets.
std::string_view entryCode(std::string_view text) {
    if (!text.ends_with(']'))
        return {};
    const std::size_t open = text.rfind('[');
    return open == std::string_view::npos ? std::string_view()
                                          : text.substr(open + 1, text.size() - open - 2);
}

} // namespace

std::optional<PhoneNumber> AnsweredNumber(std::string_view text) {
    std::optional<PhoneNumber> number = ReadPhoneNumber(text);
    if (number && number->local)
        return std::nullopt;
    return number;
}

std::string NumberAnswerHint(const Directory& directory, const PhoneNumber& number,
                             platform::Instant at) {
    const NumberOwners owners(directory, number);
    std::string out;
    for (const std::string& line : NumberFactLines(owners, number, at, ZoneNaming::Moscow))
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

std::string TreeEntryHint(const Directory& directory, HintTab tab, const ViewTree& tree,
                          std::size_t depth, std::uint32_t index,
                          const std::optional<PhoneNumber>& answered, platform::Instant at) {
    if (depth >= tree.depth() || index >= tree.level(depth).size())
        return {};
    const ViewNode& node = tree.level(depth)[index];
    // The entries that answer the number: the deepest level, and the
    // top-level entries that say on which tab an owner is.
    const bool entry = depth + 1 == tree.depth();
    if (answered && (entry || tree.childCount(depth, index) == 0))
        return NumberAnswerHint(directory, *answered, at);
    const std::string_view text = tree.text(node);
    switch (tab) {
    case HintTab::Town:
        if (depth == 0)
            return timeHint(directory, RegionZones(directory.zones, text), at);
        if (entry && depth == 2) {
            const std::string_view region =
                tree.text(tree.level(0)[tree.level(1)[node.parent].parent]);
            return timeHint(directory, directory.zones.townZones(region, entryCode(text)), at);
        }
        return {};
    case HintTab::Mobile:
        return depth == 0 ? timeHint(directory, OperatorGroupZones(directory.zones, text), at)
                          : std::string();
    case HintTab::Friends:
        return {};
    }
    return {};
}

std::string CountryRowHint(const Directory& directory, const CountryRow& row,
                           const std::optional<PhoneNumber>& answered, platform::Instant at) {
    if (answered)
        return NumberAnswerHint(directory, *answered, at);
    return timeHint(directory, directory.zones.countryZones(row.country, row.code), at);
}

} // namespace core
