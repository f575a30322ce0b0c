#include "shareout.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace core {

void shareOut(std::size_t n, std::size_t perPiece,
              const std::function<void(std::size_t, std::size_t)>& work) {
    static const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t pieces =
        n < 2 * perPiece ? 1 : std::clamp<std::size_t>(std::min(n / perPiece, cores), 1, 8);
    std::vector<std::exception_ptr> failures(pieces);
    auto piece = [&](std::size_t t) {
        try {
            work(n * t / pieces, n * (t + 1) / pieces);
        } catch (...) {
            failures[t] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < pieces; ++t)
        helpers.emplace_back(piece, t);
    piece(0);
    for (auto& h : helpers)
        h.join();
    for (const auto& f : failures)
        if (f)
            std::rethrow_exception(f);
}

} // namespace core
