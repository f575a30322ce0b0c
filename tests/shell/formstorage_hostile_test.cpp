// The settings store over settings files that a user or another program
// broke: counts out of all measure, numbers that are no numbers, values of a
// megabyte. The restore takes what it can, the window stays usable, and the
// next save writes a file that restores to the same.

#include "shell/formstorage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The window as far as the store sees it.
class Window : public TFormStorage::Host {
public:
    Window() {
        current.showCmd = platform::showcmd::ShowNormal;
        current.normalPosition = {10, 20, 410, 320};
        for (const char* name : {"search", "searchcountry", "searchmobil", "cbFindFriends"})
            boxes[name] = {};
    }
    platform::WindowPlacement placement() const override { return current; }
    void setPlacement(const platform::WindowPlacement& p) override { current = p; }
    bool isVisible() const override { return true; }
    bool applicationMinimized() const override { return false; }
    platform::Size screenSize() const override { return {1024, 768}; }
    int pixelsPerInch() const override { return 96; }
    platform::Size frameSize() const override { return {4, 4}; }
    void setMaximizedPosition(platform::Point p) override { current.maxPosition = p; }
    void setWindowState(State s) override { state = s; }
    void postMinimize() override { ++minimizes; }
    void useDesignedPosition() override {}
    std::optional<std::string> boxText(const std::string& c) const override {
        auto it = boxes.find(c);
        return it == boxes.end() ? std::nullopt : std::optional(it->second.first);
    }
    void setBoxText(const std::string& c, const std::string& text) override {
        boxes[c].first = text;
    }
    std::optional<Lines> boxItems(const std::string& c) const override {
        auto it = boxes.find(c);
        return it == boxes.end() ? std::nullopt : std::optional(it->second.second);
    }
    void setBoxItems(const std::string& c, const Lines& items) override { boxes[c].second = items; }
    void showError(const QString& text) override { errors << text; }

    platform::WindowPlacement current;
    std::optional<State> state;
    int minimizes = 0;
    std::map<std::string, std::pair<std::string, Lines>> boxes;
    QStringList errors;
};

} // namespace

class FormStorageHostileTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::string ini() const { return dir.filePath("kvPhone.ini").toStdString(); }
    void plant(const std::string& bytes) {
        QFile f(QString::fromStdString(ini()));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

private slots:
    void brokenNumbersFallBack_data();
    void brokenNumbersFallBack();
    void countsOutOfMeasure_data();
    void countsOutOfMeasure();
    void megabyteValuesAreCutAndSavedBack();
};

void FormStorageHostileTest::brokenNumbersFallBack_data() {
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<int>("left"); // the restored normal rectangle's left
    QTest::addColumn<int>("right");
    QTest::newRow("words that are no numbers")
        << QByteArray("FormVersion=x\nShowCmd=max\nPixelsPerInch=96\nNormPos=a,b,c,d\n") << 10
        << 410;
    QTest::newRow("numbers out of range")
        << QByteArray("ShowCmd=99999999999\nPixelsPerInch=96\nNormPos=1,2,99999999999,4\n") << 1
        << 410;
    QTest::newRow("hexadecimal gone wrong")
        << QByteArray("FormVersion=0x\nFlags=0xZZ\nShowCmd=$\nPixelsPerInch=0x60\nNormPos=$A,2,$"
                      "FFFFFFFFF,4\n")
        << 10 << 410;
    QTest::newRow("too few and too many numbers")
        << QByteArray("PixelsPerInch=96\nNormPos=5\nMinMaxPos=1,2,3,4,5,6,7\n") << 5 << 410;
    QTest::newRow("a rectangle turned inside out")
        << QByteArray("PixelsPerInch=96\nNormPos=500,2,100,4\n") << 10 << 410;
}

// Every number that cannot be read takes the window's own value: the
// window keeps a usable place and comes up normal.
void FormStorageHostileTest::brokenNumbersFallBack() {
    QFETCH(QByteArray, main);
    QFETCH(int, left);
    QFETCH(int, right);
    plant("[Main]\n" + main.toStdString());
    Window w;
    TFormStorage store(w, ini());
    store.restore();
    QVERIFY(store.restored());
    QCOMPARE(w.current.normalPosition.left, left);
    QCOMPARE(w.current.normalPosition.right, right);
    QCOMPARE(w.minimizes, 0);
    QCOMPARE(w.state, std::optional(TFormStorage::Host::State::Normal));
    store.saveOnClose();
    QVERIFY(store.saved());
    QVERIFY(w.errors.isEmpty());
}

void FormStorageHostileTest::countsOutOfMeasure_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("items");
    QTest::newRow("the largest count, two lines")
        << QByteArray("Count=2147483647\nItem0=a\nItem1=b\n") << 2;
    QTest::newRow("a count past 32 bits") << QByteArray("Count=4294967298\nItem0=a\n") << 0;
    QTest::newRow("a negative count") << QByteArray("Count=-5\nItem0=a\n") << 0;
    QTest::newRow("a count smaller than the lines")
        << QByteArray("Count=1\nItem0=a\nItem1=b\n") << 1;
    QTest::newRow("lines with numbers past the count")
        << QByteArray("Count=2\nItem0=a\nItem7=late\nItem-1=neg\n") << 2;
    // A missing line in between, or at the end, reads as an empty one.
    QTest::newRow("a gap of two lines") << QByteArray("Count=4\nItem0=a\nItem3=d\n") << 4;
    QTest::newRow("two lines missing at the end") << QByteArray("Count=3\nItem0=a\n") << 3;
    QTest::newRow("no line at all") << QByteArray("Count=2\n") << 2;
    // A count far past the last line held, its lines far apart or not.
    QTest::newRow("a count a million past the lines")
        << QByteArray("Count=1000002\nItem0=a\nItem2=c\n") << 3;
    QTest::newRow("a count of a billion and no line") << QByteArray("Count=1000000000\n") << 0;
    // Lines far apart: only the lines the section holds, not a hundred
    // million empty ones between them.
    QTest::newRow("two lines a hundred million apart")
        << QByteArray("Count=100000000\nItem0=a\nItem99999999=b\n") << 2;
    QTest::newRow("one line at the far end of the largest count")
        << QByteArray("Count=2147483647\nItem2147483646=z\n") << 1;
}

void FormStorageHostileTest::countsOutOfMeasure() {
    QFETCH(QByteArray, section);
    QFETCH(int, items);
    plant("[Main.search_Items]\n" + section.toStdString());
    Window w;
    TFormStorage store(w, ini());
    store.restore();
    QCOMPARE(static_cast<int>(w.boxes["search"].second.size()), items);
}

void FormStorageHostileTest::megabyteValuesAreCutAndSavedBack() {
    const std::string mega(1 << 20, 'm');
    plant("[Main]\nsearch_Text=" + mega + "\n[Main.searchmobil_Items]\nCount=2\nItem0=" + mega +
          "\nItem1=" + mega + "\n");
    Window w;
    {
        TFormStorage store(w, ini());
        store.restore();
        store.saveOnClose();
        QVERIFY(store.saved());
    }
    const std::string cut = mega.substr(0, platform::kMaxProfileValue);
    QCOMPARE(w.boxes["search"].first, cut);
    QCOMPARE(w.boxes["searchmobil"].second, (Lines{cut, cut}));
    Window again;
    TFormStorage store(again, ini());
    store.restore();
    QCOMPARE(again.boxes["search"].first, cut);
    QCOMPARE(again.boxes["searchmobil"].second, (Lines{cut, cut}));
}

QTEST_GUILESS_MAIN(FormStorageHostileTest)
#include "formstorage_hostile_test.moc"
