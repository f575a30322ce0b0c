#include "offerreply.h"

namespace net {

OfferReply::OfferReply(std::shared_ptr<StopSignal> stop) : stop_(std::move(stop)) {}

void OfferReply::give(bool yes) {
    stop_->update([&] {
        if (!answer_)
            answer_ = yes;
    });
}

std::optional<bool> OfferReply::wait() {
    if (!stop_->waitUntil([&] { return answer_.has_value(); }))
        return std::nullopt;
    std::optional<bool> answer;
    stop_->update([&] { answer = answer_; });
    return answer;
}

} // namespace net
