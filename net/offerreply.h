#pragma once

// The user's answer to one offer of a new version. The run that asks waits
// for it on its own thread; the GUI thread gives it when the box is closed.

#include "stopsignal.h"

#include <memory>
#include <optional>

namespace net {

class OfferReply {
public:
    explicit OfferReply(std::shared_ptr<StopSignal> stop);

    // Yes or No. Only the first answer counts; any thread may give it.
    void give(bool yes);

    // On the asking run's thread: the answer, or nothing when the run was
    // told to stop first.
    std::optional<bool> wait();

private:
    std::shared_ptr<StopSignal> stop_;
    std::optional<bool> answer_; // guarded by the stop signal's lock
};

} // namespace net
