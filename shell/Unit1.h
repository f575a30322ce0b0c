#pragma once

// The main window: the message strip, the four directory tabs with their
// search rows, and the bottom strip of buttons and labels.

#include "core/directory.h"
#include "core/views.h"

#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include <string>

class CountryGrid;
class DirectoryTree;
class HistoryBox;

class TfrmMain : public QWidget, private core::ViewSink {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    static constexpr double ProgramVersion = 2.2;
    // "Telvarix 2.2", with the user's decimal separator.
    static QString mainCaption();

    const core::Directory& directory() const { return directory_; }
    const std::string& dataDir() const { return DataDir; }
    // Where the data files are read from; the first show sets it from the
    // executable's folder unless it was set before (tests).
    void setDataDir(const std::string& dir) { DataDir = dir; }

    // Controls, named as the window's design names them.
    QWidget* pnlPromo;
    QLabel* lblCaption;
    QLabel* lblText;
    QTabWidget* pcMain;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    HistoryBox* search;
    HistoryBox* searchmobil;
    HistoryBox* searchcountry;
    HistoryBox* cbFindFriends;
    QToolButton* btnFindTown;
    QToolButton* btnFindMobil;
    QToolButton* btnFindCountry;
    QToolButton* btnFindFriends;
    DirectoryTree* Tree;
    DirectoryTree* Treemobil;
    CountryGrid* StringGrid1;
    DirectoryTree* treeFriends;
    QWidget* Panel1;
    QToolButton* RxSpeedButton1;
    QToolButton* btnEdit;
    QToolButton* RxSpeedButton2;
    QLabel* lblInfo;
    QLabel* lblSite;
    QToolButton* btnAbout;
    QToolButton* btnClose;

public slots:
    void RxSpeedButton1Click();
    void btnFindTownClick();
    void btnFindMobilClick();
    void btnFindCountryClick();
    void btnFindFriendsClick();
    void pcMainChange();
    void btnEditClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void TabSheetShow(int index);
    void minimizeApplication();

    QWidget* makeSearchRow(QWidget* tab, const QString& label, HistoryBox*& box, QToolButton*& button,
                           const QString& hint);
    QWidget* makeBottomStrip();
    QToolButton* makeSpeedButton(QWidget* parent, const QString& picture, int left);
    void placeRightButtons();

    void showTownTree(core::ViewTree tree) override;
    void showMobileTree(core::ViewTree tree) override;
    void showCountryRows(core::CountryRows rows) override;
    void showFriendsTree(core::ViewTree tree) override;

    core::Directory directory_;
    std::string DataDir;
    bool shown_ = false;
};
