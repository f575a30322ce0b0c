// The program entry: one copy per user, then the three windows and the loop.

#include "platform/desktop/singleinstance.h"
#include "shell/Unit1.h"
#include "shell/about.h"
#include "shell/look.h"
#include "shell/messages.h"
#include "shell/wait.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString mainClass = QStringLiteral("TfrmMain");
    if (platform::ActivateRunningInstance(mainClass, TfrmMain::mainCaption()))
        return 0;
    QApplication::setApplicationName(shell::kAppTitle);
    // The program ends when its main window closes, not when the last
    // visible window does: in the tray no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);
    shell::applyLook();

    platform::InstanceListener listener;
    TfrmMain frmMain;
    createWait();
    createAbout(frmMain.directory());
    QObject::connect(&listener, &platform::InstanceListener::activationRequested, &frmMain,
                     &TfrmMain::bringForward);
    listener.listen(mainClass, TfrmMain::mainCaption());

    frmMain.show();
    const int status = app.exec();
    destroyAbout();
    return status;
}
