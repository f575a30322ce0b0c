#pragma once

// A stop request for one background run. Every wait of the run, on the
// network or for the user's answer, ends promptly once a stop is requested,
// so that the program can quit while a server never answers.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace net {

class StopSignal {
public:
    // Throws std::system_error when the system has no descriptor to spare.
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void request();
    bool requested() const { return requested_.load(); }

    // A descriptor that becomes readable once a stop is requested and stays so;
    // network waits poll it beside their socket.
    int fd() const { return fd_; }

    // Waits until ready() holds (checked under the signal's lock); false when
    // a stop came first.
    bool waitUntil(const std::function<bool()>& ready);
    // Applies the change under the signal's lock and wakes waitUntil.
    void update(const std::function<void()>& change);
    // Sleeps for the time; false when a stop ended the sleep.
    bool sleepFor(std::chrono::milliseconds time);

private:
    int fd_;
    std::atomic<bool> requested_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
};

} // namespace net
