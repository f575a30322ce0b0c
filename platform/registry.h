#pragma once

// The per-user registry, read-only. Key paths are written the Windows way
// ("Software\Microsoft\Windows\CurrentVersion") and compared without regard
// to letter case. Nothing is ever written.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class RegistryReader {
public:
    virtual ~RegistryReader() = default;
    // Whether the key can be opened for reading.
    virtual bool keyExists(std::string_view key) const = 0;
    // A string value of a key; nothing when the key or the value is missing.
    virtual std::optional<std::string> stringValue(std::string_view key,
                                                   std::string_view name) const = 0;
};

// The Linux backend. It holds the key "Software\Microsoft\Windows\CurrentVersion"
// and its subkey "Internet Settings", whose value "ProxyServer" is the user's
// http_proxy (or HTTP_PROXY) environment setting reduced to host:port.
// The environment is read at every call.
std::unique_ptr<RegistryReader> userRegistry();

// An http_proxy value reduced to host:port: no scheme, no user name or
// password, no path. A port left empty, or not written at all, stays so; the
// run then connects straight, as it does for such a value in the Internet
// settings. Empty for a blank value.
std::string proxyServerFromUrl(std::string_view url);

} // namespace platform
