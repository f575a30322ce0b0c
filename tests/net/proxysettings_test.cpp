#include "net/netfailure.h"
#include "net/proxysettings.h"
#include "plantedregistry.h"
#include "scriptserver.h"

#include <gtest/gtest.h>

namespace {

using nettest::PlantedRegistry;

TEST(ReadProxySettings, SplitAtTheFirstColon) {
    const std::string longHost(250, 'h');
    struct Case {
        std::optional<std::string> value; // nothing: no value at all
        std::string host, port;
    } cases[] = {
        {"proxy.local:3128", "proxy.local", "3128"},
        {":8080", "", "8080"},
        {"proxy.local:letters", "proxy.local", "letters"},
        {"http=p.local:3128;https=p.local:3129", "http=p.local", "3128;https=p.local:3129"},
        {longHost + ":31280", longHost, "3128"},
        {std::string(300, 'a') + ":3128", std::string(255, 'a'), ""},
        {"proxy.local", "proxy.local", ""},
        {"", "", ""},
        {std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        PlantedRegistry registry;
        if (c.value)
            registry.plant(PlantedRegistry::kWindowsKey, *c.value);
        else
            registry.addKey(PlantedRegistry::kWindowsKey);
        net::ProxySettings got = net::ReadProxySettings(registry);
        EXPECT_EQ(got.FProxyHost, c.host) << c.value.value_or("(none)");
        EXPECT_EQ(got.FProxyPort, c.port) << c.value.value_or("(none)");
    }
}

TEST(ReadProxySettings, OwnKeyOnlyWithoutTheWindowsKey) {
    PlantedRegistry both;
    both.plant(PlantedRegistry::kWindowsKey, "windows:1");
    both.plant(PlantedRegistry::kOwnKey, "own:2");
    EXPECT_EQ(net::ReadProxySettings(both).FProxyHost, "windows");

    PlantedRegistry own;
    own.plant(PlantedRegistry::kOwnKey, "own:2");
    EXPECT_EQ(net::ReadProxySettings(own).FProxyHost, "own");
    EXPECT_EQ(net::ReadProxySettings(own).FProxyPort, "2");

    EXPECT_EQ(net::ReadProxySettings(PlantedRegistry()).FProxyHost, "");
}

// Where the client's request goes for each port text: the scripted server is
// both the maker's server and, where a value names it, the proxy.
TEST(SetupHttp, PortTextDecidesTheWay) {
    enum Way { Proxy, Straight, NoRun };
    struct Case {
        std::string host, port;
        Way way;
    } cases[] = {
        {"127.0.0.1", "", Proxy}, // port filled in per case
        {"", "8080", Straight},
        {"", "", Straight},
        {"127.0.0.1", "", Straight},
        {"127.0.0.1", "letters", NoRun},
        {"http=127.0.0.1", "3128;https=127.0.0.1:3129", NoRun},
        {"", "x", NoRun},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        nettest::ScriptServer server;
        server.play(nettest::answer("200 OK", "body"));
        std::string port = i == 0 ? std::to_string(server.port()) : c.port;
        auto stop = std::make_shared<net::StopSignal>();
        net::HttpClient client(stop);
        bool set = net::SetupHttp(client, {c.host, port});
        ASSERT_EQ(set, c.way != NoRun) << i;
        if (!set)
            continue;
        client.Get(server.address("/phone/infa.txt"));
        ASSERT_EQ(server.requests().size(), 1u) << i;
        std::string target = server.requests()[0].target();
        EXPECT_EQ(target, c.way == Proxy ? server.address("/phone/infa.txt") : "/phone/infa.txt")
            << i;
    }
}

TEST(SetupHttp, ProxyPortOutOfRangeFailsTheRequest) {
    auto stop = std::make_shared<net::StopSignal>();
    net::HttpClient client(stop);
    ASSERT_TRUE(net::SetupHttp(client, {"127.0.0.1", "70000"}));
    EXPECT_THROW(client.Get("http://127.0.0.1/phone/infa.txt"), net::NetFailure);
}

} // namespace
