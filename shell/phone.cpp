// The program entry: one copy per user, then the windows and the loop.

#include "core/reloadahead.h"
#include "platform/arenas.h"
#include "platform/commandline.h"
#include "platform/datafolder.h"
#include "platform/desktop/singleinstance.h"
#include "platform/display.h"
#include "shell/Unit1.h"
#include "shell/about.h"
#include "shell/look.h"
#include "shell/messages.h"
#include "shell/wait.h"
#include "version.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kHelp =
    "Использование: telvarix [KORVANTEX]\n"
    "Справочник телефонных кодов: города России, операторы мобильной связи,\n"
    "коды стран мира и ваш список знакомых.\n"
    "\n"
    "  KORVANTEX    первым аргументом, в любом регистре: не показывать окно\n"
    "               «О программе» при запуске\n"
    "  -h, --help   показать эту справку и выйти\n"
    "  --version    показать версию и выйти\n"
    "\n"
    "Переменные окружения:\n"
    "  DISPLAY, WAYLAND_DISPLAY  графический сеанс, в котором открывается окно\n"
    "  TELVARIX_SERVER           сервер сообщений и версий (узел или узел:порт)\n"
    "  http_proxy, HTTP_PROXY    прокси для обращений к этому серверу\n"
    "\n"
    "Файлы town.txt, mobile.txt, country.txt и friends.txt лежат рядом с программой;\n"
    "установленная программа читает их из <префикс>/share/telvarix, а ваши копии\n"
    "(кнопка правки делает их сама) — из $XDG_DATA_HOME/telvarix\n"
    "(без XDG_DATA_HOME: ~/.local/share/telvarix).\n"
    "Положение окна и история поиска хранятся в $XDG_CONFIG_HOME/kvPhone.ini\n"
    "(без XDG_CONFIG_HOME: ~/.config/kvPhone.ini).\n";

} // namespace

int main(int argc, char* argv[]) {
    platform::shareMallocArenas();
    // Answered before any window or connection is made.
    const std::string version = std::string("telvarix ") + telvarix::ProgramVersionText + "\n";
    if (const std::optional<int> status = platform::answerInfoOption(argc, argv, kHelp, version))
        return *status;
    if (platform::displayMissing(platform::displayRequest(argc, argv))) {
        std::fputs("telvarix: нет графического сеанса (не заданы ни DISPLAY, ни WAYLAND_DISPLAY); "
                   "запустите программу с рабочего стола.\n",
                   stderr);
        return 1;
    }
    // The data files and the font configuration are read on threads of their
    // own while the toolkit connects to the display and the windows are made.
    // A second copy, which only wakes the first, waits for them and ends.
    // The collation is opened here, on the main thread, before the toolkit
    // takes variables out of the environment; a locale it cannot open is
    // told, as is an executable whose folder, and so the data files, cannot
    // be found.
    platform::tellCollation("telvarix");
    // The folder is worked out once: the reload ahead and the window read the same.
    const platform::DataFolder data = platform::DataFolder::standard();
    platform::tellDataFolder("telvarix", data);
    auto reloadAhead = std::make_unique<core::ReloadAhead>(core::DataPaths(data));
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
    frmMain.setDataFolder(data);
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
