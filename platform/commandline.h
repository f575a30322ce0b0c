#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The two options a user tries first: "--help" (or "-h") or "--version" as
// the first argument prints its text to standard output before anything
// else is done.
// Returns the exit status when the first argument was one of them (0, or 1
// when the text could not be written), nothing otherwise.
std::optional<int> answerInfoOption(int argc, char** argv, std::string_view help,
                                    std::string_view version);

} // namespace platform
