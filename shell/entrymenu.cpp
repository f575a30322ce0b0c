#include "entrymenu.h"

#include "platform/desktop/opener.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

namespace shell {

void copyToClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

bool isCopyKey(const QKeyEvent* event) {
    return event->matches(QKeySequence::Copy) ||
           (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier);
}

bool isMenuKey(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
           (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
}

QMenu* popupEntryMenu(QWidget* view, const QPoint& globalPos, const QString& text,
                      const std::optional<core::EntryNumber>& number) {
    auto* menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("entryMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);
    QObject::connect(menu->addAction(kCopyCaption), &QAction::triggered, menu,
                     [text] { copyToClipboard(text); });
    if (number) {
        const QString written = QString::fromLatin1(number->written);
        QObject::connect(menu->addAction(kCopyNumberCaption), &QAction::triggered, menu,
                         [written] { copyToClipboard(written); });
    }
    if (number && number->whole) {
        QAction* call = menu->addAction(kCallCaption);
        if (platform::hasCallHandler()) {
            const QString digits = QString::fromLatin1(number->digits);
            QObject::connect(call, &QAction::triggered, menu,
                             [digits] { platform::callNumber(digits); });
        } else {
            call->setEnabled(false);
            call->setToolTip(kNoCallHandlerHint);
            call->setStatusTip(kNoCallHandlerHint);
        }
    }
    menu->popup(globalPos);
    return menu;
}

QPoint keyboardMenuPoint(const QWidget* viewport, const QRect& row) {
    const QRect shown = row.intersected(viewport->rect());
    if (shown.isEmpty())
        return viewport->mapToGlobal(QPoint(0, 0));
    return viewport->mapToGlobal(QPoint(shown.left() + 8, shown.bottom()));
}

} // namespace shell
