// telvarix-lookup: the directory in a terminal, over the same loaders, views
// and searches as the program's tabs.
//
//   telvarix-lookup [--data DIR] town|mobile|country|friends [TEXT]
//
// Prints the tab's full view, or with TEXT the tab's search, as an indented
// tree (rows for countries) in UTF-8. Exit status 0 when anything was
// shown, 1 when nothing was, 2 on a usage error.

#include "core/datafile.h"
#include "core/directory.h"
#include "core/views.h"
#include "platform/arenas.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The banner has no place in a terminal; the messages go to standard error.
class TerminalFeedback : public core::Feedback {
public:
    void showWait(const std::string&) override {}
    void hideWait() override {}
    void showMessage(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

enum class Tab { Town, Mobile, Country, Friends };

std::optional<Tab> tabOf(const char* name) {
    static const std::pair<const char*, Tab> names[] = {{"town", Tab::Town},
                                                        {"mobile", Tab::Mobile},
                                                        {"country", Tab::Country},
                                                        {"friends", Tab::Friends}};
    for (const auto& [n, tab] : names)
        if (std::strcmp(n, name) == 0)
            return tab;
    return std::nullopt;
}

class Printer {
public:
    explicit Printer(std::FILE* out) : out_(out) {}

    void text(std::string_view cp1251) {
        buffer_ += platform::cp1251ToUtf8(cp1251);
        if (buffer_.size() > (1 << 16))
            flush();
    }
    void raw(std::string_view utf8) { buffer_ += utf8; }
    void flush() {
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
        buffer_.clear();
    }

private:
    std::FILE* out_;
    std::string buffer_;
};

void printTree(Printer& out, const core::ViewTree& tree, std::size_t depth, std::uint32_t first,
               std::uint32_t count) {
    for (std::uint32_t i = first; i < first + count; ++i) {
        const core::ViewNode& node = tree.level(depth)[i];
        out.raw(std::string(depth * 2, ' '));
        out.text(tree.text(node));
        out.raw("\n");
        if (depth + 1 < tree.depth() && node.childCount > 0)
            printTree(out, tree, depth + 1, node.firstChild, node.childCount);
    }
}

bool print(const core::ViewTree& tree) {
    Printer out(stdout);
    printTree(out, tree, 0, 0, static_cast<std::uint32_t>(tree.level(0).size()));
    out.flush();
    return !tree.empty();
}

bool print(const core::CountryRows& rows) {
    Printer out(stdout);
    for (const auto& row : rows) {
        out.text(row.country);
        out.raw("\t");
        out.text(row.code);
        out.raw("\n");
    }
    out.flush();
    return !rows.empty();
}

// The full build of the tab; its failure message as the program shows it.
template <typename View>
bool printBuilt(const std::optional<View>& view, const char* failure, core::Feedback& feedback) {
    if (!view) {
        feedback.showMessage(failure);
        return false;
    }
    return print(*view);
}

int usage() {
    std::fprintf(stderr,
                 "usage: telvarix-lookup [--data DIR] town|mobile|country|friends [TEXT]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    platform::shareMallocArenas();
    std::string dataDir = platform::executableDir();
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--data") == 0) {
        dataDir = argv[arg + 1];
        if (!dataDir.empty() && dataDir.back() != '/')
            dataDir += '/';
        arg += 2;
    }
    if (arg >= argc || argc - arg > 2)
        return usage();
    const std::optional<Tab> tab = tabOf(argv[arg]);
    if (!tab)
        return usage();
    const std::optional<std::string> pattern =
        arg + 1 < argc ? std::optional(platform::utf8ToCp1251(argv[arg + 1])) : std::nullopt;
    // A text blank after trimming shows the whole view, as a blank search does.
    const bool search = pattern && !core::trimBlanks(*pattern).empty();

    // A search loads only what it will show: the holder then holds the
    // matching lines the whole load would hold, in the same order.
    const std::string text =
        search ? std::string(core::trimBlanks(*pattern).substr(0, core::kMaxLine)) : std::string();
    auto only = [&](core::Directory::LineFilter (*filter)(std::string_view),
                    std::string_view what) {
        return search ? filter(what) : core::Directory::LineFilter();
    };

    TerminalFeedback feedback;
    core::Directory directory;
    bool found = false;
    switch (*tab) {
    case Tab::Town:
        directory.LoadTown(dataDir, feedback, only(core::TownSearchFilter, pattern.value_or("")));
        found = search ? print(core::SearchTown(directory.shTown, *pattern))
                       : printBuilt(core::BuildTownTree(directory.shTown),
                                    "Не могу построить дерево кодов городов", feedback);
        break;
    case Tab::Mobile:
        directory.LoadMobile(dataDir, feedback,
                             only(core::MobileSearchFilter, pattern.value_or("")));
        found = search ? print(core::SearchMobile(directory.shMobile, *pattern))
                       : printBuilt(core::BuildMobileTree(directory.shMobile),
                                    "Не могу построить дерево кодов операторов мобильной связи",
                                    feedback);
        break;
    case Tab::Country: {
        directory.LoadCountry(dataDir, feedback, only(core::CountrySearchFilter, text));
        if (search) {
            found = print(core::SearchCountry(directory.shCountry, text));
        } else {
            found = printBuilt(core::BuildCountryGrid(directory.shCountry),
                               "Не могу построить список кодов стран", feedback);
        }
        break;
    }
    case Tab::Friends:
        directory.LoadFriends(dataDir, feedback,
                              only(core::FriendsSearchFilter, pattern.value_or("")));
        found = search ? print(core::SearchFriends(directory.shFriends, *pattern))
                       : printBuilt(core::BuildFriendsTree(directory.shFriends),
                                    "Не могу построить дерево телефонов знакомых", feedback);
        break;
    }
    return found ? 0 : 1;
}
