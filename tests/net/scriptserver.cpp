#include "scriptserver.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace nettest {

Reply answer(std::string_view status, std::string_view body, std::string_view headers) {
    std::string bytes = "HTTP/1.1 " + std::string(status) + "\r\n";
    bytes += headers;
    bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    bytes += body;
    return {bytes};
}

Reply raw(std::string bytes, bool close) {
    Reply reply;
    reply.bytes = std::move(bytes);
    reply.close = close;
    return reply;
}

Reply trickled(std::string bytes, std::string trickle, std::chrono::milliseconds pace) {
    Reply reply = raw(std::move(bytes));
    reply.trickle = std::move(trickle);
    reply.pace = pace;
    return reply;
}

Reply silence() {
    Reply reply;
    reply.silent = true;
    return reply;
}

std::string Request::target() const {
    auto first = bytes.find(' ');
    auto second = bytes.find(' ', first + 1);
    return bytes.substr(first + 1, second - first - 1);
}

ScriptServer::ScriptServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        listen(listenFd_, 16) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("the script server cannot listen");
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

ScriptServer::~ScriptServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : openFds_)
            shutdown(fd, SHUT_RDWR);
    }
    // A worker that trickles a reply wakes from its pause.
    changed_.notify_all();
    shutdown(listenFd_, SHUT_RDWR);
    acceptor_.join();
    for (auto& worker : workers_)
        worker.join();
    close(listenFd_);
}

void ScriptServer::play(Reply reply) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(reply));
}

void ScriptServer::serve(const std::string& target, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[target] = std::move(reply);
}

std::string ScriptServer::hostPort() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string ScriptServer::address(std::string_view path) const {
    return "http://" + hostPort() + std::string(path);
}

std::vector<Request> ScriptServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int ScriptServer::connections() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

bool ScriptServer::waitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

bool ScriptServer::waitForClosed(int count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return closed_ >= count; });
}

void ScriptServer::acceptLoop() {
    for (;;) {
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        if (fd < 0) {
            if (stopping_ || (errno != EINTR && errno != ECONNABORTED))
                return;
            continue;
        }
        if (stopping_) {
            close(fd);
            return;
        }
        int index = accepted_++;
        openFds_.push_back(fd);
        workers_.emplace_back([this, fd, index] { serveConnection(fd, index); });
    }
}

void ScriptServer::serveConnection(int fd, int index) {
    std::string pending;
    char chunk[4096];
    for (;;) {
        auto end = pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::string request = pending.substr(0, end + 4);
            pending.erase(0, end + 4);
            if (!replyTo(fd, request, index))
                break;
            continue;
        }
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            break;
        pending.append(chunk, static_cast<std::size_t>(n));
    }
    {
        std::lock_guard lock(mutex_);
        openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
        close(fd);
        ++closed_;
    }
    changed_.notify_all();
}

// False when the connection is to be closed.
bool ScriptServer::replyTo(int fd, const std::string& request, int index) {
    Reply reply = raw({}, true);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({request, index});
        auto route = routes_.find(requests_.back().target());
        if (route != routes_.end()) {
            reply = route->second;
        } else if (!script_.empty()) {
            reply = script_.front();
            script_.pop_front();
        }
    }
    changed_.notify_all();
    if (reply.silent)
        return true;
    if (!sendAll(fd, reply.bytes))
        return false;
    for (char c : reply.trickle) {
        if (!pause(reply.pace) || !sendAll(fd, std::string_view(&c, 1)))
            return false;
    }
    return !reply.close;
}

bool ScriptServer::sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ScriptServer::pause(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, time, [&] { return stopping_; });
}

} // namespace nettest
