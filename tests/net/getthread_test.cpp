#include "../proxyenvironment.h"
#include "../tempfolder.h"
#include "net/getthread.h"
#include "net/loadpromo.h"
#include "net/makerserver.h"
#include "net/promopicker.h"
#include "net/runregistry.h"
#include "net/versioncheck.h"
#include "plantedregistry.h"
#include "platform/text.h"
#include "promptly.h"
#include "recordinghost.h"
#include "scriptserver.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using nettest::answer;
using nettest::PlantedRegistry;
using nettest::raw;
using nettest::RecordingHost;
using nettest::Reply;
using nettest::ScriptServer;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kMessages = "Caption one\nText one\nhttp://one/\nCaption two\nText two\n";

class Run : public ::testing::Test {
protected:
    net::RunSetup setup(const std::string& proxyServer = "") const {
        auto registry = std::make_shared<PlantedRegistry>(PlantedRegistry::withProxy(proxyServer));
        return {platform::DataFolder(dataDir_), server_.hostPort(), registry};
    }
    // One run from start to end.
    void runOnce(net::RunSetup s) {
        net::TGetThread run(host_, std::move(s));
        run.wait();
        EXPECT_TRUE(run.finished());
    }
    void runOnce() { runOnce(setup()); }

    std::string localFile() const { return dataDir_ + "infa.txt"; }
    std::optional<std::string> localBytes() const {
        std::ifstream in(localFile(), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void plantLocalFile(const std::string& bytes) const {
        std::ofstream(localFile(), std::ios::binary) << bytes;
    }
    std::vector<std::string> targets() const {
        std::vector<std::string> t;
        for (const auto& r : server_.requests())
            t.push_back(r.target());
        return t;
    }

    testfolder::TempFolder folder_{"telvarix-run"};
    const fs::path& dir_ = folder_.path();
    const std::string dataDir_ = folder_.dir();
    ScriptServer server_;
    RecordingHost host_;
};

TEST_F(Run, MessagesThenVersionThenOffer) {
    for (bool yes : {true, false}) {
        ScriptServer server;
        server.play(answer("200 OK", kMessages));
        server.play(answer("200 OK", "2.3"));
        RecordingHost host;
        host.answer = yes;
        net::TGetThread run(host, {platform::DataFolder(dataDir_), server.hostPort(),
                                   std::make_shared<PlantedRegistry>(PlantedRegistry())});
        run.wait();

        auto got = server.requests();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].target(), "/phone/infa.txt");
        EXPECT_EQ(got[1].target(), "/phone/version.txt");
        EXPECT_EQ(server.connections(), 1);
        EXPECT_EQ(host.proxies, std::vector<std::string>{"|"});
        EXPECT_EQ(localBytes(),
                  "Caption one\r\nText one\r\nhttp://one/\r\nCaption two\r\nText two\r\n");
        ASSERT_EQ(host.loads.size(), 1u);
        EXPECT_EQ(host.loads[0].size(), 5u);
        EXPECT_EQ(host.loads[0][4], "Text two");
        ASSERT_EQ(host.offers.size(), 1u);
        EXPECT_EQ(host.offers[0].caption, net::offerCaption());
        EXPECT_EQ(host.offers[0].text, net::offerText("2.3"));
        if (yes) {
            EXPECT_EQ(host.opened, std::vector<std::string>{server.address("/products/phones/")});
        } else {
            EXPECT_TRUE(host.opened.empty());
        }
    }
}

TEST_F(Run, MessagesStepOutcomes) {
    struct Case {
        std::string name;
        Reply infa;
        bool redirectLoop;
        std::string file;                       // the local file afterwards
        std::optional<std::size_t> loadedLines; // nothing: LoadPromo not called
        bool versionAsked;
    } cases[] = {
        {"200", answer("200 OK", "a\nb\rc"), false, "a\r\nb\r\nc\r\n", 3, true},
        {"200 empty", answer("200 OK", ""), false, "", 0, true},
        {"203", answer("203 Non-Authoritative", kMessages), false, "old\r\n", 5, true},
        {"404", answer("404 Not Found", "no"), false, "old\r\n", std::nullopt, false},
        {"500", answer("500 Error", ""), false, "old\r\n", std::nullopt, false},
        {"redirect limit", answer("302 Found", "x", "Location: /phone/infa.txt\r\n"), true,
         "old\r\n", 0, true},
        // 61 of the 623 bytes the length announces, and the server closes.
        {"cut short",
         raw("HTTP/1.1 200 OK\r\nContent-Length: 623\r\n\r\n" + kMessages + "http:/", true), false,
         "old\r\n", std::nullopt, false},
    };
    for (const auto& c : cases) {
        ScriptServer server;
        server.serve("/phone/infa.txt", c.infa);
        server.serve("/phone/version.txt", answer("200 OK", "1.0"));
        RecordingHost host;
        plantLocalFile("old\r\n");
        net::TGetThread run(host, {platform::DataFolder(dataDir_), server.hostPort(),
                                   std::make_shared<PlantedRegistry>(PlantedRegistry())});
        run.wait();
        auto got = server.requests();
        std::size_t infaRequests = c.redirectLoop ? 15 : 1;
        ASSERT_EQ(got.size(), infaRequests + (c.versionAsked ? 1 : 0)) << c.name;
        if (c.versionAsked) {
            EXPECT_EQ(got.back().target(), "/phone/version.txt") << c.name;
        }
        EXPECT_EQ(localBytes(), c.file) << c.name;
        ASSERT_EQ(host.loads.size(), c.loadedLines ? 1u : 0u) << c.name;
        if (c.loadedLines) {
            EXPECT_EQ(host.loads[0].size(), *c.loadedLines) << c.name;
        }
        EXPECT_TRUE(host.offers.empty()) << c.name;
    }
}

// A list of messages is small; a body past 1 MB is none. The fetch fails as
// soon as the body is known to be too long, whether the server announced its
// length, sends chunks or sends up to a close that never comes, and the local
// file stays as it was. A body within the bound is saved, unless its lines,
// written with CR LF, would make a file past the bound.
TEST_F(Run, MessagesPastTheBound) {
    const std::size_t bound = 1u << 20;
    std::string full; // exactly the bound, in lines that are written as they came
    while (full.size() < bound)
        full += std::string(62, 'x') + "\r\n";
    std::string chunks;
    for (std::size_t n = 0; n <= bound; n += 0x10000)
        chunks += "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    struct Case {
        std::string name;
        Reply infa; // none of them closes the connection
        bool saved;
    } cases[] = {
        {"exactly the bound", answer("200 OK", full), true},
        {"a length past the bound, no bytes sent",
         {ok + "Content-Length: " + std::to_string(bound + 1) + "\r\n\r\n"},
         false},
        {"a length past the bound, every byte sent", answer("200 OK", full + "x"), false},
        {"chunks past the bound, no last chunk",
         {ok + "Transfer-Encoding: chunked\r\n\r\n" + chunks},
         false},
        {"a body up to a close that never comes", {ok + "\r\n" + full + "x"}, false},
        {"empty lines that make a file past the bound",
         answer("200 OK", std::string(bound / 2 + 1, '\n')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptServer server;
        server.serve("/phone/infa.txt", c.infa);
        server.serve("/phone/version.txt", answer("200 OK", "1.0"));
        RecordingHost host;
        plantLocalFile("old\r\n");
        nettest::finishesPromptly(
            [&] {
                net::TGetThread run(host, {platform::DataFolder(dataDir_), server.hostPort(),
                                           std::make_shared<PlantedRegistry>(PlantedRegistry())});
                run.wait();
            },
            c.name.c_str());
        // Compared whole, as a megabyte is too much to print.
        const auto file = localBytes();
        EXPECT_TRUE(file == (c.saved ? full : "old\r\n")) << (file ? file->size() : 0) << " bytes";
        EXPECT_EQ(host.loads.size(), c.saved ? 1u : 0u);
        if (c.saved && !host.loads.empty()) {
            EXPECT_EQ(host.loads[0].size(), bound / 64);
        }
        EXPECT_EQ(server.requests().size(), c.saved ? 2u : 1u);
    }
}

TEST_F(Run, VersionTextsOverTheWire) {
    struct Case {
        Reply version;
        bool offer;
        std::string shown;
    } cases[] = {
        {answer("200 OK", "2.3"), true, "2.3"},
        {answer("200 OK", " 2.3 "), true, " 2.3 "},
        {answer("200 OK", "2.3\r\n"), false, ""},
        {answer("200 OK", "2,3"), false, ""},
        {answer("200 OK", "2.2"), false, ""},
        {answer("200 OK", "10"), true, "10"},
        {answer("200 OK", "2.3" + std::string(300, ' ')), true, "2.3" + std::string(252, ' ')},
        // A version text is short; a body past 64 KB is none.
        {answer("200 OK", "2.3" + std::string(64 << 10, ' ')), false, ""},
        {answer("404 Not Found", "2.3"), false, ""},
    };
    for (const auto& c : cases) {
        ScriptServer server;
        server.serve("/phone/infa.txt", answer("200 OK", kMessages));
        server.serve("/phone/version.txt", c.version);
        RecordingHost host;
        host.answer = false;
        net::TGetThread run(host, {platform::DataFolder(dataDir_), server.hostPort(),
                                   std::make_shared<PlantedRegistry>(PlantedRegistry())});
        run.wait();
        EXPECT_EQ(host.loads.size(), 1u);
        ASSERT_EQ(host.offers.size(), c.offer ? 1u : 0u) << c.version.bytes;
        if (c.offer) {
            EXPECT_EQ(host.offers[0].text, net::offerText(c.shown));
        }
    }
}

TEST_F(Run, ProxyPortThatIsNoNumberEndsTheRunBeforeAnyRequest) {
    for (std::string value : {"127.0.0.1:letters", "http=127.0.0.1:3128;https=127.0.0.1:3129"}) {
        RecordingHost host;
        net::TGetThread run(host, setup(value));
        run.wait();
        EXPECT_EQ(host.proxies.size(), 1u) << value;
        EXPECT_TRUE(host.loads.empty()) << value;
    }
    EXPECT_EQ(server_.connections(), 0);
    EXPECT_FALSE(localBytes());
}

TEST_F(Run, ThroughTheProxy) {
    // The scripted server plays the proxy; the maker's server is never resolved.
    server_.play(answer("200 OK", kMessages));
    server_.play(answer("200 OK", "2.3"));
    auto registry =
        std::make_shared<PlantedRegistry>(PlantedRegistry::withProxy(server_.hostPort()));
    runOnce({platform::DataFolder(dataDir_), "www.korvantex.ru", registry});
    EXPECT_EQ(targets(),
              (std::vector<std::string>{"http://www.korvantex.ru:80/phone/infa.txt",
                                        "http://www.korvantex.ru:80/phone/version.txt"}));
    // The recording host keeps the proxy as host|port.
    std::string proxy = server_.hostPort();
    proxy[9] = '|';
    EXPECT_EQ(host_.proxies, std::vector<std::string>{proxy});
    EXPECT_EQ(host_.opened, std::vector<std::string>{"http://www.korvantex.ru/products/phones/"});
}

// The user's http_proxy, read as the program reads it: a port goes through
// the proxy, a port left empty or not written connects straight.
TEST_F(Run, ProxyOfTheEnvironment) {
    const std::string proxied = "http://127.0.0.1:" + std::to_string(server_.port()) + "/";
    for (const std::string& value :
         {proxied, std::string("http://127.0.0.1:"), std::string("http://127.0.0.1"),
          std::string("http://user@127.0.0.1:/")}) {
        SCOPED_TRACE(value);
        testenv::ProxyEnvironment env(value.c_str(), nullptr);
        server_.play(answer("200 OK", kMessages));
        server_.play(answer("200 OK", "2.3"));
        const std::size_t before = server_.requests().size();
        RecordingHost host;
        net::TGetThread run(
            host, {platform::DataFolder(dataDir_), server_.hostPort(), platform::userRegistry()});
        run.wait();
        const std::vector<std::string> all = targets();
        ASSERT_EQ(all.size(), before + 2);
        const std::string prefix = value == proxied ? server_.address("") : "";
        EXPECT_EQ(
            std::vector<std::string>(all.begin() + before, all.end()),
            (std::vector<std::string>{prefix + "/phone/infa.txt", prefix + "/phone/version.txt"}));
        EXPECT_EQ(host.loads.size(), 1u);
    }
}

TEST_F(Run, LocalFileThatCannotBeWrittenEndsTheRun) {
    server_.serve("/phone/infa.txt", answer("200 OK", kMessages));
    server_.serve("/phone/version.txt", answer("200 OK", "2.3"));
    auto s = setup();
    s.data = platform::DataFolder(dataDir_ + "missing/");
    auto start = std::chrono::steady_clock::now();
    runOnce(s);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms); // the one retry
    EXPECT_EQ(targets(), std::vector<std::string>{"/phone/infa.txt"});
    EXPECT_TRUE(host_.loads.empty());
    EXPECT_TRUE(host_.offers.empty());
}

TEST_F(Run, InstalledCopyWritesTheMessagesToTheUsersFolder) {
    // <prefix>/bin and <prefix>/share/telvarix with its shipped messages;
    // the user's folder does not exist yet.
    fs::create_directories(dir_ / "prefix/bin");
    fs::create_directories(dir_ / "prefix/share/telvarix");
    std::ofstream(dir_ / "prefix/share/telvarix/town.txt") << "А#Б#В#1\n";
    std::ofstream(dir_ / "prefix/share/telvarix/infa.txt") << "shipped\n";
    const std::string xdg = (dir_ / "xdg").string();
    const platform::DataFolder data = platform::DataFolder::forExecutable(
        (dir_ / "prefix/bin/").string(), xdg.c_str(), (dir_ / "home").c_str());
    ASSERT_TRUE(data.installed());
    EXPECT_EQ(net::promoReadPath(data), (dir_ / "prefix/share/telvarix/infa.txt").string());

    server_.serve("/phone/infa.txt", answer("200 OK", kMessages));
    server_.serve("/phone/version.txt", answer("200 OK", "1.0"));
    auto s = setup();
    s.data = data;
    runOnce(s);
    EXPECT_EQ(testfolder::readFile(xdg + "/telvarix/infa.txt"),
              "Caption one\r\nText one\r\nhttp://one/\r\nCaption two\r\nText two\r\n");
    EXPECT_EQ(testfolder::readFile(dir_ / "prefix/share/telvarix/infa.txt"), "shipped\n");
    EXPECT_EQ(net::promoReadPath(data), xdg + "/telvarix/infa.txt");
    EXPECT_EQ(host_.loads.size(), 1u);
}

// Quitting: the window stops the run and waits; that must end at once
// however the run hangs, and no run may touch the window afterwards.
TEST_F(Run, QuitWhileTheServerNeverAnswers) {
    server_.serve("/phone/infa.txt", nettest::silence());
    net::RunRegistry runs(host_);
    ASSERT_TRUE(runs.start(setup()));
    ASSERT_TRUE(server_.waitForRequests(1, 10s));
    EXPECT_TRUE(runs.underWay());
    host_.close();
    nettest::finishesPromptly([&] { runs.stopAll(); }, "stopping the runs");
    EXPECT_FALSE(runs.underWay());
    EXPECT_EQ(host_.callsAfterClose(), 0);
    EXPECT_FALSE(runs.start(setup()));
}

TEST_F(Run, QuitWhileTheOfferIsOpen) {
    server_.serve("/phone/infa.txt", answer("200 OK", kMessages));
    server_.serve("/phone/version.txt", answer("200 OK", "2.3"));
    host_.answer = std::nullopt;
    net::RunRegistry runs(host_);
    ASSERT_TRUE(runs.start(setup()));
    ASSERT_TRUE(host_.waitFor([](auto& h) { return h.offers.size() == 1; }, 10s));
    host_.close();
    nettest::finishesPromptly([&] { runs.stopAll(); }, "stopping the runs");
    EXPECT_EQ(host_.callsAfterClose(), 0);
}

// While a run is under way (here its offer is still open) no start starts
// another, so a server that never finishes holds one run, not one per
// activation; once the run has ended, the next start runs again.
TEST_F(Run, OneRunAtATime) {
    server_.serve("/phone/infa.txt", answer("200 OK", kMessages));
    server_.serve("/phone/version.txt", answer("200 OK", "2.3"));
    host_.answer = std::nullopt;
    net::RunRegistry runs(host_);
    ASSERT_TRUE(runs.start(setup()));
    ASSERT_TRUE(host_.waitFor([](auto& h) { return h.offers.size() == 1; }, 10s));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(runs.start(setup()));
    EXPECT_TRUE(runs.underWay());
    host_.answerOpenOffers(false);
    nettest::finishesPromptly([&] { runs.wait(); }, "the answered run");
    EXPECT_FALSE(runs.underWay());
    EXPECT_EQ(server_.connections(), 1);
    EXPECT_EQ(server_.requests().size(), 2u);

    host_.answer = false;
    ASSERT_TRUE(runs.start(setup()));
    nettest::finishesPromptly([&] { runs.wait(); }, "the next run");
    EXPECT_EQ(host_.offers.size(), 2u);
    EXPECT_EQ(host_.loads.size(), 2u);
    EXPECT_EQ(server_.requests().size(), 4u);
}

// A server that accepts and then stalls, in each way: the run gives up by
// the limits of its setup, by itself, without a stop. The messages step's
// stalls end the run before the version is asked; a stalled version gives
// no offer. Each limit here is the one that ends the run: the other is far
// beyond the wait of finishesPromptly.
TEST_F(Run, StallingServerEndsTheRun) {
    const net::FetchLimits quiet{60s, 500ms}; // falls silent
    const net::FetchLimits slow{500ms, 60s};  // a byte now and then
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    const std::string dribble(1000, 'x');
    struct Case {
        std::string name;
        Reply infa, version;
        net::FetchLimits limits;
        std::size_t requests, loads;
    } cases[] = {
        {"accepted, never answered", nettest::silence(), answer("200 OK", "2.3"), quiet, 1, 0},
        {"silent within the head", raw(ok + "Content-Le"), answer("200 OK", "2.3"), quiet, 1, 0},
        {"the head a byte at a time", nettest::trickled(ok + "X-Slow: ", dribble, 20ms),
         answer("200 OK", "2.3"), slow, 1, 0},
        {"the body a byte at a time",
         nettest::trickled(ok + "Content-Length: 100000\r\n\r\n", dribble, 20ms),
         answer("200 OK", "2.3"), slow, 1, 0},
        {"trailer lines a byte at a time",
         nettest::trickled(ok + "Transfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n",
                           "X-Trailer: " + dribble, 20ms),
         answer("200 OK", "2.3"), slow, 1, 0},
        // A kept connection that falls silent may have been dropped on the
        // way without a word: the request goes once more on a new one.
        {"the version never answered", answer("200 OK", kMessages), nettest::silence(), quiet, 3,
         1},
        {"the version a byte at a time", answer("200 OK", kMessages),
         nettest::trickled(ok + "Content-Length: 2000\r\n\r\n2.3", dribble, 20ms), slow, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptServer server;
        server.serve("/phone/infa.txt", c.infa);
        server.serve("/phone/version.txt", c.version);
        RecordingHost host;
        net::TGetThread run(host, {platform::DataFolder(dataDir_), server.hostPort(),
                                   std::make_shared<PlantedRegistry>(PlantedRegistry()), c.limits});
        nettest::finishesPromptly([&] { run.wait(); }, c.name.c_str());
        EXPECT_TRUE(run.finished());
        EXPECT_EQ(server.requests().size(), c.requests);
        EXPECT_EQ(host.loads.size(), c.loads);
        EXPECT_TRUE(host.offers.empty());
    }
}

// The window's side of the message list: each run's lines go to LoadPromo
// of the one list that the strip's timer reads.
class ListHost : public RecordingHost {
public:
    explicit ListHost(net::PromoList& list) : list_(list) {}
    void LoadPromo(const std::vector<std::string>& lines) override {
        net::LoadPromo(list_, lines);
        RecordingHost::LoadPromo(lines);
    }

private:
    net::PromoList& list_;
};

// Several runs replace the list while the timer keeps picking from it: every
// pick comes from a whole list, the local one or the downloaded one.
TEST_F(Run, SeveralRunsWhileTheTimerPicks) {
    server_.serve("/phone/infa.txt", answer("200 OK", kMessages));
    server_.serve("/phone/version.txt", answer("200 OK", "1.0"));
    const std::vector<net::TPromoRecord> local = {{"Local", "local text", "http://local/"}};
    const std::vector<net::TPromoRecord> downloaded =
        net::promoRecords({"Caption one", "Text one", "http://one/", "Caption two", "Text two"});
    net::PromoList list;
    list.replace(local);
    ListHost host(list);

    std::atomic<bool> done{false};
    std::atomic<int> picks{0};
    std::thread timer([&] {
        net::PromoPicker picker;
        do {
            auto shown = picker.next(list);
            ASSERT_TRUE(shown);
            auto whole = list.snapshot();
            ASSERT_TRUE(*whole == local || *whole == downloaded);
            bool known = *shown == local[0];
            for (const auto& r : downloaded)
                known = known || *shown == r;
            ASSERT_TRUE(known) << shown->Caption;
            ++picks;
        } while (!done);
    });
    {
        // Runs side by side, as a window could never start them: the list
        // is replaced from more than one thread at once.
        std::unique_ptr<net::TGetThread> runs[4];
        for (auto& run : runs)
            run = std::make_unique<net::TGetThread>(host, setup());
        EXPECT_TRUE(host.waitFor([](auto& h) { return h.loads.size() == 4; }, 10s));
    }
    done = true;
    timer.join();
    EXPECT_GT(picks.load(), 0);
    EXPECT_EQ(*list.snapshot(), downloaded);
    EXPECT_EQ(localBytes(),
              "Caption one\r\nText one\r\nhttp://one/\r\nCaption two\r\nText two\r\n");
}

TEST(MakerServer, EnvironmentOverridesTheBuild) {
    unsetenv("TELVARIX_SERVER");
    const std::string built = net::makerServer();
    EXPECT_FALSE(built.empty());
    setenv("TELVARIX_SERVER", "127.0.0.1:8123", 1);
    EXPECT_EQ(net::makerServer(), "127.0.0.1:8123");
    EXPECT_EQ(net::makerAddress("/support/"), "http://127.0.0.1:8123/support/");
    setenv("TELVARIX_SERVER", "  ", 1);
    EXPECT_EQ(net::makerServer(), built);
    unsetenv("TELVARIX_SERVER");
}

} // namespace
