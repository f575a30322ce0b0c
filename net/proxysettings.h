#pragma once

// The user's proxy from the Internet settings, and the setting up of a run's
// client with it.

#include "httpclient.h"
#include "platform/registry.h"

#include <string>

namespace net {

// FProxyHost and FProxyPort: the two halves of the "ProxyServer" value.
struct ProxySettings {
    std::string FProxyHost;
    std::string FProxyPort;
};

// "ProxyServer" of the subkey "Internet Settings" of the Windows key, or of
// "Software\Korvantex" when the Windows key cannot be opened; cut to 255
// characters, then split at its first colon. No value gives two empty halves.
ProxySettings ReadProxySettings(const platform::RegistryReader& registry);

// The user agent of every request.
inline constexpr const char* kUserAgent = "Vendolux @ Korvantex";

// Gives the client its user agent and proxy. A port text that is empty
// means a straight connection, as on a machine without a proxy; one that is
// not empty must pass the strict integer conversion, or nothing is set and
// the answer is false: the run then ends before any request.
[[nodiscard]] bool SetupHttp(HttpClient& client, const ProxySettings& proxy);

} // namespace net
