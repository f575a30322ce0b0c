#include "zonetable.h"

#include "core/datafile.h"
#include "core/phonenumber.h"
#include "platform/ascii.h"
#include "platform/regularfile.h"
#include "platform/text.h"

#include <algorithm>
#include <optional>

namespace core {
namespace {

// An IANA id: letters, digits and "_+-" in two parts or more ("Etc/GMT+5",
// "America/North_Dakota/Center").
bool zoneId(std::string_view id) {
    if (id.empty() || id.size() > 64 || id.front() == '/' || id.back() == '/' ||
        id.find('/') == std::string_view::npos || id.find("//") != std::string_view::npos)
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return platform::isAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               c == '_' || c == '+' || c == '-' || c == '/';
    });
}

bool digitsOnly(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), platform::isAsciiDigit);
}

// A line's fields, '#' apart.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t hash = line.find('#', start);
        out.push_back(line.substr(start, hash == std::string_view::npos ? hash : hash - start));
        if (hash == std::string_view::npos)
            return out;
        start = hash + 1;
    }
}

} // namespace

bool ZoneTable::load(const std::string& path) {
    const std::optional<std::string> bytes = platform::readRegularFile(path, kMaxZoneFile);
    if (!bytes) {
        *this = ZoneTable();
        return false;
    }
    return loadBytes(*bytes);
}

bool ZoneTable::loadBytes(std::string_view bytes) {
    if (parse(bytes))
        return true;
    *this = ZoneTable();
    return false;
}

bool ZoneTable::parse(std::string_view bytes) {
    *this = ZoneTable();
    std::unordered_map<std::string, std::uint16_t> known;
    bool damaged = false;
    // The ids of a line's zones, each added to the list of known ones.
    const auto ids = [&](std::string_view text, Ids& into) {
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t blank = text.find(' ', start);
            if (blank == std::string_view::npos)
                blank = text.size();
            const std::string_view id = text.substr(start, blank - start);
            start = blank + 1;
            if (!zoneId(id) || zoneIds_.size() >= 0xffff) {
                damaged = true;
                return;
            }
            const auto [at, added] = known.emplace(id, std::uint16_t(zoneIds_.size()));
            if (added)
                zoneIds_.emplace_back(id);
            if (std::find(into.begin(), into.end(), at->second) == into.end())
                into.push_back(at->second);
        }
    };
    std::vector<std::uint16_t> subjectZones;
    readDataBytes(bytes, [&](std::string_view line) {
        if (damaged)
            return;
        const std::vector<std::string_view> f = fields(line);
        const std::string_view kind = f[0];
        if (kind == "subject" && f.size() == 3 && !f[1].empty()) {
            Ids& zones = subjects_[platform::upperCp1251(f[1])];
            ids(f[2], zones);
            subjectZones.insert(subjectZones.end(), zones.begin(), zones.end());
        } else if (kind == "split" && f.size() == 3 && digitsOnly(f[1])) {
            ids(f[2], split_[std::string(f[1])]);
        } else if (kind == "country" && f.size() == 4 && !f[1].empty() && !f[2].empty()) {
            ids(f[3], countries_[platform::upperCp1251(f[1])]);
            regionNames_.emplace(f[2], f[1]);
        } else if (kind == "prefix" && f.size() == 3 && digitsOnly(f[1])) {
            ids(f[2], prefixes_[std::string(f[1])]);
        } else {
            damaged = true;
        }
    });
    if (damaged || zoneIds_.empty())
        return false;
    russian_.assign(zoneIds_.size(), false);
    for (std::uint16_t id : subjectZones)
        russian_[id] = true;
    return true;
}

Zones ZoneTable::named(const Ids& ids) const {
    Zones out;
    out.reserve(ids.size());
    for (std::uint16_t id : ids)
        out.push_back(zoneIds_[id]);
    return out;
}

ZoneTable::Ids ZoneTable::longestPrefix(const std::unordered_map<std::string, Ids>& map,
                                        std::string_view digits, std::size_t* length) const {
    std::string key(digits);
    for (; !key.empty(); key.pop_back()) {
        if (const auto found = map.find(key); found != map.end()) {
            if (length)
                *length = key.size();
            return found->second;
        }
    }
    if (length)
        *length = 0;
    return {};
}

Zones ZoneTable::subjectZones(std::string_view subject) const {
    const auto found = subjects_.find(platform::upperCp1251(subject));
    return found == subjects_.end() ? Zones() : named(found->second);
}

Zones ZoneTable::townZones(std::string_view subject, std::string_view code) const {
    const auto found = subjects_.find(platform::upperCp1251(subject));
    if (found == subjects_.end())
        return {};
    const Ids& all = found->second;
    if (all.size() < 2)
        return named(all);
    // A split row counts only for a zone the subject has.
    const Ids split = digitsOnly(code) ? longestPrefix(split_, code, nullptr) : Ids();
    if (split.size() == 1 && std::find(all.begin(), all.end(), split[0]) != all.end())
        return named(split);
    return named(all);
}

Zones ZoneTable::countryZones(std::string_view name, std::string_view code) const {
    if (const auto found = countries_.find(platform::upperCp1251(name)); found != countries_.end())
        return named(found->second);
    std::string digits;
    for (char c : code) {
        if (platform::isAsciiDigit(c))
            digits += c;
        else if (c != ' ')
            return {};
    }
    return named(longestPrefix(prefixes_, digits, nullptr));
}

Zones ZoneTable::prefixZones(std::string_view digits, std::size_t* length) const {
    return named(longestPrefix(prefixes_, digits, length));
}

std::string_view ZoneTable::countryOfRegion(std::string_view region) const {
    const auto found = regionNames_.find(std::string(region));
    return found == regionNames_.end() ? std::string_view() : std::string_view(found->second);
}

bool ZoneTable::russian(std::string_view zone) const {
    for (std::size_t i = 0; i < zoneIds_.size(); ++i)
        if (zoneIds_[i] == zone)
            return russian_[i];
    return false;
}

} // namespace core
