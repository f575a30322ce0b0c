#include "net/httpclient.h"
#include "net/netfailure.h"
#include "net/proxysettings.h"
#include "promptly.h"
#include "scriptserver.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using nettest::answer;
using nettest::raw;
using nettest::Reply;
using nettest::ScriptServer;

namespace {

using namespace std::chrono_literals;

struct Client {
    std::shared_ptr<net::StopSignal> stop = std::make_shared<net::StopSignal>();
    net::HttpClient http;

    explicit Client(net::FetchLimits limits = {}) : http(stop, limits) {
        http.setUserAgent(net::kUserAgent);
    }
};

std::string request(std::string_view target, std::string_view host, std::string_view cookie = {}) {
    std::string bytes = "GET " + std::string(target) + " HTTP/1.1\r\n";
    bytes += "Content-Type: text/html\r\n";
    bytes += "Host: " + std::string(host) + "\r\n";
    bytes += "Accept: text/html, */*\r\n";
    bytes += "User-Agent: Vendolux @ Korvantex\r\n";
    if (!cookie.empty())
        bytes += "Cookie: " + std::string(cookie) + "\r\n";
    return bytes + "\r\n";
}

TEST(HttpRequest, ExactBytesStraight) {
    ScriptServer server;
    server.play(answer("200 OK", "one"));
    server.play(answer("200 OK", "two"));
    Client c;
    EXPECT_EQ(c.http.Get(server.address("/phone/infa.txt")), "one");
    EXPECT_EQ(c.http.Get(server.address("/phone/version.txt?a=1#top")), "two");
    auto got = server.requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].bytes, request("/phone/infa.txt", server.hostPort()));
    EXPECT_EQ(got[1].bytes, request("/phone/version.txt?a=1", server.hostPort()));
}

// The scripted server stands in for the proxy: the addresses it is given are
// absolute with the port always written, and Host leaves out port 80.
TEST(HttpRequest, ExactBytesThroughProxy) {
    ScriptServer proxy;
    proxy.play(answer("200 OK", "one"));
    proxy.play(answer("200 OK", "two"));
    Client c;
    ASSERT_TRUE(net::SetupHttp(c.http, {"127.0.0.1", std::to_string(proxy.port())}));
    EXPECT_EQ(c.http.Get("http://www.korvantex.ru/phone/infa.txt"), "one");
    EXPECT_EQ(c.http.Get("http://Maker.example:8080/phone/version.txt"), "two");
    auto got = proxy.requests();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].bytes,
              request("http://www.korvantex.ru:80/phone/infa.txt", "www.korvantex.ru"));
    EXPECT_EQ(got[1].bytes,
              request("http://maker.example:8080/phone/version.txt", "maker.example:8080"));
    EXPECT_EQ(proxy.connections(), 1);
}

// The requests for the messages and the version files, the first answered
// with the cookie headers given.
std::vector<nettest::Request> requestsAfterCookies(ScriptServer& server, std::string_view headers) {
    server.play(answer("200 OK", "a", headers));
    server.play(answer("200 OK", "b"));
    Client c;
    c.http.Get(server.address("/phone/infa.txt"));
    c.http.Get(server.address("/phone/version.txt"));
    return server.requests();
}

TEST(HttpRequest, CookieComesBackOverTheKeptConnection) {
    ScriptServer server;
    auto got =
        requestsAfterCookies(server, "Set-Cookie: sid=42; Path=/phone/\r\n"
                                     "Set-cookie: other=1; Path=/elsewhere\r\n"
                                     "Set-Cookie2: v2=\"x\"; Version=1, gone=1; Max-Age=0\r\n");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].bytes, request("/phone/infa.txt", server.hostPort()));
    EXPECT_EQ(got[1].bytes, request("/phone/version.txt", server.hostPort(), "sid=42; v2=x"));
    EXPECT_EQ(got[1].connection, 0);
    EXPECT_EQ(server.connections(), 1);
}

// A bare CR within a Set-Cookie line is no line end; the cookie that holds it
// is ignored rather than sent back as a header of the server's choosing.
TEST(HttpRequest, CookieWithAControlByteNeverGoesBack) {
    ScriptServer server;
    auto got = requestsAfterCookies(server, "Set-Cookie: sid=42; Path=/\r\n"
                                            "Set-Cookie: a=b\rX-Injected: 1\r\n"
                                            "Set-Cookie: c\x7f=d\r\n");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].bytes, request("/phone/version.txt", server.hostPort(), "sid=42"));
}

TEST(HttpConnection, KeptOrMadeAnew) {
    struct Case {
        std::string headers;
        bool serverCloses;
        int connections;
    } cases[] = {
        {"", false, 1},
        {"Connection: keep-alive\r\n", false, 1},
        {"Connection: close\r\n", false, 2},
        {"Proxy-Connection:  CLOSE \r\n", false, 2},
        {"", true, 2},
    };
    for (const auto& k : cases) {
        ScriptServer server;
        Reply first = answer("200 OK", "a", k.headers);
        first.close = k.serverCloses;
        server.play(first);
        server.play(answer("200 OK", "b"));
        Client c;
        EXPECT_EQ(c.http.Get(server.address("/1")), "a");
        // The second fetch must not wait on a connection the server has given up.
        if (k.serverCloses) {
            ASSERT_TRUE(server.waitForClosed(1, 10s));
        }
        EXPECT_EQ(c.http.Get(server.address("/2")), "b") << k.headers;
        EXPECT_EQ(server.connections(), k.connections) << k.headers << k.serverCloses;
    }
}

// A kept connection that the other end closes while the next request is on
// its way, without a byte of answer (a proxy that answers HTTP/1.1 and
// closes without saying so, before the client could see it): the request
// goes once more on a new connection. A connection made for the request, or
// an answer begun, is not tried again.
TEST(HttpConnection, ClosedUnderTheNextRequest) {
    const Reply closes{"", true, false};
    struct Case {
        const char* what;
        std::vector<Reply> after;          // what the server does after answering /1
        std::optional<std::string> second; // nothing: the second fetch fails
        std::size_t requests;
        int connections;
    } cases[] = {
        {"closed unanswered, then answered anew", {closes, answer("200 OK", "b")}, "b", 3, 2},
        {"closed unanswered on the new connection too", {closes, closes}, std::nullopt, 3, 2},
        {"an answer begun, then closed",
         {Reply{"HTTP/1.1 200 OK\r\n", true, false}},
         std::nullopt,
         2,
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ScriptServer server;
        server.play(answer("200 OK", "a"));
        for (const Reply& r : k.after)
            server.play(r);
        Client c;
        EXPECT_EQ(c.http.Get(server.address("/1")), "a");
        if (k.second)
            EXPECT_EQ(c.http.Get(server.address("/2")), *k.second);
        else
            EXPECT_THROW(c.http.Get(server.address("/2")), net::NetFailure);
        const auto got = server.requests();
        ASSERT_EQ(got.size(), k.requests);
        for (std::size_t i = 1; i < got.size(); ++i)
            EXPECT_EQ(got[i].bytes, request("/2", server.hostPort())) << i;
        EXPECT_EQ(server.connections(), k.connections);
    }
    // A first request on a new connection is not sent twice.
    ScriptServer server;
    server.play(closes);
    server.play(answer("200 OK", "never"));
    Client c;
    EXPECT_THROW(c.http.Get(server.address("/1")), net::NetFailure);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Request n redirects to /r<n+1>, by every form a Location may take.
std::string locationFor(int n, const ScriptServer& server) {
    switch (n % 4) {
    case 0:
        return "/phone/r" + std::to_string(n + 1);
    case 1:
        return "r" + std::to_string(n + 1);
    case 2:
        return server.address("/phone/./x/../r" + std::to_string(n + 1));
    default:
        return "//" + server.hostPort() + "/phone/r" + std::to_string(n + 1);
    }
}

TEST(HttpRedirect, FourteenFollowedTheFifteenthEndsEmpty) {
    for (bool lastIsRedirect : {false, true}) {
        ScriptServer server;
        for (int n = 1; n <= 14; ++n)
            server.play(answer(n % 2 ? "302 Found" : "301 Moved", "moved away",
                               "Location: " + locationFor(n, server) + "\r\n"));
        if (lastIsRedirect)
            server.play(answer("307 Temporary Redirect", "again", "Location: /phone/r16\r\n"));
        else
            server.play(answer("200 OK", "arrived"));
        server.play(answer("200 OK", "too far"));
        Client c;
        std::string body = c.http.Get(server.address("/phone/r1"));
        auto got = server.requests();
        ASSERT_EQ(got.size(), 15u);
        for (int n = 1; n <= 15; ++n)
            EXPECT_EQ(got[n - 1].bytes, request("/phone/r" + std::to_string(n), server.hostPort()));
        EXPECT_EQ(body, lastIsRedirect ? "" : "arrived");
        EXPECT_EQ(c.http.ResponseCode(), lastIsRedirect ? 307 : 200);
        // The redirects' own bodies were taken off the one connection.
        EXPECT_EQ(server.connections(), 1);
    }
}

TEST(HttpRedirect, LocationOnAnyStatusIsFollowed) {
    ScriptServer server;
    ScriptServer other;
    server.play(answer("200 OK", "not this", "Location: " + other.address("/there") + "\r\n"));
    other.play(answer("201 Created", "", "Location: \r\n"));
    Client c;
    EXPECT_EQ(c.http.Get(server.address("/here")), "");
    EXPECT_EQ(c.http.ResponseCode(), 201);
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_EQ(other.requests()[0].bytes, request("/there", other.hostPort()));
}

TEST(HttpBody, TheKindsOfBody) {
    struct Case {
        std::string name;
        Reply reply;
        std::string body;
        int status;
    } cases[] = {
        {"length", answer("200 OK", "abc\r\ndef"), "abc\r\ndef", 200},
        {"chunked",
         raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n"
             "4\r\nabcd\r\n1A;ext=1\r\n" +
             std::string(26, 'z') + "\r\n0\r\nTrailer: x\r\n\r\n"),
         "abcd" + std::string(26, 'z'), 200},
        {"close-delimited", raw("HTTP/1.0 200 OK\r\nServer: x\r\n\r\nto the end\n", true),
         "to the end\n", 200},
        {"zero length", raw("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), "", 200},
        {"no content", raw("HTTP/1.1 204 No Content\r\n\r\n"), "", 204},
        {"continue first",
         raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 203 Other\r\nContent-Length: 2\r\n\r\nok"),
         "ok", 203},
        {"folded header, cp1251 body",
         raw("HTTP/1.1 200 OK\r\nX-Long: a\r\n b\r\nContent-Length: 3\r\n\r\n\xcf\xf0\xe8"),
         "\xcf\xf0\xe8", 200},
    };
    for (const auto& k : cases) {
        ScriptServer server;
        server.play(k.reply);
        server.play(answer("200 OK", "next"));
        Client c;
        EXPECT_EQ(c.http.Get(server.address("/f")), k.body) << k.name;
        EXPECT_EQ(c.http.ResponseCode(), k.status) << k.name;
        // Whatever the body's kind, the next answer is read where it starts.
        EXPECT_EQ(c.http.Get(server.address("/g")), "next") << k.name;
    }
}

// The caller's bound holds for the final body; a redirect's body past it is
// dropped with its connection, and the fetch goes on.
TEST(HttpBody, TheCallersBound) {
    ScriptServer server;
    server.play(answer("302 Found", std::string(11, 'r'), "Location: /next\r\n"));
    server.play(answer("200 OK", std::string(10, 'a')));
    server.play(answer("200 OK", std::string(11, 'b')));
    Client c;
    EXPECT_EQ(c.http.Get(server.address("/first"), 10), std::string(10, 'a'));
    EXPECT_EQ(server.connections(), 2);
    EXPECT_THROW(c.http.Get(server.address("/second"), 10), net::NetFailure);
}

TEST(HttpFailure, FailuresThrow) {
    const std::string longValue(16384, 'v');
    struct Case {
        std::string name;
        std::vector<Reply> replies;
        int status; // the failure's status; 0 for no status
    } cases[] = {
        {"401", {answer("401 Unauthorized", "who")}, 401},
        {"407", {answer("407 Proxy Authentication Required", "who")}, 407},
        {"404", {answer("404 Not Found", "gone")}, 404},
        {"500", {answer("500 Server Error", "")}, 500},
        {"304", {{"HTTP/1.1 304 Not Modified\r\n\r\n"}}, 304},
        {"101", {{"HTTP/1.1 101 Switching\r\n\r\n"}}, 101},
        {"no number", {answer("OK fine", "x")}, -1},
        {"header line over 16384",
         {answer("200 OK", "x", "X-Big: " + std::string(16384, 'h') + "\r\n")},
         0},
        {"status line over 16384", {answer("200 " + longValue, "x")}, 0},
        {"https redirect",
         {answer("302 Found", "", "Location: https://127.0.0.1/phone/infa.txt\r\n")},
         0},
        {"closed without an answer", {{"", true}}, 0},
        {"cut within the headers", {{"HTTP/1.1 200 OK\r\nContent-Le", true}}, 0},
        {"bad chunk", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"}}, 0},
        // A body that ends before its length is a cut one, as a cut chunk is.
        {"length, server closes early",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", true}},
         0},
        {"chunk, server closes early",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nshort", true}},
         0},
    };
    for (const auto& k : cases) {
        ScriptServer server;
        for (const auto& r : k.replies)
            server.play(r);
        Client c;
        try {
            c.http.Get(server.address("/phone/infa.txt"));
            ADD_FAILURE() << k.name << ": no failure";
        } catch (const net::NetFailure& e) {
            EXPECT_EQ(e.status(), k.status) << k.name << ": " << e.what();
        }
    }
}

TEST(HttpFailure, LineOfExactlyTheLimitIsTaken) {
    ScriptServer server;
    std::string header = "X-Big: " + std::string(16384 - 7, 'h');
    server.play(answer("200 OK", "fine", header + "\r\n"));
    Client c;
    EXPECT_EQ(c.http.Get(server.address("/")), "fine");
}

TEST(HttpFailure, NothingListening) {
    int port;
    {
        ScriptServer gone;
        port = gone.port();
    }
    Client c;
    EXPECT_THROW(c.http.Get("http://127.0.0.1:" + std::to_string(port) + "/"), net::NetFailure);
    EXPECT_THROW(c.http.Get("ftp://127.0.0.1/"), net::NetFailure);
    EXPECT_THROW(c.http.Get("https://127.0.0.1/"), net::NetFailure);
}

// A name goes through the system's lookup; an address that refuses is
// passed over for the next one.
TEST(HttpConnection, HostNameIsLookedUp) {
    ScriptServer server;
    server.play(answer("200 OK", "by name"));
    Client c;
    EXPECT_EQ(c.http.Get("http://localhost:" + std::to_string(server.port()) + "/"), "by name");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].bytes,
              request("/", "localhost:" + std::to_string(server.port())));
}

TEST(HttpStop, SilentServerStopsPromptly) {
    ScriptServer server;
    server.play({{}, false, true});
    Client c;
    std::thread stopper([&] {
        if (server.waitForRequests(1, 10s))
            c.stop->request();
    });
    nettest::finishesPromptly(
        [&] { EXPECT_THROW(c.http.Get(server.address("/")), net::NetFailure); }, "the fetch");
    stopper.join();
    EXPECT_EQ(server.requests().size(), 1u);
}

// A server whose queue of connections is full takes no more: the client's
// connecting waits for it no longer than the idle limit (the fetch's whole
// limit lies far beyond the wait of finishesPromptly). The stalls of an
// accepted connection are in getthread_test.
TEST(HttpStall, ConnectingEndsByTheIdleLimit) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // A backlog of none holds one connection that nobody accepts.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), len), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&addr), len), 0);
    Client c({60s, 200ms});
    nettest::finishesPromptly(
        [&] {
            EXPECT_THROW(
                c.http.Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"),
                net::NetFailure);
        },
        "connecting");
    ::close(filler);
    ::close(listener);
}

} // namespace
