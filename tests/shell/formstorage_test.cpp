#include "../hostileenv.h"
#include "../stderrcapture.h"
#include "fakewindow.h"
#include "platform/text.h"
#include "shell/formstorage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using platform::WindowPlacement;
using State = TFormStorage::Host::State;
using Lines = FakeWindow::Lines;

std::string cp(const char* utf8) {
    return platform::utf8ToCp1251(utf8);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray lines(std::initializer_list<std::string> list) {
    QByteArray out;
    for (const std::string& l : list)
        out += QByteArray::fromStdString(l) + '\n';
    return out;
}

} // namespace

class FormStorageTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString ini() const { return dir.filePath("kvPhone.ini"); }
    std::string iniName() const { return ini().toStdString(); }

    void restoreFrom(const QByteArray& file, FakeWindow& w) {
        QFile::remove(ini());
        writeAll(ini(), file);
        TFormStorage store(w, iniName());
        store.restore();
    }

private slots:
    void restorePlacement_data();
    void restorePlacement();
    void restoreShowCmd_data();
    void restoreShowCmd();
    void versionBelowZeroRestoresNothing_data();
    void versionBelowZeroRestoresNothing();
    void restoreBoxes();
    void emptyLinesAtTheEndSurviveARestart();
    void failingBoxIsSkipped();
    void quotedValuesComeBackExactly();
    void saveWritesTheExampleFile();
    void stateSurvivesARestart();
    void resaveKeepsTheRestAndDropsEmptyHistories();
    void destroySavesOnlyWhenCloseDidNot();
    void failedWriteIsShown();
    void bareNameLivesInTheConfigFolder();
    void noHomeKeepsTheSettingsInMemory_data();
    void noHomeKeepsTheSettingsInMemory();
};

void FormStorageTest::restorePlacement_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("applied");
    // left, top, right, bottom, min x, min y, max x, max y
    QTest::addColumn<QList<int>>("want");

    const QList<int> unchanged{309, 170, 715, 598, -1, -1, -1, -1};
    QTest::newRow("key of this screen size")
        << lines({"[Main]", "Flags=2", "PixelsPerInch=96", "MinMaxPos(1024x768)=1,2,3,4",
                  "MinMaxPos=9,9,9,9", "NormPos(1024x768)=10,20,500,600", "NormPos=0,0,9,9"})
        << true << QList<int>{10, 20, 500, 600, 1, 2, 3, 4};
    QTest::newRow("plain key when the sized one is missing")
        << lines({"[Main]", "Flags=2", "PixelsPerInch=96", "NormPos(800x600)=1,1,50,50",
                  "NormPos=11,22,333,444"})
        << true << QList<int>{11, 22, 333, 444, -1, -1, -1, -1};
    QTest::newRow("plain key when the sized one is empty")
        << lines({"[main]", "FLAGS=2", "minmaxpos(1024x768)=", "MinMaxPos=5,6,7,8"}) << true
        << QList<int>{309, 170, 715, 598, 5, 6, 7, 8};
    QTest::newRow("other pixels per inch")
        << lines({"[Main]", "Flags=2", "PixelsPerInch=120", "NormPos=11,22,333,444"}) << false
        << unchanged;
    QTest::newRow("left not less than right")
        << lines({"[Main]", "Flags=2", "NormPos=500,0,500,300"}) << false << unchanged;
    QTest::newRow("no position key")
        << lines({"[Main]", "Flags=2", "PixelsPerInch=96"}) << false << unchanged;
    QTest::newRow("missing numbers keep the window's")
        << lines({"[Main]", "Flags=2", "NormPos=7 8", "MinMaxPos=x,,5"}) << true
        << QList<int>{7, 8, 715, 598, 0, 5, 0, 0};
    QTest::newRow("commas and blanks") << lines({"[Main]", "Flags=2", "NormPos= 1 ,2,, 300  400 "})
                                       << true << QList<int>{1, 2, 300, 400, -1, -1, -1, -1};
}

void FormStorageTest::restorePlacement() {
    QFETCH(QByteArray, file);
    QFETCH(bool, applied);
    QFETCH(QList<int>, want);
    FakeWindow w;
    restoreFrom(file, w);
    QCOMPARE(w.applied.has_value(), applied);
    QCOMPARE(w.designed, applied);
    const WindowPlacement& p = w.current;
    QCOMPARE((QList<int>{p.normalPosition.left, p.normalPosition.top, p.normalPosition.right,
                         p.normalPosition.bottom, p.minPosition.x, p.minPosition.y}),
             want.mid(0, 6));
    if (applied) {
        QCOMPARE(w.applied->flags, 2);
        QCOMPARE(w.applied->maxPosition, (Point{want[6], want[7]}));
        // The window is not shown yet: applying the placement must not show it.
        QCOMPARE(w.applied->showCmd, platform::showcmd::Hide);
    }
    // After the restore a maximised window's frame lies outside the screen.
    QCOMPARE(w.current.maxPosition, (Point{-4, -4}));
}

void FormStorageTest::restoreShowCmd_data() {
    QTest::addColumn<QByteArray>("value"); // empty: no key
    QTest::addColumn<int>("want");         // 0 normal, 1 maximised, 2 minimise posted
    QTest::newRow("none") << QByteArray() << 0;
    for (const char* v : {"0", "1", "4", "5", "8", "9", "10", "abc"})
        QTest::newRow(v) << QByteArray(v) << 0;
    for (const char* v : {"2", "6", "7"})
        QTest::newRow(v) << QByteArray(v) << 2;
    QTest::newRow("3") << QByteArray("3") << 1;
}

void FormStorageTest::restoreShowCmd() {
    QFETCH(QByteArray, value);
    QFETCH(int, want);
    QByteArray file = "[Main]\n";
    if (!value.isEmpty())
        file += "ShowCmd=" + value + "\n";
    file += "search_Text=abc\n";
    FakeWindow w;
    restoreFrom(file, w);
    if (want == 2) {
        QCOMPARE(w.minimizePosts, 1);
        QVERIFY(!w.state.has_value());
    } else {
        QCOMPARE(w.minimizePosts, 0);
        QCOMPARE(w.state, std::optional(want == 1 ? State::Maximized : State::Normal));
    }
    // The boxes come after the state, whatever it was.
    QCOMPARE(w.boxes["search"].text, std::string("abc"));
}

void FormStorageTest::versionBelowZeroRestoresNothing_data() {
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("restores");
    QTest::newRow("-1") << QByteArray("-1") << false;
    QTest::newRow("hex -1") << QByteArray("0xFFFFFFFF") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("not a number") << QByteArray("v2") << true;
}

void FormStorageTest::versionBelowZeroRestoresNothing() {
    QFETCH(QByteArray, version);
    QFETCH(bool, restores);
    FakeWindow w;
    w.boxes["search"].items = {"kept"};
    const QByteArray file = "[Main]\nFormVersion=" + version +
                            "\nShowCmd=3\nNormPos=1,2,300,400\nsearch_Text=typed\n"
                            "[Main.search_Items]\nCount=1\nItem0=stored\n";
    writeAll(ini(), file);
    TFormStorage store(w, iniName());
    store.restore();
    QVERIFY(store.restored());
    QCOMPARE(w.applied.has_value(), restores);
    QCOMPARE(w.state.has_value(), restores);
    QCOMPARE(w.boxes["search"].text, std::string(restores ? "typed" : ""));
    QCOMPARE(w.boxes["search"].items, restores ? Lines{"stored"} : Lines{"kept"});
    QCOMPARE(w.current.maxPosition, (Point{-4, -4}));

    // The next save puts the store's own version back.
    store.saveOnClose();
    QVERIFY(store.saved());
    QVERIFY(readAll(ini()).startsWith("[Main]\nFormVersion=0\n"));
}

void FormStorageTest::restoreBoxes() {
    FakeWindow w;
    w.boxes["searchmobil"].items = {"old mobile"};
    w.boxes["searchcountry"].items = {"old country"};
    w.boxes["searchcountry"].text = "kept";
    w.boxes["cbFindFriends"].text = "friend";
    const std::string samara = cp("Самара");
    restoreFrom(lines({"[Main]", "search_Text=  " + samara + "  ",
                       "searchmobil_Text=", "cbFindFriends_Text=never read", "[Main.search_Items]",
                       "Count= 3 ", "Item0=" + samara, "Item1=  846  ", "[Main.searchmobil_Items]",
                       "Count=0", "Item0=ignored", "[Main.searchcountry_Items]", "Count=many",
                       "Item0=ignored", "[Main.cbFindFriends_Items]", "Count=1000000000",
                       "Item1=second", "Item01=not the key of line 1"}),
                w);
    QCOMPARE(w.boxes["search"].text, samara);
    // A count beyond the lines held: the lines missing at the end are empty ones.
    QCOMPARE(w.boxes["search"].items, (Lines{samara, "846", ""}));
    QCOMPARE(w.boxes["searchmobil"].text, std::string());
    QCOMPARE(w.boxes["searchmobil"].items, Lines{"old mobile"});
    QCOMPARE(w.boxes["searchcountry"].text, std::string("kept"));
    QCOMPARE(w.boxes["searchcountry"].items, Lines{"old country"});
    QCOMPARE(w.boxes["cbFindFriends"].text, std::string("friend"));
    QCOMPARE(w.boxes["cbFindFriends"].items, (Lines{"", "second"}));
}

void FormStorageTest::emptyLinesAtTheEndSurviveARestart() {
    FakeWindow w;
    restoreFrom(lines({"[Main]", "FormVersion=0", "[Main.search_Items]", "Count=3", "Item0=x"}), w);
    QCOMPARE(w.boxes["search"].items, (Lines{"x", "", ""}));
    TFormStorage store(w, iniName());
    store.restore();
    store.saveOnClose();
    QVERIFY(w.errors.isEmpty());
    QVERIFY(readAll(ini()).endsWith("[Main.search_Items]\nCount=3\nItem0=x\nItem1=\nItem2=\n"));
}

void FormStorageTest::failingBoxIsSkipped() {
    FakeWindow w;
    w.broken = "search";
    w.boxes.erase("searchcountry");
    restoreFrom(lines({"[Main]", "search_Text=a", "searchcountry_Text=b", "searchmobil_Text=c",
                       "[Main.search_Items]", "Count=1", "Item0=x", "[Main.searchcountry_Items]",
                       "Count=1", "Item0=y", "[Main.searchmobil_Items]", "Count=1", "Item0=z",
                       "[Main.cbFindFriends_Items]", "Count=1", "Item0=f"}),
                w);
    QVERIFY(w.errors.isEmpty());
    QCOMPARE(w.boxes["searchmobil"].text, std::string("c"));
    QCOMPARE(w.boxes["searchmobil"].items, Lines{"z"});
    QCOMPARE(w.boxes["cbFindFriends"].items, Lines{"f"});
    QCOMPARE(w.boxes.count("searchcountry"), 0u);
}

void FormStorageTest::quotedValuesComeBackExactly() {
    QFile::remove(ini());
    const Lines history{"\"quoted\"", "'single'", "\"", "\"half", " inner  blanks ", "plain"};
    {
        FakeWindow w;
        TFormStorage store(w, iniName());
        store.restore();
        w.boxes["search"].items = history;
        w.boxes["search"].text = " \"typed\" ";
        store.saveOnClose();
        QVERIFY(w.errors.isEmpty());
    }
    const QByteArray file = readAll(ini());
    QVERIFY(file.contains("\nsearch_Text=\"\"typed\"\"\n"));
    QVERIFY(
        file.contains("\nItem0=\"\"quoted\"\"\nItem1=\"'single'\"\nItem2=\"\"\"\nItem3=\"half\n"));

    FakeWindow again;
    TFormStorage store(again, iniName());
    store.restore();
    QCOMPARE(again.boxes["search"].text, std::string("\"typed\""));
    // Only the blanks at the ends of a line are lost.
    QCOMPARE(again.boxes["search"].items,
             (Lines{"\"quoted\"", "'single'", "\"", "\"half", "inner  blanks", "plain"}));
}

void FormStorageTest::saveWritesTheExampleFile() {
    QFile::remove(ini());
    FakeWindow w;
    TFormStorage store(w, iniName());
    store.restore();
    // The frame of 4 pixels gives the maximised position of the example.
    w.current.minPosition = {-1, -1};
    const std::string samara = cp("Самара");
    w.boxes["search"].text = samara + " ";
    w.boxes["search"].items = {samara, "846"};
    store.saveOnClose();
    QVERIFY(store.saved());
    QCOMPARE(readAll(ini()),
             lines({"[Main]", "FormVersion=0", "Flags=0", "ShowCmd=1", "PixelsPerInch=96",
                    "MinMaxPos(1024x768)=-1,-1,-4,-4", "MinMaxPos=-1,-1,-4,-4",
                    "NormPos(1024x768)=309,170,715,598", "NormPos=309,170,715,598", "Visible=0",
                    "search_Text=" + samara, "searchcountry_Text=", "searchmobil_Text=",
                    "[Main.search_Items]", "Count=2", "Item0=" + samara, "Item1=846"}));
}

void FormStorageTest::stateSurvivesARestart() {
    struct Case {
        bool minimized;
        int showCmd;
        QByteArray written;
    } cases[] = {
        {true, platform::showcmd::ShowNormal, "ShowCmd=2\n"},
        {false, platform::showcmd::ShowMaximized, "ShowCmd=3\n"},
        {false, platform::showcmd::ShowNormal, "ShowCmd=1\n"},
    };
    for (const Case& c : cases) {
        QFile::remove(ini());
        {
            FakeWindow w;
            TFormStorage store(w, iniName());
            store.restore();
            w.minimized = c.minimized;
            w.current.showCmd = c.showCmd;
            w.current.normalPosition = {10, 20, 416, 448};
            store.saveOnClose();
        }
        QVERIFY(readAll(ini()).contains("\n" + c.written));
        FakeWindow next;
        TFormStorage store(next, iniName());
        store.restore();
        QCOMPARE(next.minimizePosts, c.minimized ? 1 : 0);
        if (!c.minimized)
            QCOMPARE(next.state, std::optional(c.showCmd == 3 ? State::Maximized : State::Normal));
        QVERIFY(next.applied.has_value());
        QCOMPARE(next.applied->normalPosition, (Rect{10, 20, 416, 448}));
    }
}

void FormStorageTest::resaveKeepsTheRestAndDropsEmptyHistories() {
    writeAll(ini(), lines({"; kept comment",
                           "[Main]",
                           "FormVersion=0",
                           "Flags=0",
                           "ShowCmd=1",
                           "PixelsPerInch=96",
                           "MinMaxPos(1024x768)=-1,-1,-4,-4",
                           "MinMaxPos=-1,-1,-4,-4",
                           "NormPos(1024x768)=309,170,715,598",
                           "NormPos=309,170,715,598",
                           "Visible=0",
                           "search_Text=a",
                           "searchcountry_Text=",
                           "searchmobil_Text=",
                           "Unknown=stays",
                           "[Main.search_Items]",
                           "Count=1",
                           "Item0=a",
                           "[Main.searchmobil_Items]",
                           "Count=1",
                           "Item0=m",
                           "[Other]",
                           "k=v"}));
    FakeWindow w;
    TFormStorage store(w, iniName());
    store.restore();
    QCOMPARE(w.boxes["searchmobil"].items, Lines{"m"});
    w.boxes["searchmobil"].items.clear();
    w.boxes["search"].items = {"b", "a"};
    w.boxes["search"].text = "b";
    w.screen = {800, 600};
    store.saveOnClose();
    // Keys in place, the new screen's keys after the others, the history
    // written anew at the end, the emptied one gone.
    QCOMPARE(readAll(ini()), lines({"; kept comment",
                                    "[Main]",
                                    "FormVersion=0",
                                    "Flags=0",
                                    "ShowCmd=1",
                                    "PixelsPerInch=96",
                                    "MinMaxPos(1024x768)=-1,-1,-4,-4",
                                    "MinMaxPos=-1,-1,-4,-4",
                                    "NormPos(1024x768)=309,170,715,598",
                                    "NormPos=309,170,715,598",
                                    "Visible=0",
                                    "search_Text=b",
                                    "searchcountry_Text=",
                                    "searchmobil_Text=",
                                    "Unknown=stays",
                                    "MinMaxPos(800x600)=-1,-1,-4,-4",
                                    "NormPos(800x600)=309,170,715,598",
                                    "[Other]",
                                    "k=v",
                                    "[Main.search_Items]",
                                    "Count=2",
                                    "Item0=b",
                                    "Item1=a"}));

    FakeWindow next;
    TFormStorage again(next, iniName());
    again.restore();
    QVERIFY(next.boxes["searchmobil"].items.empty());
}

void FormStorageTest::destroySavesOnlyWhenCloseDidNot() {
    QFile::remove(ini());
    FakeWindow w;
    TFormStorage store(w, iniName());
    // No save before the first restore.
    store.saveOnClose();
    store.saveOnDestroy();
    QVERIFY(!QFile::exists(ini()));

    store.restore();
    store.saveOnClose();
    QVERIFY(store.saved());
    const QByteArray closed = readAll(ini());
    QVERIFY(closed.contains("\nVisible=0\n"));
    w.boxes["search"].text = "changed";
    store.saveOnDestroy();
    QCOMPARE(readAll(ini()), closed);

    // A new restore clears the mark: now the destroy-time save writes.
    store.restore();
    store.saveOnDestroy();
    QVERIFY(readAll(ini()).contains("\nVisible=1\n"));
    QVERIFY(w.errors.isEmpty());
}

void FormStorageTest::failedWriteIsShown() {
    const QString blocker = dir.filePath("blocker");
    const QString path = blocker + "/kvPhone.ini";
    writeAll(blocker, "a plain file where the folder should be");
    FakeWindow w;
    TFormStorage store(w, path.toStdString());
    store.restore();
    store.saveOnClose();
    QCOMPARE(w.errors, QStringList{"Unable to write to " + path});
    QVERIFY(!store.saved());

    // The window still goes; the destroy-time save tries again and now succeeds.
    QVERIFY(QFile::remove(blocker));
    store.saveOnDestroy();
    QCOMPARE(w.errors.size(), 1);
    QVERIFY(store.saved());
    QVERIFY(readAll(path).contains("\nVisible=1\n"));
}

void FormStorageTest::bareNameLivesInTheConfigFolder() {
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    const QString config = dir.filePath("config");
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    FakeWindow w;
    TFormStorage store(w);
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
    QCOMPARE(QString::fromStdString(store.iniFileName()), config + "/kvPhone.ini");
    store.restore();
    store.saveOnClose();
    QVERIFY(readAll(config + "/kvPhone.ini").startsWith("[Main]\nFormVersion=0\n"));
}

void FormStorageTest::noHomeKeepsTheSettingsInMemory_data() {
    QTest::addColumn<QByteArray>("home");
    QTest::newRow("HOME unset") << QByteArray();
    QTest::newRow("HOME relative") << QByteArray("home");
}

// Without a home (and no user entry to find one) the settings are this
// run's alone: nothing is read or written, in the working folder least of
// all, a save is no failure, and standard error says so once.
void FormStorageTest::noHomeKeepsTheSettingsInMemory() {
    QFETCH(QByteArray, home);
    QTemporaryDir working;
    QVERIFY(working.isValid());
    // What a run with the working folder as its home would have read.
    QVERIFY(QDir(working.path()).mkpath(".config"));
    writeAll(
        working.filePath(".config/kvPhone.ini"),
        lines({"[Main]", "search_Text=stored", "[Main.search_Items]", "Count=1", "Item0=stored"}));
    const testenv::WorkingFolder inIt(working.path().toStdString());
    const testenv::NoHome none(home.isNull() ? nullptr : home.constData());
    const testenv::StderrCapture stderrText;
    FakeWindow w;
    w.boxes["search"] = {"typed", {"typed"}};
    {
        TFormStorage store(w);
        QVERIFY(store.inMemory());
        QCOMPARE(store.iniFileName(), std::string());
        store.restore();
        QCOMPARE(w.boxes["search"].text, std::string("typed"));
        QCOMPARE(w.boxes["search"].items, Lines{"typed"});
        store.saveOnClose();
        QVERIFY(store.saved());
        store.saveOnDestroy();
    }
    QVERIFY(w.errors.isEmpty());
    QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{".config"});
    QCOMPARE(QDir(working.filePath(".config"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"kvPhone.ini"});
    QVERIFY(readAll(working.filePath(".config/kvPhone.ini")).contains("Item0=stored\n"));
    QCOMPARE(stderrText.count("telvarix: нет папки для настроек"), std::size_t(1));
    QCOMPARE(stderrText.count("только в памяти до выхода из программы.\n"), std::size_t(1));
}

QTEST_GUILESS_MAIN(FormStorageTest)
#include "formstorage_test.moc"
