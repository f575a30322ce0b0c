#include "reloadahead.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace core {
namespace {

// How long the play-back waits for the run before it lets a banner be drawn.
constexpr std::chrono::milliseconds kPaintSlice(16);

// One thing the reload told or showed, in the order it came.
struct Step {
    enum Kind { ShowWait, HideWait, Message, Town, Mobile, Country, Friends } kind;
    std::string text;
    ViewTree tree;
    CountryRows rows;
};

using Stamps = std::array<platform::FileStamp, kDataFiles.size()>;

Stamps stampsOf(const DataPaths& paths) {
    Stamps stamps;
    for (std::size_t i = 0; i < stamps.size(); ++i)
        stamps[i] = platform::fileStamp(paths.path[i]);
    return stamps;
}

} // namespace

// Shared by the run's thread, which adds steps, and the play-back, which
// takes them as they come; the directory is the run's alone until it ends.
struct ReloadAhead::Run : public Feedback, public ViewSink {
    enum class End { Running, Done, Failed };

    DataPaths paths{std::string()};
    Work work;
    std::thread thread;
    Directory directory;

    std::mutex mutex;
    std::condition_variable moved; // a step came, the stamps were taken, or the run ended
    bool stamped = false;
    Stamps stamps;
    std::vector<Step> steps;
    End end = End::Running;
    bool played = false;

    void go() {
        // Stamped before anything is read: a change made while reading shows
        // at the play-back as a changed stamp.
        const Stamps before = stampsOf(paths);
        {
            std::lock_guard lock(mutex);
            stamps = before;
            stamped = true;
        }
        moved.notify_all();
        End result = End::Failed;
        try {
            work(directory, paths, *this, *this);
            result = End::Done;
        } catch (...) {
            // Played back as nothing: the window's own reload tells the user.
        }
        finish(result);
    }

    void finish(End result) {
        {
            std::lock_guard lock(mutex);
            end = result;
        }
        moved.notify_all();
    }

    // Whether the banner of the step at `at` is shown: while its step still
    // runs, or when a message stands behind it before it is hidden.
    bool bannerWanted(std::size_t at) const {
        for (std::size_t k = at + 1; k < steps.size(); ++k) {
            if (steps[k].kind == Step::Message)
                return true;
            if (steps[k].kind == Step::HideWait)
                return false;
        }
        return end == End::Running;
    }

    void showWait(const std::string& text) override { add(Step::ShowWait, text); }
    void hideWait() override { add(Step::HideWait); }
    void showMessage(const std::string& text) override { add(Step::Message, text); }
    void showTownTree(ViewTree tree) override { add(Step::Town, {}, std::move(tree)); }
    void showMobileTree(ViewTree tree) override { add(Step::Mobile, {}, std::move(tree)); }
    void showCountryRows(CountryRows rows) override { add(Step::Country, {}, {}, std::move(rows)); }
    void showFriendsTree(ViewTree tree) override { add(Step::Friends, {}, std::move(tree)); }

private:
    void add(Step::Kind kind, std::string text = {}, ViewTree tree = {}, CountryRows rows = {}) {
        {
            std::lock_guard lock(mutex);
            steps.push_back(Step{kind, std::move(text), std::move(tree), std::move(rows)});
        }
        moved.notify_all();
    }
};

ReloadAhead::ReloadAhead(DataPaths paths, Work work) : run_(std::make_unique<Run>()) {
    run_->paths = std::move(paths);
    run_->work = std::move(work);
    try {
        // What the run needs of the environment is read here, on the
        // caller's thread: the run itself reads none of it.
        platform::prepareCollation();
        run_->thread = std::thread([run = run_.get()] { run->go(); });
    } catch (const std::exception&) {
        // No code page or no thread to spare: nothing ahead, the window
        // reloads as usual and tells what went wrong.
        run_->finish(Run::End::Failed);
    }
}

ReloadAhead::~ReloadAhead() {
    wait();
}

void ReloadAhead::wait() {
    if (run_->thread.joinable())
        run_->thread.join();
}

bool ReloadAhead::playBack(Directory& directory, const DataPaths& paths, Feedback& feedback,
                           ViewSink& views) {
    Run& run = *run_;
    std::unique_lock lock(run.mutex);
    run.moved.wait(lock, [&] { return run.stamped || run.end != Run::End::Running; });
    const bool mine = !run.played && run.end != Run::End::Failed && paths == run.paths &&
                      stampsOf(paths) == run.stamps;
    run.played = true;
    if (!mine) {
        lock.unlock();
        wait();
        return false;
    }

    // The steps are played as they come. A banner asks the user to wait
    // while the work is done: it shows while its step still runs, and where
    // it stood behind a message; a stretch done with nothing to tell plays
    // without it.
    bool bannerUp = false;
    std::size_t next = 0;
    const auto moved = [&] { return next < run.steps.size() || run.end != Run::End::Running; };
    for (;;) {
        if (bannerUp) {
            while (!run.moved.wait_for(lock, kPaintSlice, moved)) {
                lock.unlock();
                feedback.whileWaiting();
                lock.lock();
            }
        } else {
            run.moved.wait(lock, moved);
        }
        if (next == run.steps.size())
            break; // the run has ended and everything is played
        const bool showBanner = run.steps[next].kind == Step::ShowWait && run.bannerWanted(next);
        Step step = std::move(run.steps[next++]);
        lock.unlock();
        switch (step.kind) {
        case Step::ShowWait:
            if (showBanner)
                feedback.showWait(step.text);
            else if (bannerUp)
                feedback.hideWait();
            bannerUp = showBanner;
            break;
        case Step::HideWait:
            if (bannerUp)
                feedback.hideWait();
            bannerUp = false;
            break;
        case Step::Message:
            feedback.showMessage(step.text);
            break;
        case Step::Town:
            views.showTownTree(std::move(step.tree));
            break;
        case Step::Mobile:
            views.showMobileTree(std::move(step.tree));
            break;
        case Step::Country:
            views.showCountryRows(std::move(step.rows));
            break;
        case Step::Friends:
            views.showFriendsTree(std::move(step.tree));
            break;
        }
        lock.lock();
    }
    const bool done = run.end == Run::End::Done;
    run.steps.clear();
    lock.unlock();
    if (bannerUp)
        feedback.hideWait();
    wait();
    if (done)
        directory = std::move(run.directory);
    return done;
}

} // namespace core
