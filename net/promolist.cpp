#include "promolist.h"

namespace net {

PromoList::PromoList() : current_(std::make_shared<const Records>()) {}

PromoList::Snapshot PromoList::snapshot() const {
    std::lock_guard lock(mutex_);
    return current_;
}

void PromoList::replace(Records records) {
    auto next = std::make_shared<const Records>(std::move(records));
    std::lock_guard lock(mutex_);
    current_ = std::move(next);
}

} // namespace net
