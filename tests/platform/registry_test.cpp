#include "../proxyenvironment.h"
#include "platform/registry.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

TEST(ProxyFromUrl, ReducedToHostAndPort) {
    struct Case {
        std::string url, want;
    } cases[] = {
        {"http://proxy.local:3128/", "proxy.local:3128"},
        {"http://user:secret@proxy.local:3128", "proxy.local:3128"},
        {"HTTP://10.0.0.1:8080/path?x=1", "10.0.0.1:8080"},
        {"proxy.local:3128", "proxy.local:3128"},
        {"  proxy.local:3128\n", "proxy.local:3128"},
        // No port, or an empty one, stays so: the run connects straight.
        {"http://proxy.local/", "proxy.local"},
        {"http://proxy.local:", "proxy.local:"},
        {"http://user@proxy.local:/", "proxy.local:"},
        {"http://[::1]", "[::1]"},
        {"http://[::1]:3128/", "[::1]:3128"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::proxyServerFromUrl(c.url), c.want) << c.url;
}

using testenv::ProxyEnvironment;

TEST(UserRegistry, ProxyServerFromTheEnvironment) {
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    struct Case {
        const char* lower;
        const char* upper;
        std::optional<std::string> want;
    } cases[] = {
        {"http://a.local:3128", "http://b.local:8080", "a.local:3128"},
        {nullptr, "http://b.local:8080", "b.local:8080"},
        {"", "http://b.local:8080", "b.local:8080"},
        {nullptr, nullptr, std::nullopt},
    };
    auto registry = platform::userRegistry();
    for (const auto& c : cases) {
        ProxyEnvironment env(c.lower, c.upper);
        EXPECT_EQ(registry->stringValue(key, "ProxyServer"), c.want)
            << (c.lower ? c.lower : "-") << " " << (c.upper ? c.upper : "-");
    }
    ProxyEnvironment env("http://a.local:3128", nullptr);
    EXPECT_EQ(registry->stringValue("SOFTWARE\\microsoft\\windows\\currentversion\\internet "
                                    "settings",
                                    "proxyserver"),
              "a.local:3128");
    EXPECT_EQ(registry->stringValue(key, "ProxyEnable"), std::nullopt);
    EXPECT_EQ(registry->stringValue("Software\\Korvantex\\Internet Settings", "ProxyServer"),
              std::nullopt);
}

TEST(UserRegistry, Keys) {
    auto registry = platform::userRegistry();
    EXPECT_TRUE(registry->keyExists("Software\\Microsoft\\Windows\\CurrentVersion"));
    EXPECT_TRUE(registry->keyExists("software\\microsoft\\windows\\currentversion"));
    EXPECT_FALSE(registry->keyExists("Software\\Korvantex"));
    EXPECT_FALSE(registry->keyExists("Software\\Microsoft"));
}

} // namespace
