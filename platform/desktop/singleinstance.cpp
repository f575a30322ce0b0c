#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const QByteArray kRequest = "activate\n";
const QByteArray kAnswer = "ok\n";
// The pause between two looks for a holder that has yet to listen.
constexpr unsigned long kRetryMs = 10;

enum class Ask { Answered, Unanswered };

int msLeft(const QDeadlineTimer& deadline) {
    return int(std::max<qint64>(deadline.remainingTime(), 0));
}

// Asks the copy listening at `name` to come forward. No socket, one nobody
// listens on (its holder was killed), a holder that ends meanwhile or gives
// no answer in time: all are unanswered.
Ask askToComeForward(const QString& name, const QDeadlineTimer& deadline) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(msLeft(deadline)))
        return Ask::Unanswered;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(msLeft(deadline)))
        return Ask::Unanswered;
    while (socket.bytesAvailable() < kAnswer.size())
        if (deadline.hasExpired() || !socket.waitForReadyRead(msLeft(deadline)))
            return Ask::Unanswered;
    return socket.read(kAnswer.size()) == kAnswer ? Ask::Answered : Ask::Unanswered;
}

} // namespace

// A folder that only this user can write to, for the socket: the user's
// runtime folder, or a folder of the user's own in the temporary folder. In
// a folder others may write to, another user could take the name first and
// answer for the program, or keep it from listening.
static QString privateFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!runtime.isEmpty() && ::stat(runtime.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == getuid() && (info.st_mode & 077) == 0)
        return QString::fromLocal8Bit(runtime);
    const QByteArray own =
        QFile::encodeName(QDir::tempPath()) + "/telvarix-" + QByteArray::number(getuid());
    ::mkdir(own.constData(), 0700);
    if (::lstat(own.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
        (info.st_mode & 077) == 0)
        return QFile::decodeName(own);
    return {};
}

QString instanceName(const QString& className, const QString& caption) {
    // The caption may hold any character; the name keeps to safe ones.
    const QByteArray digest = QCryptographicHash::hash((className + QChar(0) + caption).toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(16);
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/telvarix-") + QString::fromLatin1(digest);
}

RunningInstance ActivateRunningInstance(const QString& className, const QString& caption,
                                        InstanceListener& listener,
                                        std::chrono::milliseconds patience) {
    if (className.isEmpty() && caption.isEmpty())
        return RunningInstance::None;
    const QString name = instanceName(className, caption);
    if (name.isEmpty())
        return RunningInstance::None;
    const QDeadlineTimer deadline(patience);
    for (;;) {
        // The holder may end at any moment: whoever takes the lock next is
        // the running copy, this one or another start.
        if (listener.claim(name) != InstanceListener::Claim::HeldElsewhere)
            return RunningInstance::None;
        if (askToComeForward(name, deadline) == Ask::Answered)
            return RunningInstance::Activated;
        if (deadline.hasExpired())
            return RunningInstance::Silent;
        // The holder has yet to listen, or has just ended.
        QThread::msleep(kRetryMs);
    }
}

InstanceListener::InstanceListener(QObject* parent) : QObject(parent) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() < kRequest.size() ||
                    !socket->readAll().startsWith(kRequest))
                    return;
                socket->write(kAnswer);
                socket->flush();
                emit activationRequested();
            });
        }
    });
}

InstanceListener::~InstanceListener() {
    server_.close();
    if (lock_ >= 0)
        ::close(lock_);
}

InstanceListener::Claim InstanceListener::claim(const QString& name) {
    if (lock_ >= 0)
        return name == name_ ? Claim::Held : Claim::Unavailable;
    // The lock file is never removed: a copy that removed it could leave two
    // holders, of the old file and of a new one. It is not inherited by
    // programs this copy starts, which may outlive it.
    const int fd = ::open(QFile::encodeName(name + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
        return Claim::Unavailable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        ::close(fd);
        return Claim::Unavailable;
    }
    // The lock goes with the holder, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Claim::HeldElsewhere : Claim::Unavailable;
    }
    lock_ = fd;
    name_ = name;
    return Claim::Held;
}

bool InstanceListener::listen() {
    if (lock_ < 0)
        return false;
    if (server_.isListening())
        return true;
    // Only the holder listens, so whatever lies at the name was left by a
    // holder that has ended.
    QLocalServer::removeServer(name_);
    return server_.listen(name_);
}

} // namespace platform
