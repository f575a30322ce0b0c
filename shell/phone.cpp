// The program entry.

#include "shell/Unit1.h"
#include "shell/look.h"
#include "shell/messages.h"
#include "shell/wait.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(shell::kAppTitle);
    shell::applyLook();
    TfrmMain frmMain;
    createWait();
    frmMain.show();
    return app.exec();
}
