#pragma once

// The first reload, run ahead on a thread of its own while the window system
// starts and the window is made: the four loaders and builds go into a
// directory of its own, and what they would tell the user and the views
// they would show are kept in their order, to be played to the window when
// it first shows. The user gets the same messages in the same order, each
// in front of its wait banner, as from a reload made then; the banners of
// steps that went through are left out, since there is nothing to wait for.

#include "core/directory.h"
#include "core/feedback.h"
#include "core/views.h"

#include <memory>
#include <string>

namespace core {

class ReloadAhead {
public:
    // Starts the run for the folder (ending with its separator).
    explicit ReloadAhead(std::string dataDir);
    // Waits for the run.
    ~ReloadAhead();
    ReloadAhead(const ReloadAhead&) = delete;
    ReloadAhead& operator=(const ReloadAhead&) = delete;

    // Waits for the run to end.
    void wait();

    // Waits for the run. When it was for this folder, went through, and none
    // of the four files has changed since it began, hands its holders to the
    // directory, plays the messages (with their banners) and views in their
    // order and returns true. Otherwise returns false and touches nothing: the caller
    // reloads.
    bool playBack(Directory& directory, const std::string& dataDir, Feedback& feedback,
                  ViewSink& views);

private:
    struct Run;
    std::unique_ptr<Run> run_;
};

} // namespace core
