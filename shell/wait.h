#pragma once

// The wait banner: a one-line strip in the middle of the screen that says
// what the program is busy with while it loads.

#include <QString>
#include <QWidget>

class TfrmWait : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* parent = nullptr);

    QString message() const { return message_; }
    void setMessage(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString message_;
};

// The one banner of the program, made on first use when start-up has not made
// it; it goes as the application object ends, shown or not.
TfrmWait* frmWait();
void createWait();

// Shows the banner with the text, or changes the text of the banner shown;
// lets the pending events be handled before it returns.
void ShowWait(const QString& message);
// Hides the banner however many ShowWait calls came before; handles the
// pending events the same way.
void HideWait();
