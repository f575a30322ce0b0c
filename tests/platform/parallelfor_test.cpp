// Sharing a long range among threads covers every index once, and still
// does when the system has no thread to give; the shared sort is stable,
// and so is the sort of a list nearly in order.

#include "../addresslimit.h"
#include "platform/parallelfor.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <sched.h>
#include <string>
#include <vector>

namespace {

// Every index of [0, n) once, and the pieces in order without gaps.
bool coversOnce(std::size_t n, std::size_t perPiece) {
    std::vector<std::atomic<int>> seen(n);
    std::mutex mutex;
    std::vector<std::pair<std::size_t, std::size_t>> ranges(platform::pieceCountFor(n, perPiece));
    platform::parallelFor(n, perPiece, [&](std::size_t piece, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            ++seen[i];
        std::lock_guard lock(mutex);
        ranges[piece] = {first, last};
    });
    std::size_t at = 0;
    for (const auto& [first, last] : ranges) {
        if (first != at)
            return false;
        at = last;
    }
    for (const auto& s : seen)
        if (s != 1)
            return false;
    return at == n;
}

TEST(ParallelFor, EveryIndexOnce) {
    for (std::size_t n : {0u, 1u, 100u, 8191u, 8192u, 100000u})
        EXPECT_TRUE(coversOnce(n, 4096)) << n;
}

TEST(ParallelFor, AFailingPieceIsThrownAfterAllEnded) {
    std::atomic<int> ran{0};
    EXPECT_THROW(platform::parallelFor(100000, 1000,
                                       [&](std::size_t piece, std::size_t, std::size_t) {
                                           ++ran;
                                           if (piece == 1)
                                               throw std::runtime_error("piece 1");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(ran, int(platform::pieceCountFor(100000, 1000)));
}

TEST(SharedStableSort, SameAsOneStableSort) {
    // Few distinct keys, so that runs of equal items cross the pieces' cuts.
    std::mt19937 random(7);
    for (std::size_t n : {0u, 1u, 999u, 2000u, 4097u, 100000u}) {
        std::vector<std::pair<int, std::size_t>> items(n);
        for (std::size_t i = 0; i < n; ++i)
            items[i] = {int(random() % 16), i};
        auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        auto expected = items;
        std::stable_sort(expected.begin(), expected.end(), byKey);
        platform::sharedStableSort(items, byKey, 1000);
        EXPECT_EQ(items, expected) << n;
    }
}

// A list nearly in order comes out as one stable sort gives it; one too far
// out of order is told so, left in an order that a stable sort takes to the
// same end. Keys repeat four times each, so that equal items must keep
// their order across the runs merged.
TEST(SortNearlyInOrder, SameAsOneStableSort) {
    using Item = std::pair<int, std::size_t>; // key, place it came in
    constexpr std::size_t n = 20000;
    auto inOrder = [] {
        std::vector<Item> items(n);
        for (std::size_t i = 0; i < n; ++i)
            items[i] = {int(i / 4), 0};
        return items;
    };
    struct Case {
        const char* name;
        std::vector<Item> items;
        bool nearly;
    };
    std::vector<Case> cases;
    cases.push_back({"in order", inOrder(), true});
    {
        // A block that belongs in the middle put at the front, as lines in
        // Latin before the Cyrillic ones.
        auto items = inOrder();
        std::rotate(items.begin(), items.begin() + 9000, items.begin() + 13000);
        cases.push_back({"a block moved", items, true});
    }
    {
        // Single items moved far both ways, some onto a run of their key.
        auto items = inOrder();
        std::mt19937 random(3);
        for (int k = 0; k < 40; ++k) {
            const std::size_t from = random() % n, to = random() % n;
            const Item moved = items[from];
            items.erase(items.begin() + std::ptrdiff_t(from));
            items.insert(items.begin() + std::ptrdiff_t(to), moved);
        }
        cases.push_back({"items moved", items, true});
    }
    {
        // Two runs in order, their items taking turns: every item out of place.
        std::vector<Item> items;
        for (std::size_t i = 0; i < n; i += 2)
            items.push_back({int(i), 0});
        for (std::size_t i = 1; i < n; i += 2)
            items.push_back({int(i), 0});
        cases.push_back({"two runs interleaved", items, false});
    }
    {
        auto items = inOrder();
        std::shuffle(items.begin(), items.end(), std::mt19937(5));
        cases.push_back({"shuffled", items, false});
    }
    for (auto& c : cases) {
        for (std::size_t i = 0; i < n; ++i)
            c.items[i].second = i;
        auto expected = c.items;
        auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
        std::stable_sort(expected.begin(), expected.end(), byKey);
        const auto makeCompare = [] {
            return [](const Item& a, const Item& b) {
                return a.first < b.first ? -1 : a.first > b.first ? 1 : 0;
            };
        };
        const bool sorted = platform::sortNearlyInOrder(c.items, makeCompare, 1000, n / 100);
        EXPECT_EQ(sorted, c.nearly) << c.name;
        if (!sorted)
            std::stable_sort(c.items.begin(), c.items.end(), byKey);
        EXPECT_EQ(c.items, expected) << c.name;
    }
}

// In a child that may run on one processor only: one piece, whatever the
// machine has.
void countPiecesOnOneProcessor() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0)
        std::_Exit(2);
    std::_Exit(platform::pieceCountFor(1000000, 1000) == 1 ? 0 : 1);
}

TEST(ParallelFor, PiecesFollowTheProcessorsAllowed) {
    // Run anew, so that the count of processors is taken in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(countPiecesOnOneProcessor(), testing::ExitedWithCode(0), "");
}

// In the child of the death test: no room is left for a thread's stack, so
// every helper thread fails to start; exits 0 when the work was done anyway.
void shareWithoutThreads() {
    testlimits::limitAddressSpace(2u << 20);
    std::_Exit(coversOnce(100000, 1000) ? 0 : 1);
}

TEST(ParallelFor, NoThreadToSpare) {
    if (testlimits::kSanitized)
        GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
    if (platform::pieceCountFor(100000, 1000) < 2)
        GTEST_SKIP() << "one core: no helper thread is started";
    EXPECT_EXIT(shareWithoutThreads(), testing::ExitedWithCode(0), "");
}

} // namespace
