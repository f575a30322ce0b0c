// telvarix-lookup: the directory in a terminal, over the same loaders, views
// and searches as the program's tabs.
//
//   telvarix-lookup [--data DIR] town|mobile|country|friends [TEXT]
//   telvarix-lookup [--data DIR] number TEXT
//   telvarix-lookup [--data DIR] --import-registry FILE [DATE]
//   telvarix-lookup -h | --help | --version
//
// Prints the tab's full view, or with TEXT the tab's search as the window
// runs it (a telephone number no line holds shows its owners), as an
// indented tree (rows for countries) in UTF-8; `number` prints the owners of a
// telephone number, one a line. Exit status 0 when anything was shown, 1
// when nothing was, 2 on a usage error or a TEXT that is no telephone number.
// --import-registry makes the Russian rows of the user's mobile.txt anew from
// a numbering registry file: 0 when every range was placed, 1 when some kept
// the registry's own names, 2 when nothing was written.

#include "core/datafile.h"
#include "core/directory.h"
#include "core/numberfacts.h"
#include "core/numberowners.h"
#include "core/phonenumber.h"
#include "core/registryimport.h"
#include "core/russianmobilerows.h"
#include "core/views.h"
#include "platform/arenas.h"
#include "platform/commandline.h"
#include "platform/datafolder.h"
#include "platform/regularfile.h"
#include "platform/text.h"
#include "platform/zoneclock.h"
#include "version.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The banner has no place in a terminal; the messages go to standard error.
class TerminalFeedback : public core::Feedback {
public:
    void showWait(const std::string&) override {}
    void hideWait() override {}
    void showMessage(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    // A folder that is none gives no path: the message stands alone.
    void showFileMessage(const std::string& text, const std::string& path) override {
        if (path.empty())
            showMessage(text);
        else
            std::fprintf(stderr, "%s: %s\n", text.c_str(), path.c_str());
    }
};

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
        if (const std::uint32_t children = tree.childCount(depth, i); children > 0)
            printTree(out, tree, depth + 1, node.firstChild, children);
    }
}

bool print(const core::ViewTree& tree) {
    Printer out(stdout);
    printTree(out, tree, 0, 0, static_cast<std::uint32_t>(tree.level(0).size()));
    out.flush();
    return !tree.empty();
}

// The entries of a tree alone, its deepest level, one a line.
bool printEntries(const core::ViewTree& tree) {
    Printer out(stdout);
    for (const core::ViewNode& node : tree.level(tree.depth() - 1)) {
        out.text(tree.text(node));
        out.raw("\n");
    }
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

// A tab's search as the window runs it, printed.
template <auto Find> bool printFound(const core::Directory& directory, std::string_view pattern) {
    return print(Find(directory, pattern));
}

// A tab's full build, printed; its failure told as the window's reload tells it.
template <auto Build>
bool printBuilt(const core::LineHolder& holder, const char* failure, core::Feedback& feedback) {
    const auto view = Build(holder);
    if (!view) {
        feedback.showMessage(failure);
        return false;
    }
    return print(*view);
}

using Loader = void (core::Directory::*)(const core::DataPaths&, core::Feedback&);

// What the lookup does for each tab.
struct Tab {
    const char* name;
    core::LineHolder core::Directory::*holder;
    Loader load;
    // The country search takes the trimmed text, the tree searches the text as typed.
    bool searchesTrimmed;
    bool (*search)(const core::Directory&, std::string_view);
    bool (*full)(const core::LineHolder&, const char*, core::Feedback&);
    const char* failure;
};

constexpr Tab kTabs[] = {
    {"town", &core::Directory::shTown, &core::Directory::LoadTown, false,
     printFound<core::FindTown>, printBuilt<core::BuildTownTree>, core::kTownTreeFailure},
    {"mobile", &core::Directory::shMobile, &core::Directory::LoadMobile, false,
     printFound<core::FindMobile>, printBuilt<core::BuildMobileTree>, core::kMobileTreeFailure},
    {"country", &core::Directory::shCountry, &core::Directory::LoadCountry, true,
     printFound<core::FindCountry>, printBuilt<core::BuildCountryGrid>, core::kCountryGridFailure},
    {"friends", &core::Directory::shFriends, &core::Directory::LoadFriends, false,
     printFound<core::FindFriends>, printBuilt<core::BuildFriendsTree>, core::kFriendsTreeFailure},
};

const Tab* tabNamed(const char* name) {
    for (const Tab& tab : kTabs)
        if (std::strcmp(tab.name, name) == 0)
            return &tab;
    return nullptr;
}

// The owners of the number on every tab, in the order of the tabs, the
// country first: each owner on a line of its own, as its tab shows it.
int printOwners(const std::string& text, const platform::DataFolder& data) {
    std::optional<core::PhoneNumber> number = core::ReadPhoneNumber(text);
    if (!number) {
        std::fprintf(stderr, "telvarix-lookup: «%s» — не номер телефона\n",
                     platform::cp1251ToUtf8(text).c_str());
        return 2;
    }
    TerminalFeedback feedback;
    core::Directory directory;
    // Only the lines that may own the number are held: a look-up of one
    // number reads the files as grep would, without holding and sorting them.
    directory.LoadAll(core::DataPaths(data), feedback,
                      core::NumberOwners::linesThatMayOwn(*number, directory));
    const core::NumberOwners owners(directory, *number);
    bool found = print(core::CountryOwnerRows(owners));
    found = printEntries(core::TownOwnerTree(owners)) || found;
    found = printEntries(core::MobileOwnerTree(owners)) || found;
    found = printEntries(core::FriendsOwnerTree(owners)) || found;
    if (!found)
        return 1;
    // What the number itself tells comes after its owners.
    for (const std::string& line :
         core::NumberFactLines(owners, *number, platform::now(), core::ZoneNaming::Ids))
        std::printf("%s\n", line.c_str());
    return 0;
}

// Takes in a numbering registry file; its report on standard output, what
// went wrong or was not placed on standard error.
int importRegistry(const std::string& path, const char* typedDate,
                   const platform::DataFolder& data) {
    std::string date;
    if (typedDate) {
        const std::optional<std::string> read = core::ReadRegistryDate(typedDate);
        if (!read) {
            std::fprintf(stderr, "telvarix-lookup: «%s» — не дата (ГГГГ-ММ-ДД или ДД.ММ.ГГГГ)\n",
                         typedDate);
            return 2;
        }
        date = *read;
    } else {
        date = core::FileDate(path);
    }
    const core::RegistryImport result =
        core::ImportRegistry(path, date, data, core::RegistryTables::builtIn());
    for (const std::string& line : result.report)
        std::printf("%s\n", line.c_str());
    for (const std::string& line : result.problems)
        std::fprintf(stderr, "telvarix-lookup: %s\n", line.c_str());
    switch (result.outcome) {
    case core::RegistryImport::Outcome::Written:
        return 0;
    case core::RegistryImport::Outcome::WrittenUnplaced:
        return 1;
    case core::RegistryImport::Outcome::Refused:
        break;
    }
    return 2;
}

// The version, and the numbering registry the data of the window's files
// come from, as their mobile.txt names it.
std::string versionText() {
    std::string text = std::string("telvarix-lookup ") + telvarix::ProgramVersionText + "\n";
    const std::string path = platform::DataFolder::standard().readPath(core::kMobileFile);
    if (const std::optional<std::string> bytes =
            platform::readRegularFile(path, core::kMaxDataFile))
        if (const std::string named = core::RegistryNamed(*bytes); !named.empty())
            text += std::string("Данные операторов России: ") + named + "\n";
    return text;
}

// The command lines: the help's first lines and a usage error's last.
constexpr std::string_view kUsage =
    "Использование: telvarix-lookup [--data ПАПКА] town|mobile|country|friends [ТЕКСТ]\n"
    "               telvarix-lookup [--data ПАПКА] number НОМЕР\n"
    "               telvarix-lookup [--data ПАПКА] --import-registry ФАЙЛ [ДАТА]\n";

constexpr std::string_view kHelpText =
    "Справочник телефонных кодов в терминале: вся вкладка или, с ТЕКСТОМ, её поиск,\n"
    "деревом с отступами (страны — строками через табуляцию) в UTF-8.\n"
    "\n"
    "  town           коды городов России по областям (town.txt)\n"
    "  mobile         префиксы операторов мобильной связи (mobile.txt)\n"
    "  country        международные коды стран мира (country.txt)\n"
    "  friends        ваш список знакомых (friends.txt)\n"
    "  number         чей это номер: страна с кодом, город, оператор и знакомый,\n"
    "                 каждый своей строкой, затем местное время, международный\n"
    "                 формат, набор из России и тип номера; НОМЕР пишите как\n"
    "                 угодно: +7 846 212-34-56,\n"
    "                 8 (846) 212-34-56, 00 1 876 555 0123, 810 44 20 7946 0000;\n"
    "                 оператор России — по реестру нумерации; номер мог быть\n"
    "                 перенесен к другому оператору\n"
    "  --import-registry ФАЙЛ [ДАТА]\n"
    "                 взять новый файл реестра нумерации Минцифры (DEF-9xx.csv с\n"
    "                 сайта открытых данных): строки России в вашей копии mobile.txt\n"
    "                 пишутся заново, прочие остаются; ДАТА реестра (ГГГГ-ММ-ДД)\n"
    "                 по умолчанию — дата изменения ФАЙЛА\n"
    "  --data ПАПКА   читать файлы только из ПАПКИ; без него — там же, где окно:\n"
    "                 рядом с программой, а у установленной — ваши копии из\n"
    "                 $XDG_DATA_HOME/telvarix, прочие из <префикс>/share/telvarix\n"
    "  -h, --help     показать эту справку и выйти\n"
    "  --version      показать версию и выйти\n"
    "\n"
    "Код выхода: 0, когда что-то показано, 1, когда ничего не найдено,\n"
    "2 при ошибке в командной строке или когда НОМЕР — не номер телефона.\n"
    "С --import-registry: 0 — записано, 1 — записано, но не все диапазоны нашлись\n"
    "в таблицах программы, 2 — ничего не записано.\n";

constexpr const char* kProgram = "telvarix-lookup";

// A command line the lookup cannot run: what is wrong, in the help's words,
// and the command lines.
int usageError(const std::string& what) {
    std::fprintf(stderr, "telvarix-lookup: %s\n%.*sПодробнее: telvarix-lookup --help\n",
                 what.c_str(), static_cast<int>(kUsage.size()), kUsage.data());
    return 2;
}

int tooMany(const char* extra) {
    return usageError(std::string("лишний аргумент «") + extra + "»");
}

} // namespace

int main(int argc, char** argv) {
    platform::shareMallocArenas();
    // The version reads the data's date; nothing else pays for it.
    const std::string version =
        argc > 1 && std::strcmp(argv[1], "--version") == 0 ? versionText() : std::string();
    const std::string help = std::string(kUsage) + std::string(kHelpText);
    if (const std::optional<int> status = platform::answerInfoOption(argc, argv, help, version))
        return *status;
    // --data DIR reads DIR alone; without it, the window's files.
    int arg = 1;
    const char* dataDir = nullptr;
    if (arg < argc && std::strcmp(argv[arg], "--data") == 0) {
        if (arg + 1 >= argc)
            return usageError("после --data нужна ПАПКА");
        dataDir = argv[arg + 1];
        arg += 2;
    }
    // The folder read: DIR alone, else the window's, told on standard error
    // when there is none.
    const auto folder = [dataDir] {
        platform::DataFolder data =
            dataDir ? platform::DataFolder(dataDir) : platform::DataFolder::standard();
        if (!dataDir)
            platform::tellDataFolder(kProgram, data);
        return data;
    };
    if (arg < argc && std::strcmp(argv[arg], "--import-registry") == 0) {
        if (arg + 1 >= argc)
            return usageError("после --import-registry нужен ФАЙЛ");
        if (arg + 3 < argc)
            return tooMany(argv[arg + 3]);
        return importRegistry(argv[arg + 1], arg + 2 < argc ? argv[arg + 2] : nullptr, folder());
    }
    if (arg >= argc)
        return usageError("не указана вкладка: town, mobile, country, friends или number");
    const bool number = std::strcmp(argv[arg], "number") == 0;
    const Tab* tab = number ? nullptr : tabNamed(argv[arg]);
    if (number && arg + 1 >= argc)
        return usageError("после number нужен НОМЕР");
    if (!number && !tab)
        return usageError(
            (argv[arg][0] == '-' ? "неизвестный параметр «" : "неизвестная вкладка «") +
            std::string(argv[arg]) + "»");
    if (arg + 2 < argc)
        return tooMany(argv[arg + 2]);
    platform::tellCollation(kProgram);
    const platform::DataFolder data = folder();
    if (number)
        return printOwners(platform::utf8ToCp1251(argv[arg + 1]), data);
    const std::optional<std::string> pattern =
        arg + 1 < argc ? std::optional(platform::utf8ToCp1251(argv[arg + 1])) : std::nullopt;
    // A text blank after trimming shows the whole view, as a blank search does.
    const bool search = pattern && !core::trimBlanks(*pattern).empty();
    const std::string wanted =
        !search                ? std::string()
        : tab->searchesTrimmed ? std::string(core::trimBlanks(*pattern).substr(0, core::kMaxLine))
                               : *pattern;

    // The whole file is loaded, as the window loads it, and then searched;
    // for a telephone number all four, as the window has them: a tab's
    // owners may be told by another file (the operator's country, the town
    // that tells Russia from Kazakhstan).
    TerminalFeedback feedback;
    core::Directory directory;
    const core::DataPaths paths(data);
    if (search && core::ReadPhoneNumber(wanted))
        directory.LoadAll(paths, feedback);
    else
        (directory.*tab->load)(paths, feedback);
    const bool found = search ? tab->search(directory, wanted)
                              : tab->full(directory.*tab->holder, tab->failure, feedback);
    return found ? 0 : 1;
}
