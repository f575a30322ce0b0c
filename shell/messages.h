#pragma once

// Plain message boxes: one OK button, captioned with the application title.
// Tests replace the box with a recorder.

#include <QString>

#include <functional>

namespace shell {

inline const QString kAppTitle = QStringLiteral("Telvarix");

using MessageSink = std::function<void(const QString& text)>;
// An empty sink brings the real boxes back.
void setMessageSink(MessageSink sink);

// Shows the box modally and returns when the user has closed it.
void showMessage(const QString& text);

} // namespace shell
