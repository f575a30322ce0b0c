#include "connection.h"

#include "netfailure.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace net {
namespace {

struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrList = std::unique_ptr<addrinfo, AddrInfoFree>;

// A name lookup on a helper thread of its own: getaddrinfo cannot be
// interrupted, so a run told to stop, or out of time, walks away and the
// helper frees the lookup whenever the system answers.
struct Lookup {
    int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::mutex mutex;
    addrinfo* result = nullptr;
    int error = 0;

    ~Lookup() {
        if (result)
            freeaddrinfo(result);
        if (fd >= 0)
            close(fd);
    }
};

addrinfo streamHints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

// Waits until the descriptor has one of the events, the run is told to stop
// (an error), or the end passes (an error).
void waitFor(int fd, short events, const StopSignal& stop,
             std::chrono::steady_clock::time_point end) {
    pollfd fds[2] = {{fd, events, 0}, {stop.fd(), POLLIN, 0}};
    for (;;) {
        if (stop.requested())
            throw NetFailure("stopped");
        auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw NetFailure("timed out");
        // Limits set past what poll takes at once are waited for in turns.
        int r = poll(fds, 2, static_cast<int>(std::min<std::int64_t>(left.count(), INT_MAX)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw NetFailure(std::string("poll: ") + std::strerror(errno));
        if (fds[1].revents)
            throw NetFailure("stopped");
        if (fds[0].revents)
            return;
    }
}

AddrList resolve(const std::string& host, int port, const StopSignal& stop,
                 const FetchTimer& timer) {
    std::string service = std::to_string(port);
    addrinfo* list = nullptr;
    // An address written as numbers needs no lookup and no helper.
    addrinfo numeric = streamHints(AI_NUMERICHOST | AI_NUMERICSERV);
    if (getaddrinfo(host.c_str(), service.c_str(), &numeric, &list) == 0)
        return AddrList(list);

    auto lookup = std::make_shared<Lookup>();
    if (lookup->fd < 0)
        throw NetFailure(std::string("eventfd: ") + std::strerror(errno));
    std::thread([lookup, host, service] {
        addrinfo hints = streamHints(AI_NUMERICSERV);
        addrinfo* found = nullptr;
        int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
        std::lock_guard lock(lookup->mutex);
        lookup->result = found;
        lookup->error = error;
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(lookup->fd, &one, sizeof one);
    }).detach();
    // A lookup that takes too long is left to the helper, as on a stop.
    waitFor(lookup->fd, POLLIN, stop, timer.waitEnd());
    std::lock_guard lock(lookup->mutex);
    if (lookup->error != 0)
        throw NetFailure("cannot resolve " + host + ": " + gai_strerror(lookup->error));
    return AddrList(std::exchange(lookup->result, nullptr));
}

} // namespace

Connection::Connection(const std::string& host, int port, const StopSignal& stop,
                       const FetchTimer& timer)
    : host_(host), port_(port), stop_(stop), timer_(timer) {
    if (port < 1 || port > 65535)
        throw NetFailure("no such port: " + std::to_string(port));
    AddrList list = resolve(host, port, stop, timer);
    int lastError = 0;
    for (addrinfo* a = list.get(); a; a = a->ai_next) {
        fd_ = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd_ < 0) {
            lastError = errno;
            continue;
        }
        if (connect(fd_, a->ai_addr, a->ai_addrlen) == 0)
            return;
        lastError = errno;
        if (errno == EINPROGRESS) {
            // A stop or the timer's end while connecting closes the socket as
            // the failure unwinds.
            try {
                wait(POLLOUT, std::nullopt);
            } catch (...) {
                close(fd_);
                throw;
            }
            socklen_t len = sizeof lastError;
            if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &lastError, &len) == 0 && lastError == 0)
                return;
        }
        close(fd_);
        fd_ = -1;
    }
    throw NetFailure("cannot connect to " + host + ":" + std::to_string(port) + ": " +
                     std::strerror(lastError));
}

Connection::~Connection() {
    if (fd_ >= 0)
        close(fd_);
}

void Connection::wait(short events, Deadline deadline) {
    waitFor(fd_, events, stop_, timer_.waitEnd(deadline));
}

void Connection::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait(POLLOUT, std::nullopt);
        } else {
            throw NetFailure(std::string("send: ") + std::strerror(errno));
        }
    }
}

bool Connection::receive(std::string& buffer, Deadline deadline) {
    if (peerClosed_)
        return false;
    char chunk[16384];
    for (;;) {
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            received_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            peerClosed_ = true;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            throw NetFailure(std::string("recv: ") + std::strerror(errno));
        wait(POLLIN, deadline);
    }
}

bool Connection::reusable() {
    if (closedByPeer() || reader_.hasUnread())
        return false;
    char c;
    ssize_t n = recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0)
        peerClosed_ = true;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

} // namespace net
