#include "httpclient.h"

#include "netfailure.h"
#include "platform/ascii.h"

#include <optional>

namespace net {
namespace {

using namespace std::chrono_literals;

bool isRedirect(int status, const std::string* location) {
    return (status / 100 == 3 && status != 304) || (location && !location->empty());
}

} // namespace

HttpClient::HttpClient(std::shared_ptr<const StopSignal> stop, FetchLimits limits)
    : stop_(std::move(stop)), timer_(limits) {}

HttpClient::~HttpClient() = default;

void HttpClient::setProxy(std::string host, int port) {
    proxyHost_ = std::move(host);
    proxyPort_ = port;
}

std::string HttpClient::Get(const std::string& address, std::size_t bodyLimit) {
    status_ = -1;
    timer_.restart();
    std::optional<Url> url = parseUrl(address);
    if (!url)
        throw NetFailure("not an address: " + address);
    for (int request = 1;; ++request) {
        if (url->scheme != "http")
            throw NetFailure("cannot fetch " + url->scheme + " addresses");
        HttpResponse response = exchange(*url);
        status_ = response.status;
        const std::string* location = response.header("Location");
        if (isRedirect(response.status, location)) {
            readQuietly(response, 4000ms, bodyLimit);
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
            std::string body;
            try {
                body = readBody(response, std::nullopt, bodyLimit);
            } catch (...) {
                // The rest of a body left unread would be taken for the next answer.
                connection_.reset();
                throw;
            }
            finish(response);
            return body;
        }
        std::string body = readQuietly(response, 2000ms, bodyLimit);
        connection_.reset();
        throw NetFailure(response.statusLine, response.status, std::move(body));
    }
}

HttpResponse HttpClient::exchange(const Url& url) {
    // A kept connection may have been closed by the other end while the
    // request was on its way: a proxy that answers HTTP/1.1 may close right
    // after its answer without saying so, and the client cannot see the close
    // before it reuses the connection. A request that got no byte of answer
    // there goes once more on a new connection, where it would have gone had
    // the close come a moment sooner. A request on a connection made for it,
    // or one whose answer had begun, is not sent again.
    bool kept = keepConnectionFor(url);
    for (;;) {
        std::size_t receivedBefore = 0;
        try {
            if (!connection_)
                connection_ =
                    std::make_unique<Connection>(targetHost(url), targetPort(url), *stop_, timer_);
            receivedBefore = connection_->received();
            connection_->send(requestBytes(url));
            HttpResponse response = readResponseHead(connection_->reader());
            takeCookies(response, url);
            return response;
        } catch (const NetFailure&) {
            const bool unanswered = kept && connection_ &&
                                    connection_->received() == receivedBefore &&
                                    !stop_->requested();
            connection_.reset();
            if (!unanswered)
                throw;
            kept = false;
        } catch (...) {
            connection_.reset();
            throw;
        }
    }
}

const std::string& HttpClient::targetHost(const Url& url) const {
    return proxyHost_.empty() ? url.host : proxyHost_;
}

int HttpClient::targetPort(const Url& url) const {
    return proxyHost_.empty() ? url.port : proxyPort_;
}

bool HttpClient::keepConnectionFor(const Url& url) {
    if (connection_ && (connection_->host() != targetHost(url) ||
                        connection_->port() != targetPort(url) || !connection_->reusable()))
        connection_.reset();
    return connection_ != nullptr;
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

void HttpClient::takeCookies(const HttpResponse& response, const Url& url) {
    for (const auto& [name, value] : response.headers) {
        if (platform::equalsIgnoringAsciiCase(name, "Set-Cookie"))
            cookies_.setCookie(value, url);
        else if (platform::equalsIgnoringAsciiCase(name, "Set-Cookie2"))
            cookies_.setCookie2(value, url);
    }
}

std::string HttpClient::readBody(const HttpResponse& response, Deadline deadline,
                                 std::size_t bodyLimit) {
    return readResponseBody(connection_->reader(), response, deadline, *stop_, bodyLimit);
}

std::string HttpClient::readQuietly(const HttpResponse& response, std::chrono::milliseconds limit,
                                    std::size_t bodyLimit) {
    try {
        return readBody(response, std::chrono::steady_clock::now() + limit, bodyLimit);
    } catch (const NetFailure&) {
        if (stop_->requested())
            throw;
        connection_.reset();
        return {};
    }
}

void HttpClient::finish(const HttpResponse& response) {
    if (!connection_)
        return;
    if (response.says("Connection", "close") || response.says("Proxy-Connection", "close") ||
        connection_->closedByPeer())
        connection_.reset();
}

} // namespace net
