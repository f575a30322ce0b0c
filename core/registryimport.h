#pragma once

// Taking in a numbering registry file that a user downloaded from the
// ministry's open data: the Russian rows of the user's own mobile.txt are
// made anew from it, and every other line stays as it was. The shipped
// mobile.txt is made the same way (tools/data/regenerate runs this).

#include "core/russianmobilerows.h"
#include "platform/datafolder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A date as people read it ("19.08.2026") from one typed as 2026-08-19 or
// 19.08.2026; nothing when it is no date of the calendar.
std::optional<std::string> ReadRegistryDate(std::string_view typed);
// The day a file was last changed, by the local clock ("19.08.2026");
// empty when it cannot be told.
std::string FileDate(const std::string& path);

// The mobile.txt text with its Russian rows made anew: every data line
// filed under Россия ("Россия" or "Россия, …", its first field read as the
// loader reads the line) and every comment line of an earlier registry go;
// the new comment lines take the place of the first old one, or follow the
// file's leading comment lines; the new rows take the place of the first
// old row, or end the file. Lines keep their bytes and the file its line
// ends (those of its first line). `removed` is the count of the rows that went.
std::string SpliceRussianRows(std::string_view file, const RussianMobileRows& rows,
                              std::size_t& removed);

struct RegistryImport {
    enum class Outcome {
        Written,         // every range placed by the tables
        WrittenUnplaced, // written; some ranges kept the registry's own names
        Refused,         // nothing written
    };
    Outcome outcome = Outcome::Refused;
    // What the user is told (UTF-8 lines): on standard output the counts
    // and the file written, on standard error what went wrong or was not placed.
    std::vector<std::string> report;
    std::vector<std::string> problems;
};

// Takes in the registry file at `registryPath` (a regular file of at most
// kMaxRegistryFile bytes, of the registry's shape), dated `date`, into the
// user's copy of mobile.txt (DataFolder::makeUserCopy), using `tables`.
RegistryImport ImportRegistry(const std::string& registryPath, std::string_view date,
                              const platform::DataFolder& data, const RegistryTables& tables);

} // namespace core
