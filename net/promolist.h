#pragma once

// FPromo: the current messages, replaced whole by the background runs and the
// activation handler and read by the strip's timer on the GUI thread. A
// reader gets the list as it was at one moment, never a half-built one; any
// number of threads may replace it at once.

#include "promorecord.h"

#include <memory>
#include <mutex>
#include <vector>

namespace net {

class PromoList {
public:
    using Records = std::vector<TPromoRecord>;
    using Snapshot = std::shared_ptr<const Records>;

    PromoList();

    // The list as it stands; it does not change under the caller.
    Snapshot snapshot() const;
    void replace(Records records);

private:
    mutable std::mutex mutex_;
    Snapshot current_;
};

} // namespace net
