// The reload run ahead plays back what a reload made at the first show would
// have told and shown, less the banners of steps that need no waiting; a step
// still running when the play-back comes to it keeps its banner up until it
// ends; stale files are never played back.

#include "core/reloadahead.h"
#include "fixture.h"

#include <gtest/gtest.h>
#include <latch>
#include <stdexcept>

namespace {

using fixture::cp;

// Banners, messages and views in one list, in the order they came.
class Recorder : public fixture::RecordingFeedback, public core::ViewSink {
public:
    std::vector<std::string> trees;
    void showTownTree(core::ViewTree t) override { view("town", fixture::outline(t, true)); }
    void showMobileTree(core::ViewTree t) override { view("mobile", fixture::outline(t, true)); }
    void showFriendsTree(core::ViewTree t) override { view("friends", fixture::outline(t, true)); }
    void showCountryRows(core::CountryRows rows) override {
        std::string text;
        for (const auto& r : rows)
            text += fixture::utf8(r.country) + "|" + fixture::utf8(r.code) + "\n";
        view("country", text);
    }

private:
    void view(const std::string& name, const std::string& text) {
        calls.push_back("view:" + name);
        trees.push_back(text);
    }
};

std::vector<std::vector<std::string>> holders(const core::Directory& d) {
    return {fixture::lines(d.shTown), fixture::lines(d.shMobile), fixture::lines(d.shCountry),
            fixture::lines(d.shFriends)};
}

void writeAll(const fixture::DataDir& dir) {
    dir.write("town.txt", "Самарская обл.#Самара#846\nСамарская обл.#Тольятти#8482\n"
                          "Самарская обл.#самара#846\n");
    dir.write("mobile.txt", "Россия#Билайн#903\nРоссия#МТС#910\nРоссия#билайн#905\n");
    dir.write("country.txt", "Россия#7\nГермания#49\n");
    dir.write("friends.txt", "Друзья#Иван#+7 903 000-00-00\n");
}

struct Case {
    const char* name;
    const char* missing; // a file taken away, or none
    // What the play-back tells and shows: the banner of a load stays only
    // where it stood behind a message.
    std::vector<std::string> calls;
};

class PlayBack : public testing::TestWithParam<Case> {};

TEST_P(PlayBack, SameAsAReloadThen) {
    fixture::DataDir dir;
    writeAll(dir);
    if (GetParam().missing)
        dir.remove(GetParam().missing);

    core::Directory direct;
    Recorder expected;
    core::Reload(direct, dir.dir(), expected, expected);

    core::ReloadAhead ahead(dir.dir());
    // Done before the window comes to it: no step is still running.
    ahead.wait();
    core::Directory played;
    Recorder got;
    ASSERT_TRUE(ahead.playBack(played, dir.dir(), got, got));
    EXPECT_EQ(got.calls, GetParam().calls);
    EXPECT_EQ(got.trees, expected.trees);
    EXPECT_EQ(holders(played), holders(direct));
    // The sorted flags came over too: a later reload drops what a first keeps.
    EXPECT_EQ(played.shTown.sorted(), direct.shTown.sorted());
    EXPECT_EQ(played.shMobile.sorted(), direct.shMobile.sorted());
    // Played once: a second play-back has nothing to give.
    Recorder again;
    EXPECT_FALSE(ahead.playBack(played, dir.dir(), again, again));
    EXPECT_TRUE(again.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlayBack,
    testing::Values(
        Case{"AllThere", nullptr, {"view:town", "view:mobile", "view:country", "view:friends"}},
        Case{"MobileMissing",
             "mobile.txt",
             {"wait:Загрузка кодов операторов мобильной связи",
              "message:Не могу открыть файл со списком операторов мобильной связи", "hide",
              "wait:Обновление деревьев", "view:town", "view:mobile",
              "message:Не могу построить дерево кодов операторов мобильной связи", "view:country",
              "view:friends", "hide"}},
        Case{"FriendsMissing",
             "friends.txt",
             {"wait:Загрузка телефонов знакомых",
              "message:Не могу открыть файл со списком знакомых", "hide",
              "wait:Обновление деревьев", "view:town", "view:mobile", "view:country",
              "view:friends", "message:Не могу построить дерево телефонов знакомых", "hide"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReloadAhead, ChangedOrOtherFolderIsNotPlayed) {
    struct Change {
        const char* name;
        void (*apply)(const fixture::DataDir&);
        const char* missingBefore = nullptr;
    };
    const Change changes[] = {
        {"line added",
         [](const fixture::DataDir& d) {
             d.write("town.txt", "Самарская обл.#Самара#846\nОмская обл.#Омск#3812\n");
         }},
        {"file removed", [](const fixture::DataDir& d) { d.remove("country.txt"); }},
        {"file made", [](const fixture::DataDir& d) { d.write("friends.txt", "А#Б#1\n"); },
         "friends.txt"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        fixture::DataDir dir;
        writeAll(dir);
        if (change.missingBefore)
            dir.remove(change.missingBefore);
        core::ReloadAhead ahead(dir.dir());
        ahead.wait();
        change.apply(dir);
        core::Directory directory;
        directory.shTown.add(cp("держим"));
        Recorder got;
        EXPECT_FALSE(ahead.playBack(directory, dir.dir(), got, got));
        EXPECT_TRUE(got.calls.empty());
        EXPECT_EQ(fixture::lines(directory.shTown), std::vector<std::string>{"держим"});
    }

    fixture::DataDir dir, other;
    writeAll(dir);
    writeAll(other);
    core::ReloadAhead ahead(dir.dir());
    core::Directory directory;
    Recorder got;
    EXPECT_FALSE(ahead.playBack(directory, other.dir(), got, got));
    EXPECT_TRUE(got.calls.empty());
}

// The user's own copy of one file, made after the run began, is read in the
// shipped file's place: the run read the other file and is not played.
TEST(ReloadAhead, OneFileReadElsewhereIsNotPlayed) {
    fixture::DataDir shipped, user;
    writeAll(shipped);
    writeAll(user);
    core::ReloadAhead ahead(shipped.dir());
    ahead.wait();
    core::DataPaths paths(shipped.dir());
    paths.path[2] = user.dir() + core::kCountryFile;
    core::Directory directory;
    Recorder got;
    EXPECT_FALSE(ahead.playBack(directory, paths, got, got));
    EXPECT_TRUE(got.calls.empty());
}

// Feedback that notes, once for each stretch, that it was called on to wait
// while a banner was up, and runs what the test wants done then.
class WaitingRecorder : public Recorder {
public:
    std::function<void()> onWaiting;
    std::function<void(const std::string&)> onMessage;
    void whileWaiting() override {
        if (calls.empty() || calls.back() != "waiting") {
            calls.push_back("waiting");
            if (onWaiting)
                onWaiting();
        }
    }
    void showMessage(const std::string& text) override {
        Recorder::showMessage(text);
        if (onMessage)
            onMessage(text);
    }
};

TEST(ReloadAhead, StepStillRunningKeepsItsBannerUpUntilItEnds) {
    fixture::DataDir dir;
    writeAll(dir);
    // A reload whose steps end when the test says: A and C are still
    // running when the play-back comes to them, B is done by then with
    // nothing to tell.
    std::latch endA(1), atC(1), endC(1);
    core::ReloadAhead ahead(dir.dir(), [&](core::Directory& d, const core::DataPaths&,
                                           core::Feedback& feedback, core::ViewSink& views) {
        feedback.showWait("A");
        endA.wait();
        feedback.showMessage("m");
        feedback.hideWait();
        feedback.showWait("B");
        feedback.hideWait();
        feedback.showWait("C");
        atC.count_down();
        endC.wait();
        d.shTown.add(cp("из прогона"));
        views.showTownTree({});
        feedback.hideWait();
    });
    WaitingRecorder got;
    std::vector<std::string> seenAtWaiting;
    got.onWaiting = [&] {
        seenAtWaiting.push_back(got.calls[got.calls.size() - 2]);
        (seenAtWaiting.size() == 1 ? endA : endC).count_down();
    };
    // The message box stays open until the run is at C: B is done by then.
    got.onMessage = [&](const std::string&) { atC.wait(); };
    core::Directory directory;
    ASSERT_TRUE(ahead.playBack(directory, dir.dir(), got, got));
    EXPECT_EQ(got.calls, (std::vector<std::string>{"wait:A", "waiting", "message:m", "hide",
                                                   "wait:C", "waiting", "view:town", "hide"}));
    EXPECT_EQ(seenAtWaiting, (std::vector<std::string>{"wait:A", "wait:C"}));
    EXPECT_EQ(fixture::lines(directory.shTown), std::vector<std::string>{"из прогона"});
}

TEST(ReloadAhead, RunBrokenOffDuringThePlayLeavesTheDirectory) {
    fixture::DataDir dir;
    writeAll(dir);
    std::latch waited(1);
    core::ReloadAhead ahead(dir.dir(), [&](core::Directory& d, const core::DataPaths&,
                                           core::Feedback& feedback, core::ViewSink&) {
        d.shTown.add(cp("наполовину"));
        feedback.showWait("A");
        waited.wait();
        throw std::runtime_error("out of room");
    });
    WaitingRecorder got;
    got.onWaiting = [&] { waited.count_down(); };
    core::Directory directory;
    directory.shTown.add(cp("держим"));
    EXPECT_FALSE(ahead.playBack(directory, dir.dir(), got, got));
    // The banner that was up goes; the caller's reload tells the rest.
    EXPECT_EQ(got.calls, (std::vector<std::string>{"wait:A", "waiting", "hide"}));
    EXPECT_EQ(fixture::lines(directory.shTown), std::vector<std::string>{"держим"});
}

} // namespace
