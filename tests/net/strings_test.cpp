#include "net/shortstring.h"
#include "net/strictint.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(StrictToInt, Cases) {
    struct Case {
        std::string text;
        std::optional<std::int32_t> want;
    } cases[] = {
        {"3128", 3128},
        {"   8080", 8080},
        {"+80", 80},
        {"-5", -5},
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$7FFFFFFF", 2147483647},
        {"2147483648", std::nullopt},
        {"$80000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"80 ", std::nullopt},
        {"\t80", std::nullopt},
        {"8o", std::nullopt},
        {"3128;https=p:3129", std::nullopt},
        {"abc", std::nullopt},
        {"1e3", std::nullopt},
        {"$G", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::strictToInt(c.text), c.want) << '"' << c.text << '"';
}

TEST(CharSplit, BeforeAndAfterTheFirstColon) {
    struct Case {
        std::string s, before, after;
    } cases[] = {
        {"proxy:3128", "proxy", "3128"}, {":8080", "", "8080"}, {"proxy", "proxy", ""},
        {"proxy:", "proxy", ""},         {"a:b:c", "a", "b:c"}, {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(net::BeforeChar(c.s, ':'), c.before) << c.s;
        EXPECT_EQ(net::AfterChar(c.s, ':'), c.after) << c.s;
    }
    EXPECT_EQ(net::shortString(std::string(300, 'q')), std::string(255, 'q'));
    EXPECT_EQ(net::shortString("short"), "short");
}

} // namespace
