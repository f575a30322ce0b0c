// A stored window place under screens that have changed: the window comes
// onto the nearest screen, keeping its size.

#include "shell/Unit1.h"
#include "shell/messages.h"
#include "shell/onscreen.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

class ScreenPlacementTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void placeOnScreens_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<QRect>("placed");
        // Two screens side by side, the right one lower and with a panel on
        // top; the frame adds 4 pixels at the sides and the bottom, 23 on top.
        const QList<QRect> two{{0, 0, 1024, 768}, {1024, 100, 800, 600}};
        QTest::newRow("wholly on a screen stays")
            << QRect(100, 100, 398, 401) << two << QRect(100, 100, 398, 401);
        QTest::newRow("on the second screen stays")
            << QRect(1200, 200, 398, 401) << two << QRect(1200, 200, 398, 401);
        QTest::newRow("only a corner showing comes in at that corner")
            << QRect(985, 756, 398, 401) << QList<QRect>{{0, 0, 1024, 768}}
            << QRect(622, 363, 398, 401);
        QTest::newRow("off to the top left comes to the top left")
            << QRect(-3000, -2000, 398, 401) << two << QRect(4, 23, 398, 401);
        QTest::newRow("across two screens goes to the one it covers most")
            << QRect(1000, 250, 398, 401) << two << QRect(1028, 250, 398, 401);
        QTest::newRow("off every screen goes to the closest")
            << QRect(2500, 150, 398, 401) << two << QRect(1422, 150, 398, 401);
        QTest::newRow("below the lower screen comes up into it")
            << QRect(1300, 900, 398, 401) << two << QRect(1300, 295, 398, 401);
        QTest::newRow("taller than the screen keeps its size, title bar in reach")
            << QRect(50, -40, 398, 900) << two << QRect(50, 23, 398, 900);
        QTest::newRow("no screens: as stored")
            << QRect(-3000, -2000, 398, 401) << QList<QRect>{} << QRect(-3000, -2000, 398, 401);
    }

    void placeOnScreens() {
        QFETCH(QRect, window);
        QFETCH(QList<QRect>, areas);
        QFETCH(QRect, placed);
        QCOMPARE(shell::placeOnScreens(window, QMargins(4, 23, 4, 4), areas), placed);
    }

    // The main window restored from a settings file whose place shows only
    // a corner of the window on today's screen.
    void storedPlaceOffTheScreen() {
        shell::setMessageSink([](const QString&) {});
        for (const char* name : {"town.txt", "mobile.txt", "country.txt", "friends.txt"})
            std::ofstream(dir_.filePath(name).toStdString()) << "A#B#C#1\n";
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size(398, 401);
        const QPoint corner = screen.bottomRight() - QPoint(38, 11);
        std::ofstream(dir_.filePath("kvPhone.ini").toStdString())
            << "[Main]\nShowCmd=1\nNormPos=" << corner.x() << "," << corner.y() << ","
            << corner.x() + size.width() << "," << corner.y() + size.height() << "\n";

        TfrmMain w(nullptr, dir_.filePath("kvPhone.ini").toStdString());
        w.setDataDir(dir_.path().toStdString() + "/");
        w.setStartWord("KORVANTEX");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), size);
        QVERIFY2(screen.contains(w.geometry()),
                 qPrintable(QStringLiteral("at %1,%2").arg(w.x()).arg(w.y())));
        // Moved no further than onto the screen, in the corner it was near.
        QVERIFY(screen.right() - w.geometry().right() <= 8);
        QVERIFY(screen.bottom() - w.geometry().bottom() <= 8);
    }
};

QTEST_MAIN(ScreenPlacementTest)
#include "screenplacement_test.moc"
