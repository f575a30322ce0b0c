#include "numberowners.h"

#include "core/datafile.h"
#include "core/mobilegroups.h"
#include "core/phonenumber.h"
#include "core/regiontie.h"
#include "platform/text.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace core {
namespace {

// town.txt holds the codes of Russia, dialled after its calling code.
constexpr std::string_view kTownCallingCode = "7";
// The country whose towns town.txt holds (UTF-8).
constexpr std::string_view kTownCountry = "Россия";

constexpr std::size_t kNone = std::string_view::npos;

// The lines of a holder whose code (`length` gives its digits matched, 0 for
// none) is the longest.
template <typename Length>
std::vector<std::uint32_t> longestCodes(const LineHolder& holder, const Length& length) {
    std::vector<std::uint32_t> lines;
    std::size_t longest = 0;
    for (std::size_t i = 0, n = holder.count(); i < n; ++i) {
        const std::size_t l = length(holder.at(i));
        if (l == 0 || l < longest)
            continue;
        if (l > longest) {
            longest = l;
            lines.clear();
        }
        lines.push_back(static_cast<std::uint32_t>(i));
    }
    return lines;
}

// Whether an acquaintance's number, as read, is the number looked for. A
// local number is the end of a whole one, dialled within its town: any
// number ending with its digits, written with a code or without, has it.
bool ownsNumber(const PhoneNumber& written, const PhoneNumber& wanted) {
    return wanted.local ? written.digits.ends_with(wanted.digits) : written == wanted;
}

const std::string& townCountry() {
    static const std::string name = platform::utf8ToCp1251(kTownCountry);
    return name;
}

} // namespace

std::size_t NumberOwners::NameHash::operator()(std::string_view name) const {
    // FNV-1a over the upper-cased bytes.
    const char* upper = platform::upperCp1251Table();
    std::size_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(upper[static_cast<unsigned char>(c)]);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool NumberOwners::SameName::operator()(std::string_view a, std::string_view b) const {
    return platform::equalUpperCp1251(a, b);
}

LineTests NumberOwners::linesThatMayOwn(const PhoneNumber& number, const Directory& directory) {
    LineTests tests;
    const auto none = [](std::string_view) { return false; };
    tests.friends = [number](std::string_view line) {
        const std::optional<PhoneNumber> other = ReadPhoneNumber(fieldView(line, 3));
        return other && ownsNumber(*other, number);
    };
    if (number.local) {
        tests.country = tests.town = tests.mobile = none;
        return tests;
    }
    const std::string digits = number.digits;
    tests.country = [digits](std::string_view line) {
        return CodePrefixLength(fieldView(line, 2), digits) > 0;
    };
    if (std::string_view(digits).starts_with(kTownCallingCode)) {
        tests.town = [national = digits.substr(kTownCallingCode.size())](std::string_view line) {
            return TownCodePrefixLength(fieldView(line, 4), national) > 0;
        };
    } else {
        tests.town = none;
    }
    // The calling codes of the countries whose code begins the number,
    // found once the countries are loaded: an operator's prefix follows one.
    auto callingLengths = std::make_shared<std::optional<std::vector<std::size_t>>>();
    tests.mobile = [&directory, number, callingLengths](std::string_view line) {
        if (!*callingLengths) {
            const NumberOwners owners(directory, number);
            std::vector<std::size_t> lengths;
            for (const Candidate& c : owners.candidates().rows)
                if (std::find(lengths.begin(), lengths.end(), c.callingLength) == lengths.end())
                    lengths.push_back(c.callingLength);
            *callingLengths = std::move(lengths);
        }
        const std::string_view prefix = fieldView(line, 3);
        const std::string_view all(number.digits);
        for (std::size_t length : **callingLengths)
            if (length < all.size() && CodePrefixLength(prefix, all.substr(length)) > 0)
                return true;
        return false;
    };
    return tests;
}

NumberOwners::NumberOwners(const Directory& directory, PhoneNumber number)
    : directory_(directory), number_(std::move(number)) {}

const NumberOwners::Candidates& NumberOwners::candidates() const {
    if (candidates_)
        return *candidates_;
    candidates_.emplace();
    if (number_.local)
        return *candidates_;
    const LineHolder& shCountry = directory_.shCountry;
    const std::vector<std::uint32_t> lines = longestCodes(shCountry, [&](std::string_view line) {
        return CodePrefixLength(fieldView(line, 2), number_.digits);
    });
    std::vector<Candidate>& rows = candidates_->rows;
    for (std::uint32_t i : lines) {
        const std::string_view line = shCountry.at(i);
        rows.push_back({i, fieldView(line, 1), CallingCodeLength(fieldView(line, 2))});
    }
    for (std::size_t c = 0; c < rows.size(); ++c)
        candidates_->byName.emplace(rows[c].name, c);
    return *candidates_;
}

std::size_t NumberOwners::candidateOfGroup(std::string_view group) const {
    const Candidates& found = candidates();
    auto named = found.byName.find(group);
    if (named == found.byName.end() && !GroupCountry(group).empty())
        named = found.byName.find(GroupCountry(group));
    return named == found.byName.end() ? kNone : named->second;
}

std::size_t NumberOwners::candidateOf(std::string_view line) const {
    // The group is the text before the first '#'.
    return candidateOfGroup(fieldView(line, 1));
}

void NumberOwners::findOperators() const {
    const std::vector<Candidate>& rows = candidates().rows;
    std::vector<std::uint32_t> lines;
    // The lines of a group follow each other: the group's candidate is
    // looked up once for each run of them.
    std::string_view group;
    std::size_t groupCandidate = kNone;
    bool anyGroup = false;
    if (!rows.empty())
        lines = longestCodes(directory_.shMobile, [&](std::string_view line) -> std::size_t {
            const std::string_view g = fieldView(line, 1);
            if (!anyGroup || g != group) {
                group = g;
                groupCandidate = candidateOfGroup(g);
                anyGroup = true;
            }
            const std::size_t c = groupCandidate;
            if (c == kNone)
                return 0;
            const std::size_t calling = rows[c].callingLength;
            const std::size_t length = CodePrefixLength(
                fieldView(line, 3), std::string_view(number_.digits).substr(calling));
            return length == 0 ? 0 : calling + length;
        });
    operators_ = std::move(lines);
}

const std::vector<std::uint32_t>& NumberOwners::operators() const {
    if (!operators_)
        findOperators();
    return *operators_;
}

const std::vector<std::uint32_t>& NumberOwners::countries() const {
    if (countries_)
        return *countries_;
    countries_.emplace();
    const std::vector<Candidate>& rows = candidates().rows;
    // The operator tells which of the countries sharing a code it is, and
    // failing that a town: the towns are all the town country's.
    const bool told = rows.size() > 1 && !operators().empty();
    std::vector<bool> kept(rows.size(), !told);
    if (told)
        for (std::uint32_t i : operators())
            kept[candidateOf(directory_.shMobile.at(i))] = true;
    for (std::size_t c = 0; c < rows.size(); ++c)
        if (kept[c])
            countries_->push_back(rows[c].line);
    if (!told && countries_->size() > 1 && !towns().empty()) {
        std::vector<std::uint32_t> named;
        for (std::uint32_t line : *countries_)
            if (platform::equalUpperCp1251(fieldView(directory_.shCountry.at(line), 1),
                                           townCountry()))
                named.push_back(line);
        if (!named.empty())
            *countries_ = std::move(named);
    }
    // Where the files leave a tie, the library's region for the whole number.
    *countries_ = CountriesOfLibraryRegion(directory_, *countries_, number_.digits);
    return *countries_;
}

const std::vector<std::uint32_t>& NumberOwners::towns() const {
    if (towns_)
        return *towns_;
    towns_.emplace();
    const std::string_view number(number_.digits);
    if (!number_.local && number.starts_with(kTownCallingCode)) {
        const std::string_view national = number.substr(kTownCallingCode.size());
        *towns_ = longestCodes(directory_.shTown, [&](std::string_view line) {
            // A town owning a range of its code's numbers is the longer
            // match within it and owns nothing outside.
            return TownCodePrefixLength(fieldView(line, 4), national);
        });
    }
    return *towns_;
}

std::vector<std::uint32_t> NumberOwners::regionalOperators() const {
    std::vector<std::uint32_t> lines;
    if (!towns().empty())
        return lines;
    for (std::uint32_t i : operators())
        if (!GroupRegion(fieldView(directory_.shMobile.at(i), 1), townCountry()).empty())
            lines.push_back(i);
    return lines;
}

const std::vector<std::uint32_t>& NumberOwners::friends() const {
    if (friends_)
        return *friends_;
    friends_.emplace();
    const LineHolder& shFriends = directory_.shFriends;
    for (std::size_t i = 0, n = shFriends.count(); i < n; ++i) {
        const std::optional<PhoneNumber> number = ReadPhoneNumber(fieldView(shFriends.at(i), 3));
        if (number && ownsNumber(*number, number_))
            friends_->push_back(static_cast<std::uint32_t>(i));
    }
    return *friends_;
}

} // namespace core
