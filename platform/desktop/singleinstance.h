#pragma once

// One running copy per user. The name of a class and caption belongs to the
// copy that holds a lock on a file beside its socket, for as long as that
// copy lives; only the holder removes a socket left behind and listens. A
// later start that cannot have the lock connects to the holder, asks it to
// come forward and ends.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <chrono>

namespace platform {

// The socket of the class and caption, in a folder private to the user
// (XDG_RUNTIME_DIR, or the user's own folder in the temporary folder);
// empty when there is no such folder. The lock file is this name with
// ".lock" added.
QString instanceName(const QString& className, const QString& caption);

class InstanceListener;

// What a start found.
enum class RunningInstance {
    // No live copy holds the name: this one now does (or, with no private
    // folder, runs without the rule) and goes on.
    None,
    // The running copy was asked to come forward and answered: this start ends.
    Activated,
    // A live copy holds the name but gave no answer in time: this start ends
    // too, rather than open a second window.
    Silent,
};

// How long a later start waits for the holder of the name to listen and
// answer: the holder listens once its windows are made.
inline constexpr std::chrono::milliseconds kInstancePatience{10000};

// Finds the copy that runs under the main window's class name and caption
// and asks it to come forward. When no live copy holds the name, `listener`
// takes it for this copy and None is returned; then listen() starts
// answering. Both empty find nothing and take nothing.
RunningInstance ActivateRunningInstance(const QString& className, const QString& caption,
                                        InstanceListener& listener,
                                        std::chrono::milliseconds patience = kInstancePatience);

// The running copy's side: holds the name and listens for later starts,
// emitting activationRequested for each of them.
class InstanceListener : public QObject {
    Q_OBJECT
public:
    explicit InstanceListener(QObject* parent = nullptr);
    // The socket goes before the lock, so that a copy that takes the name
    // next never has its own socket removed by this one.
    ~InstanceListener() override;

    // Starts answering; false unless this copy holds the name. A socket left
    // by a holder that ended without closing it is replaced.
    bool listen();

signals:
    void activationRequested();

private:
    friend RunningInstance ActivateRunningInstance(const QString&, const QString&,
                                                   InstanceListener&, std::chrono::milliseconds);
    enum class Claim { Held, HeldElsewhere, Unavailable };
    // Takes the lock of `name` when no live copy has it.
    Claim claim(const QString& name);

    QString name_;
    int lock_ = -1;
    QLocalServer server_;
};

} // namespace platform
