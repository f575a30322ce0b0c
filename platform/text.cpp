#include "text.h"

#include "platform/parallelfor.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unordered_map>

namespace platform {
namespace {

// The code page as two tables made once from ICU's windows-1251 converter.
struct CodePage {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, unsigned char> fromUnicode;
    std::array<char, 256> upper{};

    CodePage() {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open("windows-1251", &status);
        if (U_FAILURE(status))
            throw std::runtime_error("ICU has no windows-1251 converter");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            UChar out[4];
            status = U_ZERO_ERROR;
            ucnv_reset(conv);
            int32_t n = ucnv_toUChars(conv, out, 4, &in, 1, &status);
            // A byte the code page leaves undefined shows as the replacement character.
            toUnicode[b] = (U_SUCCESS(status) && n == 1) ? out[0] : char16_t(0xFFFD);
            if (toUnicode[b] != 0xFFFD && toUnicode[b] != 0x1A)
                fromUnicode.emplace(toUnicode[b], static_cast<unsigned char>(b));
        }
        fromUnicode[0x1A] = 0x1A;
        ucnv_close(conv);
        for (int b = 0; b < 256; ++b) {
            upper[b] = static_cast<char>(b);
            if (toUnicode[b] == 0xFFFD)
                continue;
            UChar32 up = u_toupper(toUnicode[b]);
            if (up <= 0xFFFF) {
                auto it = fromUnicode.find(static_cast<char16_t>(up));
                if (it != fromUnicode.end())
                    upper[b] = static_cast<char>(it->second);
            }
        }
    }
};

const CodePage& codePage() {
    static const CodePage page;
    return page;
}

void appendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            cp = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < text.size()) {
            cp = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < text.size()) {
            cp = 0xFFFD; // outside the basic plane: nothing in cp1251 matches it
            len = 4;
        }
        out += static_cast<char16_t>(cp);
        i += len;
    }
    return out;
}

// What the root collation is opened by; tests name an ill-formed locale
// instead (setRootCollationName).
std::string rootCollationName;

// The environment variable the locale comes from, null for none.
const char* localeVariable() {
    for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return name;
    }
    return nullptr;
}

struct Collators {
    UCollator* ignoreCase = nullptr;
    UCollator* respectCase = nullptr;
    CollationInUse inUse = CollationInUse::None;

    // A locale ICU cannot open (an ill-formed name, LANG=abcdefghijkl) gives
    // way to the root collation; without that too, every comparison throws.
    Collators() {
        if (open(collationLocale()))
            inUse = CollationInUse::Locale;
        else if (open(rootCollationName))
            inUse = CollationInUse::Root;
    }
    ~Collators() { close(); }
    Collators(const Collators&) = delete;
    Collators& operator=(const Collators&) = delete;

    UCollator* get(CaseRule rule) const {
        if (inUse == CollationInUse::None)
            throw std::runtime_error("no collation can be opened");
        return rule == CaseRule::Ignore ? ignoreCase : respectCase;
    }

private:
    bool open(const std::string& locale) {
        UErrorCode status = U_ZERO_ERROR;
        ignoreCase = ucol_open(locale.c_str(), &status);
        if (U_SUCCESS(status)) {
            // Secondary strength: letters and accents count, case does not. It
            // also weighs alike what differs in more than case ("№" and "No", a
            // no-break space and a space, ignorable controls); the upper-cased
            // bytes tell those apart (compareIgnoringCase).
            ucol_setStrength(ignoreCase, UCOL_SECONDARY);
            respectCase = ucol_open(locale.c_str(), &status);
        }
        if (U_FAILURE(status)) {
            close();
            return false;
        }
        ucol_setStrength(respectCase, UCOL_TERTIARY);
        return true;
    }
    void close() {
        ucol_close(ignoreCase);
        ucol_close(respectCase);
        ignoreCase = nullptr;
        respectCase = nullptr;
    }
};

std::mutex collatorsMutex;
std::unique_ptr<Collators> collatorsInstance;

const Collators& collators() {
    std::lock_guard lock(collatorsMutex);
    if (!collatorsInstance)
        collatorsInstance = std::make_unique<Collators>();
    return *collatorsInstance;
}

} // namespace

std::u16string cp1251ToUtf16(std::string_view bytes) {
    const auto& table = codePage().toUnicode;
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = table[static_cast<unsigned char>(bytes[i])];
    return out;
}

std::string cp1251ToUtf8(std::string_view bytes) {
    const auto& table = codePage().toUnicode;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes)
        appendUtf8(out, table[static_cast<unsigned char>(b)]);
    return out;
}

std::string utf16ToCp1251(std::u16string_view text) {
    const auto& map = codePage().fromUnicode;
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        auto it = map.find(c);
        out += it != map.end() ? static_cast<char>(it->second) : '?';
    }
    return out;
}

std::string utf8ToCp1251(std::string_view text) {
    return utf16ToCp1251(utf8ToUtf16(text));
}

bool fitsCp1251(std::u16string_view text) {
    const auto& map = codePage().fromUnicode;
    for (char16_t c : text)
        if (!map.contains(c))
            return false;
    return true;
}

const char* upperCp1251Table() {
    return codePage().upper.data();
}

char upperCp1251(char c) {
    return codePage().upper[static_cast<unsigned char>(c)];
}

std::string upperCp1251(std::string_view bytes) {
    const auto& upper = codePage().upper;
    std::string out(bytes.size(), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = upper[static_cast<unsigned char>(bytes[i])];
    return out;
}

std::string collationLocale() {
    const char* name = localeVariable();
    if (!name)
        return {};
    std::string locale(std::getenv(name));
    // ru_RU.UTF-8@euro -> ru_RU
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX")
        return {};
    return locale;
}

const char* collationLocaleVariable() {
    return localeVariable();
}

CollationInUse prepareCollation() {
    codePage();
    return collators().inUse;
}

void resetCollation() {
    std::lock_guard lock(collatorsMutex);
    collatorsInstance.reset();
}

void setRootCollationName(std::string name) {
    std::lock_guard lock(collatorsMutex);
    rootCollationName = std::move(name);
    collatorsInstance.reset();
}

namespace {

// Appends the key of the text to the buffer. The collator writes into the
// scratch buffer, which like the u16 one is reused from key to key: the key's
// room is not cleared for every text.
void appendKey(const UCollator* coll, std::string_view cp1251, std::u16string& text,
               std::vector<uint8_t>& scratch, std::string& out) {
    const auto& table = codePage().toUnicode;
    text.resize(cp1251.size());
    for (std::size_t i = 0; i < cp1251.size(); ++i)
        text[i] = table[static_cast<unsigned char>(cp1251[i])];
    const auto* src = reinterpret_cast<const UChar*>(text.data());
    const auto len = static_cast<int32_t>(text.size());
    if (scratch.size() < text.size() * 3 + 16)
        scratch.resize(text.size() * 3 + 16);
    int32_t need =
        ucol_getSortKey(coll, src, len, scratch.data(), static_cast<int32_t>(scratch.size()));
    if (need > static_cast<int32_t>(scratch.size())) {
        scratch.resize(static_cast<std::size_t>(need));
        need = ucol_getSortKey(coll, src, len, scratch.data(), need);
    }
    // The key ends in a zero byte that ICU counts; it carries no order.
    if (need > 1)
        out.append(reinterpret_cast<const char*>(scratch.data()),
                   static_cast<std::size_t>(need) - 1);
}

// Lists shorter than twice this are keyed on the calling thread alone.
constexpr std::size_t kKeysPerThread = 4096;

} // namespace

std::string collationKey(std::string_view cp1251, CaseRule rule) {
    std::string key;
    KeyMaker(rule).append(cp1251, key);
    return key;
}

KeyMaker::KeyMaker(CaseRule rule) : collator_(collators().get(rule)) {}

void KeyMaker::append(std::string_view cp1251, std::string& out) {
    appendKey(collator_, cp1251, text_, scratch_, out);
}

CollationKeys collationKeys(const std::vector<std::string_view>& cp1251, CaseRule rule) {
    const UCollator* coll = collators().get(rule);
    const std::size_t n = cp1251.size();
    // At most 8 pieces: a part's number always fits its span's 16 bits.
    const std::size_t threads = pieceCountFor(n, kKeysPerThread);
    CollationKeys keys;
    keys.parts.resize(threads);
    keys.spans.resize(n);
    parallelFor(n, kKeysPerThread, [&](std::size_t t, std::size_t first, std::size_t last) {
        std::string& part = keys.parts[t];
        std::size_t bytes = 0;
        for (std::size_t i = first; i < last; ++i)
            bytes += cp1251[i].size();
        part.reserve(bytes * 2 + 16);
        std::u16string text;
        std::vector<uint8_t> scratch;
        for (std::size_t i = first; i < last; ++i) {
            const std::size_t offset = part.size();
            appendKey(coll, cp1251[i], text, scratch, part);
            const std::size_t size = part.size() - offset;
            if (size > UINT16_MAX || part.size() > UINT32_MAX)
                throw std::length_error("a collation key past its span's reach");
            keys.spans[i] = {static_cast<std::uint32_t>(offset), static_cast<std::uint16_t>(size),
                             static_cast<std::uint16_t>(t)};
        }
    });
    return keys;
}

TextComparer::TextComparer(CaseRule rule) : collator_(nullptr), rule_(rule) {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_clone(collators().get(rule), &status);
    if (U_FAILURE(status) || !collator_) {
        ucol_close(collator_);
        throw std::runtime_error("the collation cannot be cloned");
    }
}

TextComparer::~TextComparer() {
    ucol_close(collator_);
}

int TextComparer::compare(std::string_view a, std::string_view b) {
    if (a == b)
        return 0;
    const auto& table = codePage().toUnicode;
    const auto decode = [&](std::string_view bytes, std::u16string& out) {
        out.resize(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i] = table[static_cast<unsigned char>(bytes[i])];
    };
    decode(a, a_);
    decode(b, b_);
    const UCollationResult r = ucol_strcoll(
        collator_, reinterpret_cast<const UChar*>(a_.data()), static_cast<int32_t>(a_.size()),
        reinterpret_cast<const UChar*>(b_.data()), static_cast<int32_t>(b_.size()));
    if (r == UCOL_EQUAL && rule_ == CaseRule::Ignore)
        return compareUpperCp1251(a, b);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

int collate(std::string_view a, std::string_view b, CaseRule rule) {
    const std::u16string ua = cp1251ToUtf16(a);
    const std::u16string ub = cp1251ToUtf16(b);
    UCollationResult r =
        ucol_strcoll(collators().get(rule), reinterpret_cast<const UChar*>(ua.data()),
                     static_cast<int32_t>(ua.size()), reinterpret_cast<const UChar*>(ub.data()),
                     static_cast<int32_t>(ub.size()));
    if (r == UCOL_EQUAL && rule == CaseRule::Ignore)
        return compareUpperCp1251(a, b);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

int compareUpperCp1251(std::string_view a, std::string_view b) {
    // Most ties are the same line twice.
    if (a == b)
        return 0;
    const auto& upper = codePage().upper;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ua = static_cast<unsigned char>(upper[static_cast<unsigned char>(a[i])]);
        const auto ub = static_cast<unsigned char>(upper[static_cast<unsigned char>(b[i])]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace platform
