#include "net/httpresponse.h"
#include "net/netfailure.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// A server in memory: the head, then one piece as often as it is asked for
// (or once), counting the bytes given out.
class CountingSource : public net::ByteSource {
public:
    CountingSource(std::string head, std::string piece, bool endless)
        : head_(std::move(head)), piece_(std::move(piece)), endless_(endless) {}

    bool receive(std::string& buffer, net::Deadline) override {
        std::string& next = head_.empty() ? piece_ : head_;
        if (next.empty())
            return false;
        buffer += next;
        given_ += next.size();
        if (&next == &head_ || !endless_)
            next.clear();
        return true;
    }
    std::size_t given() const { return given_; }

private:
    std::string head_, piece_;
    bool endless_;
    std::size_t given_ = 0;
};

constexpr std::size_t kLimit = 1000;

// The body read after the head, or nothing when reading it failed.
std::optional<std::string> bodyOf(CountingSource& source) {
    net::StreamReader in(source);
    net::StopSignal stop;
    net::HttpResponse head = net::readResponseHead(in);
    try {
        return net::readResponseBody(in, head, std::nullopt, stop, kLimit);
    } catch (const net::NetFailure&) {
        return std::nullopt;
    }
}

std::string chunk(std::size_t size) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%zx\r\n", size);
    return hex + std::string(size, 'c') + "\r\n";
}

const std::string kOk = "HTTP/1.1 200 OK\r\n";
const std::string kLength = kOk + "Content-Length: ";
const std::string kChunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";

// A body up to the limit is taken whole; one past it fails as soon as that
// is known, and no more than one piece past the limit is ever taken in, how
// ever much the server has to give.
TEST(HttpResponseBody, TheCallersLimit) {
    struct Case {
        std::string name;
        std::string head, piece;
        bool endless;
        std::optional<std::size_t> body; // its size; nothing: a failure
        std::size_t mostGiven;           // bytes of the body taken in at most
    } cases[] = {
        {"length at the limit", kLength + "1000\r\n\r\n", std::string(kLimit, 'l'), false, kLimit,
         kLimit},
        {"length past the limit", kLength + "1001\r\n\r\n", std::string(100, 'l'), true,
         std::nullopt, 0},
        {"chunks to the limit", kChunked, chunk(500) + chunk(500) + "0\r\n\r\n", false, kLimit,
         kLimit + 20},
        // Ten chunks make the limit; the size line of the next one ends it.
        {"chunks past the limit", kChunked, chunk(100), true, std::nullopt, 11 * chunk(100).size()},
        {"to the close at the limit", kOk + "\r\n", std::string(kLimit, 'b'), false, kLimit,
         kLimit},
        {"to the close past the limit", kOk + "\r\n", std::string(100, 'b'), true, std::nullopt,
         kLimit + 100},
        // What came with the head counts as much as what comes after it.
        {"to the close, past the limit with the head", kOk + "\r\n" + std::string(kLimit + 1, 'b'),
         "", false, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        CountingSource source(c.head, c.piece, c.endless);
        std::optional<std::string> body = bodyOf(source);
        ASSERT_EQ(body.has_value(), c.body.has_value()) << c.name;
        if (body) {
            EXPECT_EQ(body->size(), *c.body) << c.name;
        }
        EXPECT_LE(source.given(), c.head.size() + c.mostGiven) << c.name;
    }
}

// A body that ends before its length or within a chunk is a cut one, never
// a shorter body.
TEST(HttpResponseBody, CutBodiesFail) {
    struct Case {
        std::string name;
        std::string head, rest;
    } cases[] = {
        {"length", kLength + "623\r\n\r\n", std::string(61, 'x')},
        {"length, one byte short", kLength + "10\r\n\r\n", std::string(9, 'x')},
        {"length, nothing of it", kLength + "10\r\n\r\n", ""},
        {"chunk", kChunked, "10\r\nshort"},
        {"chunk size", kChunked, "10\r\n" + std::string(16, 'c') + "\r\n1"},
    };
    for (const auto& c : cases) {
        CountingSource source(c.head, c.rest, false);
        EXPECT_FALSE(bodyOf(source)) << c.name;
    }
}

// Answers 100 before the final answer and trailer lines after the last
// chunk have bounds of their own, as the head has: a few answers 100, and a
// trailer as long as a head may be, are passed over; more fail the answer.
TEST(HttpResponse, AnswersHundredAndTrailersAreBounded) {
    const std::string hundred = "HTTP/1.1 100 Continue\r\n\r\n";
    auto hundreds = [&](int n) {
        std::string bytes;
        for (int i = 0; i < n; ++i)
            bytes += hundred;
        return bytes;
    };
    // A line takes its bytes from the bound, its LF too.
    const std::string line = "X-Trailer: " + std::string(988, 't') + "\n";
    std::string trailer; // lines just short of the bound
    while (trailer.size() + line.size() < net::kMaxResponseHead)
        trailer += line;
    const std::string lastChunk = kChunked + "2\r\nok\r\n0\r\n";
    struct Case {
        std::string name;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"answers 100 to the bound", hundreds(net::kMaxContinues) + kLength + "2\r\n\r\nok", true},
        {"answers 100 past the bound", hundreds(net::kMaxContinues + 1) + kLength + "2\r\n\r\nok",
         false},
        {"a trailer within the bound", lastChunk + trailer + "\r\n", true},
        {"a trailer past the bound", lastChunk + trailer + line + "\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingSource source(c.bytes, "", false);
        net::StreamReader in(source);
        net::StopSignal stop;
        std::optional<std::string> body;
        try {
            net::HttpResponse head = net::readResponseHead(in);
            body = net::readResponseBody(in, head, std::nullopt, stop, kLimit);
        } catch (const net::NetFailure&) {
        }
        EXPECT_EQ(body, c.taken ? std::optional<std::string>("ok") : std::nullopt);
    }
}

} // namespace
