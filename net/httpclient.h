#pragma once

// The HTTP/1.1 client of a background run: GET only, through the user's
// proxy or straight, following redirects, keeping cookies and one open
// connection for the client's life. Plain HTTP only. Each fetch ends within
// the client's limits, however the peer behaves.

#include "connection.h"
#include "cookiejar.h"
#include "fetchtimer.h"
#include "httpresponse.h"
#include "stopsignal.h"
#include "url.h"

#include <memory>
#include <string>
#include <utility>

namespace net {

class HttpClient {
public:
    // The most requests one fetch makes: the first and up to 14 redirects.
    static constexpr int kMaxRequests = 15;

    // Every wait of the client ends when the stop is requested, and a fetch
    // fails once it takes longer than the limits allow.
    explicit HttpClient(std::shared_ptr<const StopSignal> stop, FetchLimits limits = {});
    ~HttpClient();

    // An empty host: straight to the servers; the port then plays no part.
    void setProxy(std::string host, int port);
    void setUserAgent(std::string agent) { userAgent_ = std::move(agent); }

    // The body of the final response, empty when it has none; cp1251 bytes as
    // received. No body of the fetch is taken past bodyLimit bytes: a final
    // one that is longer fails the fetch, a redirect's or failure's one is
    // dropped. Throws NetFailure on any failure: no connection, a broken,
    // cut or over-long answer, a failure status, an https address, a stop,
    // a peer that takes longer than the limits.
    std::string Get(const std::string& address, std::size_t bodyLimit = kMaxResponseBody);
    // The status code of the fetch's last response; -1 before any.
    int ResponseCode() const { return status_; }

private:
    HttpResponse exchange(const Url& url);
    // Where a request for the address connects: the proxy, or the server.
    const std::string& targetHost(const Url& url) const;
    int targetPort(const Url& url) const;
    // Drops the open connection unless it leads there and can carry another
    // request; whether one is kept.
    bool keepConnectionFor(const Url& url);
    std::string requestBytes(const Url& url) const;
    void takeCookies(const HttpResponse& response, const Url& url);

    std::string readBody(const HttpResponse& response, Deadline deadline, std::size_t bodyLimit);
    // Reads a body that nobody needs within the time; the connection is
    // dropped when that fails. A stop is not swallowed.
    std::string readQuietly(const HttpResponse& response, std::chrono::milliseconds limit,
                            std::size_t bodyLimit);
    void finish(const HttpResponse& response);

    std::shared_ptr<const StopSignal> stop_;
    FetchTimer timer_; // before the connection, which waits by it
    std::string proxyHost_;
    int proxyPort_ = 0;
    std::string userAgent_;
    CookieJar cookies_;
    std::unique_ptr<Connection> connection_;
    int status_ = -1;
};

} // namespace net
