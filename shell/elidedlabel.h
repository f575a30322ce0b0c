#pragma once

// A one-line label of plain text that keeps to the room its parent leaves
// to its right: a text too long for it is cut at the end with "…" and shown
// whole in the label's hint. It sizes itself to what it shows, and fits the
// text again whenever its parent's width changes.

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    // rightMargin: the room kept free between the label and its parent's right edge.
    ElidedLabel(const QString& text, QWidget* parent, int rightMargin);

    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void fit();

    QString fullText_;
    int rightMargin_;
};
