#include "singleinstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <unistd.h>

namespace platform {
namespace {

const QByteArray kRequest = "activate\n";
const QByteArray kAnswer = "ok\n";
constexpr int kWaitMs = 3000;

} // namespace

QString instanceName(const QString& className, const QString& caption) {
    // The caption may hold any character; the name keeps to safe ones.
    const QByteArray digest = QCryptographicHash::hash((className + QChar(0) + caption).toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(16);
    return QStringLiteral("telvarix-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest));
}

bool ActivateRunningInstance(const QString& className, const QString& caption) {
    if (className.isEmpty() && caption.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(instanceName(className, caption));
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
    if (server_.listen(name))
        return true;
    if (server_.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

} // namespace platform
