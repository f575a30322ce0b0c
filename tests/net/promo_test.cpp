#include "../leftovers.h"
#include "../tempfolder.h"
#include "net/linesfile.h"
#include "net/loadpromo.h"
#include "net/promopicker.h"
#include "promptly.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> numbered(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i)
        lines.push_back("line" + std::to_string(i));
    return lines;
}

TEST(LoadPromo, GroupsOfThreeLines) {
    using R = net::TPromoRecord;
    struct Case {
        int lines;
        std::vector<R> want;
    } cases[] = {
        {6, {R{"line1", "line2", "line3"}, R{"line4", "line5", "line6"}}},
        {7, {R{"line1", "line2", "line3"}, R{"line4", "line5", "line6"}}},
        {3, {R{"line1", "line2", "line3"}}},
        {2, {R{"line1", "line2", ""}}},
        {5, {R{"line1", "line2", "line3"}, R{"line4", "line5", ""}}},
        {1, {}},
        {0, {}},
    };
    for (const auto& c : cases) {
        net::PromoList list;
        list.replace({R{"old", "old", "old"}});
        net::LoadPromo(list, numbered(c.lines));
        EXPECT_EQ(*list.snapshot(), c.want) << c.lines << " lines";
    }
}

TEST(LoadPromo, FieldsCutTo255) {
    std::vector<std::string> lines = {std::string(300, 'c'), "", std::string(256, 'l')};
    auto records = net::promoRecords(lines);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Caption, std::string(255, 'c'));
    EXPECT_EQ(records[0].Text, "");
    EXPECT_EQ(records[0].Link, std::string(255, 'l'));
}

TEST(SplitLines, LineEnds) {
    struct Case {
        std::string text;
        std::vector<std::string> want;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {"\n", {""}},
        {"", {}},
        {"\xcf\xf0\xe8", {"\xcf\xf0\xe8"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::splitLines(c.text), c.want);
}

class PromoFile : public ::testing::Test {
protected:
    std::string path() const { return (dir_ / "infa.txt").string(); }
    std::string bytes() const {
        std::ifstream in(path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testfolder::TempFolder folder_{"telvarix-promo"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(PromoFile, WrittenWithCrLfAfterEveryLineAndReadBack) {
    ASSERT_TRUE(net::writeLinesFile(path(), {"Caption", "", "http://x/"}));
    EXPECT_EQ(bytes(), "Caption\r\n\r\nhttp://x/\r\n");
    ASSERT_TRUE(net::writeLinesFile(path(), {}));
    EXPECT_EQ(bytes(), "");
    ASSERT_TRUE(net::writeLinesFile(path(), {"a", "b"}));
    net::PromoList list;
    ASSERT_TRUE(net::LoadPromoFile(list, path()));
    EXPECT_EQ(*list.snapshot(), (std::vector<net::TPromoRecord>{{"a", "b", ""}}));
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PromoFile, MissingOrUnreadableLeavesTheList) {
    net::PromoList list;
    list.replace({{"kept", "kept", "kept"}});
    EXPECT_FALSE(net::LoadPromoFile(list, path()));
    fs::create_directory(path()); // a folder cannot be read as a file
    EXPECT_FALSE(net::LoadPromoFile(list, path()));
    EXPECT_EQ(list.snapshot()->size(), 1u);
    EXPECT_EQ(list.snapshot()->front().Caption, "kept");
}

// What an activation reads is a regular file of at most 1 MB: a FIFO (with no
// writer, so that opening it would wait), a link to /dev/zero or a larger
// file is refused at once, unread, and the messages stay.
TEST_F(PromoFile, OnlyARegularFileWithinTheCapIsRead) {
    const std::string message = "Caption\r\nText\r\nhttp://x/\r\n";
    std::string full = message;
    full.resize(net::kMaxMessagesFile, 'x');
    struct Case {
        const char* name;
        std::function<void(const std::string&)> plant;
        bool read;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         false},
        {"one byte past 1 MB",
         [&](const std::string& p) { std::ofstream(p, std::ios::binary) << full << 'x'; }, false},
        {"1 MB", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << full; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path());
        c.plant(path());
        net::PromoList list;
        list.replace({{"kept", "kept", "kept"}});
        bool read = false;
        nettest::finishesPromptly([&] { read = net::LoadPromoFile(list, path()); },
                                  "reading the messages file");
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(list.snapshot()->front().Caption, c.read ? "Caption" : "kept");
    }
}

// A save killed half-way leaves its temporary file; the next save of
// infa.txt removes it, but not one that a live save holds, nor anything else.
TEST_F(PromoFile, LeftoversOfInterruptedSavesGoAtTheNextSave) {
    const testleftovers::Field field(dir_, "infa.txt");
    ASSERT_TRUE(field.ready());
    ASSERT_TRUE(net::writeLinesFile(path(), {"a", "b"}));
    EXPECT_EQ(testleftovers::namesIn(dir_), field.after({"infa.txt"}));
    EXPECT_TRUE(field.linkTargetKept());
    EXPECT_EQ(bytes(), "a\r\nb\r\n");
}

// Several runs save infa.txt at once: each save's temporary file is its own
// until it takes the file's name, so every save goes through, and none is
// left behind.
TEST_F(PromoFile, SavesAtOnceNeverRemoveEachOther) {
    constexpr int kRuns = 8, kSaves = 200;
    std::atomic<int> failed{0};
    std::vector<std::thread> runs;
    runs.reserve(kRuns);
    for (int r = 0; r < kRuns; ++r)
        runs.emplace_back([&, r] {
            for (int i = 0; i < kSaves; ++i)
                if (!net::writeLinesFile(path(), {"run " + std::to_string(r), std::to_string(i)}))
                    ++failed;
        });
    for (auto& run : runs)
        run.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(testleftovers::namesIn(dir_), std::vector<std::string>{"infa.txt"});
}

TEST_F(PromoFile, WriteFailsTwiceIntoAMissingFolder) {
    net::StopSignal stop;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(net::writeLinesFileRetrying((dir_ / "none" / "infa.txt").string(), {"a"}, stop));
    // The second try came after the pause.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST(PromoPicker, FirstPicks) {
    struct Case {
        int messages;
        std::vector<int> picks; // from 1
    } cases[] = {
        {3, {1, 1, 3, 1, 1, 3, 1, 1}},
        {2, {1, 1, 2, 1, 1, 2, 1, 1}},
    };
    for (const auto& c : cases) {
        net::PromoList list;
        net::LoadPromo(list, numbered(3 * c.messages));
        net::PromoPicker picker;
        // An empty list draws nothing, so the order is the same after it.
        net::PromoList empty;
        EXPECT_FALSE(picker.next(empty));
        std::vector<int> got;
        for (std::size_t i = 0; i < c.picks.size(); ++i) {
            auto r = picker.next(list);
            ASSERT_TRUE(r);
            got.push_back((std::stoi(r->Caption.substr(4)) + 2) / 3);
        }
        EXPECT_EQ(got, c.picks) << c.messages << " messages";
    }
}

// A reader never sees a list of one load mixed with another, while several
// writers replace it at once.
TEST(PromoList, ReadersSeeWholeLists) {
    net::PromoList list;
    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    for (int w = 1; w <= 3; ++w) {
        writers.emplace_back([&, w] {
            for (int round = 0; round < 2000; ++round) {
                std::string tag = std::to_string(w) + "." + std::to_string(round);
                std::vector<std::string> lines;
                const auto count = 3 * static_cast<std::size_t>(round % 5 + 1);
                lines.reserve(count);
                for (std::size_t k = 0; k < count; ++k)
                    lines.push_back(tag);
                net::LoadPromo(list, lines);
            }
        });
    }
    std::thread reader([&] {
        while (!done) {
            auto records = list.snapshot();
            for (const auto& r : *records) {
                ASSERT_EQ(r.Caption, records->front().Caption);
                ASSERT_EQ(r.Link, records->front().Caption);
            }
            if (!records->empty()) {
                int round = std::stoi(records->front().Caption.substr(2));
                ASSERT_EQ(records->size(), static_cast<std::size_t>(round % 5 + 1));
            }
        }
    });
    for (auto& t : writers)
        t.join();
    done = true;
    reader.join();
}

} // namespace
