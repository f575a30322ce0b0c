#include "messages.h"

#include <QApplication>
#include <QMessageBox>

namespace shell {
namespace {

MessageSink& sink() {
    static MessageSink instance;
    return instance;
}

} // namespace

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
