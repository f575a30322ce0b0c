// Settings files that were never written by us: random binary, lines of a
// megabyte, NUL bytes. Reading takes what the rules give, and a write keeps
// every byte of the rest of the file.

#include "../tempfolder.h"
#include "platform/profile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using testfolder::readFile;

std::string randomBytes(std::size_t n) {
    std::mt19937 rng(5);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(rng());
    return bytes;
}

TEST(ProfileHostile, OddFilesReadByTheRulesAndSurviveAWrite) {
    const std::string mega(1 << 20, 'v');
    const std::string nul("\0", 1);
    struct Case {
        std::string name;
        std::string file;
        std::optional<std::string> key; // Main/Key as read
    } cases[] = {
        {"random binary", randomBytes(1 << 18), std::nullopt},
        {"a value of 1 MB", "[Main]\nKey=" + mega + "\n", mega.substr(0, 2047)},
        {"a quoted value of 1 MB", "[Main]\nKey=\"" + mega + "\"\n", mega.substr(0, 2047)},
        {"a key name of 1 MB", "[Main]\n" + mega + "=1\nKey=2\n", "2"},
        {"a section name of 1 MB", "[" + mega + "]\nKey=1\n[Main]\nKey=2\n", "2"},
        {"a line of 1 MB without =", "[Main]\n" + mega + "\nKey=3", "3"},
        {"NUL bytes in names and values", "[Main]\nK" + nul + "ey=1\nKey=a" + nul + "b\n",
         "a" + nul + "b"},
        {"a count far out of range", "[Main]\nKey=99999999999999999999\n", "99999999999999999999"},
    };
    testfolder::TempFolder dir("telvarix-profile-hostile");
    const fs::path file = dir.path() / "kvPhone.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.file;
        {
            platform::Profile ini(file.string());
            EXPECT_EQ(ini.readString("Main", "Key"), c.key);
            EXPECT_EQ(ini.readInteger("Main", "Key", -5), c.key == "2" ? 2 : c.key == "3" ? 3 : -5);
            ASSERT_TRUE(ini.writeString("Main", "Written", "w"));
            ASSERT_TRUE(ini.flush());
        }
        const std::string after = readFile(file);
        // What was there stays, byte for byte; the new key comes after it.
        EXPECT_EQ(after.substr(0, c.file.size()), c.file);
        platform::Profile again(file.string());
        EXPECT_EQ(again.readString("Main", "Written"), "w");
        EXPECT_EQ(again.readString("Main", "Key"), c.key);
    }
}

// A value of 1 MB is written whole and read back cut to the profile's limit.
TEST(ProfileHostile, LongValueWrittenWholeReadCut) {
    testfolder::TempFolder dir("telvarix-profile-hostile");
    const fs::path file = dir.path() / "kvPhone.ini";
    const std::string mega(1 << 20, 'q');
    {
        platform::Profile ini(file.string());
        ASSERT_TRUE(ini.writeString("Main.search_Items", "Item0", mega));
        ASSERT_TRUE(ini.writeString("Main.search_Items", "Item1", "after"));
    }
    EXPECT_EQ(readFile(file), "[Main.search_Items]\nItem0=" + mega + "\nItem1=after\n");
    platform::Profile again(file.string());
    EXPECT_EQ(again.readString("Main.search_Items", "Item0"), mega.substr(0, 2047));
    EXPECT_EQ(again.readString("Main.search_Items", "Item1"), "after");
}

} // namespace
