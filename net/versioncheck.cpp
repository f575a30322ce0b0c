#include "versioncheck.h"

#include "platform/ascii.h"
#include "platform/text.h"
#include "shortstring.h"
#include "version.h"

#include <charconv>

namespace net {
namespace {

std::size_t digitsFrom(std::string_view s, std::size_t i) {
    std::size_t start = i;
    while (i < s.size() && platform::isAsciiDigit(s[i]))
        ++i;
    return i - start;
}

} // namespace

std::optional<double> versionNumber(std::string_view text) {
    std::string_view s = std::string_view(text).substr(0, kShortString);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t start = i;
    std::size_t whole = digitsFrom(s, i);
    i += whole;
    std::size_t fraction = 0;
    if (i < s.size() && s[i] == '.') {
        fraction = digitsFrom(s, ++i);
        i += fraction;
    }
    if (whole + fraction == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        std::size_t exponent = digitsFrom(s, j);
        if (exponent == 0)
            return std::nullopt;
        i = j + exponent;
    }
    const std::size_t end = i;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i != s.size())
        return std::nullopt;
    // from_chars reads the C locale's form whatever the user's locale says.
    double value = 0;
    auto [ptr, ec] = std::from_chars(s.data() + start, s.data() + end, value);
    if (ec != std::errc() || ptr != s.data() + end)
        return std::nullopt;
    return negative ? -value : value;
}

bool offersUpdate(std::string_view text) {
    std::optional<double> number = versionNumber(text);
    return number && *number > telvarix::ProgramVersion;
}

std::string offerCaption() {
    return platform::utf8ToCp1251("Новая версия");
}

std::string offerText(std::string_view versionText) {
    return platform::utf8ToCp1251("Доступно обновление программы до версии - ") +
           std::string(versionText) + "  \r\n\t    " +
           platform::utf8ToCp1251("Скачать новую версию?");
}

} // namespace net
