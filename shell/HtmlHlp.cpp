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
// a window of its own, not one owned by the main window.
platform::HelpViewer& viewer() {
    QPointer<platform::HelpViewer>& slot = viewerSlot();
    if (!slot) {
        slot = new platform::HelpViewer;
        slot->setWindowIcon(QIcon(QStringLiteral(":/art/help16.png")));
        // Widgets must go before the application object does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                         [] { delete viewerSlot().data(); });
    }
    return *slot;
}

} // namespace

void ShowHelp(std::string_view topic) {
    if (viewer().showTopic(fromCp1251(topic)))
        return;
    if (viewer().showTopic(fromCp1251(kStartTopic)))
        return;
    // "Не мого", not "Не могу": the program has always said it so; keep the text as it is.
    showMessage(QStringLiteral("Не мого отобразить соответствующий раздел справки."));
}

platform::HelpViewer* helpViewer() {
    return viewerSlot().data();
}

} // namespace shell
