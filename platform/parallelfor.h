#pragma once

// Work over a long range shared among a few threads.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <iterator>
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

// Where a list in order but for a few places is out of order: the index of
// every item that sorts before the one in front of it, in ascending order,
// found by parallelFor, each piece with a comparison of its own
// (makeCompare() gives one: a callable giving -1, 0 or 1 for two items, that
// may keep buffers). Every piece stops once more than maxPlaces are found
// among them all; false then, for a list too far out of order.
template <typename T, typename MakeCompare>
bool placesOutOfOrder(const std::vector<T>& items, const MakeCompare& makeCompare,
                      std::size_t perPiece, std::size_t maxPlaces,
                      std::vector<std::size_t>& places) {
    places.clear();
    const std::size_t n = items.size();
    if (n < 2)
        return true;
    const std::size_t pieces = pieceCountFor(n - 1, perPiece);
    std::vector<std::vector<std::size_t>> found(pieces);
    std::atomic<std::size_t> foundInAll{0};
    // Pair j is items j and j + 1.
    parallelFor(n - 1, perPiece, [&](std::size_t piece, std::size_t first, std::size_t last) {
        auto compare = makeCompare();
        std::vector<std::size_t>& mine = found[piece];
        for (std::size_t j = first; j < last; ++j) {
            if (foundInAll.load(std::memory_order_relaxed) > maxPlaces)
                return;
            if (compare(items[j], items[j + 1]) <= 0)
                continue;
            mine.push_back(j + 1);
            foundInAll.fetch_add(1, std::memory_order_relaxed);
        }
    });
    if (foundInAll.load() > maxPlaces)
        return false;
    for (const auto& mine : found)
        places.insert(places.end(), mine.begin(), mine.end());
    return true;
}

// The first item of [first, last) for which `before` does not hold, where it
// holds for a stretch at the front: looked for 1, 2, 4 ... items on, then
// by halves, so that a long stretch costs a few comparisons and a short
// one fewer still.
template <typename It, typename Before> It gallop(It first, It last, const Before& before) {
    std::size_t step = 1;
    while (first != last) {
        const It probe = first + std::ptrdiff_t(std::min<std::size_t>(step, last - first) - 1);
        if (!before(*probe))
            return std::partition_point(first, probe, before);
        first = probe + 1;
        step *= 2;
    }
    return last;
}

// std::stable_sort of a list in order but for a few places, for a comparison
// too dear to be made n log n times (the collation of texts without their
// keys): the runs in order between the places placesOutOfOrder finds are
// merged two by two, and a merge compares only the items out of place, a
// stretch of them at a time (gallop): a block of lines that has to move
// past another costs a few comparisons. Equal items keep their order.
// Returns false when the list is too far out of order for that: more than
// maxPlaces places, or merges that compared more items than the list
// holds; the items are then in an order a stable sort takes to the same end
// (each merge done in whole, and stable).
template <typename T, typename MakeCompare>
bool sortNearlyInOrder(std::vector<T>& items, const MakeCompare& makeCompare, std::size_t perPiece,
                       std::size_t maxPlaces) {
    std::vector<std::size_t> starts;
    if (!placesOutOfOrder(items, makeCompare, perPiece, maxPlaces, starts))
        return false;
    if (starts.empty())
        return true;
    starts.insert(starts.begin(), 0);
    starts.push_back(items.size());
    auto compare = makeCompare();
    std::size_t compared = 0;
    auto less = [&](const T& a, const T& b) {
        ++compared;
        return compare(a, b) < 0;
    };
    std::vector<T> held;
    while (starts.size() > 2) {
        std::vector<std::size_t> merged{0};
        for (std::size_t r = 0; r + 1 < starts.size(); r += 2) {
            if (r + 2 >= starts.size()) {
                merged.push_back(starts[r + 1]);
                break;
            }
            merged.push_back(starts[r + 2]);
            const auto begin = items.begin();
            const auto a = begin + std::ptrdiff_t(starts[r]);
            const auto m = begin + std::ptrdiff_t(starts[r + 1]);
            const auto b = begin + std::ptrdiff_t(starts[r + 2]);
            if (!less(*m, *(m - 1)))
                continue;
            // The left run's items up to the first that sorts after the right
            // run's first stay, and so do the right run's items from the first
            // that does not sort before the left run's last; the left run's
            // items between wait aside, and the right run's move down.
            const auto p = std::upper_bound(a, m, *m, less);
            const auto q = std::lower_bound(m, b, *(m - 1), less);
            held.assign(std::make_move_iterator(p), std::make_move_iterator(m));
            auto out = p, right = m;
            auto left = held.begin();
            while (left != held.end() && right != q) {
                const auto rightTo =
                    gallop(right, q, [&](const T& item) { return less(item, *left); });
                out = std::move(right, rightTo, out);
                right = rightTo;
                if (right == q)
                    break;
                const auto leftTo =
                    gallop(left, held.end(), [&](const T& item) { return !less(*right, item); });
                out = std::move(left, leftTo, out);
                left = leftTo;
            }
            std::move(left, held.end(), out);
            if (compared > items.size())
                return false;
        }
        starts = std::move(merged);
    }
    return true;
}
} // namespace platform
