#include "reloadahead.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <array>
#include <thread>
#include <utility>
#include <vector>

namespace core {
namespace {

// One thing the reload told or showed, in the order it came.
struct Step {
    enum Kind { ShowWait, HideWait, Message, Town, Mobile, Country, Friends } kind;
    std::string text;
    ViewTree tree;
    CountryRows rows;
};

using Stamps = std::array<platform::FileStamp, kDataFiles.size()>;

Stamps stampsOf(const std::string& dataDir) {
    Stamps stamps;
    for (std::size_t i = 0; i < stamps.size(); ++i)
        stamps[i] = platform::fileStamp(dataDir + kDataFiles[i]);
    return stamps;
}

class Recorder : public Feedback, public ViewSink {
public:
    std::vector<Step> steps;

    void showWait(const std::string& text) override { add(Step::ShowWait, text); }
    void hideWait() override { add(Step::HideWait); }
    void showMessage(const std::string& text) override { add(Step::Message, text); }
    void showTownTree(ViewTree tree) override { add(Step::Town, {}, std::move(tree)); }
    void showMobileTree(ViewTree tree) override { add(Step::Mobile, {}, std::move(tree)); }
    void showCountryRows(CountryRows rows) override { add(Step::Country, {}, {}, std::move(rows)); }
    void showFriendsTree(ViewTree tree) override { add(Step::Friends, {}, std::move(tree)); }

private:
    void add(Step::Kind kind, std::string text = {}, ViewTree tree = {}, CountryRows rows = {}) {
        steps.push_back(Step{kind, std::move(text), std::move(tree), std::move(rows)});
    }
};

} // namespace

struct ReloadAhead::Run {
    std::string dataDir;
    Stamps stamps;
    Directory directory;
    Recorder recorder;
    bool done = false;
    std::thread thread;

    void go() {
        // Stamped before anything is read: a change made while reading shows
        // at the play-back as a changed stamp.
        stamps = stampsOf(dataDir);
        try {
            Reload(directory, dataDir, recorder, recorder);
            done = true;
        } catch (...) {
            // Played back as nothing: the window's own reload tells the user.
        }
    }
};

ReloadAhead::ReloadAhead(std::string dataDir) : run_(std::make_unique<Run>()) {
    run_->dataDir = std::move(dataDir);
    try {
        // What the run needs of the environment is read here, on the
        // caller's thread: the run itself reads none of it.
        platform::prepareCollation();
        run_->thread = std::thread([run = run_.get()] { run->go(); });
    } catch (const std::exception&) {
        // No collation or no thread to spare: nothing ahead, the window
        // reloads as usual and tells what went wrong.
    }
}

ReloadAhead::~ReloadAhead() {
    wait();
}

void ReloadAhead::wait() {
    if (run_->thread.joinable())
        run_->thread.join();
}

bool ReloadAhead::playBack(Directory& directory, const std::string& dataDir, Feedback& feedback,
                           ViewSink& views) {
    wait();
    if (!run_->done || dataDir != run_->dataDir || stampsOf(dataDir) != run_->stamps)
        return false;
    run_->done = false; // played once
    directory = std::move(run_->directory);
    // A banner asks the user to wait while the work is done. That work is
    // done, so a banner shows only where it stood behind a message: such a
    // stretch plays as it came, the others without their banner.
    std::vector<Step>& steps = run_->recorder.steps;
    bool showBanner = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Step& step = steps[i];
        switch (step.kind) {
        case Step::ShowWait:
            showBanner = false;
            for (std::size_t k = i + 1; k < steps.size() && steps[k].kind != Step::HideWait; ++k)
                showBanner = showBanner || steps[k].kind == Step::Message;
            if (showBanner)
                feedback.showWait(step.text);
            break;
        case Step::HideWait:
            if (showBanner)
                feedback.hideWait();
            showBanner = false;
            break;
        case Step::Message: feedback.showMessage(step.text); break;
        case Step::Town: views.showTownTree(std::move(step.tree)); break;
        case Step::Mobile: views.showMobileTree(std::move(step.tree)); break;
        case Step::Country: views.showCountryRows(std::move(step.rows)); break;
        case Step::Friends: views.showFriendsTree(std::move(step.tree)); break;
        }
    }
    run_->recorder.steps.clear();
    return true;
}

} // namespace core
