#include "elidedlabel.h"

#include "shell/qtext.h"

#include <QEvent>
#include <QFontMetrics>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent, int rightMargin)
    : QLabel(parent), rightMargin_(rightMargin) {
    setTextFormat(Qt::PlainText);
    parent->installEventFilter(this);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    fit();
}

bool ElidedLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fit();
    return QLabel::eventFilter(watched, event);
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

void ElidedLabel::moveEvent(QMoveEvent* event) {
    QLabel::moveEvent(event);
    fit();
}

void ElidedLabel::fit() {
    const int room = parentWidget()->width() - x() - rightMargin_;
    const QString shown = fontMetrics().elidedText(fullText_, Qt::ElideRight, std::max(0, room));
    setText(shown);
    adjustSize();
    if (width() > room)
        resize(std::max(0, room), height());
    setToolTip(shown == fullText_ ? QString() : shell::plainToolTip(fullText_));
}
