#pragma once

// One running copy per user. The first copy listens on a local socket named
// from its main window's class name and caption; a later start asks it to
// come forward and ends.

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace platform {

// The socket of the class and caption, in a folder private to the user
// (XDG_RUNTIME_DIR, or the user's own folder in the temporary folder);
// empty when there is no such folder.
QString instanceName(const QString& className, const QString& caption);

// Finds a running copy by its main window's class name and caption and asks
// it to come forward; true when one answered. Both empty find nothing.
bool ActivateRunningInstance(const QString& className, const QString& caption);

// The running copy's side: listens for later starts and emits
// activationRequested for each of them.
class InstanceListener : public QObject {
    Q_OBJECT
public:
    explicit InstanceListener(QObject* parent = nullptr);
    // A socket left by a copy that ended without closing it is taken over.
    bool listen(const QString& className, const QString& caption);

signals:
    void activationRequested();

private:
    QLocalServer server_;
};

} // namespace platform
