#include "../envguard.h"
#include "platform/display.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(Display, MissingOnlyWhenEveryPlatformNeedsOne) {
    struct Case {
        platform::DisplayRequest request;
        bool missing;
    } cases[] = {
        {{"", "", ""}, true},
        {{":0", "", ""}, false},
        {{"", "wayland-0", ""}, false},
        {{"", "", "xcb"}, true},
        {{"", "", "wayland"}, true},
        {{"", "", "wayland-egl"}, true},
        {{"", "", "xcb:nograb"}, true},
        {{"", "", "wayland;xcb"}, true},
        {{"", "", "offscreen"}, false},
        {{"", "", "offscreen:fontengine=freetype"}, false},
        {{"", "", "minimal"}, false},
        {{"", "", "linuxfb"}, false},
        {{"", "", "vnc"}, false},
        // A fallback that needs no display is tried when the first fails.
        {{"", "", "xcb;offscreen"}, false},
        {{"", "", "xcb;"}, true},
        {{":1", "", "xcb"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::displayMissing(c.request), c.missing)
            << "DISPLAY=" << c.request.display << " WAYLAND_DISPLAY=" << c.request.waylandDisplay
            << " QT_QPA_PLATFORM=" << c.request.platforms;
}

// The toolkit's own options win over the environment, with one dash or two.
TEST(Display, ToolkitOptionsWin) {
    struct Case {
        std::vector<std::string> args;
        std::string display, platforms;
    } cases[] = {
        {{"telvarix"}, "", ""},
        {{"telvarix", "KORVANTEX"}, "", ""},
        {{"telvarix", "-display", ":3"}, ":3", ""},
        {{"telvarix", "--display", ":4"}, ":4", ""},
        {{"telvarix", "KORVANTEX", "-platform", "offscreen"}, "", "offscreen"},
        {{"telvarix", "--platform", "vnc"}, "", "vnc"},
        // An option without its value is not one.
        {{"telvarix", "-display"}, "", ""},
        {{"telvarix", "display", ":5"}, "", ""},
    };
    const testenv::EnvGuard display("DISPLAY", nullptr);
    const testenv::EnvGuard platforms("QT_QPA_PLATFORM", nullptr);
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    ASSERT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    for (auto& c : cases) {
        std::vector<char*> argv;
        for (auto& arg : c.args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const platform::DisplayRequest got =
            platform::displayRequest(static_cast<int>(c.args.size()), argv.data());
        EXPECT_EQ(got.display, c.display) << c.args.back();
        EXPECT_EQ(got.platforms, c.platforms) << c.args.back();
    }
}

TEST(Display, ReadFromTheEnvironment) {
    const testenv::EnvGuard display("DISPLAY", ":7");
    const testenv::EnvGuard wayland("WAYLAND_DISPLAY", "wayland-9");
    const testenv::EnvGuard platforms("QT_QPA_PLATFORM", "offscreen");
    ASSERT_STREQ(std::getenv("DISPLAY"), ":7");
    ASSERT_STREQ(std::getenv("WAYLAND_DISPLAY"), "wayland-9");
    ASSERT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
    char name[] = "telvarix";
    char* argv[] = {name, nullptr};
    const platform::DisplayRequest got = platform::displayRequest(1, argv);
    EXPECT_EQ(got.display, ":7");
    EXPECT_EQ(got.waylandDisplay, "wayland-9");
    EXPECT_EQ(got.platforms, "offscreen");
}

} // namespace
