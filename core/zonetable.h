#pragma once

// The time zones of the directory's answers, from the shipped table
// zones.txt beside the data files (cp1251, '#' fields, '$' comments, read
// like them). Its lines:
//   subject#federal subject of Russia#zones   the zone of most of its towns first
//   split#code#zone                           a town of a subject with several zones
//   country#country's name#region#zones       region: libphonenumber's code ("US")
//   prefix#digits#zones                       digits with the calling code first
// zones are IANA ids separated by blanks; a key given on several lines has
// all their zones. The table holds nothing when its file is missing or any
// line is damaged: then no answer has a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

inline constexpr const char* kZoneFile = "zones.txt";
// No real table comes near it.
inline constexpr std::size_t kMaxZoneFile = std::size_t(4) << 20;

// IANA ids, in the order the table gives them.
using Zones = std::vector<std::string_view>;

class ZoneTable {
public:
    // Read from `path`; false, and the table empty, when the file is no
    // regular file of at most kMaxZoneFile bytes or a line is damaged.
    bool load(const std::string& path);
    // The same from bytes already in memory.
    bool loadBytes(std::string_view bytes);

    bool empty() const { return zoneIds_.empty(); }

    // Each takes and gives cp1251 names; letter case does not count.
    // The zones of a federal subject.
    Zones subjectZones(std::string_view subject) const;
    // The zones of a Russian town of `subject` with the town code `code`:
    // for a subject of several zones the split row with the longest code that
    // begins `code`, and all the subject's zones when none does.
    Zones townZones(std::string_view subject, std::string_view code) const;
    // A country row's zones: the named country's, else those of the longest
    // prefix that begins its code digits.
    Zones countryZones(std::string_view name, std::string_view code) const;
    // The zones of the longest prefix that begins `digits`, and how many
    // digits it has (0 for none).
    Zones prefixZones(std::string_view digits, std::size_t* length = nullptr) const;
    // The name of the country of libphonenumber's `region` ("US"), empty
    // when the table names none.
    std::string_view countryOfRegion(std::string_view region) const;
    // Whether `zone` is the zone of a federal subject of Russia.
    bool russian(std::string_view zone) const;

private:
    using Ids = std::vector<std::uint16_t>;
    struct Country {
        std::string name; // upper-cased
        Ids zones;
    };

    bool parse(std::string_view bytes);
    Zones named(const Ids& ids) const;
    Ids longestPrefix(const std::unordered_map<std::string, Ids>& map, std::string_view digits,
                      std::size_t* length) const;

    std::vector<std::string> zoneIds_;
    std::unordered_map<std::string, Ids> subjects_; // by upper-cased name
    std::unordered_map<std::string, Ids> split_;
    std::unordered_map<std::string, Ids> countries_;           // by upper-cased name
    std::unordered_map<std::string, std::string> regionNames_; // region to name as written
    std::unordered_map<std::string, Ids> prefixes_;
    std::vector<bool> russian_; // by zone id
};

} // namespace core
