#include "look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QToolTip>
#include <QTranslator>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <system_error>

// The pictures live in a resource of the static shell library, which the
// linker keeps only when it is named.
static void initArt() {
    Q_INIT_RESOURCE(art);
}

namespace shell {

void applyLook() {
    initArt();
    // The program speaks Russian whatever the desktop's language: the
    // toolkit's own buttons ("Да", "Нет") too.
    static QTranslator toolkit;
    if (toolkit.load(QStringLiteral("qtbase_ru"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit);
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    // The windows name the fonts of their design; where those are not
    // installed they are the desktop's own font, found once, not by a
    // fallback search for every label.
    for (const QString& family : {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")})
        if (!QFontDatabase::hasFamily(family))
            QFont::insertSubstitution(family, font.family());
    QPalette hint = QToolTip::palette();
    hint.setColor(QPalette::ToolTipBase, QColor(240, 251, 255));
    hint.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(hint);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/telvarix16.png")));
}

FontConfigAhead::FontConfigAhead() {
    // Started by a launcher, the toolkit takes the launcher's startup id out
    // of the environment while it starts, and fontconfig reads the
    // environment as it goes: then the toolkit reads the configuration itself.
    if (std::getenv("DESKTOP_STARTUP_ID"))
        return;
    try {
        // The toolkit's own start asks for the same configuration, which
        // fontconfig then has at hand.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the toolkit reads it when it needs it.
    }
}

void FontConfigAhead::wait() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace shell
