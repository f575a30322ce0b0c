#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const QByteArray kRequest = "activate\n";
const QByteArray kAnswer = "ok\n";
constexpr int kWaitMs = 3000;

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

bool ActivateRunningInstance(const QString& className, const QString& caption) {
    const QString name = instanceName(className, caption);
    if ((className.isEmpty() && caption.isEmpty()) || name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    // A copy that hangs or a stale socket gives no answer: start anew.
    while (socket.bytesAvailable() < kAnswer.size())
        if (!socket.waitForReadyRead(kWaitMs))
            return false;
    return socket.readAll().startsWith(kAnswer);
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

bool InstanceListener::listen(const QString& className, const QString& caption) {
    const QString name = instanceName(className, caption);
    if (name.isEmpty())
        return false;
    if (server_.listen(name))
        return true;
    if (server_.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

} // namespace platform
