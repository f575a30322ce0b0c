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
        ASSERT_EQ(keys.ends.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); i += 997)
            EXPECT_EQ(keys[i], platform::collationKey(texts[i], rule)) << i;
        EXPECT_EQ(keys[texts.size() - 1], platform::collationKey(texts.back(), rule));
    }
    EXPECT_TRUE(platform::collationKeys({}, platform::CaseRule::Ignore).ends.empty());
}

} // namespace
