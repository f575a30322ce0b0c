#pragma once

// Work over a long range shared among a few threads.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

// How many pieces parallelFor cuts [0, n) into: up to 8, one per core, when n
// holds at least two pieces of perPiece; else 1.
std::size_t pieceCountFor(std::size_t n, std::size_t perPiece);

// Runs work(piece, first, last) over [0, n) in pieceCountFor pieces at once,
// the first on the calling thread. The pieces may only read what they
// share. The first failure of a piece is thrown once all have ended. When
// no more threads can be started, the calling thread runs the pieces left.
void parallelFor(
    std::size_t n, std::size_t perPiece,
    const std::function<void(std::size_t piece, std::size_t first, std::size_t last)>& work);

// std::stable_sort of the items, the pieces of a long list sorted at once
// by parallelFor and then merged, run by run, with the earlier run first: equal
// items keep their order, as in one stable sort. The comparison may only read.
template <typename T, typename Less>
void sharedStableSort(std::vector<T>& items, const Less& less, std::size_t perPiece) {
    const std::size_t n = items.size();
    const std::size_t pieces = pieceCountFor(n, perPiece);
    if (pieces < 2) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    // Where parallelFor cut the list, as each piece tells it.
    std::vector<std::size_t> cuts(pieces + 1, 0);
    parallelFor(n, perPiece, [&](std::size_t piece, std::size_t first, std::size_t last) {
        std::stable_sort(items.begin() + first, items.begin() + last, less);
        cuts[piece + 1] = last;
    });
    for (std::size_t width = 1; width < pieces; width *= 2)
        for (std::size_t t = 0; t + width < pieces; t += 2 * width)
            std::inplace_merge(items.begin() + cuts[t], items.begin() + cuts[t + width],
                               items.begin() + cuts[std::min(t + 2 * width, pieces)], less);
}

} // namespace platform
