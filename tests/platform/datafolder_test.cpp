// Where the files are read and written: beside the executable for a copy run
// from its build or unpacked folder; for an installed copy the package's
// shipped files, with the user's own copy of a file read in its place and
// everything written to the user's folder.

#include "../hostileenv.h"
#include "../leftovers.h"
#include "../tempfolder.h"
#include "platform/datafolder.h"
#include "platform/regularfile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
// For the failure messages.
void PrintTo(const DataFolder::UserCopy& copy, std::ostream* out) {
    constexpr const char* kOutcomes[] = {"Ready", "NotMade", "InTheWay"};
    *out << kOutcomes[int(copy.outcome)] << " " << copy.path;
}
} // namespace platform

namespace {

void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

unsigned modeOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777U;
}

// A folder of its own laid out as <root>/prefix/bin/, with
// <root>/prefix/share/telvarix/ beside it for a package, and the user's
// folders under <root>/home and <root>/xdg.
class Tree {
public:
    std::string root() const { return folder_.path().string(); }
    std::string bin() const { return root() + "/prefix/bin/"; }
    std::string share() const { return root() + "/prefix/share/telvarix/"; }
    std::string home() const { return root() + "/home"; }
    std::string xdg() const { return root() + "/xdg"; }

    void shipPackage() const {
        for (const char* name : {"town.txt", "mobile.txt", "country.txt", "friends.txt"})
            put(share() + name, std::string("shipped ") + name);
        fs::create_directories(bin());
    }

private:
    testfolder::TempFolder folder_{"telvarix-datafolder"};
};

class DataFolderTest : public ::testing::Test, protected Tree {};

TEST_F(DataFolderTest, ChoosesWhereEachFileIsReadAndWritten) {
    enum class Layout { Installed, BuildFolder, BuildFolderAndPackage, Bare };
    enum class Xdg { Unset, Absolute, Relative };
    struct Case {
        const char* what;
        Layout layout;
        Xdg xdgDataHome;
        const char* userCopyUnder; // where the user's town.txt is put, relative to root
        // The folders, under root, where town.txt and mobile.txt are read
        // and infa.txt written.
        const char* readTown;
        const char* readMobile;
        const char* write;
    };
    const Case cases[] = {
        {"installed, XDG_DATA_HOME set, no copy", Layout::Installed, Xdg::Absolute, nullptr,
         "/prefix/share/telvarix/", "/prefix/share/telvarix/", "/xdg/telvarix/"},
        {"installed, XDG_DATA_HOME set, own copy", Layout::Installed, Xdg::Absolute,
         "/xdg/telvarix/", "/xdg/telvarix/", "/prefix/share/telvarix/", "/xdg/telvarix/"},
        {"installed, a copy in the unused default is not read", Layout::Installed, Xdg::Absolute,
         "/home/.local/share/telvarix/", "/prefix/share/telvarix/", "/prefix/share/telvarix/",
         "/xdg/telvarix/"},
        {"installed, XDG_DATA_HOME unset, no copy", Layout::Installed, Xdg::Unset, nullptr,
         "/prefix/share/telvarix/", "/prefix/share/telvarix/", "/home/.local/share/telvarix/"},
        {"installed, XDG_DATA_HOME unset, own copy", Layout::Installed, Xdg::Unset,
         "/home/.local/share/telvarix/", "/home/.local/share/telvarix/", "/prefix/share/telvarix/",
         "/home/.local/share/telvarix/"},
        {"installed, XDG_DATA_HOME relative is ignored", Layout::Installed, Xdg::Relative,
         "/home/.local/share/telvarix/", "/home/.local/share/telvarix/", "/prefix/share/telvarix/",
         "/home/.local/share/telvarix/"},
        {"build folder keeps everything beside", Layout::BuildFolder, Xdg::Absolute,
         "/xdg/telvarix/", "/prefix/bin/", "/prefix/bin/", "/prefix/bin/"},
        {"build folder wins over a package beside it", Layout::BuildFolderAndPackage, Xdg::Absolute,
         "/xdg/telvarix/", "/prefix/bin/", "/prefix/bin/", "/prefix/bin/"},
        {"no files anywhere: beside, as before", Layout::Bare, Xdg::Unset, nullptr, "/prefix/bin/",
         "/prefix/bin/", "/prefix/bin/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Tree t;
        fs::create_directories(t.bin());
        if (c.layout == Layout::Installed || c.layout == Layout::BuildFolderAndPackage)
            t.shipPackage();
        if (c.layout == Layout::BuildFolder || c.layout == Layout::BuildFolderAndPackage)
            for (const char* name : {"town.txt", "mobile.txt"})
                put(t.bin() + name, "built");
        if (c.userCopyUnder)
            put(t.root() + c.userCopyUnder + "town.txt", "mine");
        const std::string xdgValue = c.xdgDataHome == Xdg::Absolute ? t.xdg() : "xdg";
        const std::string homeValue = t.home();
        const platform::DataFolder data = platform::DataFolder::forExecutable(
            t.bin(), c.xdgDataHome == Xdg::Unset ? nullptr : xdgValue.c_str(), homeValue.c_str());
        EXPECT_EQ(data.installed(), c.layout == Layout::Installed);
        EXPECT_EQ(data.readPath("town.txt"), t.root() + c.readTown + "town.txt");
        EXPECT_EQ(data.readPath("mobile.txt"), t.root() + c.readMobile + "mobile.txt");
        EXPECT_EQ(data.writePath("infa.txt"), t.root() + c.write + "infa.txt");
        // Asking where to write makes the missing user's folder, private to the user.
        if (c.layout == Layout::Installed && !c.userCopyUnder) {
            EXPECT_EQ(modeOf(t.root() + c.write), 0700U);
        }
    }
}

TEST_F(DataFolderTest, RelativeHomeWithoutXdgFallsBackToTheUsersEntry) {
    shipPackage();
    const platform::DataFolder data =
        platform::DataFolder::forExecutable(bin(), "relative/xdg", "relative/home");
    ASSERT_TRUE(data.installed());
    ASSERT_FALSE(data.userFolder().empty());
    EXPECT_EQ(data.userFolder().front(), '/');
    EXPECT_EQ(data.userFolder().find("relative"), std::string::npos);
}

TEST_F(DataFolderTest, UserCopyIsMadeOnceFromTheShippedFile) {
    shipPackage();
    const std::string user = xdg() + "/deeper/telvarix/";
    const platform::DataFolder data =
        platform::DataFolder::forExecutable(bin(), (xdg() + "/deeper").c_str(), home().c_str());

    using Outcome = platform::DataFolder::UserCopy::Outcome;
    const platform::DataFolder::UserCopy made = data.makeUserCopy("town.txt", 1 << 20);
    ASSERT_EQ(made, (platform::DataFolder::UserCopy{Outcome::Ready, user + "town.txt"}));
    const std::string& copy = made.path;
    EXPECT_EQ(testfolder::readFile(copy), "shipped town.txt");
    EXPECT_EQ(modeOf(xdg() + "/deeper"), 0700U);
    EXPECT_EQ(modeOf(user), 0700U);
    EXPECT_EQ(data.readPath("town.txt"), copy);
    EXPECT_EQ(data.readPath("mobile.txt"), share() + "mobile.txt");

    // The user's edit stays: a second call does not copy over it.
    put(copy, "edited");
    EXPECT_EQ(data.makeUserCopy("town.txt", 1 << 20), made);
    EXPECT_EQ(testfolder::readFile(copy), "edited");
    // Nothing of the copy's own making is left beside it.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(user))
        ++entries;
    EXPECT_EQ(entries, 1U);
}

TEST_F(DataFolderTest, UserCopyFailsWithoutLeavingAFile) {
    shipPackage();
    const platform::DataFolder data =
        platform::DataFolder::forExecutable(bin(), xdg().c_str(), home().c_str());
    struct Case {
        const char* what;
        const char* name;
        std::uint64_t cap;
    };
    fs::create_directories(share() + "folder.txt");
    const Case cases[] = {
        {"past the cap", "town.txt", 4},
        {"no shipped file", "missing.txt", 1 << 20},
        {"shipped name is a folder", "folder.txt", 1 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::DataFolder::UserCopy copy = data.makeUserCopy(c.name, c.cap);
        EXPECT_EQ(copy.outcome, platform::DataFolder::UserCopy::Outcome::NotMade);
        EXPECT_EQ(copy.path, xdg() + "/telvarix/" + c.name);
        EXPECT_FALSE(fs::exists(xdg() + "/telvarix/" + c.name));
        EXPECT_TRUE(fs::is_empty(xdg() + "/telvarix"));
    }
}

// A copy killed half-way leaves its temporary file in the user's folder; the
// next copy of that file removes it, but not one that a copy under way
// (another copy of the program) holds, nor anything else.
TEST_F(DataFolderTest, LeftoversOfKilledCopiesGoAtTheNextCopy) {
    shipPackage();
    const platform::DataFolder data =
        platform::DataFolder::forExecutable(bin(), xdg().c_str(), home().c_str());
    const fs::path user = xdg() + "/telvarix";
    fs::create_directories(user);
    const testleftovers::Field field(user, "town.txt");
    ASSERT_TRUE(field.ready());

    const platform::DataFolder::UserCopy copy = data.makeUserCopy("town.txt", 1 << 20);
    ASSERT_EQ(copy.outcome, platform::DataFolder::UserCopy::Outcome::Ready);
    ASSERT_EQ(copy.path, (user / "town.txt").string());
    EXPECT_EQ(testfolder::readFile(copy.path), "shipped town.txt");
    EXPECT_EQ(testleftovers::namesIn(user), field.after({"town.txt"}));
    EXPECT_TRUE(field.linkTargetKept());
}

// What has the copy's name in the user's folder already is the copy when it
// is a regular file of the user, through a link or not; anything else is in
// the way: it stays as it is, and no copy is made beside it.
TEST_F(DataFolderTest, OnlyTheUsersRegularFileIsTakenAsTheirCopy) {
    using Outcome = platform::DataFolder::UserCopy::Outcome;
    shipPackage();
    const platform::DataFolder data =
        platform::DataFolder::forExecutable(bin(), xdg().c_str(), home().c_str());
    const fs::path user = xdg() + "/telvarix";
    const fs::path mine = root() + "/mine.txt";
    put(mine, "the user's own");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        Outcome outcome;
        fs::file_type kept;
    };
    const Case cases[] = {
        {"a link to nothing",
         [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nothing", p); },
         Outcome::InTheWay, fs::file_type::symlink},
        {"a link to a folder", [&](const fs::path& p) { fs::create_directory_symlink(user, p); },
         Outcome::InTheWay, fs::file_type::symlink},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, Outcome::InTheWay,
         fs::file_type::directory},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         Outcome::InTheWay, fs::file_type::fifo},
        {"another user's file",
         [](const fs::path& p) {
             // Only root can give a file away; elsewhere the case is left out.
             put(p, "theirs");
             if (::chown(p.c_str(), 65534, 65534) != 0)
                 fs::remove(p);
         },
         Outcome::InTheWay, fs::file_type::regular},
        {"a link to the user's file", [&](const fs::path& p) { fs::create_symlink(mine, p); },
         Outcome::Ready, fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(user);
        fs::create_directories(user);
        const fs::path town = user / "town.txt";
        c.plant(town);
        if (!fs::exists(fs::symlink_status(town)))
            continue;
        const platform::DataFolder::UserCopy copy = data.makeUserCopy("town.txt", 1 << 20);
        EXPECT_EQ(copy, (platform::DataFolder::UserCopy{c.outcome, town.string()}));
        EXPECT_EQ(fs::symlink_status(town).type(), c.kept);
        EXPECT_EQ(testleftovers::namesIn(user), std::vector<std::string>{"town.txt"});
    }
    EXPECT_EQ(testfolder::readFile(mine), "the user's own");
}

TEST_F(DataFolderTest, BesideTheExecutableTheFileIsItsOwnCopy) {
    put(bin() + "town.txt", "built");
    const platform::DataFolder data =
        platform::DataFolder::forExecutable(bin(), xdg().c_str(), home().c_str());
    EXPECT_EQ(data.makeUserCopy("town.txt", 1 << 20),
              (platform::DataFolder::UserCopy{platform::DataFolder::UserCopy::Outcome::Ready,
                                              bin() + "town.txt"}));
    EXPECT_FALSE(fs::exists(xdg()));
    EXPECT_FALSE(fs::exists(home()));
}

TEST(DataFolder, OneFolderReadsAndWritesThere) {
    const platform::DataFolder data("/some/where");
    EXPECT_FALSE(data.installed());
    EXPECT_EQ(data.readPath("town.txt"), "/some/where/town.txt");
    EXPECT_EQ(data.writePath("infa.txt"), "/some/where/infa.txt");
}

// Without the executable's folder (no /proc) the files are found nowhere:
// not in the working folder, which holds them here, and nothing is made
// there either.
TEST(DataFolder, NoExecutablePathIsNoFolder) {
    const testfolder::TempFolder working("telvarix-working");
    for (const char* name : {"town.txt", "mobile.txt", "infa.txt"})
        put(working.path() / name, "in the working folder");
    const testenv::WorkingFolder inIt(working.path());
    const testenv::NoExecutablePath noProc;
    ASSERT_EQ(platform::executableDir(), "");
    const platform::DataFolder data = platform::DataFolder::standard();
    EXPECT_FALSE(data.known());
    EXPECT_TRUE(platform::DataFolder("/some/where").known());
    EXPECT_EQ(data, platform::DataFolder(std::string()));
    for (const char* name : {"town.txt", "mobile.txt", "infa.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::readRegularFile(data.readPath(name), 1 << 20), std::nullopt);
        EXPECT_EQ(data.writePath(name), "");
        EXPECT_EQ(data.makeUserCopy(name, 1 << 20), platform::DataFolder::UserCopy{});
    }
    EXPECT_EQ(testleftovers::namesIn(working.path()),
              (std::vector<std::string>{"infa.txt", "mobile.txt", "town.txt"}));
}

} // namespace
