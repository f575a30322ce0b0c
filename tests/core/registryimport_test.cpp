// Taking in a numbering registry file: good and bad files, and the user's
// mobile.txt after each; the prefixes that cover a range, the merging of
// ranges and the splice of the new rows into the old file.

#include "../leftovers.h"
#include "core/registryimport.h"
#include "core/russianmobilerows.h"
#include "fixture.h"
#include "platform/datafolder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fixture::cp;
using fixture::utf8;

const std::string kHeader = "\xEF\xBB\xBF"
                            "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\n";

// Ranges of holders the built-in tables know: МТС, МегаФон, Ростелеком.
const std::string kRanges =
    "916;0000000;4999999;5000000;ПАО \"МТС\";г. Москва;Город Москва, Московская область;"
    "7740000076\n"
    "916;5000000;9999999;5000000;ПАО \"Мобильные ТелеСистемы\";г. Москва;Город Москва, "
    "Московская область;7740000076\n"
    "927;0000000;0061999;62000;ПАО \"МЕГАФОН\";Самарская обл.;Самарская область;7812014560\n"
    "958;5145500;5146999;1500;ПАО \"Ростелеком\";г. Норильск|Красноярский край;г. Норильск|г.о. "
    "город Норильск|Красноярский край;7707049388\n";

// The user's file: other countries' rows, an old Russian row, a comment of
// their own.
const std::string kUserFile = "$ Коды операторов\n"
                              "Германия#Telekom#151\n"
                              "$ моя заметка\n"
                              "Россия#MTS#916\n"
                              "Румыния#Orange#74\n";

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_.write("mobile.txt", kUserFile);
        before_ = readBytes(mobile());
    }
    fs::path dir() const { return data_.dir(); }
    fs::path mobile() const { return dir() / "mobile.txt"; }
    fs::path registry() const { return dir() / "DEF-9xx.csv"; }
    void writeRegistry(const std::string& bytes) const {
        std::ofstream(registry(), std::ios::binary) << bytes;
    }
    core::RegistryImport import(const fs::path& file) const {
        return core::ImportRegistry(file.string(), "19.08.2026", platform::DataFolder(dir()),
                                    core::RegistryTables::builtIn());
    }
    std::string problems(const core::RegistryImport& result) const {
        std::string all;
        for (const std::string& p : result.problems)
            all += p + "\n";
        return all;
    }

    fixture::DataDir data_;
    std::string before_;
};

// A file of the registry's shape is taken in; anything else is refused with
// a message that names what is wrong, and the user's file stays as it was.
TEST_F(ImportTest, GoodAndBadFiles) {
    using Outcome = core::RegistryImport::Outcome;
    struct Case {
        const char* what;
        std::string bytes;
        Outcome outcome;
        const char* told; // a piece of what the user is told on standard error
    } cases[] = {
        {"the registry's shape", kHeader + kRanges, Outcome::Written, ""},
        {"lines ending in CR LF, no byte-order mark",
         kHeader.substr(3, kHeader.size() - 4) + "\r\n" +
             "916;0000000;9999999;10000000;ПАО \"МТС\";-;Город Москва, Московская область;"
             "7740000076\r\n",
         Outcome::Written, ""},
        {"wrong header", "АВС/ DEF;От;До;Оператор;ИНН\n" + kRanges, Outcome::Refused,
         "первая строка — не заголовок реестра нумерации"},
        {"a field missing", kHeader + "916;0000000;0009999;10000;ПАО \"МТС\";-;7740000076\n",
         Outcome::Refused, "строка 2: полей 7, а не 8"},
        {"an empty field", kHeader + "916;0000000;0009999;10000;ПАО \"МТС\";-;Город Москва;\n",
         Outcome::Refused, "строка 2: пустое поле «ИНН»"},
        {"a range that ends before it begins",
         kHeader + kRanges + "917;0062000;0061999;0;ПАО \"МТС\";-;Город Москва;7740000076\n",
         Outcome::Refused,
         "строка 6: диапазон кончается (0061999) раньше, чем начинается (0062000)"},
        {"a number of the wrong length",
         kHeader + "917;006200;0061999;1;ПАО \"МТС\";-;Город Москва;7740000076\n", Outcome::Refused,
         "строка 2: «От» «006200» — не семь цифр"},
        {"a landline code",
         kHeader + "495;0000000;0009999;10000;ПАО \"МТС\";-;Город Москва;7740000076\n",
         Outcome::Refused, "код «495» — не мобильный код от 900 до 999"},
        {"a capacity that is not the count of numbers",
         kHeader + "917;0000000;0009999;9999;ПАО \"МТС\";-;Город Москва;7740000076\n",
         Outcome::Refused, "ёмкость «9999» — не число номеров диапазона (10000)"},
        {"a tax number of the wrong length",
         kHeader + "917;0000000;0009999;10000;ПАО \"МТС\";-;Город Москва;774000007\n",
         Outcome::Refused, "ИНН «774000007» — не 10 и не 12 цифр"},
        {"ranges that overlap",
         kHeader + kRanges + "916;4000000;4000009;10;ПАО \"МТС\";-;Город Москва;7740000076\n",
         Outcome::Refused, "строки 2 и 6: диапазоны номеров пересекаются"},
        {"text that is no UTF-8",
         kHeader + cp("916;0000000;9999999;10000000;ПАО МТС;-;Город Москва;7740000076\n"),
         Outcome::Refused, "текст не в кодировке UTF-8"},
        {"a header alone", kHeader, Outcome::Refused, "в файле нет ни одного диапазона номеров"},
        {"nothing at all", "", Outcome::Refused, "файл пуст"},
        {"an unknown tax number",
         kHeader + kRanges +
             "999;0000000;0000999;1000;ООО \"НОВЫЙ\";-;Самарская область;1234567890\n",
         Outcome::WrittenUnplaced,
         "ИНН 1234567890 нет в таблице операторов программы; оставлено название из реестра "
         "«ООО \"НОВЫЙ\"» (строка 6)"},
        {"an unknown territory",
         kHeader + kRanges + "999;0000000;0000999;1000;ПАО \"МТС\";-;Новая территория;7740000076\n",
         Outcome::WrittenUnplaced,
         "территории «Новая территория» нет в таблице регионов программы; она названа, как в "
         "реестре (строка 6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data_.writeBytes("mobile.txt", before_);
        writeRegistry(c.bytes);
        const core::RegistryImport result = import(registry());
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_NE(problems(result).find(c.told), std::string::npos) << problems(result);
        const std::string after = utf8(readBytes(mobile()));
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(readBytes(mobile()), before_);
            EXPECT_NE(problems(result).find("mobile.txt не изменён"), std::string::npos);
        } else {
            // The other lines as they were, Russia's rows from the file.
            for (const char* kept : {"$ Коды операторов\n", "Германия#Telekom#151\n",
                                     "$ моя заметка\n", "Румыния#Orange#74\n"})
                EXPECT_NE(after.find(kept), std::string::npos) << kept;
            EXPECT_EQ(after.find("Россия#MTS#916"), std::string::npos);
            EXPECT_NE(after.find("Россия, Москва и Московская область#МТС#916\n"),
                      std::string::npos)
                << after;
        }
        EXPECT_EQ(testleftovers::namesIn(dir()),
                  (std::vector<std::string>{"DEF-9xx.csv", "mobile.txt"}));
    }
}

TEST_F(ImportTest, WritesTheRowsCommentsAndUnplacedNames) {
    writeRegistry(kHeader + kRanges +
                  "999;0000000;0000999;1000;ООО \"НОВЫЙ\";-;Новая территория;1234567890\n");
    const core::RegistryImport result = import(registry());
    ASSERT_EQ(result.outcome, core::RegistryImport::Outcome::WrittenUnplaced) << problems(result);
    const std::string after = utf8(readBytes(mobile()));
    const std::string want =
        "$ Коды операторов\n"
        "$ Россия: Реестр Российской системы и плана нумерации, Минцифры России, на 19.08.2026 "
        "(мобильные коды 900–999).\n"
        "$ Россия: 5 диапазонов номеров; 4 после слияния соседних диапазонов одного оператора и "
        "территории; 16 префиксов.\n";
    EXPECT_TRUE(after.starts_with(want)) << after;
    for (const char* line :
         {"\nГермания#Telekom#151\n$ моя заметка\n"
          "Россия, Красноярский край#Ростелеком — г. Норильск#95851455\n",
          "\nРоссия, Москва и Московская область#МТС#916\n",
          "\nРоссия, Красноярский край#Ростелеком — г. Норильск#9585146\n",
          "\nРоссия, Самарская область#МегаФон#927000\n",
          "\nРоссия, Самарская область#МегаФон#9270061\n",
          "\nРоссия, Новая территория#ООО \"НОВЫЙ\"#9990000\n",
          "\nРоссия#номер не выделен (реестр нумерации на 19.08.2026)#9\nРумыния#Orange#74\n",
          "\n$ Россия: оператор по реестру нумерации; номер мог быть перенесен к другому "
          "оператору.\n",
          "\n$ Россия: ИНН 1234567890 нет в таблице операторов: оператор назван, как в реестре: "
          "ООО \"НОВЫЙ\".\n"})
        EXPECT_NE(after.find(line), std::string::npos) << line;
    // Taken in again, the comments and rows of the first import give way.
    ASSERT_NE(import(registry()).outcome, core::RegistryImport::Outcome::Refused);
    EXPECT_EQ(utf8(readBytes(mobile())), after);
}

// Files that are no regular file are refused at once, without waiting on
// them or reading past the cap.
TEST_F(ImportTest, RefusesWhatIsNoRegistryFile) {
    const fs::path fifo = dir() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir() / "folder";
    fs::create_directory(folder);
    const fs::path huge = dir() / "huge.csv";
    { std::ofstream(huge, std::ios::binary) << kHeader; }
    fs::resize_file(huge, core::kMaxRegistryFile + 1);
    struct Case {
        fs::path file;
        const char* told;
    } cases[] = {
        {fifo, "— не обычный файл или не открывается"},
        {folder, "— не обычный файл или не открывается"},
        {dir() / "missing.csv", "— не обычный файл или не открывается"},
        {"/dev/zero", "— не обычный файл или не открывается"},
        {huge, "больше 64 МБ — это не файл реестра нумерации"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const core::RegistryImport result = import(c.file);
        EXPECT_EQ(result.outcome, core::RegistryImport::Outcome::Refused);
        EXPECT_NE(problems(result).find(c.told), std::string::npos) << problems(result);
        EXPECT_EQ(readBytes(mobile()), before_);
    }
}

// A write cut short (here by the file size limit, as a full disk would) leaves
// the user's file as it was and nothing beside it; a write killed half-way
// leaves its temporary file, which the next import removes.
TEST_F(ImportTest, InterruptedWriteLeavesTheFileAsItWas) {
    writeRegistry(kHeader + kRanges);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const core::RegistryImport result = import(registry());
        ::_exit(result.outcome == core::RegistryImport::Outcome::Refused &&
                        problems(result).find("не могу записать") != std::string::npos
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBytes(mobile()), before_);
    EXPECT_EQ(testleftovers::namesIn(dir()),
              (std::vector<std::string>{"DEF-9xx.csv", "mobile.txt"}));

    const testleftovers::Field field(dir(), "mobile.txt");
    ASSERT_TRUE(field.ready());
    ASSERT_EQ(import(registry()).outcome, core::RegistryImport::Outcome::Written);
    EXPECT_NE(utf8(readBytes(mobile())).find("Россия, Самарская область#МегаФон#927000"),
              std::string::npos);
    EXPECT_EQ(testleftovers::namesIn(dir()), field.after({"DEF-9xx.csv", "mobile.txt"}));
    EXPECT_TRUE(field.linkTargetKept());
}

// An installed copy writes the user's own copy (the edit button's), made
// from the shipped file, and leaves the shipped file alone.
TEST_F(ImportTest, InstalledCopyWritesTheUsersOwnCopy) {
    const fs::path share = dir() / "prefix/share/telvarix";
    const fs::path user = dir() / "xdg/telvarix";
    fs::create_directories(share);
    fs::create_directories(dir() / "prefix/bin");
    for (const char* name : {"town.txt", "country.txt", "friends.txt"})
        std::ofstream(share / name) << "x#y\n";
    fs::copy_file(mobile(), share / "mobile.txt");
    writeRegistry(kHeader + kRanges);
    const platform::DataFolder data = platform::DataFolder::forExecutable(
        (dir() / "prefix/bin/").string(), (dir() / "xdg").c_str(), nullptr);
    ASSERT_TRUE(data.installed());
    auto importInstalled = [&] {
        return core::ImportRegistry(registry().string(), "19.08.2026", data,
                                    core::RegistryTables::builtIn());
    };
    const core::RegistryImport result = importInstalled();
    ASSERT_EQ(result.outcome, core::RegistryImport::Outcome::Written) << problems(result);
    EXPECT_EQ(readBytes(share / "mobile.txt"), before_);
    EXPECT_NE(utf8(readBytes(user / "mobile.txt")).find("Россия, Самарская область#МегаФон"),
              std::string::npos);
    // The file replaced keeps the permissions the user gave it.
    fs::permissions(user / "mobile.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(importInstalled().outcome, core::RegistryImport::Outcome::Written);
    EXPECT_EQ(fs::status(user / "mobile.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(RegistryDates, TypedAndShown) {
    struct Case {
        const char* typed;
        const char* shown; // empty: no date
    } cases[] = {
        {"2026-08-19", "19.08.2026"},
        {"19.08.2026", "19.08.2026"},
        {"2024-02-29", "29.02.2024"},
        {"2026-02-29", ""},
        {"2026-13-01", ""},
        {"2026-8-19", ""},
        {"19/08/2026", ""},
        {"завтра", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::ReadRegistryDate(c.typed).value_or(""), c.shown) << c.typed;
}

// The prefixes that cover a range are exactly its numbers, and as few as
// decimal blocks allow.
TEST(CoveringPrefixes, ExactlyTheRange) {
    struct Case {
        std::uint64_t first, last;
        std::vector<std::string> prefixes;
    } cases[] = {
        {9160000000, 9169999999, {"916"}},
        {9000000000,
         9000061999,
         {"900000", "900001", "900002", "900003", "900004", "900005", "9000060", "9000061"}},
        {9585145500,
         9585146999,
         {"95851455", "95851456", "95851457", "95851458", "95851459", "9585146"}},
        {9991234567, 9991234567, {"9991234567"}},
        {9991234560, 9991234570, {"999123456", "9991234570"}},
        {9000000000, 9999999999, {"9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::CoveringPrefixes(c.first, c.last), c.prefixes) << c.first << "-" << c.last;
}

// Ranges of one holder and territory that follow each other merge within a
// code: the counts and the rows tell it.
TEST(RussianMobileRows, MergesNeighboursOfOneHolderAndTerritory) {
    const std::string same = "ПАО \"МТС\";-;Самарская область;7740000076\n";
    const core::NumberingRegistry registry = core::NumberingRegistry::read(
        kHeader + "916;0000000;0999999;1000000;" + same + "916;1000000;1999999;1000000;" + same +
        // Another territory, then another holder: no merge.
        "916;2000000;2999999;1000000;ПАО \"МТС\";-;Город Москва;7740000076\n" +
        "916;3000000;3999999;1000000;ПАО \"МЕГАФОН\";-;Город Москва;7812014560\n" +
        // Across codes: 916 9999999 and 917 0000000 follow, and stay apart.
        "916;9000000;9999999;1000000;" + same + "917;0000000;0999999;1000000;" + same);
    ASSERT_TRUE(registry.ok()) << registry.error();
    const core::RussianMobileRows rows =
        core::RussianMobileRows::build(registry, core::RegistryTables::builtIn(), "19.08.2026");
    ASSERT_TRUE(rows.ok()) << rows.error();
    EXPECT_EQ(rows.ranges(), 6u);
    EXPECT_EQ(rows.merged(), 5u);
    std::vector<std::string> shown;
    for (const std::string& row : rows.rows())
        shown.push_back(utf8(row));
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Россия, Москва#МегаФон#9163",
                         "Россия, Москва#МТС#9162",
                         "Россия, Самарская область#МТС#9160",
                         "Россия, Самарская область#МТС#9161",
                         "Россия, Самарская область#МТС#9169",
                         "Россия, Самарская область#МТС#9170",
                         "Россия#номер не выделен (реестр нумерации на 19.08.2026)#9",
                     }));
}

TEST(RussianMobileRows, RefusesWhatTheDataFileCannotHold) {
    struct Case {
        const char* what;
        std::string holder;
        const char* told;
    } cases[] = {
        {"a character code page 1251 lacks", "ООО \"Ω\"", "нет в кодировке Windows-1251"},
        {"the field separator", "ООО \"#1\"", "в тексте «ООО \"#1\"» есть знак #"},
        {"a line too long", "ООО \"" + std::string(250, 'x') + "\"", "длиннее 255 знаков"},
    };
    for (const Case& c : cases) {
        const core::NumberingRegistry registry = core::NumberingRegistry::read(
            kHeader + "999;0000000;0000999;1000;" + c.holder + ";-;Самарская область;1234567890\n");
        ASSERT_TRUE(registry.ok()) << registry.error();
        const core::RussianMobileRows rows =
            core::RussianMobileRows::build(registry, core::RegistryTables::builtIn(), "19.08.2026");
        EXPECT_NE(rows.error().find(c.told), std::string::npos) << c.what << ": " << rows.error();
    }
}

// Where the new lines go: the comments after the file's leading comments (or
// where the old ones were), the rows where the first old row was (or at the
// end); the file's line ends are kept.
TEST(SpliceRussianRows, PlacesTheNewLines) {
    const core::NumberingRegistry registry = core::NumberingRegistry::read(
        kHeader + "916;0000000;9999999;10000000;ПАО \"МТС\";-;Город Москва;7740000076\n");
    ASSERT_TRUE(registry.ok());
    const core::RussianMobileRows rows =
        core::RussianMobileRows::build(registry, core::RegistryTables::builtIn(), "19.08.2026");
    ASSERT_TRUE(rows.ok()) << rows.error();
    const std::string c = utf8(rows.comments().front());
    struct Case {
        std::string file;
        std::size_t removed;
        std::string firstLines; // of the result, up to the first row of Russia
    } cases[] = {
        {"$ a\nГермания#T#151\n", 0, "$ a\n" + c + "\n"},
        {"Германия#T#151", 0, ""},
        {"$ a\r\nРоссия#MTS#916\r\nроссия, Самарская область#X#927\r\nГермания#T#151\r\n", 2,
         "$ a\r\n" + c + "\r\n"},
        {"Германия#T#151\n$ Россия: old\nРоссия#MTS#916\n", 1, "Германия#T#151\n" + c + "\n"},
    };
    for (const Case& k : cases) {
        std::size_t removed = 9;
        const std::string out = utf8(core::SpliceRussianRows(cp(k.file), rows, removed));
        EXPECT_EQ(removed, k.removed) << k.file;
        EXPECT_TRUE(out.starts_with(k.firstLines)) << out;
        EXPECT_EQ(out.find("MTS"), std::string::npos) << out;
        EXPECT_EQ(out.find("old"), std::string::npos) << out;
        EXPECT_NE(out.find("Германия#T#151"), std::string::npos) << out;
        EXPECT_NE(out.find("Россия, Москва#МТС#916"), std::string::npos) << out;
        const std::string lineEnd = k.file.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        EXPECT_TRUE(out.ends_with(lineEnd)) << out;
    }
}

} // namespace
