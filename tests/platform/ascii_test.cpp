// The ASCII digits whatever the locale: no cp1251 letter or other byte is one.

#include "platform/ascii.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(AsciiDigits, Cases) {
    struct Case {
        std::string text;
        bool allDigits;
    } cases[] = {
        {"0123456789", true}, {"7", true},     {"", false},         {" 12", false},
        {"12 ", false},       {"1-2", false},  {"/", false},        {":", false},
        {"+7", false},        {"\xB3", false}, {"\xD0\x30", false}, {"\xE7", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::allAsciiDigits(c.text), c.allDigits) << c.text;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(platform::isAsciiDigit(c), b >= '0' && b <= '9') << b;
    }
}

} // namespace
