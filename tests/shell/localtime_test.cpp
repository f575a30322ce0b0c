// The local time in the window: the hints of regions, towns, country rows and
// operator groups, and the answer to a telephone number, on a fixed clock and
// whatever the machine's zone; a hint shown again later tells the new time.

#include "platform/text.h"
#include "platform/zoneclock.h"
#include "shell/Unit1.h"
#include "shell/countrygrid.h"
#include "shell/directorytree.h"
#include "shell/historybox.h"
#include "shell/messages.h"
#include "shell/qtext.h"
#include "shell/viewtreemodel.h"
#include "tests/envguard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <ctime>
#include <fstream>

namespace {

constexpr platform::Instant k1459 = 1768478340000; // 2026-01-15 11:59 UTC
constexpr platform::Instant k1501 = 1768478460000; // 2026-01-15 12:01 UTC

} // namespace

class LocalTimeTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    platform::Instant now_ = k1459;

    void write(const char* name, const char* utf8) {
        std::ofstream(dir_.filePath(name).toStdString(), std::ios::binary)
            << platform::utf8ToCp1251(utf8);
    }
    std::unique_ptr<TfrmMain> openWindow() {
        auto w = std::make_unique<TfrmMain>(nullptr, dir_.filePath("kvPhone.ini").toStdString());
        w->setDataFolder(platform::DataFolder(dir_.path().toStdString() + "/"));
        w->setStartWord("KORVANTEX");
        w->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
        return w;
    }
    static int rowOf(const QAbstractItemModel* m, const QString& text) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == text)
                return r;
        return -1;
    }
    // The hint the toolkit shows with the pointer over the row: it asks the
    // widget under the pointer, the viewport.
    static QString hintOver(QAbstractItemView* view, const QModelIndex& index) {
        QToolTip::hideText();
        const QPoint at = view->visualRect(index).center();
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return text;
    }
    // A hint as the toolkit gets it: plain text.
    static QString plain(const QString& text) { return shell::plainToolTip(text); }
    // An entry's hint over its tree's own.
    static QString overTree(const DirectoryTree* tree, const QString& text) {
        return plain(text + QStringLiteral("\n\n") + tree->toolTip());
    }

private slots:
    void initTestCase() {
        platform::setClock([this] { return now_; });
        shell::setMessageSink([](const QString&) {});
    }
    void cleanupTestCase() { platform::setClock({}); }

    void init() {
        now_ = k1459;
        write("town.txt", "Самарская область#городской округ Самара#Самара#846\n"
                          "Республика Саха (Якутия)#зона 411#Хандыга#41153\n"
                          "Республика Саха (Якутия)#зона 411#Среднеколымск#41156\n");
        write("mobile.txt", "США#Verizon#2125\n");
        write("country.txt", "Россия#7\nКазахстан#7\nСША#1\nКанада#1\n");
        write("friends.txt", "Работа#Иван#8 (846) 212-34-56\n");
        write("zones.txt", "subject#Самарская область#Europe/Samara\n"
                           "subject#Республика Саха (Якутия)#Asia/Yakutsk Asia/Khandyga "
                           "Asia/Srednekolymsk\n"
                           "split#411#Asia/Yakutsk\nsplit#41153#Asia/Khandyga\n"
                           "split#41156#Asia/Srednekolymsk\n"
                           "country#Россия#RU#Europe/Samara Asia/Yakutsk\n"
                           "country#США#US#America/New_York America/Chicago\n"
                           "country#Канада#CA#America/Toronto\n"
                           "prefix#1#America/New_York America/Chicago America/Toronto\n"
                           "prefix#1212#America/New_York\nprefix#7#Europe/Moscow\n");
    }

    void entriesTellTheirTimeAndKeepItRight() {
        testenv::EnvGuard keepTz("TZ");
        for (const char* tz : {"UTC", "Asia/Tokyo", "America/Los_Angeles"}) {
            testenv::EnvGuard::set("TZ", tz);
            tzset();
            auto w = openWindow();
            DirectoryTree* tree = w->Tree;
            const QAbstractItemModel* m = tree->model();
            now_ = k1459;
            const QModelIndex samara = m->index(rowOf(m, "Самарская область"), 0);
            QCOMPARE(hintOver(tree, samara), overTree(tree, "Местное время: 15:59, UTC+4 (MSK+1)"));
            // Shown again two minutes later, the hint reads the new time.
            now_ = k1501;
            QCOMPARE(hintOver(tree, samara), overTree(tree, "Местное время: 16:01, UTC+4 (MSK+1)"));
            // A subject of several zones: the region shows them all, its towns their own.
            const QModelIndex sakha = m->index(rowOf(m, "Республика Саха (Якутия)"), 0);
            QCOMPARE(hintOver(tree, sakha),
                     overTree(tree, "Местное время: 21:01…23:01, UTC+9…+11 (MSK+6…+8)"));
            tree->viewModel()->expandBranch(rowOf(m, "Республика Саха (Якутия)"));
            QCOMPARE(hintOver(tree, m->index(rowOf(m, "Хандыга [41153]"), 0)),
                     overTree(tree, "Местное время: 21:01, UTC+9 (MSK+6)"));
            QCOMPARE(hintOver(tree, m->index(rowOf(m, "Среднеколымск [41156]"), 0)),
                     overTree(tree, "Местное время: 23:01, UTC+11 (MSK+8)"));
            // The district between them has no time of its own: the tree's hint.
            QCOMPARE(hintOver(tree, m->index(rowOf(m, "зона 411"), 0)), tree->toolTip());
            // An operator group, a country row.
            w->pcMain->setCurrentWidget(w->Treemobil->parentWidget());
            QCOMPARE(hintOver(w->Treemobil, w->Treemobil->model()->index(0, 0)),
                     overTree(w->Treemobil, "Местное время: 06:01…07:01, UTC−6…−5"));
            w->pcMain->setCurrentWidget(w->StringGrid1->parentWidget());
            const QAbstractItemModel* grid = w->StringGrid1->model();
            QCOMPARE(hintOver(w->StringGrid1, grid->index(rowOf(grid, "Канада"), 1)),
                     plain("Местное время: 07:01, UTC−5 (America/Toronto)"));
        }
        tzset();
    }

    void numberAnswerTellsItsTimeAndForms() {
        auto w = openWindow();
        HistoryBox* box = w->search;
        box->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == box || box->isAncestorOf(focus));
        QTest::keyClicks(focus, "+7 846 212-34-56");
        QTest::keyClick(focus, Qt::Key_Return);
        // Where the counts are, the number's time; kept right by the timer.
        QCOMPARE(w->lblInfo->text(), QString("Там сейчас 15:59 (MSK+1)"));
        now_ = k1501;
        QMetaObject::invokeMethod(w->Timer1, "timeout");
        QCOMPARE(w->lblInfo->text(), QString("Там сейчас 16:01 (MSK+1)"));
        // The owner entry's hint: the number's lines.
        DirectoryTree* tree = w->Tree;
        const QAbstractItemModel* m = tree->model();
        QCOMPARE(hintOver(tree, m->index(rowOf(m, "Самара [846]"), 0)),
                 overTree(tree, "Местное время: 16:01, UTC+4 (MSK+1)\n"
                                "Международный формат: +7 846 212-34-56\n"
                                "Из России: 8 846 212-34-56\n"
                                "Тип номера: городской"));
        // The tab change brings the counts back, and the timer leaves them.
        w->pcMain->setCurrentIndex(1);
        const QString counts = w->lblInfo->text();
        QMetaObject::invokeMethod(w->Timer1, "timeout");
        QCOMPARE(w->lblInfo->text(), counts);
        // The countries that share 1: the library's region for the number decides.
        w->pcMain->setCurrentWidget(w->StringGrid1->parentWidget());
        w->searchcountry->setEditText("+1 312 555 0100");
        w->btnFindCountryClick();
        QCOMPARE(w->StringGrid1->model()->rowCount(), 1);
        QCOMPARE(w->StringGrid1->cell(0, 0), QString("США"));
        QCOMPARE(hintOver(w->StringGrid1, w->StringGrid1->model()->index(0, 0)),
                 plain("Местное время: 06:01…07:01, UTC−6…−5\n"
                       "Международный формат: +1 312-555-0100\n"
                       "Из России: 8 10 1 312-555-0100\n"
                       "Тип номера: городской или мобильный"));
    }
};

QTEST_MAIN(LocalTimeTest)
#include "localtime_test.moc"
