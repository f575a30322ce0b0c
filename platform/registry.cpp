#include "registry.h"

#include "platform/ascii.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr std::string_view kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view kInternetSettings =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The environment setting, lower-case name first as most tools read it; an
// empty value counts as none.
std::optional<std::string> proxyEnvironment() {
    for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
        const char* value = std::getenv(name);
        if (value && !trimSpaces(value).empty())
            return std::string(value);
    }
    return std::nullopt;
}

class EnvironmentRegistry : public RegistryReader {
public:
    bool keyExists(std::string_view key) const override {
        return equalsIgnoringAsciiCase(key, kCurrentVersion) ||
               equalsIgnoringAsciiCase(key, kInternetSettings);
    }

    std::optional<std::string> stringValue(std::string_view key,
                                           std::string_view name) const override {
        if (!equalsIgnoringAsciiCase(key, kInternetSettings) ||
            !equalsIgnoringAsciiCase(name, "ProxyServer"))
            return std::nullopt;
        auto url = proxyEnvironment();
        if (!url)
            return std::nullopt;
        return proxyServerFromUrl(*url);
    }
};

} // namespace

std::unique_ptr<RegistryReader> userRegistry() {
    return std::make_unique<EnvironmentRegistry>();
}

std::string proxyServerFromUrl(std::string_view url) {
    std::string_view s = trimSpaces(url);
    if (auto scheme = s.find("://"); scheme != std::string_view::npos)
        s.remove_prefix(scheme + 3);
    if (auto end = s.find_first_of("/?#"); end != std::string_view::npos)
        s = s.substr(0, end);
    if (auto at = s.rfind('@'); at != std::string_view::npos)
        s.remove_prefix(at + 1);
    return std::string(s);
}

} // namespace platform
