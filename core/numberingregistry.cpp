#include "numberingregistry.h"

#include "platform/ascii.h"

#include <algorithm>
#include <array>

namespace core {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kFields = 8;
constexpr std::uint64_t kSubscriberNumbers = 10'000'000; // seven digits after the code
constexpr int kFirstCode = 900;
constexpr int kLastCode = 999;

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing past U+10FFFF.
bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t more = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (text.size() - i <= more)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr std::array<std::uint32_t, 4> kLeast = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

std::string lineText(std::size_t line) {
    return "строка " + std::to_string(line);
}

std::string quoted(std::string_view text) {
    return "«" + std::string(text) + "»";
}

// The fields of a line, blanks around each dropped.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t semicolon = line.find(';', start);
        fields.push_back(platform::trimBlanks(line.substr(start, semicolon - start)));
        if (semicolon == std::string_view::npos)
            return fields;
        start = semicolon + 1;
    }
}

bool digitsOfLength(std::string_view text, std::size_t length) {
    return text.size() == length && platform::allAsciiDigits(text);
}

std::uint64_t valueOf(std::string_view digits) {
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// One range from the fields of a line; an empty message when it is one.
std::string readRange(const std::vector<std::string_view>& f, std::size_t line, NumberRange& r) {
    const std::string at = lineText(line) + ": ";
    if (f.size() != kFields)
        return at + "полей " + std::to_string(f.size()) + ", а не " + std::to_string(kFields);
    static constexpr std::array<std::string_view, kFields> kNames = {
        "АВС/ DEF", "От", "До", "Емкость", "Оператор", "Регион", "Территория ГАР", "ИНН"};
    for (std::size_t i = 0; i < kFields; ++i)
        if (f[i].empty())
            return at + "пустое поле " + quoted(kNames[i]);
    if (!digitsOfLength(f[0], 3) || valueOf(f[0]) < kFirstCode || valueOf(f[0]) > kLastCode)
        return at + "код " + quoted(f[0]) + " — не мобильный код от 900 до 999";
    for (int i : {1, 2})
        if (!digitsOfLength(f[i], 7))
            return at + quoted(kNames[i]) + " " + quoted(f[i]) + " — не семь цифр";
    const std::uint64_t code = valueOf(f[0]) * kSubscriberNumbers;
    r.first = code + valueOf(f[1]);
    r.last = code + valueOf(f[2]);
    if (r.last < r.first)
        return at + "диапазон кончается (" + std::string(f[2]) + ") раньше, чем начинается (" +
               std::string(f[1]) + ")";
    if (!platform::allAsciiDigits(f[3]) || f[3].size() > 8 || valueOf(f[3]) != r.last - r.first + 1)
        return at + "ёмкость " + quoted(f[3]) + " — не число номеров диапазона (" +
               std::to_string(r.last - r.first + 1) + ")";
    if (!digitsOfLength(f[7], 10) && !digitsOfLength(f[7], 12))
        return at + "ИНН " + quoted(f[7]) + " — не 10 и не 12 цифр";
    r.holder = f[4];
    r.territory = f[6];
    r.taxNumber = f[7];
    r.line = line;
    return {};
}

} // namespace

std::string NationalDigits(std::uint64_t number) {
    std::string digits = std::to_string(number);
    return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits;
}

NumberingRegistry NumberingRegistry::read(std::string_view bytes) {
    NumberingRegistry registry;
    auto fail = [&](std::string message) {
        registry.ranges_.clear();
        registry.error_ = std::move(message);
        return registry;
    };
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    if (!validUtf8(bytes))
        return fail("текст не в кодировке UTF-8");
    std::size_t line = 0;
    bool header = true;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (text.ends_with('\r'))
            text.remove_suffix(1);
        ++line;
        if (header) {
            if (text != kRegistryHeader)
                return fail("первая строка — не заголовок реестра нумерации " +
                            quoted(kRegistryHeader));
            header = false;
            continue;
        }
        if (platform::trimBlanks(text).empty())
            continue;
        NumberRange range;
        if (std::string message = readRange(fieldsOf(text), line, range); !message.empty())
            return fail(std::move(message));
        registry.ranges_.push_back(std::move(range));
    }
    if (header)
        return fail("файл пуст");
    if (registry.ranges_.empty())
        return fail("в файле нет ни одного диапазона номеров");
    std::stable_sort(registry.ranges_.begin(), registry.ranges_.end(),
                     [](const NumberRange& a, const NumberRange& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < registry.ranges_.size(); ++i) {
        const NumberRange& a = registry.ranges_[i - 1];
        const NumberRange& b = registry.ranges_[i];
        if (b.first <= a.last)
            return fail("строки " + std::to_string(std::min(a.line, b.line)) + " и " +
                        std::to_string(std::max(a.line, b.line)) +
                        ": диапазоны номеров пересекаются");
    }
    return registry;
}

} // namespace core
