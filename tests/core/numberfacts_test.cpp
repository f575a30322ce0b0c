// The lines a number tells of itself, and the rule that a Russian operator's
// line (the numbering registry's range) beats the library's older metadata.

#include "core/directory.h"
#include "core/numberfacts.h"
#include "core/numberowners.h"
#include "tests/core/fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

class NumberFactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_.write("country.txt", "Россия#7\nКазахстан#7\nГермания#49\n");
        data_.write("town.txt", "Самарская область#город#Самара#846\n");
        // 200 is no range of the library's metadata for Russia; 7200 is
        // Kazakhstan's.
        data_.write("mobile.txt", "Россия#Новый оператор#200\nКазахстан#Оператор#7200\n");
        data_.write("friends.txt", "");
        data_.write("zones.txt", "subject#Самарская область#Europe/Samara\n"
                                 "country#Россия#RU#Europe/Samara\n"
                                 "country#Казахстан#KZ#Asia/Almaty\n"
                                 "prefix#49#Europe/Berlin\n");
        fixture::RecordingFeedback feedback;
        directory_.LoadAll(data_.dir(), feedback);
    }
    V lines(const char* text) {
        const std::optional<core::PhoneNumber> number = core::ReadPhoneNumber(text);
        EXPECT_TRUE(number) << text;
        if (!number)
            return {};
        const core::NumberOwners owners(directory_, *number);
        return core::NumberFactLines(owners, *number, 1768475100000, core::ZoneNaming::Moscow);
    }
    fixture::DataDir data_;
    core::Directory directory_;
};

TEST_F(NumberFactsTest, LinesInTheirOrder) {
    EXPECT_EQ(lines("8 846 212-34-56"),
              (V{"Местное время: 15:05, UTC+4 (MSK+1)", "Международный формат: +7 846 212-34-56",
                 "Из России: 8 846 212-34-56", "Тип номера: городской"}));
    EXPECT_EQ(lines("+49 30 123456"), (V{"Местное время: 12:05, UTC+1 (Europe/Berlin)",
                                         "Международный формат: +49 30 123456",
                                         "Из России: 8 10 49 30 123456", "Тип номера: городской"}));
    EXPECT_EQ(lines("+49 30 12345678901234"),
              (V{"Местное время: 12:05, UTC+1 (Europe/Berlin)",
                 "Номер: номер такой длины в этой стране не бывает"}));
    // No time without a zone, nothing at all for a local number.
    EXPECT_EQ(lines("+380 44 123 4567").size(), 3u);
    EXPECT_EQ(lines("212-34-56"), V{});
}

TEST_F(NumberFactsTest, RussianOperatorsRangeBeatsTheLibrary) {
    // The library holds +7 200 ... no valid number; the Russian operator's
    // line of mobile.txt says it is one.
    EXPECT_EQ(lines("+7 200 123 45 67"),
              (V{"Местное время: 15:05, UTC+4 (MSK+1)", "Международный формат: +7 2001234567",
                 "Из России: 8 2001234567", "Тип номера: мобильный"}));
    // Another country's operator line is no registry's.
    const V kazakh = lines("+7 7200 123456");
    ASSERT_FALSE(kazakh.empty());
    EXPECT_NE(kazakh.back(), "Тип номера: мобильный");
}

} // namespace
