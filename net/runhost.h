#pragma once

// What a background run needs of the main window. The run calls these on
// its own thread, never after it was told to stop. None of them may wait for
// the GUI thread: the GUI thread may be waiting for the run to end.

#include "offerreply.h"

#include <memory>
#include <string>
#include <vector>

namespace net {

class RunHost {
public:
    virtual ~RunHost() = default;

    // FProxyHost and FProxyPort, as every run reads them.
    virtual void storeProxy(const std::string& FProxyHost, const std::string& FProxyPort) = 0;

    // The downloaded lines of the messages file (cp1251), for LoadPromo.
    virtual void LoadPromo(const std::vector<std::string>& lines) = 0;

    // Shows the offer (caption and text in cp1251; Yes and No, Yes the
    // default) from the GUI thread without blocking it, and gives the answer
    // to reply when the box is closed. The run waits for that answer.
    virtual void showOffer(const std::string& caption, const std::string& text,
                           std::shared_ptr<OfferReply> reply) = 0;

    // Opens a web address with the desktop's default application.
    virtual void openAddress(const std::string& address) = 0;
};

} // namespace net
