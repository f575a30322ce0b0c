#include "platform/text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// A list long enough to be shared among threads gives each text the key it
// has alone, in the list's order, for both case rules.
TEST(CollationKeys, ManyAtOnceAsOneByOne) {
    std::mt19937 rng(7);
    std::vector<std::string> texts(100000);
    for (auto& t : texts) {
        t.resize(rng() % 40);
        for (char& c : t)
            c = static_cast<char>(rng() % 256);
    }
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    for (auto rule : {platform::CaseRule::Ignore, platform::CaseRule::Respect}) {
        const platform::CollationKeys keys = platform::collationKeys(views, rule);
        ASSERT_EQ(keys.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); i += 997)
            EXPECT_EQ(keys[i], platform::collationKey(texts[i], rule)) << i;
        EXPECT_EQ(keys[texts.size() - 1], platform::collationKey(texts.back(), rule));
    }
    EXPECT_EQ(platform::collationKeys({}, platform::CaseRule::Ignore).size(), 0u);
}

// Keys compare as their texts do, for both rules (with case ignored, keys
// and texts together), over texts the collation weighs alike in odd ways;
// with case ignored, two texts are equal exactly when their upper-cased
// bytes are.
TEST(CollationKeys, CompareAsTheTexts) {
    const std::string alphabet =
        platform::utf8ToCp1251("аАёЁеЕ№NnoO .…Tt™") + std::string("\x01\xad\xa0", 3);
    std::mt19937 rng(11);
    std::vector<std::string> texts;
    for (int i = 0; i < 600; ++i) {
        std::string t(rng() % 4, ' ');
        for (char& c : t)
            c = alphabet[rng() % alphabet.size()];
        texts.push_back(t);
    }
    const auto sign = [](auto v) { return (v > 0) - (v < 0); };
    int caseOnly = 0;
    for (auto rule : {platform::CaseRule::Ignore, platform::CaseRule::Respect}) {
        std::vector<std::string> keys;
        keys.reserve(texts.size());
        for (const auto& t : texts)
            keys.push_back(platform::collationKey(t, rule));
        for (std::size_t a = 0; a < texts.size(); ++a) {
            for (std::size_t b = 0; b < texts.size(); ++b) {
                const int byText = platform::collate(texts[a], texts[b], rule);
                const int byKey =
                    rule == platform::CaseRule::Ignore
                        ? platform::compareIgnoringCase(keys[a], texts[a], keys[b], texts[b])
                        : sign(keys[a].compare(keys[b]));
                ASSERT_EQ(byText, byKey)
                    << testing::PrintToString(texts[a]) << " " << testing::PrintToString(texts[b]);
                if (rule == platform::CaseRule::Ignore) {
                    const bool sameUpper =
                        platform::upperCp1251(texts[a]) == platform::upperCp1251(texts[b]);
                    ASSERT_EQ(byText == 0, sameUpper) << testing::PrintToString(texts[a]) << " "
                                                      << testing::PrintToString(texts[b]);
                    caseOnly += sameUpper && texts[a] != texts[b];
                }
            }
        }
    }
    EXPECT_GT(caseOnly, 100); // texts that differ in case alone were met
}

} // namespace
