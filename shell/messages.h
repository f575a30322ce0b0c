#pragma once

// Plain message boxes: one OK button, captioned with the application title.
// Tests replace the box with a recorder.

#include <QString>
#include <functional>

class QSystemTrayIcon;

namespace shell {

inline const QString kAppTitle = QStringLiteral("Telvarix");

using MessageSink = std::function<void(const QString& text)>;
// An empty sink brings the real boxes back.
void setMessageSink(MessageSink sink);

// Shows the box modally and returns when the user has closed it.
void showMessage(const QString& text);

// The standard box of an error that no handler caught: the text with a full
// stop added when its last character comes after the full stop, an error
// icon, one OK button. Goes to the same sink as the plain boxes.
void showError(const QString& text);
QString errorText(const QString& text);

// A notification of the tray icon, its texts plain, never markup. Tests
// catch it with a sink of their own; an empty sink brings the real one back.
using TrayMessageSink = std::function<void(const QString& title, const QString& text)>;
void setTrayMessageSink(TrayMessageSink sink);
void showTrayMessage(QSystemTrayIcon* icon, const QString& title, const QString& text);

} // namespace shell
