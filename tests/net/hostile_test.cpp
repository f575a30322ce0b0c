// Peers that never stop sending the head or the body of their answer: a
// status or header line without end, header lines, answers 100 or trailer
// lines without end, a body without end. Each fetch fails promptly, without
// taking in all that the peer offers. (A redirect to itself, a body shorter
// than its length, a chunk size that is no number and a peer that never
// answers or answers slowly are in httpclient_test and getthread_test.)

#include "net/httpclient.h"
#include "net/httpresponse.h"
#include "net/netfailure.h"
#include "promptly.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Answers one request with a head and then the same piece over and over,
// until the client goes away or the bound is reached.
class EndlessPeer {
public:
    static constexpr std::size_t kBound = 512u << 20;

    EndlessPeer(std::string head, std::string piece) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(listenFd_, 1) != 0 ||
            ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("no listening socket");
        port_ = ntohs(addr.sin_port);
        // Large pieces, so that the peer is quick to send past any limit.
        const std::string unit = piece;
        while (!unit.empty() && piece.size() < (1u << 16))
            piece += unit;
        thread_ = std::thread(
            [this, head = std::move(head), piece = std::move(piece)] { serve(head, piece); });
    }
    ~EndlessPeer() {
        ::shutdown(listenFd_, SHUT_RDWR);
        join();
        ::close(listenFd_);
    }
    void join() {
        if (thread_.joinable())
            thread_.join();
    }

    std::string address() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/phone/infa.txt";
    }
    // Bytes sent, and whether the client went away first; read after join().
    std::size_t sent() const { return sent_; }
    bool gaveUp() const { return gaveUp_; }

private:
    void serve(const std::string& head, const std::string& piece) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        bool ok = sendAll(fd, head);
        while (ok && sent_ < kBound)
            ok = sendAll(fd, piece);
        gaveUp_ = !ok;
        ::close(fd);
    }
    bool sendAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent_ += static_cast<std::size_t>(n);
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<std::size_t> sent_{0};
    std::atomic<bool> gaveUp_{false};
    std::thread thread_;
};

struct Client {
    std::shared_ptr<net::StopSignal> stop = std::make_shared<net::StopSignal>();
    net::HttpClient http{stop};
};

// A peer that sends a head and then one piece without end.
struct Endless {
    std::string name;
    std::string head;
    std::string piece;
};

// Each fetch fails promptly, and it is the client's dropping the connection
// that ends the peer, before it has sent more than the bound.
void expectEachFetchGivesUp(const std::vector<Endless>& cases, std::size_t bound) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessPeer peer(c.head, c.piece);
        {
            Client client;
            nettest::finishesPromptly(
                [&] { EXPECT_THROW(client.http.Get(peer.address()), net::NetFailure); },
                "the fetch");
        }
        nettest::finishesPromptly([&] { peer.join(); }, "the peer");
        EXPECT_TRUE(peer.gaveUp());
        EXPECT_LT(peer.sent(), bound);
    }
}

const std::string kStatus = "HTTP/1.1 200 OK\r\n";

// The client stops reading once a line or the header block is past all
// measure, so the peer's endless bytes end in a failure, not in memory.
TEST(HttpHostile, EndlessHeadsFailPromptly) {
    expectEachFetchGivesUp(
        {
            {"a status line that never ends", "HTTP/1.1 200 ", std::string(1 << 16, 'x')},
            {"a header line that never ends", kStatus + "X-Endless: ", std::string(1 << 16, 'h')},
            {"header lines that never end", kStatus, "X-More: " + std::string(100, 'h') + "\r\n"},
            {"a folded header that never ends", kStatus + "X-Folded: a\r\n",
             " " + std::string(100, 'h') + "\r\n"},
            {"empty lines that never end", "", "\r\n"},
            {"answers 100 that never end", "", "HTTP/1.1 100 Continue\r\n\r\n"},
            {"trailer lines that never end", kStatus + "Transfer-Encoding: chunked\r\n\r\n0\r\n",
             "X-Trailer: " + std::string(100, 't') + "\r\n"},
        },
        EndlessPeer::kBound);
}

// A body is kept whole for the caller, so it has a measure too: the client
// gives up past it instead of taking in whatever the peer keeps sending.
// What the kernel took in for the client beyond the measure is small.
TEST(HttpHostile, EndlessBodiesFailPromptly) {
    expectEachFetchGivesUp(
        {
            {"a body up to a close that never comes", kStatus + "\r\n", std::string(1 << 16, 'b')},
            {"chunks that never end", kStatus + "Transfer-Encoding: chunked\r\n\r\n",
             "1000\r\n" + std::string(0x1000, 'c') + "\r\n"},
            {"a length past all measure, and the bytes to go with it",
             kStatus + "Content-Length: 1000000000000\r\n\r\n", std::string(1 << 16, 'l')},
        },
        2 * net::kMaxResponseBody);
}

} // namespace
