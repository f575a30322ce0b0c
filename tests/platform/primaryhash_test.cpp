#include "platform/text.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Short texts over bytes that the collation treats in odd ways: letters in
// both cases, controls and the soft hyphen it ignores, the no-break space,
// the numero sign that reads "No", the byte cp1251 leaves undefined.
std::vector<std::string> oddTexts() {
    const std::string alphabet = platform::utf8ToCp1251("аАбБёЁеЕ№NnoO -#Ll·cChHaAsS") +
                                 std::string("\x01\x1f\xad\xa0\x98\x7f", 6);
    std::mt19937 rng(42);
    // Hungarian writes a long "cs" as "ccs" and collates it as "cscs".
    std::vector<std::string> texts = {"ccs", "cscs", "CCS", "CsCs", "ccsa", "cscsa"};
    for (int i = 0; i < 3000; ++i) {
        std::string t(1 + rng() % 4, ' ');
        for (char& c : t)
            c = alphabet[rng() % alphabet.size()];
        texts.push_back(t);
    }
    return texts;
}

class LocaleGuard {
public:
    explicit LocaleGuard(const char* lang) {
        if (const char* v = std::getenv("LANG"))
            old_ = v;
        setenv("LANG", lang, 1);
        platform::resetCollation();
    }
    ~LocaleGuard() {
        if (old_)
            setenv("LANG", old_->c_str(), 1);
        else
            unsetenv("LANG");
        platform::resetCollation();
    }

private:
    std::optional<std::string> old_;
};

// Texts the case-ignoring collation calls equal hash equal, whatever the
// bytes that make them equal, also where letters contract ("L·" everywhere,
// "ch" in Slovak, "aa" in Danish, "ccs" in Hungarian).
TEST(PrimaryHash, EqualTextsHashEqual) {
    const auto texts = oddTexts();
    for (const char* lang : {"ru_RU.UTF-8", "C", "sk_SK.UTF-8", "da_DK.UTF-8", "hu_HU.UTF-8"}) {
        SCOPED_TRACE(lang);
        LocaleGuard guard(lang);
        const platform::PrimaryHash* hash = platform::primaryHash();
        ASSERT_NE(hash, nullptr);
        std::vector<std::string> keys;
        std::vector<std::uint64_t> hashes;
        for (const auto& t : texts) {
            keys.push_back(platform::collationKey(t, platform::CaseRule::Ignore));
            hashes.push_back(hash->of(t));
        }
        int equalPairs = 0, differentHashes = 0;
        for (std::size_t a = 0; a < texts.size(); ++a) {
            for (std::size_t b = a + 1; b < texts.size(); ++b) {
                if (keys[a] == keys[b]) {
                    ++equalPairs;
                    EXPECT_EQ(hashes[a], hashes[b]) << testing::PrintToString(texts[a]) << " "
                                                    << testing::PrintToString(texts[b]);
                } else if (hashes[a] != hashes[b]) {
                    ++differentHashes;
                }
            }
        }
        // Both sides of the rule were met: equal texts, and different ones told apart.
        EXPECT_GT(equalPairs, 500);
        EXPECT_GT(differentHashes, 1000000);
    }
}

} // namespace
