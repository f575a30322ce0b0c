// The program entry: one copy per user, then the windows and the loop.

#include "core/reloadahead.h"
#include "platform/arenas.h"
#include "platform/desktop/singleinstance.h"
#include "shell/Unit1.h"
#include "shell/about.h"
#include "shell/look.h"
#include "shell/messages.h"
#include "shell/wait.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    platform::shareMallocArenas();
    // The data files and the font configuration are read on threads of their
    // own while the toolkit connects to the display and the windows are made.
    // A second copy, which only wakes the first, waits for them and ends.
    auto reloadAhead = std::make_unique<core::ReloadAhead>(TfrmMain::defaultDataDir());
    shell::FontConfigAhead fontConfig;
    QApplication app(argc, argv);
    // Made before the main window, it goes after it: the name, and with it
    // the right to start, passes on only once the settings are saved.
    platform::InstanceListener listener;
    switch (platform::ActivateRunningInstance(QStringLiteral("TfrmMain"), TfrmMain::mainCaption(),
                                              listener)) {
    case platform::RunningInstance::Activated:
        return 0;
    case platform::RunningInstance::Silent:
        return 1;
    case platform::RunningInstance::None:
        break;
    }
    QApplication::setApplicationName(shell::kAppTitle);
    // The program ends when its main window closes, not when the last
    // visible window does: in the tray no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);
    fontConfig.wait();
    shell::applyLook();

    TfrmMain frmMain;
    frmMain.setReloadAhead(std::move(reloadAhead));
    createWait();
    // The About window is made when it is first shown (btnAboutClick): at
    // once when the first show opens it, or never in a run that does not.
    QObject::connect(&listener, &platform::InstanceListener::activationRequested, &frmMain,
                     &TfrmMain::bringForward);
    // Later starts wait until now, so none of them goes unheard.
    listener.listen();

    frmMain.show();
    const int status = app.exec();
    destroyAbout();
    return status;
}
