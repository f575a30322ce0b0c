#include "cookiejar.h"

#include "platform/ascii.h"

#include <algorithm>
#include <array>

namespace net {
namespace {

using Clock = CookieJar::Clock;

using platform::isAsciiDigit;

std::string_view unquote(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return s.substr(1, s.size() - 2);
    return s;
}

bool isIpAddress(std::string_view host) {
    if (host.find(':') != std::string_view::npos)
        return true;
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return isAsciiDigit(c) || c == '.'; });
}

bool domainMatches(std::string_view host, std::string_view domain) {
    if (host == domain)
        return true;
    return !isIpAddress(host) && host.size() > domain.size() &&
           host.substr(host.size() - domain.size()) == domain &&
           host[host.size() - domain.size() - 1] == '.';
}

bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (requestPath.substr(0, cookiePath.size()) != cookiePath)
        return false;
    return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' ||
           requestPath[cookiePath.size()] == '/';
}

// The folder of the request path: up to its last '/', or "/".
std::string defaultPath(std::string_view requestPath) {
    auto slash = requestPath.rfind('/');
    if (requestPath.empty() || requestPath.front() != '/' || slash == 0)
        return "/";
    return std::string(requestPath.substr(0, slash));
}

// A moment on the client's clock. Dates the clock cannot hold (it counts
// nanoseconds, from about 1678 to 2262) become its first or last moment: a
// server that writes the year 9999 for "never" means a cookie that stays.
Clock::time_point onClock(std::chrono::sys_seconds when) {
    using std::chrono::seconds;
    if (when >= std::chrono::time_point_cast<seconds>(Clock::time_point::max()))
        return Clock::time_point::max();
    if (when <= std::chrono::time_point_cast<seconds>(Clock::time_point::min()))
        return Clock::time_point::min();
    return Clock::time_point(when.time_since_epoch());
}

// The moment a lifetime after now, the clock's last one when that lies beyond it.
Clock::time_point after(Clock::time_point now, std::chrono::seconds lifetime) {
    const std::chrono::sys_seconds whole = std::chrono::floor<std::chrono::seconds>(now);
    const Clock::time_point end = onClock(whole + lifetime);
    return end == Clock::time_point::max() ? end : end + (now - whole);
}

// The date of an Expires attribute, read the lenient way cookie dates are:
// the time, day, month and year tokens in any order among any delimiters.
std::optional<Clock::time_point> cookieDate(std::string_view text) {
    auto delimiter = [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b == 0x09 || (b >= 0x20 && b <= 0x2F) || (b >= 0x3B && b <= 0x40) ||
               (b >= 0x5B && b <= 0x60) || (b >= 0x7B && b <= 0x7E);
    };
    static constexpr std::array<std::string_view, 12> months = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    std::optional<int> hour, minute, second, day, month, year;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && delimiter(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !delimiter(text[i]))
            ++i;
        std::string_view token = text.substr(start, i - start);
        if (token.empty())
            continue;
        int h = 0, m = 0, s = 0;
        auto digitsAt = [&](std::size_t& p, int& out) {
            std::size_t b = p;
            out = 0;
            while (p < token.size() && isAsciiDigit(token[p]) && p - b < 2)
                out = out * 10 + (token[p++] - '0');
            return p > b;
        };
        std::size_t p = 0;
        if (!hour && digitsAt(p, h) && p < token.size() && token[p] == ':' && digitsAt(++p, m) &&
            p < token.size() && token[p] == ':' && digitsAt(++p, s)) {
            hour = h, minute = m, second = s;
            continue;
        }
        std::size_t digits = 0;
        while (digits < token.size() && isAsciiDigit(token[digits]))
            ++digits;
        if (!day && (digits == 1 || digits == 2)) {
            day = std::stoi(std::string(token.substr(0, digits)));
            continue;
        }
        if (!month && token.size() >= 3) {
            auto it =
                std::find(months.begin(), months.end(), platform::lowerAscii(token.substr(0, 3)));
            if (it != months.end()) {
                month = static_cast<int>(it - months.begin()) + 1;
                continue;
            }
        }
        if (!year && digits >= 2 && digits <= 4) {
            int y = std::stoi(std::string(token.substr(0, digits)));
            year = y < 70 ? (y < 100 ? y + 2000 : y) : (y < 100 ? y + 1900 : y);
        }
    }
    if (!hour || !day || !month || !year || *day < 1 || *day > 31 || *year < 1601 || *hour > 23 ||
        *minute > 59 || *second > 59)
        return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year(*year),
                                     std::chrono::month(static_cast<unsigned>(*month)),
                                     std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok())
        return std::nullopt;
    return onClock(std::chrono::sys_days(date) + std::chrono::hours(*hour) +
                   std::chrono::minutes(*minute) + std::chrono::seconds(*second));
}

// A control byte (a tab inside a word included) would go back raw in the
// Cookie line; a bare CR there starts a header of the server's choosing.
bool holdsControlByte(std::string_view word) {
    return std::any_of(word.begin(), word.end(), [](char c) {
        auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

// A cookie in the "name=value; attribute=value; ..." form; nothing when it
// has no name and value pair, or a control byte in a name, value or
// attribute (blanks and tabs around them aside).
struct Parsed {
    bool ok = false;
    std::string name, value, domain, path;
    bool hasDomain = false, secure = false;
    std::optional<Clock::time_point> expires;
    std::optional<long long> maxAge;
};

Parsed parseCookie(std::string_view text, bool unquoteValues) {
    Parsed c;
    std::size_t semi = text.find(';');
    std::string_view pair = text.substr(0, semi);
    auto eq = pair.find('=');
    if (eq == std::string_view::npos)
        return c;
    c.name = std::string(platform::trimSpaceTab(pair.substr(0, eq)));
    std::string_view value = platform::trimSpaceTab(pair.substr(eq + 1));
    c.value = std::string(unquoteValues ? unquote(value) : value);
    if (c.name.empty() || holdsControlByte(c.name) || holdsControlByte(c.value))
        return c;
    std::string_view rest = semi == std::string_view::npos ? "" : text.substr(semi + 1);
    while (!rest.empty()) {
        std::size_t next = rest.find(';');
        std::string_view attr = rest.substr(0, next);
        rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
        auto aeq = attr.find('=');
        std::string key = platform::lowerAscii(platform::trimSpaceTab(attr.substr(0, aeq)));
        std::string_view val = aeq == std::string_view::npos
                                   ? ""
                                   : unquote(platform::trimSpaceTab(attr.substr(aeq + 1)));
        if (holdsControlByte(key) || holdsControlByte(val))
            return c;
        if (key == "domain" && !val.empty()) {
            if (val.front() == '.')
                val.remove_prefix(1);
            c.domain = platform::lowerAscii(val);
            c.hasDomain = true;
        } else if (key == "path") {
            c.path = std::string(val);
        } else if (key == "secure") {
            c.secure = true;
        } else if (key == "expires") {
            if (auto when = cookieDate(val))
                c.expires = when;
        } else if (key == "max-age" && !val.empty()) {
            std::string_view digits = val.front() == '-' ? val.substr(1) : val;
            if (!digits.empty() && digits.size() < 12 &&
                std::all_of(digits.begin(), digits.end(), isAsciiDigit))
                c.maxAge = std::stoll(std::string(val));
        }
    }
    c.ok = true;
    return c;
}

// Splits a Set-cookie2 value at the commas outside quoted strings.
std::vector<std::string_view> splitCookieList(std::string_view text) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ',' && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

void CookieJar::setCookie(std::string_view header, const Url& from, Clock::time_point now) {
    take(header, false, from, now);
}

void CookieJar::setCookie2(std::string_view header, const Url& from, Clock::time_point now) {
    for (auto part : splitCookieList(header)) {
        if (!platform::trimSpaceTab(part).empty())
            take(platform::trimSpaceTab(part), true, from, now);
    }
}

void CookieJar::take(std::string_view text, bool quoted, const Url& from, Clock::time_point now) {
    Parsed p = parseCookie(text, quoted);
    if (!p.ok)
        return;
    Cookie c;
    c.name = p.name;
    c.value = p.value;
    c.secure = p.secure;
    if (p.hasDomain) {
        if (!domainMatches(from.host, p.domain))
            return;
        c.domain = p.domain;
        c.hostOnly = false;
    } else {
        c.domain = from.host;
    }
    c.path = (!p.path.empty() && p.path.front() == '/') ? p.path : defaultPath(from.path());
    if (p.maxAge)
        c.expires =
            *p.maxAge <= 0 ? Clock::time_point::min() : after(now, std::chrono::seconds(*p.maxAge));
    else
        c.expires = p.expires;
    store(std::move(c), now);
}

void CookieJar::store(Cookie cookie, Clock::time_point now) {
    auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) {
        return c.name == cookie.name && c.domain == cookie.domain && c.path == cookie.path &&
               c.hostOnly == cookie.hostOnly;
    });
    bool expired = cookie.expires && *cookie.expires <= now;
    if (same != cookies_.end()) {
        // A cookie set anew keeps its place among the others; an expired one removes it.
        cookie.order = same->order;
        if (expired)
            cookies_.erase(same);
        else
            *same = std::move(cookie);
        return;
    }
    if (expired)
        return;
    cookie.order = nextOrder_++;
    cookies_.push_back(std::move(cookie));
}

std::string CookieJar::cookieHeader(const Url& to, Clock::time_point now) const {
    std::vector<const Cookie*> matching;
    std::string path = to.path();
    for (const Cookie& c : cookies_) {
        bool domainOk = c.hostOnly ? to.host == c.domain : domainMatches(to.host, c.domain);
        bool live = !c.expires || *c.expires > now;
        if (domainOk && live && !c.secure && pathMatches(path, c.path))
            matching.push_back(&c);
    }
    // Longer paths first, then the older cookie first.
    std::sort(matching.begin(), matching.end(), [](const Cookie* a, const Cookie* b) {
        if (a->path.size() != b->path.size())
            return a->path.size() > b->path.size();
        return a->order < b->order;
    });
    std::string header;
    for (const Cookie* c : matching) {
        if (!header.empty())
            header += "; ";
        header += c->name + "=" + c->value;
    }
    return header;
}

} // namespace net
