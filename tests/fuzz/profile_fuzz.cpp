// The settings file fed any bytes, then a few writes and section erasures:
// what was written reads back by the private-profile rules, before and after
// the file is written and read again, and every other key reads as before.

#include "../tempfolder.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
    if (!ok)
        std::abort();
}

std::string gFile;

bool profileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && profileBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && profileBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string nameKey(std::string_view name) {
    return platform::upperCp1251(trimmed(name));
}

// What a value written reads back as: line breaks became blanks, blanks
// around it are dropped, one pair of matching quotes goes, 2047 are kept.
std::string readBack(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::string_view v = trimmed(value);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, platform::kMaxProfileValue));
}

// A section name that its header line gives back.
bool goodSection(std::string_view name) {
    return name.find('\n') == std::string_view::npos;
}

// A key name that its key line gives back: one line, no "=", and neither a
// comment nor a section header.
bool goodKey(std::string_view name) {
    std::string_view t = trimmed(name);
    return t.find_first_of("=\n") == std::string_view::npos &&
           (t.empty() || (t.front() != ';' && t.front() != '['));
}

// Section and key names that stand in the file, so that edits meet them.
void namesInFile(std::string_view text, std::vector<std::string>& sections,
                 std::vector<std::string>& keys) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t lf = text.find('\n', start);
        std::string_view line =
            trimmed(text.substr(start, lf == std::string_view::npos ? lf : lf - start));
        if (!line.empty() && line.front() == '[' && line.rfind(']') != std::string_view::npos)
            sections.emplace_back(line.substr(1, line.rfind(']') - 1));
        else if (auto eq = line.find('='); eq != std::string_view::npos)
            keys.emplace_back(line.substr(0, eq));
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
}

std::string pickName(FuzzedDataProvider& in, const std::vector<std::string>& known) {
    std::string name;
    if (!known.empty() && in.ConsumeBool())
        name = known[in.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
    else
        name = in.ConsumeRandomLengthString(24);
    // Another spelling of the same name.
    if (in.ConsumeBool())
        for (char& c : name)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return name;
}

using Pair = std::pair<std::string, std::string>; // section and key as given

struct Edits {
    std::map<Pair, std::optional<std::string>> written; // by upper-cased names
    std::set<std::string> erased;                       // upper-cased section names
    bool strict = true;                                 // every name was one that reads back
};

std::optional<std::string> expected(const Edits& edits, const Pair& names,
                                    const std::optional<std::string>& before) {
    Pair key{nameKey(names.first), nameKey(names.second)};
    if (auto w = edits.written.find(key); w != edits.written.end())
        return w->second;
    if (edits.erased.count(key.first))
        return std::nullopt;
    return before;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The run's own folder for the file the target writes, kept until it ends.
    static testfolder::TempFolder folder("telvarix-profile-fuzz", /*inMemory=*/true);
    gFile = folder.file("kvPhone.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string text = in.ConsumeRandomLengthString(1 << 16);
    std::error_code ec;
    fs::remove(gFile, ec);
    if (!text.empty())
        std::ofstream(gFile, std::ios::binary) << text;

    std::vector<std::string> sections, keys;
    namesInFile(text, sections, keys);

    std::vector<Pair> probes;
    Edits edits;
    std::vector<std::optional<std::string>> before;
    {
        platform::Profile profile(gFile);
        for (const auto& s : sections)
            for (const auto& k : profile.keyNames(s))
                probes.emplace_back(s, k);
        for (const auto& s : sections)
            for (const auto& k : keys)
                probes.emplace_back(s, k);
        for (const auto& p : probes)
            before.push_back(profile.readString(p.first, p.second));

        for (int op = 0; op < 12 && in.remaining_bytes() > 0; ++op) {
            std::string section = pickName(in, sections);
            edits.strict = edits.strict && goodSection(section);
            if (in.ConsumeIntegralInRange(0, 4) == 0) {
                check(profile.eraseSection(section));
                edits.erased.insert(nameKey(section));
                for (auto& [names, value] : edits.written)
                    if (names.first == nameKey(section))
                        value.reset();
                continue;
            }
            std::string key = pickName(in, keys);
            std::string value = in.ConsumeRandomLengthString(3000);
            edits.strict = edits.strict && goodKey(key);
            check(profile.writeString(section, key, value));
            edits.written[{nameKey(section), nameKey(key)}] = readBack(value);
            probes.emplace_back(section, key);
            before.push_back(std::nullopt); // never looked at: the write decides
            if (edits.strict)
                check(profile.readString(section, key) == readBack(value));
        }
        if (edits.strict)
            for (std::size_t i = 0; i < probes.size(); ++i)
                check(profile.readString(probes[i].first, probes[i].second) ==
                      expected(edits, probes[i], before[i]));
        check(profile.flush());
    }
    if (!edits.strict)
        return 0;
    // Read again from the written file.
    platform::Profile again(gFile);
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const auto& [section, key] = probes[i];
        check(again.readString(section, key) == expected(edits, probes[i], before[i]));
    }
    return 0;
}
