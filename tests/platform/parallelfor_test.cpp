// Sharing a long range among threads covers every index once, and still
// does when the system has no thread to give; the shared sort is stable.

#include "../addresslimit.h"
#include "platform/parallelfor.h"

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
