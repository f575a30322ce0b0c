#include "fetchtimer.h"

#include <algorithm>

namespace net {

FetchTimer::FetchTimer(FetchLimits limits) : limits_(limits) {
    restart();
}

void FetchTimer::restart() {
    end_ = std::chrono::steady_clock::now() + limits_.whole;
}

std::chrono::steady_clock::time_point FetchTimer::waitEnd(Deadline caller) const {
    auto end = std::min(end_, std::chrono::steady_clock::now() + limits_.idle);
    return caller ? std::min(end, *caller) : end;
}

} // namespace net
