// The About window with real widgets and real mouse events: the record count,
// the close button, the drag, the link labels and what they hand the desktop.

#include "core/directory.h"
#include "platform/desktop/opener.h"
#include "platform/text.h"
#include "shell/about.h"
#include "shell/look.h"
#include "shell/maker.h"
#include "tests/core/fixture.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <fstream>

namespace {

using fixture::RecordingFeedback;

} // namespace

class AboutTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    core::Directory directory_;
    RecordingFeedback feedback_;
    QStringList opened_;

    void write(const char* name, const char* utf8) {
        std::ofstream(dir_.filePath(name).toStdString(), std::ios::binary)
            << platform::utf8ToCp1251(utf8);
    }

    void reload() { directory_.LoadAll(dir_.path().toStdString() + "/", feedback_); }

    std::unique_ptr<TfrmAbout> openAbout() {
        auto about = std::make_unique<TfrmAbout>(directory_);
        about->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(about.get())); }();
        // The pointer comes in over the background, as from outside: the
        // first event only brings it into the window.
        moveTo(about.get(), about->mapToGlobal(QPoint(240, 230)));
        leave(about.get());
        return about;
    }

    // The pointer to a place on the screen, as the hand moves it: the window
    // may have moved under it since the last event.
    static void moveTo(QWidget* window, const QPoint& global) {
        QTest::mouseMove(window->windowHandle(), window->mapFromGlobal(global));
    }
    static QPoint centreOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

    static void clickOn(QWidget* w) {
        QWidget* window = w->window();
        const QPoint at = window->mapFromGlobal(centreOf(w));
        QTest::mouseMove(window->windowHandle(), at);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    }

    // The pointer onto a bare spot of the background.
    static void leave(QWidget* window) { moveTo(window, window->mapToGlobal(QPoint(250, 240))); }

    static QString countText(TfrmAbout& about) {
        return about.lblInfo->text().remove(QStringLiteral("Вcего записей в базе: "));
    }

private slots:
    void initTestCase() {
        shell::applyLook();
        platform::setUrlOpener([this](const QUrl& url) {
            opened_ << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }

    void init() {
        opened_.clear();
        feedback_.calls.clear();
        write("town.txt", "Самарская область#городской округ Самара#Самара#846\n"
                          "Москва#Москва#Москва#495\n");
        write("mobile.txt", "Самара#МТС#917\nСамара#Билайн#927\nМосква#МегаФон#926\n");
        write("country.txt", "Россия#7\nКазахстан#7\nБеларусь#375\nГермания#49\n");
        write("friends.txt", "Работа#Иван#123\nСемья#Мама#456\n");
        reload();
    }

    void recordCountOnEveryShow() {
        auto about = openAbout();
        // The prefix begins with the Latin c.
        QVERIFY(about->lblInfo->text().startsWith(QStringLiteral("В") + QLatin1Char('c')));
        QCOMPARE(about->lblInfo->text(), QStringLiteral("Вcего записей в базе: 9"));
        about->close();

        // Acquaintances are not records of the directory.
        write("friends.txt", "Работа#Иван#123\nСемья#Мама#456\nДрузья#Пётр#789\n");
        reload();
        about->show();
        QCOMPARE(countText(*about), QStringLiteral("9"));
        about->close();

        write("town.txt", "Самарская область#городской округ Самара#Самара#846\n"
                          "Москва#Москва#Москва#495\n"
                          "Самарская область#Сызранский район#Сызрань#8464\n");
        reload();
        about->show();
        QCOMPARE(countText(*about), QStringLiteral("10"));
    }

    void recordCountWithoutFiles() {
        for (const char* name : {"town.txt", "mobile.txt", "country.txt"})
            QVERIFY(QFile::remove(dir_.filePath(name)));
        reload();
        QCOMPARE(feedback_.messages().size(), std::size_t(3));
        auto about = openAbout();
        QCOMPARE(about->lblInfo->text(), QStringLiteral("Вcего записей в базе: 0"));
    }

    void closeButton() {
        auto about = openAbout();
        leave(about.get());
        QVERIFY(about->imgClose->isVisible());
        QVERIFY(!about->imgCloseA->isVisible());

        moveTo(about.get(), centreOf(about->lblClose));
        QVERIFY(about->imgCloseA->isVisible());
        QVERIFY(!about->imgClose->isVisible());

        leave(about.get());
        QVERIFY(about->imgClose->isVisible());
        QVERIFY(!about->imgCloseA->isVisible());

        QSignalSpy finished(about.get(), &QDialog::finished);
        clickOn(about->lblClose);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!about->isVisible());
        // Closed under the pointer, it comes back in its resting look.
        QVERIFY(!about->imgCloseA->isVisibleTo(about.get()));
        QVERIFY(about->imgClose->isVisibleTo(about.get()));
    }

    void escapeDoesNotClose() {
        auto about = openAbout();
        QVERIFY(QTest::qWaitForWindowActive(about.get()));
        QSignalSpy finished(about.get(), &QDialog::finished);
        // Where the system sends the key: the focus widget, or the window
        // itself when nothing in it has the focus.
        QWidget* focus = QApplication::focusWidget();
        if (focus)
            QTest::keyClick(focus, Qt::Key_Escape);
        else
            QTest::keyClick(about->windowHandle(), Qt::Key_Escape);
        QCOMPARE(finished.size(), 0);
        QVERIFY(about->isVisible());
        // Only the close label closes it.
        clickOn(about->lblClose);
        QCOMPARE(finished.size(), 1);
    }

    void drag_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left button on the background") << "Image1" << Qt::LeftButton << true;
        QTest::newRow("right button on the background") << "Image1" << Qt::RightButton << false;
        QTest::newRow("no button") << "Image1" << Qt::NoButton << false;
        QTest::newRow("left button on the count") << "lblInfo" << Qt::LeftButton << false;
        QTest::newRow("left button on the site link") << "lblSite" << Qt::LeftButton << false;
        QTest::newRow("left button on a product") << "lblProduct2" << Qt::LeftButton << false;
    }

    void drag() {
        QFETCH(QString, from);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, moves);
        auto about = openAbout();
        const QPoint start = about->pos();
        // A point of the background well clear of the labels, or the middle
        // of the named label.
        QWidget* under = about->findChild<QWidget*>(from);
        QVERIFY(under);
        const QPoint grip =
            from == "Image1" ? about->mapToGlobal(QPoint(250, 240)) : centreOf(under);

        moveTo(about.get(), grip);
        if (button != Qt::NoButton)
            QTest::mousePress(about->windowHandle(), button, {}, about->mapFromGlobal(grip));
        for (const QPoint step : {QPoint(7, 3), QPoint(20, 11), QPoint(45, 28)})
            moveTo(about.get(), grip + step);
        if (button != Qt::NoButton)
            QTest::mouseRelease(about->windowHandle(), button, {},
                                about->mapFromGlobal(grip + QPoint(45, 28)));
        QCOMPARE(about->pos(), moves ? start + QPoint(45, 28) : start);

        // With the button let go the window stays put.
        moveTo(about.get(), grip + QPoint(60, 40));
        QCOMPARE(about->pos(), moves ? start + QPoint(45, 28) : start);
    }

    void placeKeptOnNextShow() {
        auto about = openAbout();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(about->geometry().center(), screen.center());

        const QPoint grip = about->mapToGlobal(QPoint(300, 20));
        moveTo(about.get(), grip);
        QTest::mousePress(about->windowHandle(), Qt::LeftButton, {}, about->mapFromGlobal(grip));
        moveTo(about.get(), grip - QPoint(100, 60));
        QTest::mouseRelease(about->windowHandle(), Qt::LeftButton, {},
                            about->mapFromGlobal(grip - QPoint(100, 60)));
        const QPoint dragged = about->pos();
        QCOMPARE(dragged, screen.center() - about->rect().center() - QPoint(100, 60));

        about->close();
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        QCOMPARE(about->pos(), dragged);
    }

    void linkHover_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("site") << "lblSite";
        QTest::newRow("mail") << "RxLabel1";
    }

    void linkHover() {
        QFETCH(QString, name);
        auto about = openAbout();
        auto* link = about->findChild<QLabel*>(name);
        QVERIFY(link);
        leave(about.get());
        QVERIFY(link->font().bold());
        QVERIFY(!link->font().underline());

        moveTo(about.get(), centreOf(link));
        QVERIFY(link->font().bold());
        QVERIFY(link->font().underline());

        leave(about.get());
        QVERIFY(link->font().bold());
        QVERIFY(!link->font().underline());
    }

    void links_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("site") << "lblSite" << shell::makerSite();
        // The subject "Вопрос PHONE" as UTF-8, percent-encoded.
        QTest::newRow("mail") << "RxLabel1"
                              << "mailto:" + shell::supportMail() +
                                     "?subject=%D0%92%D0%BE%D0%BF%D1%80%D0%BE%D1%81%20PHONE";
        for (int i = 0; i < 4; ++i) {
            const QString area = QStringLiteral("lblProduct%1").arg(i + 1);
            QTest::newRow(qPrintable(area)) << area << shell::makerProducts()[i].page;
        }
    }

    void links() {
        QFETCH(QString, name);
        QFETCH(QString, address);
        auto about = openAbout();
        auto* link = about->findChild<QLabel*>(name);
        QVERIFY(link);
        clickOn(link);
        QCOMPARE(opened_, QStringList{address});
        QVERIFY(about->isVisible());
        if (name.startsWith("lblProduct"))
            QCOMPARE(link->toolTip().split('\n').value(2), address);
    }

    void productPictures() {
        auto about = openAbout();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!about->imgProduct[i]->isVisible());
            moveTo(about.get(), centreOf(about->lblProduct[i]));
            for (int j = 0; j < 4; ++j)
                QCOMPARE(about->imgProduct[j]->isVisible(), i == j);
            leave(about.get());
            QVERIFY(!about->imgProduct[i]->isVisible());
        }
    }

    void mailSubjectKeptWhole() {
        // A blank, a plus or an ampersand in the subject stays inside it.
        platform::openMail(QStringLiteral("a@b.ru"), QStringLiteral("x+y & z"));
        QCOMPARE(opened_, QStringList{"mailto:a@b.ru?subject=x%2By%20%26%20z"});
    }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
