// The main window against a scripted maker's server: the activation step's
// run fetches the messages and the version, the strip shows the new
// messages, the offer comes up, an answered offer is not asked again until
// the user comes back, activations during a run start none, and closing
// does not wait for a silent server.

#include "../tempfolder.h"
#include "platform/desktop/opener.h"
#include "platform/text.h"
#include "scriptserver.h"
#include "shell/Unit1.h"
#include "shell/about.h"
#include "shell/messages.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>

namespace {

std::string readFile(const QString& path) {
    return testfolder::readFile(path.toStdString());
}

QMessageBox* offerBox(QWidget* window) {
    return window->findChild<QMessageBox*>("offerBox");
}

// The threads of the process, as the system counts them.
int threadCount() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    }
    return -1;
}

} // namespace

class OnlineTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The local messages file holds one message, which the strip shows once
    // an activation step has read it.
    void writeMessage(const QString& caption) {
        std::ofstream(dir_.filePath("infa.txt").toStdString(), std::ios::binary)
            << platform::utf8ToCp1251(caption.toStdString() + "\r\nТекст\r\nhttp://a.example/\r\n");
    }

    // The user goes to another window of the program and back to the main
    // window; activateWindow plays the window manager's part.
    static bool comeBackFrom(QWidget& other, TfrmMain* w) {
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other))
            return false;
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    std::unique_ptr<TfrmMain> openWindow(const nettest::ScriptServer& server) {
        qputenv("TELVARIX_SERVER", QByteArray::fromStdString(server.hostPort()));
        auto w = std::make_unique<TfrmMain>(nullptr, dir_.filePath("kvPhone.ini").toStdString());
        w->setDataDir(dir_.path().toStdString() + "/");
        w->setStartWord("KORVANTEX");
        w->show();
        return w;
    }

private slots:
    void init() {
        shell::setMessageSink([](const QString&) {});
        for (const char* name : {"town.txt", "mobile.txt", "country.txt", "friends.txt"})
            std::ofstream(dir_.filePath(name).toStdString()) << "A#B#C#1\n";
        QFile::remove(dir_.filePath("infa.txt"));
    }

    void runFetchesMessagesAndOffersTheNewVersion() {
        nettest::ScriptServer server;
        const std::string messages =
            platform::utf8ToCp1251("Новости\nС сервера\nhttp://news.example/\nВторое\nТекст\n");
        server.serve("/phone/infa.txt", nettest::answer("200 OK", messages));
        server.serve("/phone/version.txt", nettest::answer("200 OK", "2.3"));
        auto w = openWindow(server);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        // The run asks its question from its own thread; the window shows it.
        QTRY_VERIFY_WITH_TIMEOUT(offerBox(w.get()) != nullptr, 10000);
        QMessageBox* box = offerBox(w.get());
        QCOMPARE(box->windowTitle(), QString("Новая версия"));
        QCOMPARE(
            box->text(),
            QString(
                "Доступно обновление программы до версии - 2.3  \r\n\t    Скачать новую версию?"));
        QVERIFY(box->defaultButton() == qobject_cast<QPushButton*>(box->button(QMessageBox::Yes)));
        QVERIFY(!box->isModal());
        QCOMPARE(box->textFormat(), Qt::PlainText);

        // The downloaded lines lie beside the program, each ending in CR LF.
        QCOMPARE(readFile(dir_.filePath("infa.txt")),
                 platform::utf8ToCp1251(
                     "Новости\r\nС сервера\r\nhttp://news.example/\r\nВторое\r\nТекст\r\n"));
        QCOMPARE(server.requests().size(), std::size_t(2));
        QCOMPARE(server.requests()[0].target(), std::string("/phone/infa.txt"));
        QCOMPARE(server.requests()[1].target(), std::string("/phone/version.txt"));

        // The next pick comes from the downloaded messages.
        w->Timer1Timer();
        QCOMPARE(w->lblCaption->text(), QString("Новости"));
        QCOMPARE(w->pnlPromo->toolTip(), QString("http://news.example/"));

        QList<QUrl> opened;
        platform::setUrlOpener([&](const QUrl& u) {
            opened << u;
            return true;
        });
        box->button(QMessageBox::Yes)->click();
        QTRY_COMPARE(opened.size(), 1);
        platform::setUrlOpener({});
        QCOMPARE(opened[0].toString(),
                 QString::fromStdString("http://" + server.hostPort() + "/products/phones/"));
    }

    void closingTheAboutWindowStartsARun() {
        nettest::ScriptServer server;
        server.serve("/phone/infa.txt", nettest::answer("200 OK", "A\nB\nhttp://a.example/\n"));
        server.serve("/phone/version.txt", nettest::answer("200 OK", "2.2"));
        auto w = openWindow(server);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The first activation's run: the messages and the version.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), std::size_t(2), 10000);

        // The About window holds nothing that takes the focus; it is closed
        // by its close label while its modal loop runs.
        bool wasActive = false, closedByLabel = false;
        QTimer::singleShot(0, this, [&] {
            TfrmAbout* about = frmAbout();
            if (!about)
                return;
            wasActive = QTest::qWaitForWindowActive(about);
            const QPoint at = about->lblClose->geometry().center();
            QTest::mouseMove(about->windowHandle(), at);
            QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, at);
            closedByLabel = !about->isVisible();
            if (!closedByLabel)
                about->reject();
        });
        QTest::mouseClick(w->btnAbout, Qt::LeftButton);
        QVERIFY(wasActive);
        QVERIFY(closedByLabel);
        // The window manager gives the activation back to the main window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The main window is the active one again: one more run.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), std::size_t(4), 10000);
        QCOMPARE(server.requests()[2].target(), std::string("/phone/infa.txt"));
    }

    // An answer to the offer holds: closing the box makes the main window
    // active again, and that activation starts no run, which would only ask
    // the same at once. The user's own coming back from another window does.
    void answeredOfferIsNotAskedAgainAtOnce() {
        nettest::ScriptServer server;
        server.serve("/phone/infa.txt", nettest::answer("200 OK", "A\nB\nhttp://a.example/\n"));
        server.serve("/phone/version.txt", nettest::answer("200 OK", "2.3"));
        auto w = openWindow(server);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_VERIFY_WITH_TIMEOUT(offerBox(w.get()) != nullptr, 10000);
        QMessageBox* box = offerBox(w.get());
        QVERIFY(QTest::qWaitForWindowActive(box));
        writeMessage("После ответа");
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The activation step has run: it shows the local messages, and the
        // run that asked has ended with none after it.
        QTRY_COMPARE(w->lblCaption->text(), QString("После ответа"));
        QTRY_VERIFY(!w->runUnderWay());
        QTRY_VERIFY(offerBox(w.get()) == nullptr);
        QCOMPARE(server.requests().size(), std::size_t(2));

        QWidget other;
        QVERIFY(comeBackFrom(other, w.get()));
        QTRY_VERIFY_WITH_TIMEOUT(offerBox(w.get()) != nullptr, 10000);
        QCOMPARE(server.requests().size(), std::size_t(4));
    }

    // A server that never answers holds the one run; the activations that
    // come meanwhile each show the local messages and start no run, so
    // neither threads nor connections pile up.
    void activationsDuringARunStartNone() {
        nettest::ScriptServer server;
        server.serve("/phone/infa.txt", nettest::silence());
        auto w = openWindow(server);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), std::size_t(1), 10000);
        QWidget other;
        QVERIFY(comeBackFrom(other, w.get()));
        const int threads = threadCount();
        QVERIFY(threads > 0);
        for (int i = 1; i <= 30; ++i) {
            const QString caption = QString("Шаг %1").arg(i);
            writeMessage(caption);
            QVERIFY(comeBackFrom(other, w.get()));
            QTRY_COMPARE(w->lblCaption->text(), caption);
        }
        QCOMPARE(threadCount(), threads);
        QVERIFY(w->runUnderWay());
        QCOMPARE(server.connections(), 1);
    }

    void closingDoesNotWaitForASilentServer() {
        nettest::ScriptServer server;
        server.serve("/phone/infa.txt", nettest::silence());
        auto w = openWindow(server);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 1, 10000);
        // A run hangs on the silent server now; closing stops it.
        QElapsedTimer clock;
        clock.start();
        w->close();
        w.reset();
        QVERIFY2(clock.elapsed() < 10000, "closing waited for the silent server");
    }
};

QTEST_MAIN(OnlineTest)
#include "online_test.moc"
