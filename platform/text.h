#pragma once

// Text in code page 1251, the encoding of the data files and the settings file.
// Bytes stay cp1251 everywhere in the program; they are decoded only where the
// window toolkit or a terminal shows them.

#include <string>
#include <string_view>

namespace platform {

std::u16string cp1251ToUtf16(std::string_view bytes);
std::string cp1251ToUtf8(std::string_view bytes);

// Characters that code page 1251 cannot hold become '?'. Callers that must
// not lose anything check with fitsCp1251 first.
std::string utf16ToCp1251(std::u16string_view text);
std::string utf8ToCp1251(std::string_view text);
bool fitsCp1251(std::u16string_view text);

// The byte-wise upper-casing of cp1251 text used by the searches: every letter
// that has a capital in cp1251 (Latin and Cyrillic, ё, і, ў, ї, є, ґ ...) gets it.
char upperCp1251(char c);
// The same as a table of 256 bytes, for loops over long texts.
const char* upperCp1251Table();
std::string upperCp1251(std::string_view bytes);

// Comparison by the collation of the user's locale (LC_ALL, LC_COLLATE, LANG).
enum class CaseRule {
    Ignore, // letter case does not count: the holders' order and equality
    Respect // letter case counts: the order of tree nodes
};

// Sort keys compare with a plain byte comparison exactly as the collation
// compares the texts they were made from.
std::string collationKey(std::string_view cp1251, CaseRule rule);
int collate(std::string_view a, std::string_view b, CaseRule rule);

// The ICU locale name taken from the environment, "" for the root collation.
std::string collationLocale();

// Tests switch the locale at run time; the collators are made anew on the next use.
void resetCollation();

} // namespace platform
