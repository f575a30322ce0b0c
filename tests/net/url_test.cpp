#include "net/url.h"

#include <gtest/gtest.h>

namespace {

TEST(Url, Parse) {
    struct Case {
        std::string address;
        bool ok;
        std::string host = {};
        int port = 0;
        std::string target = {}, hostHeader = {}, absolute = {};
    } cases[] = {
        {"http://www.korvantex.ru/phone/infa.txt", true, "www.korvantex.ru", 80, "/phone/infa.txt",
         "www.korvantex.ru", "http://www.korvantex.ru:80/phone/infa.txt"},
        {"HTTP://Host.Example:8080", true, "host.example", 8080, "/", "host.example:8080",
         "http://host.example:8080/"},
        {"http://h?q=1#frag", true, "h", 80, "/?q=1", "h", "http://h:80/?q=1"},
        {"http://user:pw@h/a b", true, "h", 80, "/a%20b", "h", "http://h:80/a%20b"},
        {"http://[::1]:81/x", true, "::1", 81, "/x", "[::1]:81", "http://[::1]:81/x"},
        {"https://h/", true, "h", 443, "/", "h:443", "https://h:443/"},
        {"ftp://h/", false},
        {"h/phone", false},
        {"http://:80/", false},
        {"http://h:0/", false},
        {"http://h:65536/", false},
        {"http://h:8x/", false},
        {"http://bad host/", false},
    };
    for (const auto& c : cases) {
        auto url = net::parseUrl(c.address);
        ASSERT_EQ(url.has_value(), c.ok) << c.address;
        if (!url)
            continue;
        EXPECT_EQ(url->host, c.host) << c.address;
        EXPECT_EQ(url->port, c.port) << c.address;
        EXPECT_EQ(url->target, c.target) << c.address;
        EXPECT_EQ(url->hostHeader(), c.hostHeader) << c.address;
        EXPECT_EQ(url->absolute(), c.absolute) << c.address;
    }
}

TEST(Url, ResolveLocation) {
    auto base = net::parseUrl("http://h:81/phone/infa.txt?x=1");
    ASSERT_TRUE(base);
    struct Case {
        std::string location, want; // empty want: cannot be followed
    } cases[] = {
        {"version.txt", "http://h:81/phone/version.txt"},
        {"../support/", "http://h:81/support/"},
        {"./a/./b/../c", "http://h:81/phone/a/c"},
        {"/products/phones/", "http://h:81/products/phones/"},
        {"?y=2", "http://h:81/phone/infa.txt?y=2"},
        {"#top", "http://h:81/phone/infa.txt?x=1"},
        {"//other/p", "http://other:80/p"},
        {"http://other:82/p", "http://other:82/p"},
        {"https://other/p", "https://other:443/p"},
        {"/../../etc", "http://h:81/etc"},
        {"mailto://x", ""},
    };
    for (const auto& c : cases) {
        auto url = net::resolveUrl(*base, c.location);
        EXPECT_EQ(url ? url->absolute() : "", c.want) << c.location;
    }
}

} // namespace
