#include "runregistry.h"

#include <exception>

namespace net {

RunRegistry::RunRegistry(RunHost& host) : host_(host) {}

RunRegistry::~RunRegistry() {
    stopAll();
}

bool RunRegistry::start(RunSetup setup) {
    std::lock_guard lock(mutex_);
    if (stopped_ || (run_ && !run_->finished()))
        return false;
    // The run that ended gives its thread back first.
    run_.reset();
    try {
        run_ = std::make_unique<TGetThread>(host_, std::move(setup));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void RunRegistry::stopAll() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    run_.reset();
}

void RunRegistry::wait() {
    std::lock_guard lock(mutex_);
    if (run_)
        run_->wait();
}

bool RunRegistry::underWay() const {
    std::lock_guard lock(mutex_);
    return run_ && !run_->finished();
}

} // namespace net
