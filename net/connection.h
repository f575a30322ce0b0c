#pragma once

// One TCP connection of the HTTP client, with buffered reading. Every wait
// polls the run's stop signal beside the socket, and ends by the client's
// fetch timer: the lookup and the connecting as well as sending and reading.

#include "bytesource.h"
#include "fetchtimer.h"
#include "stopsignal.h"
#include "streamreader.h"

#include <cstddef>
#include <string>

namespace net {

class Connection : private ByteSource {
public:
    // Resolves the host and connects to the first of its addresses that
    // answers. Throws NetFailure when none does, or when a stop or the
    // timer's end comes first. The timer is the client's, restarted for each
    // fetch that the connection serves.
    Connection(const std::string& host, int port, const StopSignal& stop, const FetchTimer& timer);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string& host() const { return host_; }
    int port() const { return port_; }

    void send(const std::string& bytes);

    // What the server sends, read in lines and counted bytes.
    StreamReader& reader() { return reader_; }

    // Whether the connection can carry another request: the server has not
    // closed it and has sent nothing unasked.
    bool reusable();
    bool closedByPeer() const { return peerClosed_ || reader_.ended(); }
    // How many bytes the server has sent over the connection so far.
    std::size_t received() const { return received_; }

private:
    // The socket's bytes, for the reader.
    bool receive(std::string& buffer, Deadline deadline) override;
    // Waits for the socket; throws on a stop or when the deadline or the
    // timer's end passes.
    void wait(short events, Deadline deadline);

    std::string host_;
    int port_;
    const StopSignal& stop_;
    const FetchTimer& timer_;
    int fd_ = -1;
    StreamReader reader_{*this};
    bool peerClosed_ = false;
    std::size_t received_ = 0;
};

} // namespace net
