#include "runregistry.h"

#include <algorithm>
#include <exception>

namespace net {

RunRegistry::RunRegistry(RunHost& host) : host_(host) {}

RunRegistry::~RunRegistry() {
    stopAll();
}

bool RunRegistry::start(RunSetup setup) {
    std::lock_guard lock(mutex_);
    if (stopped_)
        return false;
    dropFinished();
    try {
        runs_.push_back(std::make_unique<TGetThread>(host_, std::move(setup)));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void RunRegistry::stopAll() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // All are told first, so that they wind down together.
    for (auto& run : runs_)
        run->requestStop();
    for (auto& run : runs_)
        run->wait();
    runs_.clear();
}

std::size_t RunRegistry::running() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        runs_.begin(), runs_.end(), [](const auto& run) { return !run->finished(); }));
}

void RunRegistry::dropFinished() {
    std::erase_if(runs_, [](const auto& run) { return run->finished(); });
}

} // namespace net
