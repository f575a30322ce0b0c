#include "net/versioncheck.h"
#include "platform/text.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

TEST(VersionCheck, WhichTextsOffer) {
    struct Case {
        std::string text;
        bool offers;
    } cases[] = {
        {"2.3", true},
        {" 2.3 ", true},
        {"2.21", true},
        {"10", true},
        {"1e1", true},
        {"0.3E+1", true},
        {"+2.3", true},
        {"   3.", true},
        {"2.3\r\n", false},
        {"2.3\n", false},
        {"2,3", false},
        {"2.2", false},
        {"2.20", false},
        {"+2.2", false},
        {"2.10", false},
        {"", false},
        {"   ", false},
        {".", false},
        {"-3", false},
        {"2.3x", false},
        {"2 .3", false},
        {"2.3.1", false},
        {"v2.3", false},
        {"1e", false},
        {"\t2.3", false},
        {"0x3", false},
        {"22e-1", false},
        {"22E-2", false},
        {"2.3" + std::string(252, ' ') + "x", true},
        {"2.3" + std::string(251, ' ') + "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::offersUpdate(c.text), c.offers) << '"' << c.text << '"';
}

TEST(VersionCheck, NumbersIgnoreTheLocale) {
    // A locale whose decimal separator is the comma, where the system has it.
    std::string old = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    EXPECT_EQ(net::versionNumber("2.5"), 2.5);
    EXPECT_EQ(net::versionNumber("2,5"), std::nullopt);
    EXPECT_EQ(net::versionNumber(".5"), 0.5);
    EXPECT_EQ(net::versionNumber("-1.5e2"), -150.0);
    std::setlocale(LC_ALL, old.c_str());
}

TEST(VersionCheck, OfferText) {
    EXPECT_EQ(platform::cp1251ToUtf8(net::offerText(" 2.3 ")),
              "Доступно обновление программы до версии -  2.3   \r\n\t    Скачать новую версию?");
    EXPECT_EQ(platform::cp1251ToUtf8(net::offerCaption()), "Новая версия");
}

} // namespace
