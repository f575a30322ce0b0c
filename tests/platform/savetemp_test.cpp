// The one saver: what it leaves in the target's folder when it places a new
// file, replaces one, or is dropped half-way.

#include "../leftovers.h"
#include "../tempfolder.h"
#include "platform/savetemp.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::SaveTemp;
using testleftovers::namesIn;

unsigned modeOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777U;
}

// A new file never takes the place of what got the name while it was
// written; whatever that is, it stays as it was, and the new file goes.
TEST(SaveTemp, PlacedOnlyWhereNothingHasTheName) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> meanwhile;
        SaveTemp::Placed placed;
        fs::file_type left;
        std::string bytes;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, SaveTemp::Placed::Made, fs::file_type::regular, "new"},
        {"another run's copy", [](const fs::path& p) { testleftovers::plant(p, "theirs"); },
         SaveTemp::Placed::NameTaken, fs::file_type::regular, "theirs"},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink("nothing", p); },
         SaveTemp::Placed::NameTaken, fs::file_type::symlink, ""},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         SaveTemp::Placed::NameTaken, fs::file_type::directory, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfolder::TempFolder dir("telvarix-savetemp");
        const fs::path target = dir.path() / "town.txt";
        std::optional<SaveTemp> save = SaveTemp::beside(target.string());
        ASSERT_TRUE(save);
        ASSERT_TRUE(save->write("new"));
        c.meanwhile(target);
        EXPECT_EQ(save->placeNew(), c.placed);
        EXPECT_EQ(fs::symlink_status(target).type(), c.left);
        if (c.left == fs::file_type::regular) {
            EXPECT_EQ(testfolder::readFile(target), c.bytes);
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"town.txt"});
    }
}

// A replaced file keeps its permissions; a new one is the user's alone.
TEST(SaveTemp, ReplaceKeepsThePermissionsOfTheFileItReplaces) {
    testfolder::TempFolder dir("telvarix-savetemp");
    const fs::path target = dir.path() / "infa.txt";
    for (const auto& [before, after] : {std::pair{0U, 0600U}, std::pair{0644U, 0644U}}) {
        if (before != 0) {
            ASSERT_EQ(::chmod(target.c_str(), before), 0);
        }
        std::optional<SaveTemp> save = SaveTemp::beside(target.string());
        ASSERT_TRUE(save);
        ASSERT_TRUE(save->write("text " + std::to_string(before)));
        ASSERT_TRUE(save->replace());
        EXPECT_EQ(testfolder::readFile(target), "text " + std::to_string(before));
        EXPECT_EQ(modeOf(target), after);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"infa.txt"});
    }
}

// A save given up half-way, moved from one holder to another on the way,
// leaves the old file as it was and nothing beside it.
TEST(SaveTemp, ASaveDroppedHalfWayLeavesNothing) {
    testfolder::TempFolder dir("telvarix-savetemp");
    const fs::path target = dir.path() / "kvPhone.ini";
    testleftovers::plant(target, "old");
    {
        std::optional<SaveTemp> save = SaveTemp::beside(target.string());
        ASSERT_TRUE(save);
        ASSERT_TRUE(save->write("half"));
        EXPECT_EQ(namesIn(dir.path()).size(), 2U);
        SaveTemp moved = std::move(*save);
        save.reset();
        EXPECT_TRUE(fs::exists(moved.path()));
    }
    EXPECT_EQ(testfolder::readFile(target), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"kvPhone.ini"});
}

} // namespace
