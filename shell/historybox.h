#pragma once

// An editable drop-down box whose list is the history of searched texts,
// newest first, and which completes the typed text from that history.

#include <QComboBox>

class HistoryBox : public QComboBox {
    Q_OBJECT
public:
    explicit HistoryBox(QWidget* parent = nullptr);

    // Puts the text at the top of the history; the edit field keeps what the
    // user typed. Duplicates stay.
    void addToHistory(const QString& text);
    QStringList history() const;
    // Replaces the list; the typed text stays.
    void setHistory(const QStringList& lines);

protected:
    // The box keeps the keyboard focus itself and hands each key on to its
    // edit field by a direct call: the completion must take the key here.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True when the typed character completed the text from the history.
    bool complete(const QString& typed);
};
