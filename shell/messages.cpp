#include "messages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSystemTrayIcon>

namespace shell {
namespace {

MessageSink& sink() {
    static MessageSink instance;
    return instance;
}

TrayMessageSink& traySink() {
    static TrayMessageSink instance;
    return instance;
}

// How long a notification stays, unless the desktop has its own rule.
constexpr int kTrayMessageMs = 20000;

} // namespace

void setTrayMessageSink(TrayMessageSink s) {
    traySink() = std::move(s);
}

void showTrayMessage(QSystemTrayIcon* icon, const QString& title, const QString& text) {
    if (traySink()) {
        traySink()(title, text);
        return;
    }
    icon->showMessage(title, text, QSystemTrayIcon::Information, kTrayMessageMs);
    // Where no notification service shows it, the toolkit's own balloon
    // does, with labels that would read markup: the data's names are text.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QBalloonTip"))
            for (QLabel* label : top->findChildren<QLabel*>())
                label->setTextFormat(Qt::PlainText);
}

void setMessageSink(MessageSink s) {
    sink() = std::move(s);
}

void showMessage(const QString& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString errorText(const QString& text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void showError(const QString& text) {
    const QString shown = errorText(text);
    if (sink()) {
        sink()(shown);
        return;
    }
    QMessageBox box(QMessageBox::Critical, kAppTitle, shown, QMessageBox::Ok,
                    QApplication::activeWindow());
    // An error's text may carry a path or the system's words: never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace shell
