#pragma once

// A main window for the runs: it records what the runs ask of it and answers
// offers as the test says.

#include "net/runhost.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nettest {

class RecordingHost : public net::RunHost {
public:
    struct Offer {
        std::string caption, text;
    };

    // How offers are answered: Yes, No, or not at all (the box stays open).
    std::optional<bool> answer = true;

    void storeProxy(const std::string& host, const std::string& port) override {
        record([&] { proxies.push_back(host + "|" + port); });
    }
    void LoadPromo(const std::vector<std::string>& lines) override {
        record([&] { loads.push_back(lines); });
    }
    void showOffer(const std::string& caption, const std::string& text,
                   std::shared_ptr<net::OfferReply> reply) override {
        record([&] {
            offers.push_back({caption, text});
            if (!answer)
                open_.push_back(reply);
        });
        if (answer)
            reply->give(*answer);
    }
    // Answers the offers that were left open.
    void answerOpenOffers(bool yes) {
        std::vector<std::shared_ptr<net::OfferReply>> open;
        {
            std::lock_guard lock(mutex_);
            open.swap(open_);
        }
        for (const auto& reply : open)
            reply->give(yes);
    }
    void openAddress(const std::string& address) override {
        record([&] { opened.push_back(address); });
    }

    // Waits until the condition holds of the records; false when time ran out.
    template <typename Pred> bool waitFor(Pred pred, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return pred(*this); });
    }

    // Every call after this one is counted as a touch of a window that is gone.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    int callsAfterClose() {
        std::lock_guard lock(mutex_);
        return callsAfterClose_;
    }

    std::vector<std::string> proxies;
    std::vector<std::vector<std::string>> loads;
    std::vector<Offer> offers;
    std::vector<std::string> opened;

private:
    template <typename F> void record(F f) {
        {
            std::lock_guard lock(mutex_);
            if (closed_)
                ++callsAfterClose_;
            f();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    int callsAfterClose_ = 0;
    std::vector<std::shared_ptr<net::OfferReply>> open_;
};

} // namespace nettest
