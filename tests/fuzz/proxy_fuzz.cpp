// The "ProxyServer" value fed any bytes: it is cut to 255 characters and split
// at its first colon, the port text goes through the strict integer
// conversion, and the client is set up exactly when that conversion allows.

#include "net/httpclient.h"
#include "net/proxysettings.h"
#include "net/shortstring.h"
#include "net/strictint.h"
#include "plantedregistry.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

int digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// The conversion written out plainly, with the range checked on the digits.
std::optional<std::int32_t> expectedInt(std::string_view s) {
    s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.starts_with("0x") || s.starts_with("0X")) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    for (char c : s)
        if (digit(c) >= base)
            return std::nullopt;
    s.remove_prefix(std::min(s.find_first_not_of('0'), s.size() - 1));
    if (s.size() > (base == 16 ? 8u : 10u))
        return std::nullopt;
    long long magnitude = 0;
    for (char c : s)
        magnitude = magnitude * base + digit(c);
    long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    const std::string cut = value.substr(0, 255);
    const std::size_t colon = cut.find(':');
    const std::string host = colon == std::string::npos ? cut : cut.substr(0, colon);
    const std::string port = colon == std::string::npos ? "" : cut.substr(colon + 1);

    check(net::shortString(value) == cut);
    check(net::BeforeChar(cut, ':') == host);
    check(net::AfterChar(cut, ':') == port);
    if (size > 0) {
        char c = value[size / 2];
        std::size_t p = cut.find(c);
        check(net::BeforeChar(cut, c) + (p == std::string::npos ? "" : std::string(1, c)) +
                  net::AfterChar(cut, c) ==
              cut);
    }

    // The Windows key, else the program's own, else nothing at all.
    nettest::PlantedRegistry windows = nettest::PlantedRegistry::withProxy(value);
    nettest::PlantedRegistry own;
    own.plant(nettest::PlantedRegistry::kOwnKey, value);
    nettest::PlantedRegistry none;
    for (const auto* registry : {&windows, &own}) {
        net::ProxySettings got = net::ReadProxySettings(*registry);
        check(got.FProxyHost == host && got.FProxyPort == port);
    }
    net::ProxySettings empty = net::ReadProxySettings(none);
    check(empty.FProxyHost.empty() && empty.FProxyPort.empty());

    std::optional<std::int32_t> number = net::strictToInt(port);
    check(number == expectedInt(port));
    check(net::strictToInt(value) == expectedInt(value));

    static const auto stop = std::make_shared<net::StopSignal>();
    net::HttpClient client(stop);
    check(net::SetupHttp(client, {host, port}) == (port.empty() || number.has_value()));
    return 0;
}
