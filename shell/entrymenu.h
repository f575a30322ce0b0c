#pragma once

// What an entry of a tree or the grid offers: its text and its number to the
// clipboard, and a call through the desktop. The views share it.

#include "core/entrynumber.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QMenu;
class QWidget;

namespace shell {

inline const QString kCopyCaption = QStringLiteral("Копировать");
inline const QString kCopyNumberCaption = QStringLiteral("Копировать номер");
inline const QString kCallCaption = QStringLiteral("Позвонить");
inline const QString kNoCallHandlerHint =
    QStringLiteral("Позвонить нечем: ни одна программа не открывает ссылки tel: "
                   "(например, KDE Connect, GSConnect или Linphone)");

// Plain text to the clipboard. The X11 primary selection, which holds what
// the user marked last, is left as it is.
void copyToClipboard(const QString& text);

// Ctrl+C or Ctrl+Insert.
bool isCopyKey(const QKeyEvent* event);
// The Menu key or Shift+F10, which open the current entry's menu. Not every
// platform turns them into a context menu event of its own.
bool isMenuKey(const QKeyEvent* event);

// The number an entry carries, or none; a view asks it of the row.
using EntryNumberReader = std::function<std::optional<core::EntryNumber>(const QModelIndex&)>;

// Opens the context menu of an entry whose text is `text` at a point of the
// screen, as a pop-up that goes when it closes. "Позвонить" is there for a
// whole number, disabled with a hint when the desktop names no program for
// tel: links.
QMenu* popupEntryMenu(QWidget* view, const QPoint& globalPos, const QString& text,
                      const std::optional<core::EntryNumber>& number);

// Where a menu opened with the Menu key stands: below the entry's row, at
// its text, or at the view's corner when the row is out of sight.
QPoint keyboardMenuPoint(const QWidget* viewport, const QRect& row);

} // namespace shell
