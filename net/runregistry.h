#pragma once

// The background runs of the main window. The activation handler starts one
// per activation, any number may be under way at once; at close the window
// stops them all and waits, so no run touches the window after it is gone.

#include "getthread.h"
#include "runhost.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace net {

class RunRegistry {
public:
    explicit RunRegistry(RunHost& host);
    // Stops every run and waits for it.
    ~RunRegistry();
    RunRegistry(const RunRegistry&) = delete;
    RunRegistry& operator=(const RunRegistry&) = delete;

    // Starts one more run; false when the registry was stopped or the system
    // gave no thread, and the run then does not happen.
    bool start(RunSetup setup);

    // Tells every run to stop and waits until each has ended; a run that
    // hangs on a silent server ends at once. Later starts do nothing.
    void stopAll();

    // Runs that have not ended yet.
    std::size_t running() const;

private:
    // Drops the runs that have ended; the lock is held.
    void dropFinished();

    RunHost& host_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<TGetThread>> runs_;
    bool stopped_ = false;
};

} // namespace net
