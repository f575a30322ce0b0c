// The data-file reader fed any bytes: the lines it hands on follow the
// reading and acceptance rules, GetField takes them apart by '#', and a
// holder filled the way the four loaders fill theirs keeps them in order and
// drops equal lines exactly when its sorted flag says so.

#include "core/datafile.h"
#include "core/lineholder.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool blank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// The rules written out plainly: the text up to a Ctrl-Z, lines at LF, every
// CR dropped, 255 characters kept, trimmed, comments and empty lines dropped.
std::vector<std::string> expectedLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t lf = bytes.find('\n', start);
        std::string_view raw = bytes.substr(start, lf == std::string_view::npos ? lf : lf - start);
        std::string line;
        for (char c : raw)
            if (c != '\r' && line.size() < core::kMaxLine)
                line += c;
        std::size_t b = 0, e = line.size();
        while (b < e && blank(line[b]))
            ++b;
        while (e > b && blank(line[e - 1]))
            --e;
        line = line.substr(b, e - b);
        if (!line.empty() && line[0] != '$')
            out.push_back(line);
        if (lf == std::string_view::npos)
            return out;
        start = lf + 1;
    }
}

void checkFields(const std::string& line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t hash = line.find('#', start);
        parts.push_back(std::string_view(line).substr(
            start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos)
            break;
        start = hash + 1;
    }
    for (int n = 0; n <= static_cast<int>(parts.size()) + 1; ++n) {
        std::string_view want = n >= 1 && n <= static_cast<int>(parts.size()) ? parts[n - 1] : "";
        check(core::fieldView(line, n) == want);
        std::string field = core::GetField(line, n);
        check(field == (want.empty() ? "--" : std::string(want)));
        check(field.size() <= core::kMaxLine);
    }
}

using KeyedLine = std::pair<std::string, std::string>; // key, line

int compareKeyed(const KeyedLine& a, const KeyedLine& b) {
    return platform::compareIgnoringCase(a.first, a.second, b.first, b.second);
}

// The holder as the rules describe it, with collation keys computed here.
struct ModelHolder {
    std::vector<KeyedLine> lines;
    bool sorted = false;

    void add(const std::string& line) {
        KeyedLine keyed{platform::collationKey(line, platform::CaseRule::Ignore), line};
        if (!sorted) {
            lines.push_back(std::move(keyed));
            return;
        }
        auto at = std::lower_bound(
            lines.begin(), lines.end(), keyed,
            [](const KeyedLine& held, const KeyedLine& k) { return compareKeyed(held, k) < 0; });
        if (at != lines.end() && compareKeyed(*at, keyed) == 0)
            return;
        lines.insert(at, std::move(keyed));
    }
    void setSorted(bool on) {
        if (on && !sorted)
            std::stable_sort(lines.begin(), lines.end(),
                             [](const auto& a, const auto& b) { return compareKeyed(a, b) < 0; });
        sorted = on;
    }
};

// Same keys in the same order; lines of equal keys may stand in any order.
void checkSame(const core::LineHolder& holder, const ModelHolder& model) {
    check(holder.sorted() == model.sorted);
    check(holder.count() == model.lines.size());
    std::vector<std::string> got, want;
    for (std::size_t i = 0; i <= model.lines.size(); ++i) {
        bool groupEnds = i == model.lines.size() ||
                         (i > 0 && compareKeyed(model.lines[i], model.lines[i - 1]) != 0);
        if (groupEnds) {
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            check(got == want);
            got.clear();
            want.clear();
        }
        if (i == model.lines.size())
            break;
        std::string line(holder.at(i));
        check(compareKeyed({platform::collationKey(line, platform::CaseRule::Ignore), line},
                           model.lines[i]) == 0);
        got.push_back(std::move(line));
        want.push_back(model.lines[i].second);
    }
}

void checkHolder(const std::vector<std::string>& lines) {
    // country.txt: one line at a time, some reads in between; then off and on.
    core::LineHolder country;
    ModelHolder countryModel;
    for (int load = 0; load < 2; ++load) {
        country.clear();
        countryModel.lines.clear();
        for (const std::string& line : lines) {
            country.add(line);
            countryModel.add(line);
            if (line.size() % 3 == 0)
                check(country.count() == countryModel.lines.size());
        }
        country.setSorted(false);
        country.setSorted(true);
        countryModel.setSorted(false);
        countryModel.setSorted(true);
        checkSame(country, countryModel);
    }
    // town.txt: the flag on while the holder is empty, then the whole list.
    core::LineHolder town;
    ModelHolder townModel;
    town.setSorted(true);
    townModel.setSorted(true);
    town.assign(lines);
    for (const std::string& line : lines)
        townModel.add(line);
    checkSame(town, townModel);
    for (std::size_t i = 1; i < town.count(); ++i)
        check(platform::collate(town.at(i - 1), town.at(i), platform::CaseRule::Ignore) < 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("LANG", "ru_RU.UTF-8", 1);
    platform::resetCollation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    core::readDataBytes(bytes, [&](std::string_view line) {
        check(line.size() <= core::kMaxLine);
        check(core::acceptLine(line) == line);
        lines.emplace_back(line);
    });
    check(lines == expectedLines(bytes));
    for (const std::string& line : lines)
        checkFields(line);
    checkHolder(lines);
    return 0;
}
