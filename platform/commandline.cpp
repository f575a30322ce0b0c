#include "commandline.h"

#include <cstdio>
#include <cstring>

namespace platform {

std::optional<int> answerInfoOption(int argc, char** argv, std::string_view help,
                                    std::string_view version) {
    if (argc < 2)
        return std::nullopt;
    std::string_view text;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        text = help;
    else if (std::strcmp(argv[1], "--version") == 0)
        text = version;
    else
        return std::nullopt;
    // A full disk or a closed pipe is told by the status, as other tools tell it.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace platform
