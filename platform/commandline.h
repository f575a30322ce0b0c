#pragma once

#include <optional>
#include <string_view>

namespace platform {

class DataFolder;

// The two options a user tries first: "--help" (or "-h") or "--version" as
// the first argument prints its text to standard output before anything
// else is done.
// Returns the exit status when the first argument was one of them (0, or 1
// when the text could not be written), nothing otherwise.
std::optional<int> answerInfoOption(int argc, char** argv, std::string_view help,
                                    std::string_view version);

// What the environment keeps from a program is told on standard error, once
// a run, a line each beginning with the program's name.
// Opens the collation (prepareCollation) and tells when the locale's cannot
// be opened, so that the root collation orders the lists, or when none can.
void tellCollation(std::string_view program);
// Tells when the data folder is none (the executable's folder cannot be
// told), so that no data file is found.
void tellDataFolder(std::string_view program, const DataFolder& data);

} // namespace platform
