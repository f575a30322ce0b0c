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

namespace {

// A notification service may read markup, and so does the toolkit's own
// balloon where there is none: the data's names are text, so the characters
// that make markup are shown by their look-alikes.
QString markupFree(QString text) {
    return text.replace(QLatin1Char('&'), QChar(0xFF06))
        .replace(QLatin1Char('<'), QChar(0x2039))
        .replace(QLatin1Char('>'), QChar(0x203A));
}

} // namespace

void showTrayMessage(QSystemTrayIcon* icon, const QString& title, const QString& text) {
    if (traySink()) {
        traySink()(markupFree(title), markupFree(text));
        return;
    }
    icon->showMessage(markupFree(title), markupFree(text), QSystemTrayIcon::Information,
                      kTrayMessageMs);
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
