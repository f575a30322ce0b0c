#pragma once

// The main window: the message strip, the four directory tabs with their
// search rows, and the bottom strip of buttons and labels.

#include "core/directory.h"
#include "core/numberanswer.h"
#include "core/phonenumber.h"
#include "core/reloadahead.h"
#include "core/views.h"
#include "net/promolist.h"
#include "net/promopicker.h"
#include "net/runhost.h"
#include "net/runregistry.h"
#include "platform/datafolder.h"
#include "shell/answerhints.h"
#include "shell/elidedlabel.h"
#include "shell/formstorage.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class CountryGrid;
class DirectoryTree;
class HistoryBox;
class QHelpEvent;
class QWindow;

class TfrmMain : public QWidget,
                 private core::ViewSink,
                 private TFormStorage::Host,
                 private net::RunHost {
    Q_OBJECT
public:
    // iniFileName: the settings file, a bare name for the user's configuration folder.
    explicit TfrmMain(QWidget* parent = nullptr,
                      std::string_view iniFileName = platform::kSettingsFileName);
    ~TfrmMain() override;

    // "Telvarix 2.2", with the decimal separator of the locale (the user's by default).
    static QString mainCaption(const QLocale& locale = QLocale::system());

    const core::Directory& directory() const { return directory_; }
    // Where the data files, the messages file and the help are read and the
    // data files written: the program's main sets the process's own
    // (DataFolder::standard()), a test a folder of its own; a window given
    // none works out the process's own when it first needs it.
    void setDataFolder(const platform::DataFolder& folder) { DataDir = folder; }
    // Everything in the one folder dir, which ends with its separator.
    void setDataDir(const std::string& dir) { DataDir = platform::DataFolder(dir); }
    // A first reload already under way; the first show plays it back when it
    // was for the files the window reads.
    void setReloadAhead(std::unique_ptr<core::ReloadAhead> ahead) {
        reloadAhead_ = std::move(ahead);
    }
    // The first command-line argument, which the first show looks at.
    void setStartWord(const QString& word) { startWord_ = word; }

    // Controls, named as the window's design names them, with their roles.
    QWidget* pnlPromo;            // the message strip at the top; a click opens the link
    ElidedLabel* lblCaption;      // the message's caption
    ElidedLabel* lblText;         // the message's text
    QTabWidget* pcMain;           // the four directory tabs
    QWidget* TabSheet1;           // the cities tab
    QWidget* TabSheet2;           // the mobile operators tab
    QWidget* TabSheet3;           // the countries tab
    QWidget* TabSheet4;           // the acquaintances tab
    HistoryBox* search;           // the cities' search box
    HistoryBox* searchmobil;      // the mobile operators' search box
    HistoryBox* searchcountry;    // the countries' search box
    HistoryBox* cbFindFriends;    // the acquaintances' search box
    QToolButton* btnFindTown;     // searches the cities
    QToolButton* btnFindMobil;    // searches the operators
    QToolButton* btnFindCountry;  // searches the countries
    QToolButton* btnFindFriends;  // searches the acquaintances
    DirectoryTree* Tree;          // the cities by region
    DirectoryTree* Treemobil;     // the operators' prefixes by city
    CountryGrid* StringGrid1;     // the countries and their codes
    DirectoryTree* treeFriends;   // the acquaintances by group
    QWidget* Panel1;              // the bottom strip of buttons and labels
    QToolButton* RxSpeedButton1;  // reloads the four files and views
    QToolButton* btnEdit;         // opens the active tab's file in the editor
    QToolButton* RxSpeedButton2;  // opens the help
    QLabel* lblInfo;              // the active tab's record count
    QLabel* lblSite;              // opens the maker's support page, where new codes are
    QToolButton* btnAbout;        // shows the About window
    QToolButton* btnClose;        // ends the program
    QSystemTrayIcon* RxTrayIcon1; // the notification-area icon
    QMenu* PopupMenu1;            // the icon's menu
    QAction* N1;                  // the icon menu's "restore", its default item
    QAction* N2;                  // the icon menu's About item
    QAction* N3;                  // the icon menu's separator
    QAction* N4;                  // the icon menu's exit item
    QAction* whoseNumberItem;     // the icon menu's "whose number is this", above N3
    QTimer* Timer1;               // changes the strip's message every 10 seconds

    // The messages of the strip, replaced by the background runs.
    net::PromoList FPromo;
    // The link of the message on show; empty before the first one.
    QString currentLink() const { return currentLink_; }
    // The proxy fields as the last background run stored them.
    std::pair<std::string, std::string> proxyFields() const;
    // Whether a background run is under way; an activation then starts none.
    bool runUnderWay() const { return runs_->underWay(); }

    TFormStorage FormStorage1;

    // In the tray: no window on screen and the icon standing for it.
    bool inTray() const { return inTray_; }

public slots:
    void RxSpeedButton1Click();
    void btnFindTownClick();
    void btnFindMobilClick();
    void btnFindCountryClick();
    void btnFindFriendsClick();
    void pcMainChange();
    void btnEditClick();
    void btnAboutClick();
    void btnCloseClick();
    void RxSpeedButton2Click();
    void FormActivate();
    void Timer1Timer();
    void pnlPromoClick();
    void lblSiteClick();
    void AppEvents1Minimize();
    void RxTrayIcon1Click();
    void N1Click();
    // The copied number's answer in a notification of the icon.
    void whoseNumberItemClick();
    // The notification clicked: the window comes back on the answer's tab.
    void showNumberAnswer();
    // A later start asked this copy to come forward.
    void bringForward();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void TabSheetShow(int index);

    // Every search starts alike: a text blank after trimming reloads
    // everything and leaves the history alone (no value); any other goes to
    // the top of the history. The tree searches match the text as typed, the
    // country search the trimmed text.
    struct SearchText {
        std::string typed;   // cp1251, as in the box
        std::string trimmed; // without blanks at the ends, cut to `cut` characters
    };
    std::optional<SearchText> startSearch(HistoryBox* box, std::size_t cut = std::string::npos);
    void minimizeApplication();
    void toTray();
    void makeTray();
    void restoreFromTray();
    // Reads the clipboard, then the X11 primary selection, for a telephone
    // number when the icon's menu opens, and captions the item by it.
    void readCopiedNumber();
    void giveNumberReaders();

    QWidget* makeSearchRow(QWidget* tab, const QString& label, HistoryBox*& box,
                           QToolButton*& button, const QString& hint);
    QWidget* makeBottomStrip();
    QToolButton* makeSpeedButton(QWidget* parent, const QString& picture, int left);
    void placeRightButtons();

    void showTownTree(core::ViewTree tree) override;
    void showMobileTree(core::ViewTree tree) override;
    void showCountryRows(core::CountryRows rows) override;
    void showFriendsTree(core::ViewTree tree) override;

    // What the settings store needs of the window.
    platform::WindowPlacement placement() const override;
    void setPlacement(const platform::WindowPlacement& placement) override;
    bool isVisible() const override { return QWidget::isVisible(); }
    bool applicationMinimized() const override;
    platform::Size screenSize() const override;
    int pixelsPerInch() const override;
    platform::Size frameSize() const override;
    void setMaximizedPosition(platform::Point position) override;
    void setWindowState(State state) override;
    void postMinimize() override;
    void useDesignedPosition() override;
    std::optional<std::string> boxText(const std::string& component) const override;
    void setBoxText(const std::string& component, const std::string& text) override;
    std::optional<std::vector<std::string>> boxItems(const std::string& component) const override;
    void setBoxItems(const std::string& component, const std::vector<std::string>& items) override;
    void showError(const QString& text) override;
    HistoryBox* boxNamed(const std::string& component) const;
    bool inNormalState() const;
    // What the window manager's frame adds around the window.
    QMargins windowFrame() const;

    // What the background runs need of the window, on their own threads.
    void storeProxy(const std::string& host, const std::string& port) override;
    void LoadPromo(const std::vector<std::string>& lines) override;
    void showOffer(const std::string& caption, const std::string& text,
                   std::shared_ptr<net::OfferReply> reply) override;
    void openAddress(const std::string& address) override;
    void watchActivation();
    bool showPromoHint(QHelpEvent* event);
    // The folder set with setDataFolder; the process's own when none was.
    const platform::DataFolder& dataFolder();

    core::Directory directory_;
    // The local time and the number's lines in the hints and the counts label.
    std::unique_ptr<AnswerHints> answerHints_;
    std::optional<platform::DataFolder> DataDir; // read through dataFolder()
    std::unique_ptr<core::ReloadAhead> reloadAhead_;
    bool shown_ = false;
    bool inTray_ = false;
    bool minimizeAfterShow_ = false;
    QString startWord_;
    platform::Point maxPosition_{-1, -1};
    QRect normalRect_;
    QElapsedTimer restoredAt_;
    net::PromoPicker picker_;
    QString currentLink_;
    mutable std::mutex proxyMutex_;
    std::string FProxyHost;
    std::string FProxyPort;
    // Another window of the program was active since the main window last was.
    bool otherWindowActive_ = true;
    // The last of them, and whether it was an offer box that has been
    // answered since: the activation its closing gives back starts no run.
    QPointer<QWindow> lastOtherWindow_;
    bool offerAnswered_ = false;
    // The number the icon's menu found copied, as copied and as read.
    QString copiedText_;
    std::optional<core::PhoneNumber> copiedNumber_;
    // The number of the notification on show and the tab of its answer.
    QString answeredText_;
    core::AnswerTab answerTab_ = core::AnswerTab::Towns;
    // Last, so that the runs are stopped before anything they use goes.
    std::unique_ptr<net::RunRegistry> runs_;
};
