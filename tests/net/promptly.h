#pragma once

// Waiting for work that must end at once, with a generous bound for a busy
// machine.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>

namespace nettest {

// Runs the work on a thread of its own and waits up to 10 s for it. Work that
// hangs past that cannot be cleaned up, so the program ends there with the
// failure rather than hanging.
inline void finishesPromptly(const std::function<void()>& work, const char* what) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not end within 10 s\n", what);
        std::fflush(stderr);
        std::abort();
    }
    done.get();
}

} // namespace nettest
