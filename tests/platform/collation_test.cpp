// The collation of the user's locale: taken from LC_ALL, LC_COLLATE or LANG,
// the first that is set, and the root collation where ICU cannot open the
// locale's (a name of twelve letters or more: no language has one).

#include "../hostileenv.h"
#include "platform/text.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using platform::CaseRule;
using platform::CollationInUse;
using testenv::LocaleGuard;

// Latin and Cyrillic: the root collation puts Latin first, the Russian one
// Cyrillic.
const std::string kLatin = "Zambia";
const std::string kCyrillic = platform::utf8ToCp1251("Австрия");

struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcCollate;
    const char* lang;
    CollationInUse inUse;
    const char* variable; // where the locale was taken from
    bool russian;         // the Russian order, else the root one
};

const LocaleCase kLocales[] = {
    {"Russian", nullptr, nullptr, "ru_RU.UTF-8", CollationInUse::Locale, "LANG", true},
    {"none set", nullptr, nullptr, nullptr, CollationInUse::Locale, nullptr, false},
    {"C", nullptr, nullptr, "C.UTF-8", CollationInUse::Locale, "LANG", false},
    // ICU opens its own fallback, the root, for a well-formed name it lacks.
    {"unknown language", nullptr, nullptr, "xx_YY.UTF-8", CollationInUse::Locale, "LANG", false},
    {"twelve letters", nullptr, nullptr, "abcdefghijkl", CollationInUse::Root, "LANG", false},
    {"long, with code set and modifier", nullptr, nullptr, "abcdefghijklmnop.UTF-8@euro",
     CollationInUse::Root, "LANG", false},
    {"digits", nullptr, nullptr, "1234567890123", CollationInUse::Root, "LANG", false},
    {"long language with a country", nullptr, nullptr, "abcdefghijklmnopqrstuvwxyz_RU",
     CollationInUse::Root, "LANG", false},
    {"long LC_ALL over LANG", "abcdefghijklmnopqrstuvwxyz_RU", nullptr, "ru_RU.UTF-8",
     CollationInUse::Root, "LC_ALL", false},
    {"long LC_COLLATE over LANG", nullptr, "abcdefghijkl.UTF-8", "ru_RU.UTF-8",
     CollationInUse::Root, "LC_COLLATE", false},
    {"LC_ALL over broken ones", "ru_RU.UTF-8", "abcdefghijkl", "abcdefghijkl",
     CollationInUse::Locale, "LC_ALL", true},
    {"an empty LC_ALL is not set", "", "abcdefghijkl", "ru_RU.UTF-8", CollationInUse::Root,
     "LC_COLLATE", false},
};

// Each locale opens its collation or the root one in its place, and orders,
// keys and compares by it: a fallback's keys are the root collation's own.
TEST(Collation, LocalesAndTheirFallback) {
    std::string rootKeys[2];
    {
        const LocaleGuard root(nullptr, nullptr, nullptr);
        rootKeys[0] = platform::collationKey(kCyrillic, CaseRule::Ignore);
        rootKeys[1] = platform::collationKey(kCyrillic, CaseRule::Respect);
    }
    for (const LocaleCase& c : kLocales) {
        SCOPED_TRACE(c.name);
        const LocaleGuard locale(c.lcAll, c.lcCollate, c.lang);
        CollationInUse inUse = CollationInUse::None;
        ASSERT_NO_THROW(inUse = platform::prepareCollation());
        EXPECT_EQ(inUse, c.inUse);
        if (c.variable)
            EXPECT_STREQ(platform::collationLocaleVariable(), c.variable);
        else
            EXPECT_EQ(platform::collationLocaleVariable(), nullptr);
        for (CaseRule rule : {CaseRule::Ignore, CaseRule::Respect}) {
            EXPECT_EQ(platform::collate(kCyrillic, kLatin, rule), c.russian ? -1 : 1);
            const std::string key = platform::collationKey(kCyrillic, rule);
            EXPECT_EQ(key < platform::collationKey(kLatin, rule), c.russian);
            if (c.inUse == CollationInUse::Root) {
                EXPECT_EQ(key, rootKeys[rule == CaseRule::Ignore ? 0 : 1]);
            }
        }
    }
}

// Where not even the root collation opens, every comparison throws: the
// callers' failure scopes hold it (a loader's sort, a view's build).
TEST(Collation, NoneThrowsOnEveryUse) {
    {
        const testenv::NoCollation none;
        EXPECT_EQ(platform::prepareCollation(), CollationInUse::None);
        EXPECT_THROW(platform::collate(kLatin, kCyrillic, CaseRule::Ignore), std::runtime_error);
        EXPECT_THROW(platform::collationKey(kLatin, CaseRule::Respect), std::runtime_error);
        EXPECT_THROW(platform::KeyMaker maker(CaseRule::Ignore), std::runtime_error);
    }
    EXPECT_EQ(platform::prepareCollation(), CollationInUse::Locale);
    EXPECT_EQ(platform::collate(kLatin, kCyrillic, CaseRule::Ignore), 1);
}

} // namespace
