#pragma once

// The first reload, run ahead on a thread of its own while the window system
// starts and the window is made: the four loaders and builds go into a
// directory of its own, and what they tell the user and the views they make
// are kept in their order, to be played to the window when it first shows.
// The user gets the same messages in the same order, each in front of its
// wait banner, as from a reload made then. A step still running when the
// window comes to it shows its banner until it ends; the banners of steps
// that went through before are left out, since there is nothing to wait for.

#include "core/directory.h"
#include "core/feedback.h"
#include "core/views.h"

#include <functional>
#include <memory>
#include <string>

namespace core {

class ReloadAhead {
public:
    // What is run ahead: a reload of the files into the directory, telling
    // and showing as it goes.
    using Work = std::function<void(Directory&, const DataPaths&, Feedback&, ViewSink&)>;

    // Starts the run for the files (a folder stands for its four).
    explicit ReloadAhead(DataPaths paths, Work work = Reload);
    // Waits for the run.
    ~ReloadAhead();
    ReloadAhead(const ReloadAhead&) = delete;
    ReloadAhead& operator=(const ReloadAhead&) = delete;

    // Waits for the run to end.
    void wait();

    // When the run is for these files and none of the four files has changed
    // since it began, plays its messages (with their banners) and views in
    // their order as they come, waits for the run, hands its holders to the
    // directory and returns true. While a banner is up for a step still
    // running, the feedback is called on to wait (whileWaiting) again and
    // again. Otherwise returns false and touches nothing: the caller reloads.
    // A run that breaks off (out of room) after the play began also gives
    // false, with the directory untouched.
    bool playBack(Directory& directory, const DataPaths& paths, Feedback& feedback,
                  ViewSink& views);

private:
    struct Run;
    std::unique_ptr<Run> run_;
};

} // namespace core
