#include "proxysettings.h"

#include "shortstring.h"
#include "strictint.h"

namespace net {

ProxySettings ReadProxySettings(const platform::RegistryReader& registry) {
    std::string key = "Software\\Microsoft\\Windows\\CurrentVersion";
    if (!registry.keyExists(key))
        key = "Software\\Korvantex";
    std::string text =
        shortString(registry.stringValue(key + "\\Internet Settings", "ProxyServer").value_or(""));
    return {BeforeChar(text, ':'), AfterChar(text, ':')};
}

bool SetupHttp(HttpClient& client, const ProxySettings& proxy) {
    client.setUserAgent(kUserAgent);
    if (proxy.FProxyPort.empty()) {
        client.setProxy({}, 0);
        return true;
    }
    std::optional<std::int32_t> port = strictToInt(proxy.FProxyPort);
    if (!port)
        return false;
    client.setProxy(proxy.FProxyHost, *port);
    return true;
}

} // namespace net
