#pragma once

// Work over a long range shared among a few threads.

#include <cstddef>
#include <functional>

namespace platform {

// How many pieces shareOut cuts [0, n) into: up to 8, one per core, when n
// holds at least two pieces of perPiece; else 1.
std::size_t pieceCount(std::size_t n, std::size_t perPiece);

// Runs work(piece, first, last) over [0, n) in pieceCount pieces at once,
// the first on the calling thread. The pieces may only read what they
// share. The first failure of a piece is thrown once all have ended. When
// no more threads can be started, the calling thread runs the pieces left.
void shareOut(
    std::size_t n, std::size_t perPiece,
    const std::function<void(std::size_t piece, std::size_t first, std::size_t last)>& work);

} // namespace platform
