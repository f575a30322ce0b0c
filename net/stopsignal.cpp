#include "stopsignal.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace net {

StopSignal::StopSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

StopSignal::~StopSignal() {
    close(fd_);
}

void StopSignal::request() {
    {
        std::lock_guard lock(mutex_);
        if (requested_.exchange(true))
            return;
    }
    // Never drained: every later poll sees the descriptor readable at once.
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(fd_, &one, sizeof one);
    changed_.notify_all();
}

bool StopSignal::waitUntil(const std::function<bool()>& ready) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return requested_.load() || ready(); });
    return !requested_.load();
}

void StopSignal::update(const std::function<void()>& change) {
    {
        std::lock_guard lock(mutex_);
        change();
    }
    changed_.notify_all();
}

bool StopSignal::sleepFor(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, time, [&] { return requested_.load(); });
}

} // namespace net
