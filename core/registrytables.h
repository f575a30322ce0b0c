#pragma once

// What the numbering registry's ranges are filed under in mobile.txt: the
// operator's name by the holder's tax number (tools/data/ru-operators.tsv)
// and the region by the range's territory (tools/data/ru-territories.tsv).
// The program carries both tables as they were when it was built.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Where a territory's numbers go (UTF-8).
struct Placement {
    std::string region; // after "Россия, "; empty for the whole country
    std::string town;   // the town the territory names first, else empty
};

class RegistryTables {
public:
    // The tables from the texts of the two files; on a broken line, nothing,
    // with `error` naming it.
    static std::optional<RegistryTables> parse(std::string_view operators,
                                               std::string_view territories, std::string& error);
    // The tables built into the program.
    static const RegistryTables& builtIn();

    // The name mobile.txt shows for the holder of this tax number; null
    // when the table has none.
    const std::string* operatorName(std::string_view taxNumber) const;
    // The territory's region, and its town where it names one first
    // ("г. Норильск|г.о. город Норильск|Красноярский край"); nothing when
    // the table does not list its federal subject.
    std::optional<Placement> place(std::string_view territory) const;
    // The federal subject a territory is looked up by: its last part.
    static std::string_view subjectOf(std::string_view territory);
    // Its town: the first of several parts, else empty.
    static std::string_view townOf(std::string_view territory);

    const std::map<std::string, std::string, std::less<>>& operators() const { return operators_; }
    const std::map<std::string, std::string, std::less<>>& regions() const { return regions_; }

private:
    std::map<std::string, std::string, std::less<>> operators_;
    std::map<std::string, std::string, std::less<>> regions_; // subject -> region, "=", "Россия"
};

} // namespace core
