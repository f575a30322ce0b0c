#pragma once

// One TCP connection of the HTTP client, with buffered reading. Every wait
// polls the run's stop signal beside the socket; the program sets no time
// limits of its own except where a caller gives a deadline.

#include "stopsignal.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace net {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

class Connection {
public:
    // The longest status, header or chunk-size line taken, without its line end.
    static constexpr std::size_t kMaxLine = 16384;

    // Resolves the host and connects to the first of its addresses that
    // answers. Throws NetFailure when none does, or when a stop comes first.
    Connection(const std::string& host, int port, const StopSignal& stop);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string& host() const { return host_; }
    int port() const { return port_; }

    void send(const std::string& bytes);

    // One line without its LF and the CR before it. Throws NetFailure when it
    // is longer than kMaxLine or the connection ends before its LF.
    std::string readLine(Deadline deadline = std::nullopt);
    // Up to count bytes; fewer when the server closes the connection first.
    std::string readBytes(std::size_t count, Deadline deadline = std::nullopt);
    // Everything up to the server's closing the connection.
    std::string readToClose(Deadline deadline = std::nullopt);

    // Whether the connection can carry another request: the server has not
    // closed it and has sent nothing unasked.
    bool reusable();
    bool closedByPeer() const { return peerClosed_; }

private:
    // Reads more into the buffer; false at the end of the stream.
    bool fill(Deadline deadline);
    // Waits for the socket; throws on a stop or when the deadline passes.
    void wait(short events, Deadline deadline);

    std::string host_;
    int port_;
    const StopSignal& stop_;
    int fd_ = -1;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool peerClosed_ = false;
};

} // namespace net
