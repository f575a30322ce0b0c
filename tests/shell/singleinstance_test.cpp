// One running copy per user: the socket lies in a folder only the user can
// write to; a later start finds the first copy and is answered; a stale
// socket does not stop a new start; copies started in the same instant, each
// a process of its own, give exactly one running copy that the others reach.

#include "platform/desktop/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char* const kRacerVariable = "TELVARIX_SINGLEINSTANCE_RACER";
const QString kClass = QStringLiteral("TfrmMain");
const QString kCaption = QStringLiteral("Telvarix 2.2");

// One start as the program makes it: hand over to the running copy, or
// become it. "primary", "forwarded", or what went wrong.
QByteArray startOne(platform::InstanceListener& listener) {
    switch (platform::ActivateRunningInstance(kClass, kCaption, listener)) {
    case platform::RunningInstance::Activated:
        return "forwarded";
    case platform::RunningInstance::Silent:
        return "silent";
    case platform::RunningInstance::None:
        break;
    }
    return listener.listen() ? "primary" : "not listening";
}

void say(const QByteArray& line) {
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// The racer, a process of its own: it says it is ready and waits at the gate
// (a lock on the file its first argument names, held by the test), then
// starts. A copy that became the running one answers later starts until its
// input ends, and then says how many it answered.
int race(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int gate = argc > 1 ? ::open(argv[1], O_RDONLY | O_CLOEXEC) : -1;
    say("ready");
    if (gate < 0 || ::flock(gate, LOCK_SH) != 0)
        return 2;
    platform::InstanceListener listener;
    int answered = 0;
    QObject::connect(&listener, &platform::InstanceListener::activationRequested,
                     [&answered] { ++answered; });
    const QByteArray role = startOne(listener);
    say(role);
    if (role != "primary")
        return 0;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            app.quit();
    });
    app.exec();
    say("answered " + QByteArray::number(answered));
    return 0;
}

void usePrivateRuntime(const QString& runtime) {
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

// The first line a racer writes.
QByteArray firstLine(QProcess& racer) {
    while (!racer.canReadLine())
        if (!racer.waitForReadyRead(20000))
            return "(nothing: " + racer.readAllStandardError() + ")";
    return racer.readLine().trimmed();
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Starts `count` racers and lets them go at once; the index of the one
    // that became the running copy, after checking that exactly one did and
    // that every other one was answered and ended with code 0.
    int burst(std::vector<std::unique_ptr<QProcess>>& racers, int count) {
        racers.clear();
        const QString gatePath = dir_.filePath("gate");
        const int gate =
            ::open(QFile::encodeName(gatePath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (gate < 0 || ::flock(gate, LOCK_EX) != 0)
            return -1;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kRacerVariable, "1");
        for (int i = 0; i < count; ++i) {
            auto racer = std::make_unique<QProcess>();
            racer->setProcessEnvironment(environment);
            racer->start(QCoreApplication::applicationFilePath(), {gatePath});
            racers.push_back(std::move(racer));
        }
        bool ready = true;
        for (auto& racer : racers)
            ready = firstLine(*racer) == "ready" && ready;
        // All of them wait at the gate (or are about to): let them go.
        ::close(gate);
        if (!ready)
            return -1;
        int primary = -1;
        QList<QByteArray> roles;
        for (int i = 0; i < count; ++i) {
            const QByteArray role = firstLine(*racers[i]);
            roles << role;
            if (role == "primary")
                primary = primary < 0 ? i : -2;
        }
        if (primary < 0) {
            qWarning() << "roles:" << roles;
            return -1;
        }
        for (int i = 0; i < count; ++i) {
            if (i == primary)
                continue;
            if (roles[i] != "forwarded" || !racers[i]->waitForFinished(20000) ||
                racers[i]->exitStatus() != QProcess::NormalExit || racers[i]->exitCode() != 0) {
                qWarning() << "roles:" << roles;
                return -1;
            }
        }
        return primary;
    }

private slots:
    void socketLiesInAPrivateFolder() {
        const QString runtime = dir_.filePath("runtime");
        usePrivateRuntime(runtime);
        QVERIFY(platform::instanceName(kClass, kCaption).startsWith(runtime + "/"));

        // A runtime folder that others may write to is not used.
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0777) == 0);
        const QString name = platform::instanceName(kClass, kCaption);
        QVERIFY(!name.startsWith(runtime + "/"));
        struct stat info {};
        QVERIFY(::stat(QFile::encodeName(QFileInfo(name).path()).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(info.st_uid, getuid());
    }

    void laterStartIsAnsweredAndStaleSocketTakenOver() {
        usePrivateRuntime(dir_.filePath("run2"));
        const QString name = platform::instanceName(kClass, kCaption);

        // What a copy that crashed leaves behind: the name taken, nobody there.
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        platform::InstanceListener first;
        QCOMPARE(platform::ActivateRunningInstance(kClass, kCaption, first),
                 platform::RunningInstance::None);

        // A start while the holder has yet to listen waits for it.
        QSignalSpy asked(&first, &platform::InstanceListener::activationRequested);
        std::promise<void> trying;
        auto found = platform::RunningInstance::None;
        std::jthread later([&] {
            platform::InstanceListener own;
            trying.set_value();
            found = platform::ActivateRunningInstance(kClass, kCaption, own);
        });
        trying.get_future().wait();
        QVERIFY(first.listen());
        QTRY_COMPARE(asked.count(), 1);
        later.join();
        QCOMPARE(found, platform::RunningInstance::Activated);

        // Another caption is another program.
        platform::InstanceListener other;
        QCOMPARE(platform::ActivateRunningInstance(kClass, "Telvarix 2,2", other),
                 platform::RunningInstance::None);
        QVERIFY(other.listen());
        // Both empty find nothing and take nothing.
        platform::InstanceListener none;
        QCOMPARE(platform::ActivateRunningInstance("", "", none), platform::RunningInstance::None);
        QVERIFY(!none.listen());
    }

    // A holder that gives no answer (its loop busy) keeps its name: the later
    // start gives up without taking the socket, and the next one is answered.
    void silentHolderKeepsItsName() {
        usePrivateRuntime(dir_.filePath("silent"));
        platform::InstanceListener first;
        QCOMPARE(platform::ActivateRunningInstance(kClass, kCaption, first),
                 platform::RunningInstance::None);
        QVERIFY(first.listen());
        auto found = platform::RunningInstance::None;
        bool listened = true;
        // This thread runs no loop until the later start is done: no answer.
        std::thread([&] {
            platform::InstanceListener own;
            found = platform::ActivateRunningInstance(kClass, kCaption, own,
                                                      std::chrono::milliseconds(300));
            listened = own.listen();
        }).join();
        QCOMPARE(found, platform::RunningInstance::Silent);
        QVERIFY(!listened);

        std::atomic<bool> done = false;
        std::jthread next([&] {
            platform::InstanceListener own;
            found = platform::ActivateRunningInstance(kClass, kCaption, own);
            done = true;
        });
        QTRY_VERIFY(done);
        next.join();
        QCOMPARE(found, platform::RunningInstance::Activated);
    }

    // A program the running copy starts (an editor, a browser) may outlive
    // it; the name goes with the copy all the same.
    void nameIsNotKeptByProgramsTheHolderStarted() {
        usePrivateRuntime(dir_.filePath("child"));
        QProcess child;
        {
            platform::InstanceListener holder;
            QCOMPARE(platform::ActivateRunningInstance(kClass, kCaption, holder),
                     platform::RunningInstance::None);
            QVERIFY(holder.listen());
            child.start("sleep", {"60"});
            QVERIFY(child.waitForStarted());
        }
        platform::InstanceListener next;
        const auto found = platform::ActivateRunningInstance(kClass, kCaption, next,
                                                             std::chrono::milliseconds(300));
        child.kill();
        child.waitForFinished();
        QCOMPARE(found, platform::RunningInstance::None);
        QVERIFY(next.listen());
    }

    // Copies let go in the same instant: one runs and answers all the others.
    // When it ends, by closing or killed, the next burst gives one again.
    void burstOfStartsGivesOneRunningCopy_data() {
        QTest::addColumn<bool>("killed");
        QTest::newRow("the running copy closes") << false;
        QTest::newRow("the running copy is killed") << true;
    }
    void burstOfStartsGivesOneRunningCopy() {
        QFETCH(bool, killed);
        usePrivateRuntime(dir_.filePath(killed ? "burst-killed" : "burst-closed"));
        constexpr int kCopies = 10;
        std::vector<std::unique_ptr<QProcess>> racers;
        for (int round = 0; round < 2; ++round) {
            const int primary = burst(racers, kCopies);
            QVERIFY2(primary >= 0, "exactly one copy runs and every other one is answered");
            QProcess& running = *racers[primary];
            if (killed && round == 0) {
                running.kill();
                QVERIFY(running.waitForFinished());
                continue;
            }
            running.closeWriteChannel();
            QCOMPARE(firstLine(running), "answered " + QByteArray::number(kCopies - 1));
            QVERIFY(running.waitForFinished());
        }
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsSet(kRacerVariable))
        return race(argc, argv);
    QCoreApplication app(argc, argv);
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "singleinstance_test.moc"
