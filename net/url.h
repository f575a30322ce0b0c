#pragma once

// Web addresses as the client takes them: "http://host[:port]/path?query".

#include <optional>
#include <string>
#include <string_view>

namespace net {

struct Url {
    std::string scheme; // lower case: "http" or "https"
    std::string host;   // lower case; an IPv6 address without its brackets
    int port = 80;
    std::string target = "/"; // path and query, percent-encoded where a request line needs it

    // The Host header: the host, and ":port" only when the port is not 80.
    std::string hostHeader() const;
    // The target a proxy is given: "http://host:port/path", the port always written.
    std::string absolute() const;
    // The target without its query.
    std::string path() const;
};

// An absolute address; nothing when it is not one of http or https or its
// host or port cannot be taken. A fragment is dropped; user names are not used.
std::optional<Url> parseUrl(std::string_view address);

// A Location value taken against the address it came from: an absolute
// address, "//host/path", an absolute path, a query or a relative path.
// One without a scheme is an http address.
std::optional<Url> resolveUrl(const Url& base, std::string_view reference);

} // namespace net
