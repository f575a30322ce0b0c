#include "../hostileenv.h"
#include "core/directory.h"
#include "fixture.h"
#include "platform/datafolder.h"

#include <gtest/gtest.h>

using fixture::lines;
using Lines = std::vector<std::string>;

namespace {

class Loading : public testing::Test {
protected:
    fixture::DataDir data;
    fixture::RecordingFeedback feedback;
    fixture::RecordingViews views;
    core::Directory directory;

    void writeAll() {
        data.write("town.txt", "Р#Г#Город#1\n");
        data.write("mobile.txt", "Город#Оператор#900\n");
        data.write("country.txt", "Страна#7\n");
        data.write("friends.txt", "Работа#Иван#1\n");
    }
    void reload() { core::Reload(directory, data.dir(), feedback, views); }
};

// Town drops equal lines on every load; the other three keep them while their
// flag is still off on the first load and drop them on every later load.
TEST_F(Loading, DuplicatesOnFirstLoadAndOnReload) {
    writeAll();
    data.write("town.txt", "Р#Г#Город#1\nр#г#город#1\nР#Г#Город#1\n");
    data.write("country.txt", "Страна#7\nСтрана#7\nстрана#7\n");
    data.write("mobile.txt", "Г#О#1\nГ#О#1\n");
    data.write("friends.txt", "Г#И#1\nг#и#1\n");
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        directory.LoadAll(data.dir(), feedback);
        const std::size_t kept = load == 0 ? 1 : 0;
        EXPECT_EQ(lines(directory.shTown), (Lines{"Р#Г#Город#1"}));
        EXPECT_EQ(directory.shCountry.count(), 1 + 2 * kept);
        EXPECT_EQ(directory.shMobile.count(), 1 + kept);
        EXPECT_EQ(directory.shFriends.count(), 1 + kept);
    }
    EXPECT_TRUE(feedback.messages().empty());
}

TEST_F(Loading, HoldersAreSorted) {
    writeAll();
    data.write("country.txt", "Япония#81\nавстрия#43\nБельгия#32\n");
    data.write("town.txt", "Я#1#1#1\nа#1#1#1\nБ#1#1#1\n");
    directory.LoadAll(data.dir(), feedback);
    EXPECT_EQ(lines(directory.shCountry), (Lines{"австрия#43", "Бельгия#32", "Япония#81"}));
    EXPECT_EQ(lines(directory.shTown), (Lines{"а#1#1#1", "Б#1#1#1", "Я#1#1#1"}));
}

TEST_F(Loading, EverythingPresentShowsNoMessage) {
    writeAll();
    reload();
    EXPECT_EQ(feedback.calls,
              (Lines{"wait:Загрузка кодов операторов мобильной связи", "hide",
                     "wait:Загрузка телефонов городов", "hide", "wait:Загрузка телефонов знакомых",
                     "hide", "wait:Обновление деревьев", "hide"}));
    EXPECT_EQ(views.order, (Lines{"town", "mobile", "country", "friends"}));
}

TEST_F(Loading, MissingMobileFileGivesBothMessagesInPlace) {
    writeAll();
    data.remove("mobile.txt");
    reload();
    EXPECT_EQ(feedback.calls,
              (Lines{"wait:Загрузка кодов операторов мобильной связи",
                     "message:Не могу открыть файл со списком операторов мобильной связи", "hide",
                     "wait:Загрузка телефонов городов", "hide", "wait:Загрузка телефонов знакомых",
                     "hide", "wait:Обновление деревьев",
                     "message:Не могу построить дерево кодов операторов мобильной связи", "hide"}));
    EXPECT_TRUE(views.mobile.empty());
    EXPECT_FALSE(views.town.empty());
    EXPECT_EQ(views.countries.size(), 1u);
    EXPECT_FALSE(views.friends.empty());
}

TEST_F(Loading, EmptyOrCommentOnlyFileGivesTheBuildMessageAlone) {
    writeAll();
    data.write("friends.txt", "$ только комментарий\n\n   \n");
    reload();
    EXPECT_EQ(feedback.messages(), (Lines{"Не могу построить дерево телефонов знакомых"}));
    EXPECT_TRUE(views.friends.empty());
}

TEST_F(Loading, EveryFileMissing) {
    reload();
    EXPECT_EQ(
        feedback.messages(),
        (Lines{"Не могу открыть файл со списком стран",
               "Не могу открыть файл со списком операторов мобильной связи",
               "Не могу открыть файл со списком городов",
               "Не могу открыть файл со списком знакомых", "Не могу построить дерево кодов городов",
               "Не могу построить дерево кодов операторов мобильной связи",
               "Не могу построить список кодов стран",
               "Не могу построить дерево телефонов знакомых"}));
    // The country message comes before any banner.
    EXPECT_EQ(feedback.calls.front(), "message:Не могу открыть файл со списком стран");
    EXPECT_TRUE(views.countries.empty());
}

TEST_F(Loading, ReloadReplacesTheContent) {
    writeAll();
    reload();
    data.write("town.txt", "А#Б#В#1\nА#Б#Г#2\n");
    reload();
    EXPECT_EQ(directory.shTown.count(), 2u);
    EXPECT_EQ(fixture::outline(views.town), "А\n  Б\n    В [1]\n    Г [2]\n");
}

// A sort that fails (here no collation opens at all) is its loader's
// failure: the loader tells it with its file's message, in its place, and
// leaves its holder empty; the next loader goes on, and nothing escapes.
// With the collation back, the next load sorts as ever.
TEST_F(Loading, ASortThatFailsIsItsLoadersFailure) {
    data.write("town.txt", "Я#1#1#1\nа#1#1#1\n");
    data.write("mobile.txt", "Я#О#1\nа#О#1\n");
    data.write("country.txt", "Япония#81\nавстрия#43\n");
    data.write("friends.txt", "Я#И#1\nа#И#1\n");
    {
        const testenv::NoCollation none;
        ASSERT_NO_THROW(directory.LoadAll(data.dir(), feedback));
    }
    EXPECT_EQ(feedback.calls,
              (Lines{"message:Не могу открыть файл со списком стран",
                     "wait:Загрузка кодов операторов мобильной связи",
                     "message:Не могу открыть файл со списком операторов мобильной связи", "hide",
                     "wait:Загрузка телефонов городов", "hide",
                     "message:Не могу открыть файл со списком городов",
                     "wait:Загрузка телефонов знакомых",
                     "message:Не могу открыть файл со списком знакомых", "hide"}));
    for (const core::LineHolder* holder :
         {&directory.shTown, &directory.shMobile, &directory.shCountry, &directory.shFriends}) {
        EXPECT_EQ(holder->count(), 0u);
        EXPECT_TRUE(holder->sorted());
    }

    feedback.calls.clear();
    directory.LoadAll(data.dir(), feedback);
    EXPECT_TRUE(feedback.messages().empty());
    EXPECT_EQ(lines(directory.shCountry), (Lines{"австрия#43", "Япония#81"}));
    EXPECT_EQ(lines(directory.shTown), (Lines{"а#1#1#1", "Я#1#1#1"}));
}

// Without the executable's folder (no /proc) the loaders find no file, not
// those of the working folder: each tells its own as missing.
TEST_F(Loading, NoExecutablePathReadsNothingOfTheWorkingFolder) {
    writeAll();
    const testenv::WorkingFolder inData(data.dir());
    const testenv::NoExecutablePath noProc;
    directory.LoadAll(core::DataPaths(platform::DataFolder::standard()), feedback);
    EXPECT_EQ(feedback.messages(),
              (Lines{"Не могу открыть файл со списком стран",
                     "Не могу открыть файл со списком операторов мобильной связи",
                     "Не могу открыть файл со списком городов",
                     "Не могу открыть файл со списком знакомых"}));
    EXPECT_EQ(directory.shTown.count() + directory.shMobile.count() + directory.shCountry.count() +
                  directory.shFriends.count(),
              0u);
}

} // namespace
