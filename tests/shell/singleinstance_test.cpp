// One running copy per user: the socket lies in a folder only the user can
// write to; a later start finds the first copy and is answered; a stale
// socket does not stop a new start.

#include "platform/desktop/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <thread>

class SingleInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void socketLiesInAPrivateFolder() {
        const QString runtime = dir_.filePath("runtime");
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QVERIFY(platform::instanceName("TfrmMain", "Telvarix 2.2").startsWith(runtime + "/"));

        // A runtime folder that others may write to is not used.
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0777) == 0);
        const QString name = platform::instanceName("TfrmMain", "Telvarix 2.2");
        QVERIFY(!name.startsWith(runtime + "/"));
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(QFileInfo(name).path()).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(info.st_uid, getuid());
    }

    void laterStartIsAnsweredAndStaleSocketTakenOver() {
        const QString runtime = dir_.filePath("run2");
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const QString name = platform::instanceName("TfrmMain", "Telvarix 2.2");

        // What a copy that crashed leaves behind: the name taken, nobody there.
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QVERIFY(!platform::ActivateRunningInstance("TfrmMain", "Telvarix 2.2"));

        platform::InstanceListener listener;
        QVERIFY(listener.listen("TfrmMain", "Telvarix 2.2"));
        QSignalSpy asked(&listener, &platform::InstanceListener::activationRequested);
        bool found = false;
        std::thread later(
            [&] { found = platform::ActivateRunningInstance("TfrmMain", "Telvarix 2.2"); });
        QTRY_COMPARE(asked.count(), 1);
        later.join();
        QVERIFY(found);
        // Another caption is another program.
        QVERIFY(!platform::ActivateRunningInstance("TfrmMain", "Telvarix 2,2"));
        QVERIFY(!platform::ActivateRunningInstance("", ""));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "singleinstance_test.moc"
