#include "parallelfor.h"

#include <algorithm>
#include <exception>
#include <sched.h>
#include <thread>
#include <vector>

namespace platform {

namespace {

// The processors this process may run on: a container or taskset may give
// it fewer than the machine has.
std::size_t usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

std::size_t pieceCountFor(std::size_t n, std::size_t perPiece) {
    static const std::size_t cores = usableCores();
    return n < 2 * perPiece ? 1 : std::clamp<std::size_t>(std::min(n / perPiece, cores), 1, 8);
}

void parallelFor(std::size_t n, std::size_t perPiece,
                 const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
    const std::size_t pieces = pieceCountFor(n, perPiece);
    std::vector<std::exception_ptr> failures(pieces);
    auto piece = [&](std::size_t t) {
        try {
            work(t, n * t / pieces, n * (t + 1) / pieces);
        } catch (...) {
            failures[t] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    std::size_t started = 1;
    try {
        helpers.reserve(pieces - 1);
        for (; started < pieces; ++started)
            helpers.emplace_back(piece, started);
    } catch (...) {
        // No thread (or no memory for one) to spare: the pieces that got
        // none run here, after the first.
    }
    piece(0);
    for (std::size_t t = started; t < pieces; ++t)
        piece(t);
    for (auto& h : helpers)
        h.join();
    for (const auto& f : failures)
        if (f)
            std::rethrow_exception(f);
}

} // namespace platform
