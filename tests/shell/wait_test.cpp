// The wait banner: one banner however many times it is shown, hidden at
// once, and gone with the application, also when it is still on screen.

#include "shell/wait.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <cstring>

namespace {

// Run as a child: shows the banner and ends without hiding it.
constexpr const char* kEndWithBanner = "--end-with-banner";

int endWithBanner(int argc, char** argv) {
    QApplication app(argc, argv);
    ShowWait(QStringLiteral("Загрузка телефонов городов"));
    return frmWait() && frmWait()->isVisible() ? 0 : 2;
}

} // namespace

class WaitTest : public QObject {
    Q_OBJECT

private slots:
    void secondShowOnlyChangesTheText() {
        ShowWait(QStringLiteral("Загрузка телефонов городов"));
        TfrmWait* banner = frmWait();
        QVERIFY(banner && banner->isVisible());
        QCOMPARE(banner->size(), QSize(509, 23));
        ShowWait(QStringLiteral("Обновление деревьев"));
        QCOMPARE(frmWait(), banner);
        QCOMPARE(banner->message(), QStringLiteral("Обновление деревьев"));
        HideWait();
        QVERIFY(!banner->isVisible());
        // Hiding a hidden banner changes nothing; it stays made for the next use.
        HideWait();
        QCOMPARE(frmWait(), banner);
        QVERIFY(!banner->isVisible());
    }

    void bannerShownAtTheEndDoesNotCrash() {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {kEndWithBanner});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kEndWithBanner) == 0)
        return endWithBanner(argc, argv);
    QApplication app(argc, argv);
    WaitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "wait_test.moc"
