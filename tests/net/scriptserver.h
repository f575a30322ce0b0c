#pragma once

// A scripted HTTP server on 127.0.0.1 for the tests: it listens on a port of
// the system's choice, answers each request with the next reply of its
// script (or the fixed reply of the request's path) and keeps the bytes of
// every request it received.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace nettest {

struct Reply {
    std::string bytes;   // sent back as they are
    bool close = false;  // the server closes the connection after sending
    bool silent = false; // nothing is sent; the connection stays open
    // Sent after the bytes, one byte every pace: a peer that is slow without
    // ever falling silent for long.
    std::string trickle{};
    std::chrono::milliseconds pace{};
};

// "HTTP/1.1 <status>", the header lines, and the body with its Content-Length.
Reply answer(std::string_view status, std::string_view body, std::string_view headers = {});

// A reply of the given bytes. Case tables build their replies with it: g++ 12
// at -O3 takes a braced Reply in a table for one that the table's cleanup
// may destroy uninitialised.
Reply raw(std::string bytes, bool close = false);

// The bytes at once, then the trickle one byte every pace; the connection
// stays open.
Reply trickled(std::string bytes, std::string trickle, std::chrono::milliseconds pace);

// A reply that sends nothing and keeps the connection open.
Reply silence();

struct Request {
    std::string bytes;          // up to and including the empty line
    int connection;             // which accepted connection, from 0
    std::string target() const; // the second word of the request line
};

class ScriptServer {
public:
    ScriptServer();
    ~ScriptServer();
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    // The next request that no path reply serves gets this.
    void play(Reply reply);
    // Every request for the target gets this, as often as it comes.
    void serve(const std::string& target, Reply reply);

    int port() const { return port_; }
    std::string hostPort() const; // "127.0.0.1:port"
    std::string address(std::string_view path) const;

    std::vector<Request> requests() const;
    int connections() const;
    // Waits until that many requests have come; false when the time ran out.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds limit) const;
    // Waits until the server has closed that many connections itself.
    bool waitForClosed(int count, std::chrono::milliseconds limit) const;

private:
    void acceptLoop();
    void serveConnection(int fd, int index);
    bool replyTo(int fd, const std::string& request, int index);
    bool sendAll(int fd, std::string_view bytes);
    // Waits for the time; false when the server is going away.
    bool pause(std::chrono::milliseconds time);

    int listenFd_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Reply> script_;
    std::map<std::string, Reply> routes_;
    std::vector<Request> requests_;
    std::vector<int> openFds_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    int accepted_ = 0;
    int closed_ = 0;
    std::thread acceptor_;
};

} // namespace nettest
