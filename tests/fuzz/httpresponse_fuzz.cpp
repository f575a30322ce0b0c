// The HTTP answer reader fed a server's byte stream, arriving in pieces of
// changing size: lines come out as the stream holds them, and up to 15
// answers (the requests of one fetch over a kept connection) are taken apart,
// their cookies kept and their redirects resolved, as the client does. A
// body taken is never past the caller's limit, one with a length is exactly
// that long, and no Cookie line carries a control byte.

#include "net/cookiejar.h"
#include "net/httpresponse.h"
#include "net/netfailure.h"
#include "net/streamreader.h"
#include "net/url.h"
#include "platform/ascii.h"

#include <chrono>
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

// The server: the bytes in pieces of 1 to 64, or up to 4096, bytes.
class PieceSource : public net::ByteSource {
public:
    explicit PieceSource(std::string_view bytes)
        : bytes_(bytes), state_(bytes.size() * 2654435761u + 1) {}

    bool receive(std::string& buffer, net::Deadline) override {
        if (bytes_.empty())
            return false;
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        std::size_t piece = 1 + state_ % ((state_ >> 20) % 4 == 0 ? 4096 : 64);
        piece = std::min(piece, bytes_.size());
        buffer.append(bytes_.substr(0, piece));
        bytes_.remove_prefix(piece);
        return true;
    }

private:
    std::string_view bytes_;
    std::uint64_t state_;
};

// Every line with its LF, the CR before the LF not counted; the stream ends
// within the last piece when no LF follows it.
void checkLines(std::string_view bytes) {
    PieceSource source(bytes);
    net::StreamReader in(source);
    for (;;) {
        std::size_t lf = bytes.find('\n');
        std::string_view want = bytes.substr(0, lf);
        if (lf != std::string_view::npos && want.ends_with('\r'))
            want.remove_suffix(1);
        std::optional<std::string> got;
        try {
            got = in.readLine();
        } catch (const net::NetFailure&) {
        }
        if (lf == std::string_view::npos || want.size() > net::StreamReader::kMaxLine) {
            check(!got);
            return;
        }
        check(got == want);
        bytes.remove_prefix(lf + 1);
    }
}

void checkHead(const net::HttpResponse& r) {
    check(!r.statusLine.empty() && r.statusLine.size() <= net::StreamReader::kMaxLine);
    check(r.status != 100);
    for (const auto& [name, value] : r.headers) {
        check(name.find_first_of(":\n") == std::string::npos);
        check(value.find('\n') == std::string::npos);
        check(name.empty() || (name.front() != ' ' && name.front() != '\t' && name.back() != ' ' &&
                               name.back() != '\t'));
    }
}

// The length a body must have when the answer announces a positive one.
std::optional<std::size_t> announcedLength(const net::HttpResponse& r) {
    if (r.status == 204 || r.status == 304 || r.status / 100 == 1)
        return std::nullopt;
    const std::string* length = r.header("Content-Length");
    if (!length)
        return std::nullopt;
    std::string_view digits = platform::trimSpaceTab(*length);
    if (digits.empty() || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::size_t n = std::stoull(std::string(digits));
    return n > 0 ? std::optional(n) : std::nullopt;
}

bool holdsControlByte(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

void takeAnswers(std::string_view bytes) {
    static const auto stop = std::make_shared<net::StopSignal>();
    PieceSource source(bytes);
    net::StreamReader in(source);
    net::CookieJar cookies;
    net::Url url = *net::parseUrl("http://www.korvantex.ru/phone/infa.txt");
    // The client's bound, or one that the input's own bodies may pass.
    const std::size_t limit = bytes.size() % 3 == 0 ? net::kMaxResponseBody : bytes.size() / 4;
    for (int request = 1; request <= 15; ++request) {
        try {
            net::HttpResponse r = net::readResponseHead(in);
            checkHead(r);
            for (const auto& [name, value] : r.headers) {
                if (platform::equalsIgnoringAsciiCase(name, "Set-Cookie"))
                    cookies.setCookie(value, url);
                else if (platform::equalsIgnoringAsciiCase(name, "Set-Cookie2"))
                    cookies.setCookie2(value, url);
            }
            const std::string* location = r.header("Location");
            const bool redirect =
                (r.status / 100 == 3 && r.status != 304) || (location && !location->empty());
            net::Deadline deadline;
            if (redirect)
                deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
            std::string body = net::readResponseBody(in, r, deadline, *stop, limit);
            check(body.size() <= bytes.size() && body.size() <= limit);
            if (auto length = announcedLength(r))
                check(body.size() == *length);
            if (redirect && location && !location->empty()) {
                if (auto next = net::resolveUrl(url, *location); next && next->scheme == "http")
                    url = *next;
            }
            check(!holdsControlByte(cookies.cookieHeader(url)));
        } catch (const net::NetFailure&) {
            return;
        }
        if (in.ended() && !in.hasUnread())
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkLines(bytes);
    takeAnswers(bytes);
    return 0;
}
