// libphonenumber's verdict on whole numbers of several countries: region,
// validity, type and the written forms.

#include "platform/numberplan.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using platform::NumberFit;
using platform::NumberKind;

TEST(NumberPlan, NumbersOfSeveralCountries) {
    const struct Case {
        const char* digits;
        const char* region;
        NumberFit fit;
        NumberKind kind;
        const char* international;
        const char* fromRussia;
    } cases[] = {
        {"78462123456", "RU", NumberFit::Valid, NumberKind::FixedLine, "+7 846 212-34-56",
         "8 846 212-34-56"},
        {"79101234567", "RU", NumberFit::Valid, NumberKind::Mobile, "+7 910 123-45-67",
         "8 910 123-45-67"},
        {"78005553535", "RU", NumberFit::Valid, NumberKind::TollFree, "+7 800 555-35-35",
         "8 800 555-35-35"},
        {"77172123456", "KZ", NumberFit::Valid, NumberKind::FixedLine, "+7 7172 12 34 56",
         "8 7172 12 34 56"},
        {"18765021234", "JM", NumberFit::Valid, NumberKind::Mobile, "+1 876-502-1234",
         "8 10 1 876-502-1234"},
        {"12125550100", "US", NumberFit::Valid, NumberKind::FixedLineOrMobile, "+1 212-555-0100",
         "8 10 1 212-555-0100"},
        {"14165550100", "CA", NumberFit::Valid, NumberKind::FixedLineOrMobile, "+1 416-555-0100",
         "8 10 1 416-555-0100"},
        {"442079460000", "GB", NumberFit::Valid, NumberKind::FixedLine, "+44 20 7946 0000",
         "8 10 44 20 7946 0000"},
        {"447400123456", "GB", NumberFit::Valid, NumberKind::Mobile, "+44 7400 123456",
         "8 10 44 7400 123456"},
        {"4930123456", "DE", NumberFit::Valid, NumberKind::FixedLine, "+49 30 123456",
         "8 10 49 30 123456"},
        // A length the country has no number of, and one of a right length
        // but no valid range.
        {"4420794600001", "", NumberFit::ImpossibleLength, NumberKind::Unknown, "+44 20794600001",
         "8 10 44 20794600001"},
        {"442079460", "", NumberFit::NotValid, NumberKind::Unknown, "+44 2079460",
         "8 10 44 2079460"},
        {"7846212345", "RU", NumberFit::ImpossibleLength, NumberKind::Unknown, "+7 846212345",
         "8 846212345"},
        {"12125550", "", NumberFit::ImpossibleLength, NumberKind::Unknown, "+1 2125550",
         "8 10 1 2125550"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        const std::optional<platform::NumberPlanFacts> facts = platform::describeNumber(c.digits);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->region, c.region);
        EXPECT_EQ(facts->fit, c.fit);
        EXPECT_EQ(facts->kind, c.kind);
        EXPECT_EQ(facts->international, c.international);
        EXPECT_EQ(facts->fromRussia, c.fromRussia);
    }
}

TEST(NumberPlan, NoCallingCodeNoFacts) {
    for (const char* digits : {"", "0123456789", "99912345678", "12a4567890", "+12125550100"})
        EXPECT_FALSE(platform::describeNumber(digits)) << digits;
}

} // namespace
