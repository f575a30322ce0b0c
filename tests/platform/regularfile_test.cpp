// Files from outside are read only when they are regular files, and never
// past the caller's cap: a FIFO, a device or a folder is refused at once.

#include "../tempfolder.h"
#include "platform/regularfile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class RegularFileTest : public ::testing::Test {
protected:
    std::string put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    testfolder::TempFolder folder_{"telvarix-regularfile"};
    const fs::path& dir_ = folder_.path();
};

TEST_F(RegularFileTest, ReadsRegularFilesWithinTheCap) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t cap;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"empty", "", 0, std::string()},
        {"just under", "abc", 4, std::string("abc")},
        {"exactly the cap", "abcd", 4, std::string("abcd")},
        {"one past the cap", "abcde", 4, std::nullopt},
        {"binary", std::string("a\0\x1a\xff", 4), 16, std::string("a\0\x1a\xff", 4)},
        {"large", std::string(300000, 'x'), 300000, std::string(300000, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::readRegularFile(put("f", c.bytes), c.cap), c.expected) << c.what;
}

TEST_F(RegularFileTest, LinksAreFollowedToRegularFilesOnly) {
    const std::string target = put("target", "data");
    fs::create_symlink(target, dir_ / "to-file");
    fs::create_symlink("/dev/zero", dir_ / "to-zero");
    EXPECT_EQ(platform::readRegularFile((dir_ / "to-file").string(), 100), "data");
    EXPECT_EQ(platform::readRegularFile((dir_ / "to-zero").string(), 100), std::nullopt);
}

// A FIFO without a writer would hold a plain open for ever; a hang here fails
// the test by ctest's timeout.
TEST_F(RegularFileTest, RefusesWhatIsNoRegularFile) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    for (const std::string& path :
         {fifo.string(), (dir_ / "folder").string(), std::string("/dev/zero"),
          std::string("/dev/null"), (dir_ / "missing").string()}) {
        EXPECT_FALSE(platform::RegularFile::open(path)) << path;
        EXPECT_EQ(platform::readRegularFile(path, 1 << 20), std::nullopt) << path;
    }
}

TEST_F(RegularFileTest, ReadsInPiecesAndAtOffsets) {
    auto file = platform::RegularFile::open(put("f", "0123456789"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);
    char buf[4];
    ASSERT_EQ(file->read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    ASSERT_EQ(file->readAt(7, buf, 4), 3);
    EXPECT_EQ(std::string(buf, 3), "789");
    ASSERT_EQ(file->read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "4567");
}

} // namespace
