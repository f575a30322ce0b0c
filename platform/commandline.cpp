#include "commandline.h"

#include "datafolder.h"
#include "text.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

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

namespace {

void tell(std::string_view program, const std::string& text) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                 text.c_str());
}

} // namespace

void tellCollation(std::string_view program) {
    CollationInUse inUse = CollationInUse::None;
    try {
        inUse = prepareCollation();
    } catch (const std::exception&) {
        // No code page either: as good as no collation.
    }
    // The variable is named, not its value: that may be anything at all.
    const char* variable = collationLocaleVariable();
    if (inUse == CollationInUse::Root)
        tell(program, std::string("правила сортировки для языка из ") +
                          (variable ? variable : "LANG") +
                          " не открываются; строки упорядочены по общим правилам Unicode.");
    else if (inUse == CollationInUse::None)
        tell(program, "правила сортировки строк не открываются; файлы данных не загружаются.");
}

void tellDataFolder(std::string_view program, const DataFolder& data) {
    if (!data.known())
        tell(program, "не удалось узнать папку программы (/proc/self/exe не читается); "
                      "файлы данных искать негде.");
}

} // namespace platform
