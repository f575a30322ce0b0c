#include "httpclient.h"

#include "netfailure.h"
#include "platform/ascii.h"
#include "strictint.h"

#include <cstdint>
#include <optional>

namespace net {
namespace {

using namespace std::chrono_literals;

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
        if (c < '0' || c > '9')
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

bool isRedirect(int status, const std::string* location) {
    return (status / 100 == 3 && status != 304) || (location && !location->empty());
}

} // namespace

HttpClient::HttpClient(std::shared_ptr<const StopSignal> stop) : stop_(std::move(stop)) {}

HttpClient::~HttpClient() = default;

void HttpClient::setProxy(std::string host, int port) {
    proxyHost_ = std::move(host);
    proxyPort_ = port;
}

const std::string* HttpClient::Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (platform::equalsIgnoringAsciiCase(key, name))
            return &value;
    }
    return nullptr;
}

bool HttpClient::Response::says(std::string_view name, std::string_view value) const {
    for (const auto& [key, v] : headers) {
        if (platform::equalsIgnoringAsciiCase(key, name) &&
            platform::equalsIgnoringAsciiCase(platform::trimSpaceTab(v), value))
            return true;
    }
    return false;
}

std::string HttpClient::Get(const std::string& address) {
    status_ = -1;
    std::optional<Url> url = parseUrl(address);
    if (!url)
        throw NetFailure("not an address: " + address);
    for (int request = 1;; ++request) {
        if (url->scheme != "http")
            throw NetFailure("cannot fetch " + url->scheme + " addresses");
        Response response = exchange(*url);
        status_ = response.status;
        const std::string* location = response.header("Location");
        if (isRedirect(response.status, location)) {
            readQuietly(response, 4000ms);
            finish(response);
            // The last request's redirect ends the fetch with nothing.
            if (request >= kMaxRequests)
                return {};
            if (!location || location->empty())
                throw NetFailure(response.statusLine + " leads nowhere");
            std::optional<Url> next = resolveUrl(*url, *location);
            if (!next)
                throw NetFailure("cannot follow " + *location);
            url = std::move(next);
            continue;
        }
        if (response.status / 100 == 2) {
            std::string body = readBody(response, std::nullopt);
            finish(response);
            return body;
        }
        std::string body = readQuietly(response, 2000ms);
        connection_.reset();
        throw NetFailure(response.statusLine, response.status, std::move(body));
    }
}

HttpClient::Response HttpClient::exchange(const Url& url) {
    try {
        Connection& connection = connectionFor(url);
        connection.send(requestBytes(url));
        Response response = readResponse();
        takeCookies(response, url);
        return response;
    } catch (...) {
        connection_.reset();
        throw;
    }
}

Connection& HttpClient::connectionFor(const Url& url) {
    bool viaProxy = !proxyHost_.empty();
    const std::string& host = viaProxy ? proxyHost_ : url.host;
    int port = viaProxy ? proxyPort_ : url.port;
    if (connection_ &&
        (connection_->host() != host || connection_->port() != port || !connection_->reusable()))
        connection_.reset();
    if (!connection_)
        connection_ = std::make_unique<Connection>(host, port, *stop_);
    return *connection_;
}

std::string HttpClient::requestBytes(const Url& url) const {
    std::string target = proxyHost_.empty() ? url.target : url.absolute();
    std::string bytes = "GET " + target + " HTTP/1.1\r\n";
    bytes += "Content-Type: text/html\r\n";
    bytes += "Host: " + url.hostHeader() + "\r\n";
    bytes += "Accept: text/html, */*\r\n";
    if (!userAgent_.empty())
        bytes += "User-Agent: " + userAgent_ + "\r\n";
    std::string cookie = cookies_.cookieHeader(url);
    if (!cookie.empty())
        bytes += "Cookie: " + cookie + "\r\n";
    bytes += "\r\n";
    return bytes;
}

HttpClient::Response HttpClient::readResponse() {
    for (;;) {
        std::string line = connection_->readLine();
        // A stray line end left by an earlier answer stands before no status line.
        if (line.empty())
            continue;
        Response response;
        response.statusLine = std::move(line);
        response.status = statusCode(response.statusLine);
        readHeaders(response);
        if (response.status != 100)
            return response;
    }
}

void HttpClient::readHeaders(Response& response) {
    for (;;) {
        std::string line = connection_->readLine();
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

void HttpClient::takeCookies(const Response& response, const Url& url) {
    for (const auto& [name, value] : response.headers) {
        if (platform::equalsIgnoringAsciiCase(name, "Set-Cookie"))
            cookies_.setCookie(value, url);
        else if (platform::equalsIgnoringAsciiCase(name, "Set-Cookie2"))
            cookies_.setCookie2(value, url);
    }
}

std::string HttpClient::readBody(const Response& response, Deadline deadline) {
    int status = response.status;
    if (status == 204 || status == 304 || status / 100 == 1)
        return {};
    const std::string* length = response.header("Content-Length");
    if (length) {
        if (auto n = contentLength(*length); n && *n > 0)
            return connection_->readBytes(static_cast<std::size_t>(*n), deadline);
    }
    const std::string* encoding = response.header("Transfer-Encoding");
    if (encoding && containsNoCase(*encoding, "chunked"))
        return readChunked(deadline);
    if (!length)
        return connection_->readToClose(deadline);
    return {};
}

std::string HttpClient::readChunked(Deadline deadline) {
    std::string body;
    for (;;) {
        std::optional<std::size_t> size = chunkSize(connection_->readLine(deadline));
        if (!size)
            throw NetFailure("bad chunk size");
        if (*size == 0)
            break;
        std::string data = connection_->readBytes(*size, deadline);
        if (data.size() < *size)
            throw NetFailure("connection closed within a chunk");
        body += data;
        connection_->readLine(deadline);
    }
    // Trailer lines up to the empty one; a server that closes instead ends them too.
    for (;;) {
        try {
            if (connection_->readLine(deadline).empty())
                return body;
        } catch (const NetFailure&) {
            if (!connection_->closedByPeer() || stop_->requested())
                throw;
            return body;
        }
    }
}

std::string HttpClient::readQuietly(const Response& response, std::chrono::milliseconds limit) {
    try {
        return readBody(response, std::chrono::steady_clock::now() + limit);
    } catch (const NetFailure&) {
        if (stop_->requested())
            throw;
        connection_.reset();
        return {};
    }
}

void HttpClient::finish(const Response& response) {
    if (!connection_)
        return;
    if (response.says("Connection", "close") || response.says("Proxy-Connection", "close") ||
        connection_->closedByPeer())
        connection_.reset();
}

} // namespace net
