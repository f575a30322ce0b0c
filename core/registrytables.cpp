#include "registrytables.h"

#include "platform/ascii.h"

#include <stdexcept>
#include <vector>

namespace core {

// The texts of tools/data/ru-operators.tsv and ru-territories.tsv, built in
// by the build (builtintables.cpp.in).
extern const char kBuiltInOperatorTable[];
extern const char kBuiltInTerritoryTable[];

namespace {

// The region value that keeps the registry's own name, and the one that
// files the numbers under the country alone.
constexpr std::string_view kRegistrysOwnName = "=";
constexpr std::string_view kWholeCountry = "Россия";

// The rows of a table of ours: tab-separated columns, the first unique, "#"
// comment lines and blank lines skipped. `columns` is the least a row has;
// a third column of the operators' table is for the reader alone.
bool readTable(std::string_view text, const char* name, std::size_t columns, std::size_t most,
               std::map<std::string, std::string, std::less<>>& rows, std::string& error) {
    std::size_t line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view row = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line;
        if (platform::trimBlanks(row).empty() || row.starts_with('#'))
            continue;
        std::vector<std::string_view> cells;
        for (std::size_t start = 0;;) {
            const std::size_t tab = row.find('\t', start);
            cells.push_back(row.substr(start, tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        bool blank = false;
        for (std::string_view cell : cells)
            blank = blank || cell.empty() || platform::trimBlanks(cell) != cell;
        if (cells.size() < columns || cells.size() > most || blank ||
            !rows.emplace(cells[0], cells[1]).second) {
            error = std::string(name) + ":" + std::to_string(line) + ": ожидались " +
                    std::to_string(columns) + " поля через табуляцию, первое — новое";
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<RegistryTables> RegistryTables::parse(std::string_view operators,
                                                    std::string_view territories,
                                                    std::string& error) {
    RegistryTables tables;
    if (!readTable(operators, "ru-operators.tsv", 2, 3, tables.operators_, error) ||
        !readTable(territories, "ru-territories.tsv", 2, 2, tables.regions_, error))
        return std::nullopt;
    for (const auto& [taxNumber, name] : tables.operators_)
        if (!platform::allAsciiDigits(taxNumber) ||
            (taxNumber.size() != 10 && taxNumber.size() != 12)) {
            error = "ru-operators.tsv: «" + taxNumber + "» — не ИНН";
            return std::nullopt;
        }
    return tables;
}

const RegistryTables& RegistryTables::builtIn() {
    static const RegistryTables tables = [] {
        std::string error;
        std::optional<RegistryTables> parsed =
            parse(kBuiltInOperatorTable, kBuiltInTerritoryTable, error);
        // The build checks the tables it carries (tests/core): a broken one
        // is a broken build, not a user's mistake.
        if (!parsed)
            throw std::logic_error(error);
        return std::move(*parsed);
    }();
    return tables;
}

const std::string* RegistryTables::operatorName(std::string_view taxNumber) const {
    const auto found = operators_.find(taxNumber);
    return found == operators_.end() ? nullptr : &found->second;
}

std::string_view RegistryTables::subjectOf(std::string_view territory) {
    const std::size_t bar = territory.rfind('|');
    return bar == std::string_view::npos ? territory : territory.substr(bar + 1);
}

std::string_view RegistryTables::townOf(std::string_view territory) {
    const std::size_t bar = territory.find('|');
    return bar == std::string_view::npos ? std::string_view() : territory.substr(0, bar);
}

std::optional<Placement> RegistryTables::place(std::string_view territory) const {
    const std::string_view subject = subjectOf(territory);
    const auto found = regions_.find(subject);
    if (found == regions_.end())
        return std::nullopt;
    Placement placement;
    if (found->second == kRegistrysOwnName)
        placement.region = subject;
    else if (found->second != kWholeCountry)
        placement.region = found->second;
    placement.town = townOf(territory);
    return placement;
}

} // namespace core
