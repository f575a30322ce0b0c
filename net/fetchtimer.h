#pragma once

// How long the client's fetches may take. The program fetches two small
// files; a peer that accepts the connection and never finishes its answer
// (silent, a byte now and then, answers or trailer lines without end) would
// otherwise hold the run's thread and descriptors for as long as it likes.

#include "bytesource.h"

#include <chrono>

namespace net {

struct FetchLimits {
    // One fetch as a whole, its redirects included: far beyond what a small
    // file needs over the slowest line.
    std::chrono::milliseconds whole = std::chrono::seconds(60);
    // Any one wait for the peer: the name lookup, the connection, room to
    // send, the next bytes of the answer.
    std::chrono::milliseconds idle = std::chrono::seconds(15);
};

class FetchTimer {
public:
    // The first fetch begins now.
    explicit FetchTimer(FetchLimits limits = {});

    // A new fetch begins now.
    void restart();
    // When a wait that begins now ends at the latest: the caller's deadline,
    // the end of the fetch or the idle limit, whichever comes first.
    std::chrono::steady_clock::time_point waitEnd(Deadline caller = std::nullopt) const;

private:
    FetchLimits limits_;
    std::chrono::steady_clock::time_point end_;
};

} // namespace net
