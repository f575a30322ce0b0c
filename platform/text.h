#pragma once

// Text in code page 1251, the encoding of the data files and the settings file.
// Bytes stay cp1251 everywhere in the program; they are decoded only where the
// window toolkit or a terminal shows them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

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
    // Letter case does not count, and nothing else is ignored: the holders'
    // order and equality. Texts are equal only when their upper-cased bytes
    // are; "№" and "No", or a no-break space and a space, differ.
    Ignore,
    Respect // letter case counts: the order of tree nodes
};

// Sort keys. With case respected, keys compare with a plain byte comparison
// exactly as the collation compares the texts they were made from. With case
// ignored, a key is the collation's weighing alone, which also weighs alike
// texts that differ in more than case; compareIgnoringCase breaks those ties.
std::string collationKey(std::string_view cp1251, CaseRule rule);
// -1, 0 or 1 as a sorts before, with or after b.
int collate(std::string_view a, std::string_view b, CaseRule rule);

// The texts' upper-cased bytes compared (upperCp1251 of each), without
// making them: -1, 0 or 1.
int compareUpperCp1251(std::string_view a, std::string_view b);
// compareUpperCp1251(a, b) == 0: the texts are equal but for letter case.
inline bool equalUpperCp1251(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compareUpperCp1251(a, b) == 0;
}

// Two texts with their CaseRule::Ignore keys compared as collate(a, b,
// CaseRule::Ignore) compares them: by the keys, then, where the keys are
// equal, by the upper-cased bytes. Texts the keys order apart keep the keys'
// order; a tie costs a byte loop, and no text is weighed again. Inline, as
// the holders sort by it.
inline int compareIgnoringCase(std::string_view keyA, std::string_view a, std::string_view keyB,
                               std::string_view b) {
    const int byKey = keyA.compare(keyB);
    if (byKey != 0)
        return byKey < 0 ? -1 : 1;
    return compareUpperCp1251(a, b);
}
// compareIgnoringCase(...) == 0, cheaper where keys differ in length.
inline bool equalIgnoringCase(std::string_view keyA, std::string_view a, std::string_view keyB,
                              std::string_view b) {
    return keyA == keyB && compareUpperCp1251(a, b) == 0;
}

// The keys of many texts at once. A long list is shared out among a few
// threads, which only read the collator; each thread's keys lie end to end in
// a part of their own, and the parts are kept as they are: joining them would
// hold every key twice while it ran, the largest step of loading a big file.
struct CollationKeys {
    // Where key i lies: in parts[part], from offset, size bytes.
    struct Span {
        std::uint32_t offset;
        std::uint16_t size;
        std::uint16_t part;
    };
    std::vector<std::string> parts;
    std::vector<Span> spans;

    std::size_t size() const { return spans.size(); }
    std::string_view operator[](std::size_t i) const {
        const Span& s = spans[i];
        return {parts[s.part].data() + s.offset, s.size};
    }
};
// Throws std::length_error for a key past a span's reach (64 KB; a data line's
// key is a few hundred bytes).
CollationKeys collationKeys(const std::vector<std::string_view>& cp1251, CaseRule rule);

// Makes the keys of one text after another on one thread, with buffers used
// again from key to key: for work that keys a few texts at a time instead of
// holding every key at once. One per thread. It reads the collators, which
// the first key of the process opens (prepareCollation opens them on the
// main thread before any other starts); throws std::runtime_error where none
// opens (CollationInUse::None).
class KeyMaker {
public:
    explicit KeyMaker(CaseRule rule);
    // Appends the key of the text, the same as collationKey's, to `out`.
    void append(std::string_view cp1251, std::string& out);

private:
    const UCollator* collator_;
    std::u16string text_;
    std::vector<std::uint8_t> scratch_;
};

// Compares texts as collate(a, b, rule) does, without making their keys:
// the collation walks both texts from their first difference and stops at
// the first weight that tells them apart, which costs far less than two keys
// when texts side by side in order share most of their length. For checking
// that a list is in order, not for sorting one (a sort compares each text
// many times, and its keys pay off then). It has a collator of its own,
// cloned from the one the first key opened, and buffers used again from
// text to text: one per thread. Throws std::runtime_error where no
// collation opens (CollationInUse::None).
class TextComparer {
public:
    explicit TextComparer(CaseRule rule);
    ~TextComparer();
    TextComparer(const TextComparer&) = delete;
    TextComparer& operator=(const TextComparer&) = delete;
    // -1, 0 or 1 as a sorts before, with or after b.
    int compare(std::string_view a, std::string_view b);

private:
    UCollator* collator_;
    CaseRule rule_;
    std::u16string a_, b_;
};

// The ICU locale name taken from the environment, "" for the root collation.
std::string collationLocale();
// The variable it is taken from: LC_ALL, LC_COLLATE or LANG, the first that
// is set and not empty; null when none is.
const char* collationLocaleVariable();

// Which collation the comparisons use.
enum class CollationInUse {
    Locale, // the locale's own
    // The locale's cannot be opened (an ill-formed name: LANG=abcdefghijkl),
    // and the root collation stands in for it.
    Root,
    // Not even the root collation opens: every comparison throws
    // std::runtime_error, and so does every sort of a holder.
    None
};

// Opens the collators and the code page now, reading the environment on the
// calling thread. Threads started afterwards only read what was made: the
// environment may be changing under them (the toolkit takes variables out
// of it while it starts).
CollationInUse prepareCollation();

// Tests switch the locale at run time; the collators are made anew on the next use.
void resetCollation();

// Tests name an ill-formed locale here, so that the root collation cannot be
// opened either (CollationInUse::None); "" puts the root back. Resets the
// collators.
void setRootCollationName(std::string name);

} // namespace platform
