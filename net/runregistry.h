#pragma once

// The background run of the main window. The activation handler starts one,
// and none while one is under way: a server that never finishes its answer
// then holds one thread and its descriptors, not one of each per
// activation, until the run gives up by its limits. At close the window
// stops the run and waits, so no run touches the window after it is gone.

#include "getthread.h"
#include "runhost.h"

#include <memory>
#include <mutex>

namespace net {

class RunRegistry {
public:
    explicit RunRegistry(RunHost& host);
    // Stops the run and waits for it.
    ~RunRegistry();
    RunRegistry(const RunRegistry&) = delete;
    RunRegistry& operator=(const RunRegistry&) = delete;

    // Starts a run; false when one is still under way, the registry was
    // stopped or the system gave no thread, and the run then does not happen.
    bool start(RunSetup setup);

    // Tells the run to stop and waits until it has ended; a run that hangs
    // on a silent server ends at once. Later starts do nothing.
    void stopAll();

    // Waits until the run under way, if any, has ended by itself.
    void wait();

    // Whether a run has not ended yet.
    bool underWay() const;

private:
    RunHost& host_;
    mutable std::mutex mutex_;
    std::unique_ptr<TGetThread> run_;
    bool stopped_ = false;
};

} // namespace net
