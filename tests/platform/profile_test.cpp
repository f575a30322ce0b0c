#include "../envguard.h"
#include "../hostileenv.h"
#include "../leftovers.h"
#include "../tempfolder.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

using testfolder::readFile;

using testenv::EnvGuard;

TEST(Profile, ReadRules) {
    const std::string longValue(3000, 'z');
    struct Case {
        std::string file;
        std::string section;
        std::string key;
        std::optional<std::string> want;
    } cases[] = {
        {"[Main]\nkey=value\n", "Main", "key", "value"},
        {"[Main]\n  key  =  two words \t\n", "Main", "key", "two words"},
        {"[Main]\nkey=\n", "Main", "key", ""},
        {"[main]\nKEY=v\n", "MAIN", "Key", "v"},
        {"[ Main ]\nkey=v\n", "Main", " key ", "v"},
        {"[Main]\nkey=\"quoted\"\n", "Main", "key", "quoted"},
        {"[Main]\nkey='single'\n", "Main", "key", "single"},
        {"[Main]\nkey=\" inner blanks \"\n", "Main", "key", " inner blanks "},
        {"[Main]\nkey=\"\"quoted twice\"\"\n", "Main", "key", "\"quoted twice\""},
        {"[Main]\nkey=\"mixed'\n", "Main", "key", "\"mixed'"},
        {"[Main]\nkey=\"\n", "Main", "key", "\""},
        {"[Main]\nkey=\"\"\n", "Main", "key", ""},
        {"[Main]\nkey=a=b\n", "Main", "key", "a=b"},
        {"[Main]\r\nkey=crlf\r\nnext=1\r\n", "Main", "key", "crlf"},
        {"[Main]\nkey=" + longValue + "\n", "Main", "key", longValue.substr(0, 2047)},
        {"[Main]\nkey=\"" + longValue + "\"\n", "Main", "key", longValue.substr(0, 2047)},
        {"[Main]\nkey=first\nkey=second\n", "Main", "key", "first"},
        {"[Other]\nkey=v\n", "Main", "key", std::nullopt},
        {"[Main]\nother=v\n", "Main", "key", std::nullopt},
        {"key=v\n[Main]\n", "Main", "key", std::nullopt},
        {"[Main]\nkey\n", "Main", "key", std::nullopt},
        {"[Main]\n;key=v\n", "Main", "key", std::nullopt},
        {"[Main]\n[Next]\nkey=v\n", "Main", "key", std::nullopt},
        {"[Main]\nkey=v", "Main", "key", "v"},
        // cp1251 bytes: the section "Поиск", the value "Самара"; lower-case name looked up.
        {"[\xcf\xee\xe8\xf1\xea]\nk=\xd1\xe0\xec\xe0\xf0\xe0\n", "\xef\xee\xe8\xf1\xea", "k",
         "\xd1\xe0\xec\xe0\xf0\xe0"},
    };
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path file = dir.path() / "a.ini";
    for (const auto& c : cases) {
        writeFile(file, c.file);
        platform::Profile profile(file.string());
        EXPECT_EQ(profile.readString(c.section, c.key), c.want) << c.file;
    }
}

TEST(Profile, MissingFileReadsDefaultsAndIsNotCreatedByReading) {
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path file = dir.path() / "none.ini";
    {
        platform::Profile profile(file.string());
        EXPECT_EQ(profile.readString("Main", "key"), std::nullopt);
        EXPECT_EQ(profile.readString("Main", "key", "dflt"), "dflt");
        EXPECT_EQ(profile.readInteger("Main", "n", 42), 42);
        EXPECT_TRUE(profile.keyNames("Main").empty());
        EXPECT_TRUE(profile.flush());
    }
    EXPECT_FALSE(fs::exists(file));
}

TEST(Profile, WritesKeepTheRestOfTheFile) {
    using Edit = std::function<void(platform::Profile&)>;
    auto write = [](const std::string& s, const std::string& k, const std::string& v) -> Edit {
        return [=](platform::Profile& p) { ASSERT_TRUE(p.writeString(s, k, v)); };
    };
    auto erase = [](const std::string& s) -> Edit {
        return [=](platform::Profile& p) { ASSERT_TRUE(p.eraseSection(s)); };
    };
    struct Case {
        std::optional<std::string> before; // none: no file yet
        std::vector<Edit> edits;
        std::string after;
    } cases[] = {
        {std::nullopt, {write("Main", "a", "1"), write("Main", "b", "2")}, "[Main]\na=1\nb=2\n"},
        {std::nullopt,
         {write("Main", "a", "1"), write("Main.x", "Count", "1"), write("Main", "b", "2")},
         "[Main]\na=1\nb=2\n[Main.x]\nCount=1\n"},
        // In place, with the file's spelling of the key; unknown keys and comments stay.
        {"; settings\n[MAIN]\nFormVersion = 5\nunknown=x\n\n[Other]\nk=v\n",
         {write("main", "formversion", "0")},
         "; settings\n[MAIN]\nFormVersion=0\nunknown=x\n\n[Other]\nk=v\n"},
        // A new key goes after the last key of its section, before the blank line.
        {"[Main]\na=1\n; trailing note\n\n[Other]\nk=v\n",
         {write("Main", "b", "2"), write("Main", "c", "3")},
         "[Main]\na=1\nb=2\nc=3\n; trailing note\n\n[Other]\nk=v\n"},
        {"[Main]\n\n[Other]\nk=v\n", {write("Main", "b", "2")}, "[Main]\nb=2\n\n[Other]\nk=v\n"},
        {"[Main]\na=1", {write("New", "k", "v")}, "[Main]\na=1\n[New]\nk=v"},
        // CR LF files get CR LF lines.
        {"[Main]\r\na=1\r\n",
         {write("Main", "a", "2"), write("Main", "b", "3")},
         "[Main]\r\na=2\r\nb=3\r\n"},
        // Erasing takes every section of the name with its comments, nothing else.
        {"[A]\na=1\n[Gone]\n; note\nx=1\n[B]\nb=2\n[gone]\ny=2\n",
         {erase("GONE")},
         "[A]\na=1\n[B]\nb=2\n"},
        {"[A]\na=1\n", {erase("Missing")}, "[A]\na=1\n"},
        {"[A]\na=1\n[H]\nCount=1\n[B]\nb=1\n",
         {erase("H"), write("H", "Count", "2"), write("H", "Item0", "x")},
         "[A]\na=1\n[B]\nb=1\n[H]\nCount=2\nItem0=x\n"},
        // cp1251 bytes are left as they are; a line break in a value becomes a blank.
        {"[\xc3\xeb]\nk=\xff\xe0\n",
         {write("Main", "v", "\xd1\xe0\xec")},
         "[\xc3\xeb]\nk=\xff\xe0\n[Main]\nv=\xd1\xe0\xec\n"},
        {std::nullopt,
         {write("Main", "v", "a\r\n[Main]\nFormVersion=-1")},
         "[Main]\nv=a  [Main] FormVersion=-1\n"},
    };
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path file = dir.path() / "w.ini";
    for (const auto& c : cases) {
        fs::remove(file);
        if (c.before)
            writeFile(file, *c.before);
        {
            platform::Profile profile(file.string());
            for (const auto& edit : c.edits)
                edit(profile);
            ASSERT_TRUE(profile.flush());
        }
        EXPECT_EQ(readFile(file), c.after) << c.before.value_or("(no file)");
    }
}

TEST(Profile, ManyKeysReadBackAfterInsertsInTheMiddle) {
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path file = dir.path() / "m.ini";
    writeFile(file, "[H]\n; list\n\n[Tail]\nk=v\n");
    {
        platform::Profile profile(file.string());
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(profile.writeString("H", "Item" + std::to_string(i), std::to_string(i)));
        ASSERT_TRUE(profile.writeString("h", "item7", "seven"));
        ASSERT_TRUE(profile.flush());
    }
    platform::Profile again(file.string());
    EXPECT_EQ(again.readString("H", "Item7"), "seven");
    for (int i : {0, 1, 250, 499})
        EXPECT_EQ(again.readString("H", "Item" + std::to_string(i)),
                  i == 7 ? "seven" : std::to_string(i));
    EXPECT_EQ(again.keyNames("H").size(), 500u);
    EXPECT_EQ(again.readString("Tail", "k"), "v");
}

// A key name that its own line does not give back (it starts a comment, or
// holds an "="): the profile reads what the written file will read, and a
// second write of the name is one more such line.
TEST(Profile, KeyNamesThatReadAsSomethingElse) {
    struct Case {
        std::string key;
        std::vector<std::pair<std::string, std::optional<std::string>>> reads;
        std::string after;
    } cases[] = {
        {";note", {{";note", std::nullopt}}, "[Main]\n;note=1\n;note=2\n"},
        {"a=b", {{"a=b", std::nullopt}, {"a", "b=1"}}, "[Main]\na=b=1\na=b=2\n"},
    };
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path file = dir.path() / "k.ini";
    for (const auto& c : cases) {
        fs::remove(file);
        {
            platform::Profile profile(file.string());
            ASSERT_TRUE(profile.writeString("Main", c.key, "1"));
            ASSERT_TRUE(profile.writeString("Main", c.key, "2"));
            for (const auto& [key, want] : c.reads)
                EXPECT_EQ(profile.readString("Main", key), want) << c.key << " before writing";
            ASSERT_TRUE(profile.flush());
        }
        EXPECT_EQ(readFile(file), c.after);
        platform::Profile again(file.string());
        for (const auto& [key, want] : c.reads)
            EXPECT_EQ(again.readString("Main", key), want) << c.key << " read again";
    }
}

TEST(Profile, IntegerRules) {
    struct Case {
        std::string text;
        std::optional<int> parsed;
        int read; // through readInteger with fallback 7
    } cases[] = {
        {"12", 12, 12},
        {"-3", -3, -3},
        {"+4", 4, 4},
        {"$1F", 31, 31},
        {"-$10", -16, -16},
        {"0x1F", std::nullopt, 31},
        {"0X1f", std::nullopt, 31},
        {"0xFFFFFFFF", std::nullopt, -1},
        {"0x", std::nullopt, 7},
        {"0x1G", std::nullopt, 7},
        {"$100000000", std::nullopt, 7},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", std::nullopt, 7},
        {"-2147483648", -2147483647 - 1, -2147483647 - 1},
        {"1.5", std::nullopt, 7},
        {"12abc", std::nullopt, 7},
        {"abc", std::nullopt, 7},
        {"", std::nullopt, 7},
        {"-", std::nullopt, 7},
        {"1 2", std::nullopt, 7},
    };
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path file = dir.path() / "i.ini";
    for (const auto& c : cases) {
        EXPECT_EQ(platform::parseInteger(c.text), c.parsed) << c.text;
        writeFile(file, "[Main]\nn=" + c.text + "\n");
        platform::Profile profile(file.string());
        EXPECT_EQ(profile.readInteger("Main", "n", 7), c.read) << c.text;
    }
}

TEST(Profile, FailedWriteIsReported) {
    testfolder::TempFolder dir("telvarix-profile");
    // Root may write anywhere, but nobody can make a folder below a plain file.
    writeFile(dir.path() / "plain", "x");
    const fs::path file = dir.path() / "plain" / "kvPhone.ini";
    platform::Profile profile(file.string());
    EXPECT_FALSE(profile.writeString("Main", "k", "v"));
    EXPECT_FALSE(profile.eraseSection("Main"));
    EXPECT_EQ(profile.readString("Main", "k"), std::nullopt);
    EXPECT_EQ(readFile(dir.path() / "plain"), "x");
}

TEST(Profile, UnreadableFileIsNotOverwritten) {
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path file = dir.path() / "kvPhone.ini";
    fs::create_directory(file);
    writeFile(file / "inside", "keep");
    platform::Profile profile(file.string());
    EXPECT_FALSE(profile.writeString("Main", "k", "v"));
    EXPECT_EQ(readFile(file / "inside"), "keep");
}

// A FIFO would hold a plain open until someone writes to it (a hang fails
// by ctest's timeout); a file past the cap is no settings file of ours.
TEST(Profile, NoRegularFileWithinTheCapIsNeitherReadNorWrittenOver) {
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path fifo = dir.path() / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir.path() / "huge.ini";
    writeFile(huge, "[Main]\nk=old\n");
    fs::resize_file(huge, platform::kMaxProfileFile + 1);
    for (const fs::path& file : {fifo, huge}) {
        platform::Profile profile(file.string());
        EXPECT_EQ(profile.readString("Main", "k"), std::nullopt) << file;
        EXPECT_FALSE(profile.writeString("Main", "k", "v")) << file;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(fs::file_size(huge), platform::kMaxProfileFile + 1);
}

TEST(Profile, WriteMakesTheFolderAndReplacesTheFileWhole) {
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path folder = dir.path() / "config" / "deeper";
    const fs::path file = folder / "kvPhone.ini";
    {
        platform::Profile profile(file.string());
        ASSERT_TRUE(profile.writeString("Main", "k", "1"));
        // Not flushed: the object writes it when it goes.
    }
    EXPECT_EQ(readFile(file), "[Main]\nk=1\n");
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    {
        platform::Profile profile(file.string());
        ASSERT_TRUE(profile.writeString("Main", "k", "2"));
        ASSERT_TRUE(profile.flush());
    }
    EXPECT_EQ(readFile(file), "[Main]\nk=2\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing but the file is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(Profile, LinkedFileStaysALink) {
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path real = dir.path() / "real.ini";
    const fs::path link = dir.path() / "kvPhone.ini";
    writeFile(real, "[Main]\nk=1\n");
    fs::create_symlink(real, link);
    {
        platform::Profile profile(link.string());
        ASSERT_TRUE(profile.writeString("Main", "k", "2"));
        ASSERT_TRUE(profile.flush());
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), "[Main]\nk=2\n");
}

// A save killed half-way leaves its temporary file beside the settings file;
// the next save removes it, but not one that a live save (another copy of the
// program) holds, nor anything else: the user's own files stay, whatever
// their names look like.
TEST(Profile, LeftoversOfInterruptedSavesGoAtTheNextSave) {
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path file = dir.path() / "kvPhone.ini";
    writeFile(file, "[Main]\nk=1\n");
    const testleftovers::Field field(dir.path(), "kvPhone.ini");
    ASSERT_TRUE(field.ready());
    {
        platform::Profile profile(file.string());
        ASSERT_TRUE(profile.writeString("Main", "k", "2"));
        ASSERT_TRUE(profile.flush());
    }
    EXPECT_EQ(testleftovers::namesIn(dir.path()), field.after({"kvPhone.ini"}));
    EXPECT_TRUE(field.linkTargetKept());
    EXPECT_EQ(readFile(file), "[Main]\nk=2\n");
}

// A settings file that is a link: the file it points to is replaced in its
// own folder, and only the leftovers of saves of that file go there.
TEST(Profile, LinkedFileIsSavedInItsTargetsFolderAmongTheUsersFiles) {
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path docs = dir.path() / "docs";
    fs::create_directory(docs);
    writeFile(docs / "notes.txt", "[Main]\nk=1\n");
    const testleftovers::Field field(docs, "notes.txt");
    ASSERT_TRUE(field.ready());
    const fs::path link = dir.path() / "kvPhone.ini";
    fs::create_symlink(docs / "notes.txt", link);
    {
        platform::Profile profile(link.string());
        ASSERT_TRUE(profile.writeString("Main", "k", "2"));
        ASSERT_TRUE(profile.flush());
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(docs / "notes.txt"), "[Main]\nk=2\n");
    EXPECT_EQ(testleftovers::namesIn(docs), field.after({"notes.txt"}));
    EXPECT_EQ(testleftovers::namesIn(dir.path()),
              (std::vector<std::string>{"docs", "kvPhone.ini"}));
}

// Two copies of the program save at once: the first has begun its save when
// the second saves, and the first's save still goes through.
TEST(Profile, ASaveUnderWayIsNotALeftover) {
    testfolder::TempFolder dir("telvarix-profile");
    const fs::path file = dir.path() / "kvPhone.ini";
    platform::Profile first(file.string());
    ASSERT_TRUE(first.writeString("Main", "first", "1"));
    {
        platform::Profile second(file.string());
        ASSERT_TRUE(second.writeString("Main", "second", "1"));
        ASSERT_TRUE(second.flush());
    }
    ASSERT_TRUE(first.flush());
    EXPECT_EQ(readFile(file), "[Main]\nfirst=1\n");
    EXPECT_EQ(testleftovers::namesIn(dir.path()), std::vector<std::string>{"kvPhone.ini"});
}

TEST(Profile, SettingsFileLocation) {
    EnvGuard xdg("XDG_CONFIG_HOME");
    EnvGuard home("HOME");
    setenv("HOME", "/home/someone", 1);

    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(platform::settingsFilePath(), "/tmp/cfg/kvPhone.ini");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(platform::settingsFilePath(), "/home/someone/.config/kvPhone.ini");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    EXPECT_EQ(platform::settingsFilePath(), "/home/someone/.config/kvPhone.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::settingsFilePath(), "/home/someone/.config/kvPhone.ini");
    EXPECT_EQ(platform::profilePath("/var/x/other.ini"), "/var/x/other.ini");
}

// Without a home, HOME unset or relative and the uid without an entry in the
// user database (a container run with an arbitrary uid), there is no
// settings file, never one in the working folder; the entry's home counts
// where HOME does not.
TEST(Profile, NoHomeNoSettingsFile) {
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home", "."}) {
        SCOPED_TRACE(home ? home : "unset");
        const testenv::NoHome none(home);
        EXPECT_EQ(platform::homeFolder(home), "");
        EXPECT_EQ(platform::settingsFilePath(), "");
        EXPECT_EQ(platform::profilePath("/var/x/other.ini"), "/var/x/other.ini");
        {
            EnvGuard xdg("XDG_CONFIG_HOME", "relative/cfg");
            EXPECT_EQ(platform::settingsFilePath(), "");
        }
        platform::setUserHomeLookup([]() -> const char* { return "/home/entry"; });
        EXPECT_EQ(platform::settingsFilePath(), "/home/entry/.config/kvPhone.ini");
        platform::setUserHomeLookup([]() -> const char* { return "entry"; });
        EXPECT_EQ(platform::settingsFilePath(), "");
    }
}

} // namespace
