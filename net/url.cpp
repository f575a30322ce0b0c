#include "url.h"

#include "platform/ascii.h"

#include <vector>

namespace net {
namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

using platform::isAsciiDigit;

// Bytes that cannot stand in a request line are percent-encoded; '%' is kept,
// so an address already encoded stays as it is.
std::string encodeTarget(std::string_view s) {
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr std::string_view unsafe = "\"<>\\^`{|}";
    std::string out;
    for (char c : s) {
        auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F || unsafe.find(c) != std::string_view::npos) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// The scheme of an absolute address, lower case; empty when the text has none.
std::string schemeOf(std::string_view s) {
    auto sep = s.find("://");
    if (sep == std::string_view::npos || sep == 0)
        return {};
    for (std::size_t i = 0; i < sep; ++i) {
        char c = s[i];
        if (!isAlpha(c) && !(i > 0 && (isAsciiDigit(c) || c == '+' || c == '-' || c == '.')))
            return {};
    }
    return platform::lowerAscii(s.substr(0, sep));
}

bool validHostName(std::string_view host) {
    if (host.empty())
        return false;
    for (char c : host) {
        if (!isAlpha(c) && !isAsciiDigit(c) && c != '-' && c != '.' && c != '_' && c != '~')
            return false;
    }
    return true;
}

bool validIpv6(std::string_view host) {
    if (host.empty())
        return false;
    for (char c : host) {
        if (!isAsciiDigit(c) &&
            !(platform::lowerAscii(c) >= 'a' && platform::lowerAscii(c) <= 'f') && c != ':' &&
            c != '.')
            return false;
    }
    return true;
}

// Fills host and port from "user@host:port"; false when they cannot be taken.
bool takeAuthority(std::string_view authority, Url& url) {
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = authority.substr(1, close - 1);
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return false;
        if (!rest.empty())
            port = rest.substr(1);
        if (!validIpv6(host))
            return false;
    } else {
        if (auto colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        if (!validHostName(host))
            return false;
    }
    url.host = platform::lowerAscii(host);
    if (port.empty())
        return true;
    int value = 0;
    for (char c : port) {
        if (!isAsciiDigit(c))
            return false;
        value = value * 10 + (c - '0');
        if (value > 65535)
            return false;
    }
    if (value == 0)
        return false;
    url.port = value;
    return true;
}

std::string_view dropFragment(std::string_view s) {
    return s.substr(0, s.find('#'));
}

// Removes "." and ".." segments of an absolute path.
std::string removeDotSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 1;
    bool trailingSlash = false;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        std::string_view seg =
            path.substr(start, end == std::string_view::npos ? end : end - start);
        trailingSlash = false;
        if (seg == "..") {
            if (!segments.empty())
                segments.pop_back();
            trailingSlash = true;
        } else if (seg == ".") {
            trailingSlash = true;
        } else {
            segments.push_back(seg);
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    std::string out;
    for (auto seg : segments) {
        out += '/';
        out += seg;
    }
    if (trailingSlash || out.empty())
        out += '/';
    return out;
}

std::string withDots(std::string_view target) {
    auto q = target.find('?');
    std::string_view path = target.substr(0, q);
    std::string out = removeDotSegments(path.empty() ? "/" : path);
    if (q != std::string_view::npos)
        out += target.substr(q);
    return out;
}

// The host as an address writes it: an IPv6 address goes in brackets.
std::string addressHost(const std::string& host) {
    if (host.find(':') == std::string::npos)
        return host;
    std::string h;
    h += '[';
    h += host;
    h += ']';
    return h;
}

} // namespace

std::string Url::hostHeader() const {
    std::string h = addressHost(host);
    if (port != 80) {
        h += ':';
        h += std::to_string(port);
    }
    return h;
}

std::string Url::absolute() const {
    const std::string h = addressHost(host);
    return scheme + "://" + h + ":" + std::to_string(port) + target;
}

std::string Url::path() const {
    return target.substr(0, target.find('?'));
}

std::optional<Url> parseUrl(std::string_view address) {
    std::string_view s = dropFragment(platform::trimBlanks(address));
    Url url;
    url.scheme = schemeOf(s);
    if (url.scheme == "https")
        url.port = 443;
    else if (url.scheme != "http")
        return std::nullopt;
    s.remove_prefix(url.scheme.size() + 3);
    auto slash = s.find_first_of("/?");
    if (!takeAuthority(s.substr(0, slash), url))
        return std::nullopt;
    std::string_view rest = slash == std::string_view::npos ? "" : s.substr(slash);
    std::string target = encodeTarget(rest);
    if (target.empty() || target.front() == '?')
        target.insert(target.begin(), '/');
    url.target = withDots(target);
    return url;
}

std::optional<Url> resolveUrl(const Url& base, std::string_view reference) {
    std::string_view ref = dropFragment(platform::trimBlanks(reference));
    if (!schemeOf(ref).empty())
        return parseUrl(ref);
    if (ref.substr(0, 2) == "//")
        return parseUrl("http:" + std::string(ref));
    Url url = base;
    std::string target = encodeTarget(ref);
    if (target.empty()) {
        target = base.target;
    } else if (target.front() == '?') {
        target = base.path() + target;
    } else if (target.front() != '/') {
        std::string dir = base.path();
        dir.erase(dir.rfind('/') + 1);
        target = dir + target;
    }
    url.target = withDots(target);
    return url;
}

} // namespace net
