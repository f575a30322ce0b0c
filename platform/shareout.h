#pragma once

// Work over a long range shared among a few threads.

#include <cstddef>
#include <functional>

namespace core {

// Runs work(first, last) over [0, n) in up to 8 pieces at once when n holds
// at least two pieces of perPiece; else on the calling thread alone. The
// pieces may only read what they share. The first failure of a piece is
// thrown once all have ended.
void shareOut(std::size_t n, std::size_t perPiece,
              const std::function<void(std::size_t first, std::size_t last)>& work);

} // namespace core
