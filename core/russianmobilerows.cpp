#include "russianmobilerows.h"

#include "core/datafile.h"
#include "core/mobilegroups.h"
#include "platform/text.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace core {

const std::string kRegistryCommentMark = platform::utf8ToCp1251("$ Россия: ");

namespace {

constexpr std::size_t kNationalDigits = 10;
constexpr std::uint64_t kNineCodes = 1'000'000'000; // the national numbers of 900 to 999
constexpr std::string_view kCountry = "Россия";     // the name country.txt gives Russia

std::uint64_t power10(std::size_t n) {
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// "61 609": thousands apart, as the numbers are read.
std::string grouped(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

// A range after merging, and the row texts it is filed under (cp1251).
struct Merged {
    std::uint64_t first;
    std::uint64_t last;
    std::size_t row; // index into the distinct filings
};

struct Filing {
    std::string group;
    std::string entry;
};

// A text of the registry as the data file holds it: cp1251, when it fits.
bool toCp1251(const std::string& utf8, std::string& out) {
    out = platform::utf8ToCp1251(utf8);
    return platform::cp1251ToUtf8(out) == utf8;
}

class Builder {
public:
    // Each unknown holder gets one name: its spelling on its first line in
    // the file, so that its ranges merge under one row whatever the file's
    // spellings.
    Builder(const RegistryTables& tables, const std::vector<NumberRange>& ranges)
        : tables_(tables) {
        for (const NumberRange& r : ranges) {
            if (tables_.operatorName(r.taxNumber))
                continue;
            auto [at, added] = firstName_.try_emplace(r.taxNumber, r.line, r.holder);
            if (!added && r.line < at->second.first)
                at->second = {r.line, r.holder};
        }
    }

    // The filing of a range, and where its holder and territory could not
    // be placed; an empty message when it could be written.
    std::string file(const NumberRange& range, std::size_t& index) {
        const std::string key = range.taxNumber + '\t' + range.territory;
        if (const auto known = indexOf_.find(key); known != indexOf_.end()) {
            index = known->second;
            note(range);
            return {};
        }
        std::string name;
        if (const std::string* known = tables_.operatorName(range.taxNumber))
            name = *known;
        else
            name = firstName_.at(range.taxNumber).second;
        std::optional<Placement> placement = tables_.place(range.territory);
        if (!placement)
            placement = Placement{std::string(RegistryTables::subjectOf(range.territory)),
                                  std::string(RegistryTables::townOf(range.territory))};
        std::string country, region, holder, town;
        for (auto [from, to] : {std::pair{std::string(kCountry), &country},
                                {placement->region, &region},
                                {name, &holder},
                                {placement->town, &town}}) {
            const char* wrong = !toCp1251(from, *to) ? "есть знак, которого нет в кодировке "
                                                       "Windows-1251"
                                : to->find('#') != std::string::npos ? "есть знак #"
                                                                     : nullptr;
            if (wrong) {
                std::string message = "строка " + std::to_string(range.line);
                message += ": в тексте «";
                message += from;
                message += "» ";
                message += wrong;
                return message;
            }
        }
        Filing filing{country, holder};
        if (!region.empty())
            filing.group += std::string(kRegionSeparator) + region;
        if (!town.empty())
            filing.entry += std::string(kTownSeparator) + town;
        index = filings_.size();
        filings_.push_back(std::move(filing));
        indexOf_.emplace(key, index);
        note(range);
        return {};
    }

    const std::vector<Filing>& filings() const { return filings_; }

    // What could not be placed, in the order of the tax numbers and subjects.
    std::vector<Unplaced> unplacedHolders() const { return valuesOf(holders_); }
    std::vector<Unplaced> unplacedTerritories() const { return valuesOf(territories_); }

private:
    void note(const NumberRange& range) {
        if (!tables_.operatorName(range.taxNumber)) {
            Unplaced& u = holders_[range.taxNumber];
            u.key = range.taxNumber;
            u.holder = firstName_.at(range.taxNumber).second;
            u.lines.push_back(range.line);
        }
        if (!tables_.place(range.territory)) {
            const std::string subject(RegistryTables::subjectOf(range.territory));
            Unplaced& u = territories_[subject];
            u.key = subject;
            u.lines.push_back(range.line);
        }
    }

    static std::vector<Unplaced> valuesOf(const std::map<std::string, Unplaced>& map) {
        std::vector<Unplaced> out;
        for (const auto& [key, value] : map) {
            out.push_back(value);
            std::sort(out.back().lines.begin(), out.back().lines.end());
        }
        return out;
    }

    const RegistryTables& tables_;
    std::vector<Filing> filings_;
    std::unordered_map<std::string, std::size_t> indexOf_;
    std::map<std::string, std::pair<std::size_t, std::string>> firstName_;
    std::map<std::string, Unplaced> holders_;
    std::map<std::string, Unplaced> territories_;
};

// Ranges of one filing, holder and territory that follow each other within
// one code, as one.
std::vector<Merged> merge(const std::vector<NumberRange>& ranges,
                          const std::vector<std::size_t>& filingOf) {
    std::vector<Merged> merged;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const NumberRange& r = ranges[i];
        if (!merged.empty()) {
            Merged& prev = merged.back();
            const NumberRange& before = ranges[i - 1];
            if (prev.last + 1 == r.first && prev.row == filingOf[i] &&
                before.taxNumber == r.taxNumber && before.territory == r.territory &&
                prev.last / 10'000'000 == r.first / 10'000'000) {
                prev.last = r.last;
                continue;
            }
        }
        merged.push_back({r.first, r.last, filingOf[i]});
    }
    return merged;
}

// The national number's row of the longest prefix among `byPrefix`; npos
// for none.
std::size_t longestRow(const std::unordered_map<std::string_view, std::size_t>& byPrefix,
                       const std::string& digits) {
    for (std::size_t length = digits.size(); length > 0; --length)
        if (const auto found = byPrefix.find(std::string_view(digits).substr(0, length));
            found != byPrefix.end())
            return found->second;
    return std::string_view::npos;
}

// The proof, over the rows as written: every range's first and last number
// find a row of the range's own filing, and every row's first and last
// number lie in one merged range of the row's filing. An empty message when
// it holds.
std::string prove(const std::vector<std::string>& rows, std::size_t rangeRows,
                  const std::vector<NumberRange>& ranges, const std::vector<std::size_t>& filingOf,
                  const std::vector<Merged>& merged, const std::vector<Filing>& filings) {
    std::unordered_map<std::string_view, std::size_t> byPrefix;
    for (std::size_t i = 0; i < rangeRows; ++i)
        if (!byPrefix.emplace(fieldView(rows[i], 3), i).second)
            return "префикс " + std::string(fieldView(rows[i], 3)) + " записан дважды";
    auto filedAs = [&](std::size_t row, const Filing& filing) {
        return fieldView(rows[row], 1) == filing.group && fieldView(rows[row], 2) == filing.entry;
    };
    for (std::size_t i = 0; i < ranges.size(); ++i)
        for (std::uint64_t number : {ranges[i].first, ranges[i].last}) {
            const std::string digits = NationalDigits(number);
            const std::size_t row = longestRow(byPrefix, digits);
            if (row == std::string_view::npos || !filedAs(row, filings[filingOf[i]]))
                return "строка " + std::to_string(ranges[i].line) + ": номер " + digits +
                       " не находит строки своего диапазона";
        }
    for (std::size_t i = 0; i < rangeRows; ++i) {
        const std::string_view prefix = fieldView(rows[i], 3);
        const std::uint64_t span = power10(kNationalDigits - prefix.size());
        std::uint64_t first = 0;
        for (char c : prefix)
            first = first * 10 + static_cast<std::uint64_t>(c - '0');
        first *= span;
        const std::uint64_t last = first + span - 1;
        auto in = std::upper_bound(merged.begin(), merged.end(), first,
                                   [](std::uint64_t n, const Merged& m) { return n < m.first; });
        if (in == merged.begin() || (--in)->last < last || !filedAs(i, filings[in->row]))
            return "префикс " + std::string(prefix) + " берёт номера не своего диапазона";
    }
    return {};
}

} // namespace

std::string RegistryNamed(std::string_view mobileFile) {
    for (std::size_t at = 0; at < mobileFile.size();) {
        const std::size_t end = std::min(mobileFile.find('\n', at), mobileFile.size());
        const std::string_view line = trimBlanks(mobileFile.substr(at, end - at));
        if (line.starts_with(kRegistryCommentMark))
            return platform::cp1251ToUtf8(line.substr(kRegistryCommentMark.size()));
        at = end + 1;
    }
    return {};
}

std::vector<std::string> CoveringPrefixes(std::uint64_t first, std::uint64_t last) {
    std::vector<std::string> prefixes;
    while (first <= last) {
        // The widest block that starts at `first` and ends by `last`.
        std::size_t k = 0;
        while (k < kNationalDigits && first % power10(k + 1) == 0 &&
               first + power10(k + 1) - 1 <= last)
            ++k;
        const std::string digits = NationalDigits(first);
        prefixes.push_back(digits.substr(0, kNationalDigits - k));
        const std::uint64_t next = first + power10(k);
        if (next <= first)
            break;
        first = next;
    }
    return prefixes;
}

RussianMobileRows RussianMobileRows::build(const NumberingRegistry& registry,
                                           const RegistryTables& tables, std::string_view date) {
    RussianMobileRows out;
    auto fail = [&](std::string message) {
        RussianMobileRows failed;
        failed.error_ = std::move(message);
        return failed;
    };
    const std::vector<NumberRange>& ranges = registry.ranges();
    Builder builder(tables, ranges);
    std::vector<std::size_t> filingOf(ranges.size());
    std::uint64_t numbers = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (std::string message = builder.file(ranges[i], filingOf[i]); !message.empty())
            return fail(std::move(message));
        numbers += ranges[i].last - ranges[i].first + 1;
    }
    const std::vector<Filing>& filings = builder.filings();
    const std::vector<Merged> merged = merge(ranges, filingOf);

    struct Row {
        std::size_t filing;
        std::string prefix;
    };
    std::vector<Row> cut;
    for (const Merged& m : merged)
        for (std::string& prefix : CoveringPrefixes(m.first, m.last))
            cut.push_back({m.row, std::move(prefix)});
    // By group, entry and then the numbers, as a reader looks for them.
    std::sort(cut.begin(), cut.end(), [&](const Row& a, const Row& b) {
        const Filing& fa = filings[a.filing];
        const Filing& fb = filings[b.filing];
        if (const int g = platform::compareUpperCp1251(fa.group, fb.group); g != 0)
            return g < 0;
        if (const int e = platform::compareUpperCp1251(fa.entry, fb.entry); e != 0)
            return e < 0;
        return a.prefix < b.prefix;
    });
    for (const Row& row : cut) {
        const Filing& f = filings[row.filing];
        std::string line = f.group + '#' + f.entry + '#' + row.prefix;
        if (line.size() > kMaxLine)
            return fail("строка «" + platform::cp1251ToUtf8(line) + "» длиннее " +
                        std::to_string(kMaxLine) + " знаков");
        out.rows_.push_back(std::move(line));
    }
    if (std::string message = prove(out.rows_, out.rows_.size(), ranges, filingOf, merged, filings);
        !message.empty())
        return fail("проверка не прошла: " + message);
    if (numbers < kNineCodes)
        out.rows_.push_back(
            platform::utf8ToCp1251(std::string(kCountry) + "#" + std::string(kNotAllocated) +
                                   " (реестр нумерации на " + std::string(date) + ")#9"));

    out.ranges_ = ranges.size();
    out.merged_ = merged.size();
    out.prefixes_ = cut.size();
    out.unplacedHolders_ = builder.unplacedHolders();
    out.unplacedTerritories_ = builder.unplacedTerritories();
    std::vector<std::string> head = {
        "Реестр Российской системы и плана нумерации, Минцифры России, на " + std::string(date) +
            " (мобильные коды 900–999).",
        grouped(out.ranges_) + " диапазонов номеров; " + grouped(out.merged_) +
            " после слияния соседних диапазонов одного оператора и территории; " +
            grouped(out.prefixes_) + " префиксов.",
        std::string("группа — «Россия, территория», где используются номера, по реестру ") +
            "(Территория ГАР); «Россия» — номера всей страны;",
        "город, если его называет реестр, стоит после оператора через тире.",
        "оператор по реестру нумерации; номер мог быть перенесен к другому оператору.",
        "номер +7 9xx, которого нет ни в одном диапазоне реестра, — «" +
            std::string(kNotAllocated) + "» (строка с префиксом 9).",
        std::string("операторы — по ИНН (tools/data/ru-operators.tsv), территории — по ") +
            "tools/data/ru-territories.tsv.",
        std::string("эти строки пишет заново telvarix-lookup --import-registry ФАЙЛ из ") +
            "нового файла реестра с сайта Минцифры.",
    };
    for (const Unplaced& u : out.unplacedHolders_)
        head.push_back("ИНН " + u.key +
                       " нет в таблице операторов: оператор назван, как в реестре: " + u.holder +
                       ".");
    for (const Unplaced& u : out.unplacedTerritories_)
        head.push_back("территории «" + u.key +
                       "» нет в таблице территорий: она названа, как в реестре.");
    for (const std::string& line : head)
        out.comments_.push_back(kRegistryCommentMark + platform::utf8ToCp1251(line));
    return out;
}

} // namespace core
