#pragma once

// The About window: a borderless picture with the record count, the maker's
// links and its other products.

#include "core/directory.h"

#include <QDialog>
#include <QLabel>

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(const core::Directory& directory, QWidget* parent = nullptr);

    QLabel* lblInfo;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    const core::Directory& directory_;
    bool placed_ = false;
};

// The one About window of the program, made at start-up.
TfrmAbout* frmAbout();
void createAbout(const core::Directory& directory);
void destroyAbout();
