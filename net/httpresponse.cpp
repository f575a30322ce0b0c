#include "httpresponse.h"

#include "netfailure.h"
#include "platform/ascii.h"
#include "strictint.h"

#include <cstdint>
#include <optional>

namespace net {
namespace {

bool containsNoCase(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (platform::equalsIgnoringAsciiCase(text.substr(i, word.size()), word))
            return true;
    }
    return false;
}

// The status code is the second word of the status line; -1 when it is not a number.
int statusCode(std::string_view line) {
    std::string_view rest = platform::trimSpaceTab(line);
    auto blank = rest.find_first_of(" \t");
    if (blank == std::string_view::npos)
        return -1;
    rest = platform::trimSpaceTab(rest.substr(blank));
    std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
    return strictToInt(word).value_or(-1);
}

std::optional<std::uint64_t> contentLength(std::string_view text) {
    text = platform::trimSpaceTab(text);
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::uint64_t n = 0;
    for (char c : text) {
        if (!platform::isAsciiDigit(c))
            return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

std::optional<std::size_t> chunkSize(std::string_view line) {
    std::string_view hex = platform::trimSpaceTab(line.substr(0, line.find(';')));
    if (hex.empty() || hex.size() > 15)
        return std::nullopt;
    std::size_t n = 0;
    for (char c : hex) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0)
            return std::nullopt;
        n = n * 16 + static_cast<std::size_t>(d);
    }
    return n;
}

// Takes the bytes of a line of the head or the trailer, line end included,
// from what it may still hold.
void takeLine(const std::string& line, std::size_t& left, const char* what) {
    if (line.size() >= left)
        throw NetFailure(what);
    left -= line.size() + 1;
}

std::string headLine(StreamReader& in, std::size_t& left) {
    std::string line = in.readLine();
    takeLine(line, left, "answer head too long");
    return line;
}

void readHeaders(StreamReader& in, HttpResponse& response, std::size_t& left) {
    for (;;) {
        std::string line = headLine(in, left);
        if (line.empty())
            return;
        if ((line[0] == ' ' || line[0] == '\t') && !response.headers.empty()) {
            response.headers.back().second += " ";
            response.headers.back().second += platform::trimSpaceTab(line);
            continue;
        }
        auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        response.headers.emplace_back(std::string(platform::trimSpaceTab(line.substr(0, colon))),
                                      std::string(platform::trimSpaceTab(line.substr(colon + 1))));
    }
}

std::string readChunked(StreamReader& in, Deadline deadline, const StopSignal& stop,
                        std::size_t limit) {
    std::string body;
    for (;;) {
        std::optional<std::size_t> size = chunkSize(in.readLine(deadline));
        if (!size)
            throw NetFailure("bad chunk size");
        if (*size == 0)
            break;
        if (*size > limit - body.size())
            throw NetFailure("answer too long");
        std::string data = in.readBytes(*size, deadline);
        if (data.size() < *size)
            throw NetFailure("connection closed within a chunk");
        body += data;
        in.readLine(deadline);
    }
    // Trailer lines up to the empty one, no more of them than a head may
    // hold; a server that closes instead ends them too.
    std::size_t left = kMaxResponseHead;
    for (;;) {
        std::string line;
        try {
            line = in.readLine(deadline);
        } catch (const NetFailure&) {
            if (!in.ended() || stop.requested())
                throw;
            return body;
        }
        if (line.empty())
            return body;
        takeLine(line, left, "answer trailer too long");
    }
}

} // namespace

const std::string* HttpResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (platform::equalsIgnoringAsciiCase(key, name))
            return &value;
    }
    return nullptr;
}

bool HttpResponse::says(std::string_view name, std::string_view value) const {
    for (const auto& [key, v] : headers) {
        if (platform::equalsIgnoringAsciiCase(key, name) &&
            platform::equalsIgnoringAsciiCase(platform::trimSpaceTab(v), value))
            return true;
    }
    return false;
}

HttpResponse readResponseHead(StreamReader& in) {
    // Each line has its limit; the head as a whole has one too, or a peer that
    // sends header lines (or 100 answers, or empty lines) without end would
    // have them all kept. Answers 100 have a count of their own, so that a
    // flood of small ones ends long before the bytes would.
    std::size_t left = kMaxResponseHead;
    int continues = 0;
    for (;;) {
        std::string line = headLine(in, left);
        // A stray line end left by an earlier answer stands before no status line.
        if (line.empty())
            continue;
        HttpResponse response;
        response.statusLine = std::move(line);
        response.status = statusCode(response.statusLine);
        readHeaders(in, response, left);
        if (response.status != 100)
            return response;
        if (++continues > kMaxContinues)
            throw NetFailure("too many answers 100");
    }
}

std::string readResponseBody(StreamReader& in, const HttpResponse& response, Deadline deadline,
                             const StopSignal& stop, std::size_t limit) {
    int status = response.status;
    if (status == 204 || status == 304 || status / 100 == 1)
        return {};
    const std::string* length = response.header("Content-Length");
    if (length) {
        if (auto n = contentLength(*length); n && *n > 0) {
            if (*n > limit)
                throw NetFailure("answer too long");
            const auto count = static_cast<std::size_t>(*n);
            std::string body = in.readBytes(count, deadline);
            // A server that closes early sent a cut body, not a shorter one.
            if (body.size() < count)
                throw NetFailure("connection closed within the body");
            return body;
        }
    }
    const std::string* encoding = response.header("Transfer-Encoding");
    if (encoding && containsNoCase(*encoding, "chunked"))
        return readChunked(in, deadline, stop, limit);
    if (!length)
        return in.readToClose(limit, deadline);
    return {};
}

} // namespace net
