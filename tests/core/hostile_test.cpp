// Data files that no editor should produce but a user may still hand us:
// NUL bytes, bytes that cp1251 leaves undefined, a very long line, random
// binary, a file of 50 MB. Each must load and build as the line rules say,
// with no message beyond the ones the rules give.

#include "core/datafile.h"
#include "core/directory.h"
#include "core/views.h"
#include "fixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

using fixture::cp;
using Lines = std::vector<std::string>;

namespace {

std::vector<std::string> held(const core::LineHolder& holder) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < holder.count(); ++i)
        out.emplace_back(holder.at(i));
    return out;
}

// Every held line as the acceptance rule leaves it: cut, trimmed, no comment.
void expectAccepted(const core::LineHolder& holder) {
    for (std::size_t i = 0; i < holder.count(); ++i) {
        const std::string_view line = holder.at(i);
        ASSERT_FALSE(line.empty());
        EXPECT_LE(line.size(), core::kMaxLine);
        EXPECT_GT(static_cast<unsigned char>(line.front()), 32);
        EXPECT_GT(static_cast<unsigned char>(line.back()), 32);
        EXPECT_NE(line.front(), '$');
    }
}

class Hostile : public testing::Test {
protected:
    fixture::DataDir data;
    fixture::RecordingFeedback feedback;
    fixture::RecordingViews views;
    core::Directory directory;

    // The same bytes in all four files, then the whole reload.
    void reloadWith(const std::string& bytes) {
        for (const char* name : {"town.txt", "mobile.txt", "country.txt", "friends.txt"})
            data.writeBytes(name, bytes);
        core::Reload(directory, data.dir(), feedback, views);
    }
};

TEST_F(Hostile, OddBytesAreKeptAsTheyAre) {
    const std::string nul("\0", 1);
    const std::string longTail(1 << 20, 'x');
    struct Case {
        std::string name;
        std::string bytes;
        Lines town; // shTown afterwards, in cp1251
    } cases[] = {
        {"NUL inside a line, a line of NULs only",
         cp("Обл#Район#") + nul + cp("Пункт#1\r\n") + nul + nul + nul + "\r\n",
         {cp("Обл#Район#") + nul + cp("Пункт#1")}},
        // 0x98 has no character in cp1251; it sorts and compares all the same,
        // and a second equal line is dropped.
        {"undefined cp1251 byte",
         cp("Обл#Р") + "\x98" + cp("#П#1\nОбл#Р") + "\x98" + cp("#П#1\nАбв#Р#П#2\n"),
         {cp("Абв#Р#П#2"), cp("Обл#Р") + "\x98" + cp("#П#1")}},
        {"a line of 1 MB keeps its first 255 bytes",
         "R#C#N#" + longTail + "\nR#C#Next#2\n",
         {"R#C#N#" + std::string(core::kMaxLine - 6, 'x'), "R#C#Next#2"}},
        {"a line of 1 MB of blanks", std::string(1 << 20, ' ') + "R#C#N#1\nR#C#N#2", {"R#C#N#2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        feedback.calls.clear();
        reloadWith(c.bytes);
        EXPECT_EQ(held(directory.shTown), c.town);
        // Nothing to report while every file holds a line.
        EXPECT_EQ(feedback.messages(), Lines{});
        expectAccepted(directory.shCountry);
        EXPECT_EQ(views.town.level(2).size(), c.town.size());
    }
}

TEST_F(Hostile, NulAndUndefinedBytesAreSearchable) {
    reloadWith(cp("Обл#Рай") + std::string("\0", 1) + cp("он#Пункт#1\nОбл#Р") + "\x98" +
               cp("#Другой#2\n"));
    EXPECT_EQ(core::SearchTown(directory.shTown, "\x98").level(2).size(), 1u);
    EXPECT_EQ(core::SearchTown(directory.shTown, cp("он#пункт")).level(2).size(), 1u);
    EXPECT_EQ(core::SearchMobile(directory.shMobile, cp("обл")).level(1).size(), 2u);
}

// Random bytes (no Ctrl-Z, which would end the file at once): whatever the
// lines are, every one is held as the rules cut it, and the builds and a
// search get through them.
TEST_F(Hostile, RandomBinary) {
    std::mt19937 rng(8);
    std::string bytes(1 << 20, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(rng());
        if (b == 26)
            b = 27;
    }
    reloadWith(bytes);
    EXPECT_GT(directory.shTown.count(), 100u);
    expectAccepted(directory.shTown);
    expectAccepted(directory.shMobile);
    EXPECT_EQ(views.countries.size(), directory.shCountry.count());
    EXPECT_FALSE(views.town.empty());
    EXPECT_GT(core::SearchTown(directory.shTown, "#").level(2).size(), 0u);
    // A random file that has a Ctrl-Z near its start ends there.
    bytes[10] = 26;
    reloadWith(bytes);
    EXPECT_LE(directory.shTown.count(), 1u);
}

// 50 MB of lines 400 bytes long: each is cut to its first 255 bytes, where
// its number makes it unique, and all of them are held in order.
TEST_F(Hostile, FiftyMegabytes) {
    constexpr std::size_t kSize = 50u << 20;
    constexpr std::size_t kLine = 400;
    std::size_t lines = 0;
    {
        std::ofstream out(data.dir() + "town.txt", std::ios::binary);
        std::string line;
        for (std::size_t written = 0; written < kSize; written += line.size(), ++lines) {
            line = cp("Область ") + std::to_string(lines % 97) + cp("#Район#Пункт ") +
                   std::to_string(lines) + "#";
            line.resize(kLine - 2, '7');
            line += "\r\n";
            out << line;
        }
    }
    directory.LoadTown(data.dir(), feedback);
    EXPECT_TRUE(feedback.messages().empty());
    ASSERT_EQ(directory.shTown.count(), lines);
    for (std::size_t i = 0; i < lines; i += lines / 7)
        EXPECT_EQ(directory.shTown.at(i).size(), core::kMaxLine);
    auto tree = core::BuildTownTree(directory.shTown);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->level(0).size(), 97u);
    EXPECT_EQ(tree->level(2).size(), lines);
    EXPECT_EQ(core::SearchTown(directory.shTown, cp("пункт 12345#")).level(2).size(), 1u);
}

} // namespace
