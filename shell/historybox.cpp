#include "historybox.h"

#include <QKeyEvent>
#include <QLineEdit>

HistoryBox::HistoryBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(12);
}

void HistoryBox::addToHistory(const QString& text) {
    const QString typed = currentText();
    const int cursor = lineEdit()->cursorPosition();
    insertItem(0, text);
    setCurrentIndex(-1);
    setEditText(typed);
    lineEdit()->setCursorPosition(cursor);
}

QStringList HistoryBox::history() const {
    QStringList lines;
    lines.reserve(count());
    for (int i = 0; i < count(); ++i)
        lines << itemText(i);
    return lines;
}

void HistoryBox::setHistory(const QStringList& lines) {
    const QString typed = currentText();
    clear();
    addItems(lines);
    setCurrentIndex(-1);
    setEditText(typed);
}

void HistoryBox::keyPressEvent(QKeyEvent* event) {
    const int code = event->key();
    const bool control =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString typed = event->text();
    if (code != Qt::Key_Backspace && code != Qt::Key_Tab && code != Qt::Key_Escape &&
        code != Qt::Key_Return && code != Qt::Key_Enter && !control && typed.size() == 1 &&
        typed.at(0).isPrint() && complete(typed)) {
        event->accept(); // the character is consumed
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool HistoryBox::complete(const QString& typed) {
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const QString before = edit->hasSelectedText() ? text.left(edit->selectionStart()) : text;
    const QString prefix = before + typed;
    for (int i = 0; i < count(); ++i) {
        const QString line = itemText(i);
        if (!line.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        setCurrentIndex(i);
        edit->setText(prefix + line.mid(prefix.size()));
        edit->setSelection(int(prefix.size()), int(line.size() - prefix.size()));
        return true;
    }
    return false;
}
