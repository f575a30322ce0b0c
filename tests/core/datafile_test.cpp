#include "core/datafile.h"
#include "fixture.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readAll(std::string_view bytes) {
    std::vector<std::string> lines;
    core::readDataBytes(bytes, [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
}

TEST(GetField, Cases) {
    struct Case {
        std::string line;
        int n;
        std::string want;
    } cases[] = {
        {"a#b##d", 1, "a"}, {"a#b##d", 3, "--"}, {"a#b##d", 4, "d"}, {"a#b##d", 5, "--"},
        {"a# b", 2, " b"},  {"A # 1", 1, "A "},  {"A # 1", 2, " 1"}, {"Страна А#", 2, "--"},
        {"   ", 1, "--"},   {"", 1, "--"},       {"x", 0, "--"},     {"#", 1, "--"},
        {"a#b", 2, "b"},    {"\t#x", 2, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::GetField(c.line, c.n), c.want) << c.line << " field " << c.n;
}

TEST(LineAcceptance, Cases) {
    struct Case {
        std::string raw;
        bool kept;
        std::string want;
    } cases[] = {
        {"$comment", false, ""},
        {"   $ indented comment", false, ""},
        {"a$b#1", true, "a$b#1"},
        {" \t \t", false, ""},
        {"", false, ""},
        {"\x01 x#1 \x1f", true, "x#1"},
        {std::string(300, 'a'), true, std::string(255, 'a')},
        {std::string(250, ' ') + "abcdefghij", true, "abcde"},
    };
    for (const auto& c : cases) {
        auto got = core::acceptLine(c.raw);
        ASSERT_EQ(got.has_value(), c.kept) << c.raw;
        if (c.kept) {
            EXPECT_EQ(*got, c.want);
        }
    }
}

TEST(ReadDataFile, LineEnds) {
    struct Case {
        std::string bytes;
        std::vector<std::string> want;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},   // the last line needs no line end
        {"a\rb\nc", {"ab", "c"}}, // a lone CR is dropped and ends nothing
        {"a\nb\x1a"
         "c\nd\n",
         {"a", "b"}}, // Ctrl-Z ends the file
        {"\x1a"
         "a\n",
         {}},
        {"", {}},
        {"$x\n\n  \n", {}},
        {std::string(300, 'x') + "yyy\nz", {std::string(255, 'x'), "z"}}, // the rest is skipped
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAll(c.bytes), c.want) << testing::PrintToString(c.bytes);
}

// A file is read in pieces: a line end, a CR LF cut in two, a long line or
// a Ctrl-Z on a piece's edge reads as it does in one piece.
TEST(ReadDataFile, PiecesReadAsOne) {
    std::mt19937 rng(12);
    const char* const ends[] = {"\n", "\r\n", "\r", "\r\r\n", "\n\r"};
    std::string bytes;
    // A CR LF across the first edge, a long line across the second.
    bytes += std::string((1 << 16) - 1 - 3, 'a') + "#1#\r\n";
    bytes += std::string(1 << 16, 'b') + "\n";
    while (bytes.size() < (5u << 16)) {
        bytes += 'R';
        bytes += std::to_string(rng() % 1000);
        bytes += '#';
        bytes += std::string(rng() % 300, 'x');
        bytes += ends[rng() % std::size(ends)];
    }
    fixture::DataDir data;
    std::string cut = bytes;
    cut[3 << 16] = 26;
    for (const std::string& file : {bytes, cut}) {
        data.writeBytes("town.txt", file);
        std::vector<std::string> lines;
        ASSERT_TRUE(core::readDataFile(data.dir() + "town.txt",
                                       [&](std::string_view l) { lines.emplace_back(l); }));
        EXPECT_EQ(lines, readAll(file));
        EXPECT_GT(lines.size(), 300u);
    }
}

TEST(ReadDataFile, MissingFileFails) {
    bool called = false;
    EXPECT_FALSE(
        core::readDataFile("/nonexistent/town.txt", [&](std::string_view) { called = true; }));
    EXPECT_FALSE(called);
}

TEST(ReadDataFile, DirectoryIsAReadFailure) {
    EXPECT_FALSE(core::readDataFile("/tmp", [](std::string_view) {}));
}

} // namespace
