#include "HtmlHlp.h"

#include "messages.h"
#include "platform/desktop/helpviewer.h"
#include "qtext.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>

namespace shell {
namespace {

QPointer<platform::HelpViewer>& viewerSlot() {
    static QPointer<platform::HelpViewer> viewer;
    return viewer;
}

// Made once and reused, so that the window keeps its place and size; it is
// a window of its own, not one owned by the main window. It reads the help
// of the folder it was last given.
platform::HelpViewer& viewer(const platform::DataFolder& data) {
    QPointer<platform::HelpViewer>& slot = viewerSlot();
    if (slot) {
        slot->setDataFolder(data);
        return *slot;
    }
    slot = new platform::HelpViewer(data);
    slot->setWindowIcon(QIcon(QStringLiteral(":/art/help16.png")));
    // Widgets must go before the application object does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                     [] { delete viewerSlot().data(); });
    return *slot;
}

} // namespace

void ShowHelp(std::string_view topic, const platform::DataFolder& data) {
    platform::HelpViewer& help = viewer(data);
    if (help.showTopic(fromCp1251(topic)))
        return;
    if (help.showTopic(fromCp1251(kStartTopic)))
        return;
    // "Не мого", not "Не могу": the program has always said it so; keep the text as it is.
    showMessage(QStringLiteral("Не мого отобразить соответствующий раздел справки."));
}

platform::HelpViewer* helpViewer() {
    return viewerSlot().data();
}

} // namespace shell
