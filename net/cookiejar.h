#pragma once

// The cookies a client was given, kept in memory for the client's life and
// sent back to the addresses they match (domain, path, not expired, never a
// secure one, as the client speaks plain HTTP only).

#include "url.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class CookieJar {
public:
    using Clock = std::chrono::system_clock;

    // One "Set-cookie" header value received from the address. A cookie with
    // a control byte in its name, value or an attribute is ignored, so that
    // none is ever sent.
    void setCookie(std::string_view header, const Url& from, Clock::time_point now = Clock::now());
    // One "Set-cookie2" header value: a comma-separated list of cookies.
    void setCookie2(std::string_view header, const Url& from, Clock::time_point now = Clock::now());

    // The value of the Cookie header for a request to the address; empty when
    // no cookie matches.
    std::string cookieHeader(const Url& to, Clock::time_point now = Clock::now()) const;

private:
    struct Cookie {
        std::string name;
        std::string value;
        std::string domain; // lower case
        bool hostOnly = true;
        std::string path;
        std::optional<Clock::time_point> expires;
        bool secure = false;
        std::uint64_t order = 0; // when it was first set
    };

    // One cookie's text; Set-cookie2 values may stand in quotes.
    void take(std::string_view text, bool quoted, const Url& from, Clock::time_point now);
    void store(Cookie cookie, Clock::time_point now);

    std::vector<Cookie> cookies_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace net
