#include "net/cookiejar.h"

#include <gtest/gtest.h>

namespace {

using Clock = net::CookieJar::Clock;

net::Url at(const std::string& address) {
    return *net::parseUrl(address);
}

// A fixed moment, so that the dates below are in its past or future.
const Clock::time_point kNow = Clock::from_time_t(1700000000); // November 2023

TEST(CookieJar, WhereACookieGoes) {
    struct Case {
        std::string setCookie, from, to;
        bool sent;
    } cases[] = {
        {"a=1", "http://h/phone/infa.txt", "http://h/phone/version.txt", true},
        {"a=1", "http://h/phone/infa.txt", "http://h/phones/x", false},
        {"a=1", "http://h/phone/infa.txt", "http://h:8080/phone/x", true},
        {"a=1", "http://h/phone/infa.txt", "http://sub.h/phone/x", false},
        {"a=1; Path=/", "http://h/phone/infa.txt", "http://h/other", true},
        {"a=1; path=/phone/", "http://h/x", "http://h/phone/version.txt", true},
        {"a=1; Path=/phone", "http://h/x", "http://h/phonebook", false},
        {"a=1; Domain=.example.ru", "http://www.example.ru/", "http://shop.example.ru/", true},
        {"a=1; Domain=example.ru", "http://www.example.ru/", "http://example.ru/", true},
        {"a=1; Domain=other.ru", "http://www.example.ru/", "http://other.ru/", false},
        {"a=1; Domain=other.ru", "http://www.example.ru/", "http://www.example.ru/", false},
        {"a=1; Secure", "http://h/", "http://h/", false},
        {"a=1; Max-Age=60", "http://h/", "http://h/", true},
        {"a=1; Max-Age=0", "http://h/", "http://h/", false},
        {"a=1; Expires=Wed, 09 Jun 2100 10:18:14 GMT", "http://h/", "http://h/", true},
        {"a=1; Expires=Thu, 01-Jan-1970 00:00:01 GMT", "http://h/", "http://h/", false},
        {"a=1; Expires=Thu, 01-Jan-70 00:00:01 GMT; Max-Age=60", "http://h/", "http://h/", true},
        // Beyond the years the clock holds: the year 9999 of "never", a lifetime
        // of thousands of years, a date of 1601.
        {"a=1; Expires=Fri, 31 Dec 9999 23:59:59 GMT", "http://h/", "http://h/", true},
        {"a=1; Max-Age=99999999999", "http://h/", "http://h/", true},
        {"a=1; Expires=Mon, 01 Jan 1601 00:00:00 GMT", "http://h/", "http://h/", false},
        {"novalue", "http://h/", "http://h/", false},
        {"=1", "http://h/", "http://h/", false},
    };
    for (const auto& c : cases) {
        net::CookieJar jar;
        jar.setCookie(c.setCookie, at(c.from), kNow);
        EXPECT_EQ(jar.cookieHeader(at(c.to), kNow), c.sent ? "a=1" : "")
            << c.setCookie << " to " << c.to;
    }
}

TEST(CookieJar, ReplacedExpiredAndOrdered) {
    net::CookieJar jar;
    auto from = at("http://h/phone/infa.txt");
    jar.setCookie("first=1; Path=/", from, kNow);
    jar.setCookie("deep=2; Path=/phone/", from, kNow);
    jar.setCookie("second=3; Path=/", from, kNow);
    EXPECT_EQ(jar.cookieHeader(at("http://h/phone/x"), kNow), "deep=2; first=1; second=3");
    jar.setCookie("first=9; Path=/", from, kNow);
    EXPECT_EQ(jar.cookieHeader(at("http://h/phone/x"), kNow), "deep=2; first=9; second=3");
    jar.setCookie("deep=; Path=/phone/; Max-Age=-1", from, kNow);
    EXPECT_EQ(jar.cookieHeader(at("http://h/phone/x"), kNow), "first=9; second=3");
    // Time passes for a cookie with a lifetime.
    jar.setCookie("brief=1; Path=/; Max-Age=5", from, kNow);
    EXPECT_EQ(jar.cookieHeader(at("http://h/"), kNow + std::chrono::seconds(6)),
              "first=9; second=3");
}

TEST(CookieJar, SetCookie2Lists) {
    net::CookieJar jar;
    jar.setCookie2("a=\"1\"; Version=\"1\"; Path=\"/\", b=2; Version=1, c=3; Max-Age=0",
                   at("http://h/x"), kNow);
    EXPECT_EQ(jar.cookieHeader(at("http://h/y"), kNow), "a=1; b=2");
}

// A header line may carry any byte but LF; a control byte in a cookie's name
// or value would go back raw in the Cookie line (a bare CR starts a header of
// the server's choosing there), so such a cookie is ignored, and so is one
// with a control byte in an attribute. Tabs around a name, a value or an
// attribute are blanks and trimmed; a tab inside a name or value is a control
// byte like the others, as the jar sends none.
TEST(CookieJar, ControlBytesDropTheCookie) {
    const std::string bytes[] = {"\r", "\n", std::string(1, '\0'), "\x7f", "\x01", "\x1f", "\t"};
    const auto from = at("http://h/phone/infa.txt");
    for (const std::string& b : bytes) {
        const std::string cases[] = {
            "a" + b + "X-Injected: 1=v", // in the name
            "a=b" + b + "X-Injected: 1", // in the value
            b + "a=b",                   // before the name
            "a=b; Path=/" + b + "phone", // in an attribute
        };
        for (const std::string& bad : cases) {
            if (b == "\t" && bad.front() == '\t')
                continue; // a leading tab is a blank
            net::CookieJar jar;
            jar.setCookie("good=1; Path=/", from, kNow);
            jar.setCookie(bad, from, kNow);
            jar.setCookie2("v2=\"" + bad + "\"", from, kNow);
            EXPECT_EQ(jar.cookieHeader(from, kNow), "good=1") << testing::PrintToString(bad);
            // Nor does it replace a cookie of its name.
            jar.setCookie("a=1", from, kNow);
            jar.setCookie("a=" + b + "1", from, kNow);
            EXPECT_EQ(jar.cookieHeader(from, kNow), "a=1; good=1") << testing::PrintToString(b);
        }
    }
}

TEST(CookieJar, TabsAroundAreBlanks) {
    net::CookieJar jar;
    const auto from = at("http://h/phone/infa.txt");
    jar.setCookie("\ta\t=\tb\t;\tPath=/\t", from, kNow);
    jar.setCookie2("\tc=\"d\"\t;\tVersion=1", from, kNow);
    EXPECT_EQ(jar.cookieHeader(at("http://h/x"), kNow), "a=b");
    EXPECT_EQ(jar.cookieHeader(from, kNow), "c=d; a=b");
}

} // namespace
