#include "Unit1.h"

#include "core/datafile.h"
#include "core/entrynumber.h"
#include "net/loadpromo.h"
#include "net/makerserver.h"
#include "platform/datafolder.h"
#include "platform/desktop/opener.h"
#include "shell/HtmlHlp.h"
#include "shell/about.h"
#include "shell/countrygrid.h"
#include "shell/directorytree.h"
#include "shell/historybox.h"
#include "shell/maker.h"
#include "shell/messages.h"
#include "shell/onscreen.h"
#include "shell/qtext.h"
#include "shell/viewtreemodel.h"
#include "shell/wait.h"
#include "version.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <utility>

namespace {

const QColor kNavy(Qt::darkBlue);
// The window is 406 by 428 with its frame, no smaller than 381 by 230; the
// window manager's frame takes about 8 pixels of the width and 27 of the height.
constexpr QSize kFrameExtra(8, 27);
constexpr QSize kDesignSize = QSize(406, 428) - kFrameExtra;
constexpr QSize kMinimumSize = QSize(381, 230) - kFrameExtra;
constexpr int kStripHeight = 41;
// The message strip's texts keep this far from its left and right edges.
constexpr int kStripMargin = 8;
constexpr int kBottomHeight = 38;
// How long after a restore from the tray a minimised state is the window
// manager's late report of the way into the tray.
constexpr qint64 kLateMinimizeMs = 1000;

// The feedback of loading and building: the wait banner and message boxes.
class WindowFeedback : public core::Feedback {
public:
    void showWait(const std::string& text) override { ShowWait(QString::fromStdString(text)); }
    void hideWait() override { HideWait(); }
    // The banner of a step done on the run ahead's thread is drawn meanwhile.
    // Only drawing and timers are let through: a click, a key or a later
    // start's request waits until the window is there to take it.
    void whileWaiting() override {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
    }
    void showMessage(const std::string& text) override {
        shell::showMessage(QString::fromStdString(text));
    }
};

void setNavy(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    pal.setColor(QPalette::ButtonText, kNavy);
    pal.setColor(QPalette::Text, kNavy);
    w->setPalette(pal);
}

QWidget* makePanel(QWidget* parent, int height) {
    auto* panel = new QWidget(parent);
    panel->setFixedHeight(height);
    return panel;
}

QString treeHint() {
    return QStringLiteral("Коды областных городов ТРЕХЗНАЧНЫЕ. \n"
                          "Если в номере абонента меньше 7 цифр, \n"
                          "то после кода города перед номером абонента набираются цифры \"2\" \n"
                          "до десятизначного номера.");
}

// The four captions in the window's font fit side by side down to its
// minimum width with a narrow padding. The chosen tab is white with a navy
// caption and line on top, standing above the grey others; the one under the
// pointer takes the hint colour.
QString tabStyle() {
    return QStringLiteral(
        "QTabBar::tab { padding: 2px 2px 3px 2px; margin-top: 2px; color: #303030;"
        " background: #dcdcdc; border: 1px solid #a0a0a0; border-bottom: none; }"
        "QTabBar::tab:selected { margin-top: 0; padding-top: 3px; color: navy;"
        " background: white; border-top: 2px solid navy; }"
        "QTabBar::tab:hover:!selected { color: #2d4583; background: #f0fbff; }");
}

// Russia's operators come from the numbering registry: who was given the
// range, not who serves a ported number.
QString mobileTreeHint() {
    return QStringLiteral("Оператор России — оператор по реестру нумерации; \n"
                          "номер мог быть перенесен к другому оператору.");
}

// The most a copied text may hold to be read as a telephone number: a
// number written out with its separators is far shorter.
constexpr qsizetype kMaxCopiedNumber = 64;

// The copied text of a clipboard mode as plain text, never its markup;
// empty when it is longer than a number can be written.
QString copiedText(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data || !data->hasText())
        return {};
    // A long text is no number: it is not trimmed or read further.
    const QString copied = data->text();
    if (copied.size() > 4 * kMaxCopiedNumber)
        return {};
    const QString text = copied.trimmed();
    return text.size() <= kMaxCopiedNumber ? text : QString();
}

// The box text in cp1251 as typed, untrimmed: a search trims its own copy.
std::string boxBytes(const HistoryBox* box) {
    return shell::toCp1251(box->currentText());
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent, std::string_view iniFileName)
    : QWidget(parent), FormStorage1(*this, iniFileName),
      startWord_(QCoreApplication::arguments().value(1)) {
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
    setWindowIcon(QIcon(QStringLiteral(":/art/telvarix16.png")));
    setMinimumSize(kMinimumSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlPromo = makePanel(this, kStripHeight);
    pnlPromo->setObjectName(QStringLiteral("pnlPromo"));
    pnlPromo->setCursor(Qt::PointingHandCursor);
    // A message too long for the strip ends in "…" and shows whole in its hint.
    lblCaption = new ElidedLabel(QStringLiteral("Заголовок"), pnlPromo, kStripMargin);
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSize(8);
    captionFont.setBold(true);
    lblCaption->setFont(captionFont);
    lblCaption->move(kStripMargin, 4);
    lblText = new ElidedLabel(QStringLiteral("Текст"), pnlPromo, kStripMargin);
    lblText->move(19, 20);
    // The messages come from the server: shown as they are, never as markup.
    lblCaption->setTextFormat(Qt::PlainText);
    lblText->setTextFormat(Qt::PlainText);
    layout->addWidget(pnlPromo);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->tabBar()->setAttribute(Qt::WA_Hover);
    pcMain->tabBar()->setStyleSheet(tabStyle());
    layout->addWidget(pcMain, 1);

    auto makeTab = [&](const QString& caption, const QString& name) {
        auto* tab = new QWidget;
        tab->setObjectName(name);
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);
        tabLayout->setSpacing(0);
        pcMain->addTab(tab, caption);
        return tab;
    };
    TabSheet1 = makeTab(QString::fromUtf8(core::kTownTabCaption), QStringLiteral("TabSheet1"));
    TabSheet2 = makeTab(QString::fromUtf8(core::kMobileTabCaption), QStringLiteral("TabSheet2"));
    TabSheet3 = makeTab(QString::fromUtf8(core::kCountryTabCaption), QStringLiteral("TabSheet3"));
    TabSheet4 = makeTab(QString::fromUtf8(core::kFriendsTabCaption), QStringLiteral("TabSheet4"));

    makeSearchRow(TabSheet1, QStringLiteral("Поиск по коду или городу:"), search, btnFindTown,
                  QStringLiteral("Начать поиск кода или города"))
        ->setObjectName(QStringLiteral("Panel3"));
    makeSearchRow(TabSheet2, QStringLiteral("Поиск по номеру оператора или городу:"), searchmobil,
                  btnFindMobil, QStringLiteral("Начать поиск оператора, города или кода"))
        ->setObjectName(QStringLiteral("Panel2"));
    makeSearchRow(TabSheet3, QStringLiteral("Поиск по стране или ее коду:"), searchcountry,
                  btnFindCountry, QStringLiteral("Начать поиск страны"))
        ->setObjectName(QStringLiteral("Panel4"));
    makeSearchRow(TabSheet4, QStringLiteral("Поиск по имени или телефону:"), cbFindFriends,
                  btnFindFriends, QStringLiteral("Начать поиск телефона или знакомого"))
        ->setObjectName(QStringLiteral("Panel5"));
    search->setObjectName(QStringLiteral("search"));
    searchmobil->setObjectName(QStringLiteral("searchmobil"));
    searchcountry->setObjectName(QStringLiteral("searchcountry"));
    cbFindFriends->setObjectName(QStringLiteral("cbFindFriends"));

    const QPixmap node0(QStringLiteral(":/art/node0.png"));
    const QPixmap node1(QStringLiteral(":/art/node1.png"));
    auto makeTree = [&](QWidget* tab, const QString& name) {
        auto* tree = new DirectoryTree(tab);
        tree->setObjectName(name);
        tree->viewModel()->setImages(node0, node1);
        tab->layout()->addWidget(tree);
        return tree;
    };
    Tree = makeTree(TabSheet1, QStringLiteral("Tree"));
    Tree->setToolTip(treeHint());
    Treemobil = makeTree(TabSheet2, QStringLiteral("Treemobil"));
    Treemobil->setToolTip(mobileTreeHint());
    StringGrid1 = new CountryGrid(TabSheet3);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    TabSheet3->layout()->addWidget(StringGrid1);
    treeFriends = makeTree(TabSheet4, QStringLiteral("treeFriends"));
    giveNumberReaders();

    layout->addWidget(makeBottomStrip());
    answerHints_ = std::make_unique<AnswerHints>(directory_, lblInfo);
    answerHints_->attach(Tree, Treemobil, StringGrid1, treeFriends);
    makeTray();
    for (QObject* watched : std::initializer_list<QObject*>{pnlPromo, lblCaption, lblText, lblSite})
        watched->installEventFilter(this);
    lblSite->setToolTip(QStringLiteral("Загрузить обновления кодов с сайта\n") +
                        shell::makerSite());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);
    Timer1->start();
    runs_ = std::make_unique<net::RunRegistry>(static_cast<net::RunHost&>(*this));
    watchActivation();

    connect(btnFindTown, &QToolButton::clicked, this, &TfrmMain::btnFindTownClick);
    connect(btnFindMobil, &QToolButton::clicked, this, &TfrmMain::btnFindMobilClick);
    connect(btnFindCountry, &QToolButton::clicked, this, &TfrmMain::btnFindCountryClick);
    connect(btnFindFriends, &QToolButton::clicked, this, &TfrmMain::btnFindFriendsClick);
    connect(RxSpeedButton1, &QToolButton::clicked, this, &TfrmMain::RxSpeedButton1Click);
    connect(btnEdit, &QToolButton::clicked, this, &TfrmMain::btnEditClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmMain::btnCloseClick);
    connect(btnAbout, &QToolButton::clicked, this, &TfrmMain::btnAboutClick);
    connect(RxSpeedButton2, &QToolButton::clicked, this, &TfrmMain::RxSpeedButton2Click);
    connect(pcMain, &QTabWidget::currentChanged, this, [this](int index) {
        pcMainChange();
        TabSheetShow(index);
    });

    for (QObject* watched : std::initializer_list<QObject*>{
             search, searchmobil, searchcountry, cbFindFriends, Tree, treeFriends, StringGrid1})
        watched->installEventFilter(this);

    resize(kDesignSize);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() -
             QRect(QPoint(), kDesignSize + kFrameExtra).center());
    normalRect_ = geometry();
}

TfrmMain::~TfrmMain() {
    runs_->stopAll();
    FormStorage1.saveOnDestroy();
}

QString TfrmMain::mainCaption(const QLocale& locale) {
    // The general number format: up to 15 significant digits, no trailing zeros.
    return shell::kAppTitle + QLatin1Char(' ') + locale.toString(telvarix::ProgramVersion, 'g', 15);
}

void TfrmMain::FormCreate() {
    setWindowTitle(mainCaption());
}

QWidget* TfrmMain::makeSearchRow(QWidget* tab, const QString& label, HistoryBox*& box,
                                 QToolButton*& button, const QString& hint) {
    QWidget* panel = makePanel(tab, kStripHeight);
    auto* caption = new QLabel(label, panel);
    setNavy(caption);
    caption->move(0, 4);
    box = new HistoryBox(panel);
    box->setGeometry(0, 17, 240, box->sizeHint().height());
    button = new QToolButton(panel);
    button->setText(QStringLiteral("Искать"));
    button->setIcon(QIcon(QStringLiteral(":/art/find.png")));
    button->setIconSize(QSize(21, 19));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setGeometry(242, 15, 123, 24);
    button->setStatusTip(hint);
    button->setAccessibleDescription(hint);
    setNavy(button);
    tab->layout()->addWidget(panel);
    return panel;
}

QToolButton* TfrmMain::makeSpeedButton(QWidget* parent, const QString& picture, int left) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(QIcon(picture));
    button->setGeometry(left, 2, 35, 35);
    return button;
}

QWidget* TfrmMain::makeBottomStrip() {
    Panel1 = makePanel(this, kBottomHeight);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    RxSpeedButton1 = makeSpeedButton(Panel1, QStringLiteral(":/art/reload32.png"), 2);
    RxSpeedButton1->setIconSize(QSize(32, 32));
    btnEdit = makeSpeedButton(Panel1, QStringLiteral(":/art/edit32.png"), 38);
    btnEdit->setIconSize(QSize(32, 32));
    RxSpeedButton2 = makeSpeedButton(Panel1, QStringLiteral(":/art/help16.png"), 75);
    RxSpeedButton2->setIconSize(QSize(16, 16));
    lblInfo = new QLabel(Panel1);
    lblInfo->setGeometry(113, 3, 185, 15);
    lblInfo->setAlignment(Qt::AlignCenter);
    setNavy(lblInfo);
    lblSite = new QLabel(QStringLiteral("Проверить обновления"), Panel1);
    lblSite->setGeometry(113, 20, 185, 16);
    lblSite->setAlignment(Qt::AlignCenter);
    lblSite->setCursor(Qt::PointingHandCursor);
    setNavy(lblSite);
    btnAbout = makeSpeedButton(Panel1, QStringLiteral(":/art/about32.png"), 325);
    btnAbout->setIconSize(QSize(32, 32));
    btnClose = makeSpeedButton(Panel1, QStringLiteral(":/art/exit32.png"), 361);
    btnClose->setIconSize(QSize(32, 32));
    RxSpeedButton1->setObjectName(QStringLiteral("RxSpeedButton1"));
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    RxSpeedButton2->setObjectName(QStringLiteral("RxSpeedButton2"));
    btnAbout->setObjectName(QStringLiteral("btnAbout"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblSite->setObjectName(QStringLiteral("lblSite"));
    Panel1->installEventFilter(this);
    return Panel1;
}

void TfrmMain::placeRightButtons() {
    // btnAbout and btnClose keep their distance to the right edge; the two
    // labels between the left buttons and btnAbout take the room there is,
    // so that the longest count fits.
    const int right = Panel1->width();
    btnAbout->move(right - (kDesignSize.width() - 325), 2);
    btnClose->move(right - (kDesignSize.width() - 361), 2);
    for (QLabel* label : {lblInfo, lblSite})
        label->resize(btnAbout->x() - 2 - label->x(), label->height());
}

void TfrmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        // The store restores the place and the boxes ahead of the window's
        // own first-show steps; the tray's hide and show do not come here again.
        shown_ = true;
        FormStorage1.restore();
        FormShow();
        if (minimizeAfterShow_) {
            QTimer::singleShot(0, this, &TfrmMain::minimizeApplication);
        } else {
            // The window comes up after the About window has gone: it takes the focus.
            QTimer::singleShot(0, this, [this] {
                raise();
                activateWindow();
            });
        }
    }
}

const platform::DataFolder& TfrmMain::dataFolder() {
    if (!DataDir)
        DataDir = platform::DataFolder::standard();
    return *DataDir;
}

void TfrmMain::FormShow() {
    WindowFeedback feedback;
    const std::unique_ptr<core::ReloadAhead> ahead = std::move(reloadAhead_);
    if (!ahead || !ahead->playBack(directory_, core::DataPaths(dataFolder()), feedback, *this))
        RxSpeedButton1Click();
    pcMain->setCurrentIndex(0);
    TabSheetShow(0);
    // The About window comes first, before the main window is on screen,
    // unless the first argument is the word that turns it off.
    if (startWord_.toUpper() != QLatin1String("KORVANTEX"))
        btnAboutClick();
    pcMainChange();
}

void TfrmMain::RxSpeedButton1Click() {
    answerHints_->forget();
    WindowFeedback feedback;
    const core::DataPaths paths(dataFolder());
    // The files are read and the views built on a thread of their own while
    // the window plays the run's banners, messages and views as they come:
    // the banner is drawn all the while a large file loads. Each loader
    // starts by emptying its holder, so the old lines go first, not after
    // the new ones are in. Where the run cannot be played (a file changed
    // meanwhile, no thread to spare) the reload is made here.
    directory_ = core::Directory();
    core::ReloadAhead run(paths);
    if (!run.playBack(directory_, paths, feedback, *this))
        core::Reload(directory_, paths, feedback, *this);
}

void TfrmMain::showTownTree(core::ViewTree tree) {
    Tree->showTree(std::move(tree));
}
void TfrmMain::showMobileTree(core::ViewTree tree) {
    Treemobil->showTree(std::move(tree));
}
void TfrmMain::showCountryRows(core::CountryRows rows) {
    StringGrid1->showRows(std::move(rows));
}
void TfrmMain::showFriendsTree(core::ViewTree tree) {
    treeFriends->showTree(std::move(tree));
}

std::optional<TfrmMain::SearchText> TfrmMain::startSearch(HistoryBox* box, std::size_t cut) {
    SearchText text;
    text.typed = boxBytes(box);
    text.trimmed = std::string(core::trimBlanks(text.typed).substr(0, cut));
    if (text.trimmed.empty()) {
        RxSpeedButton1Click();
        return std::nullopt;
    }
    box->addToHistory(shell::fromCp1251(text.trimmed));
    return text;
}

void TfrmMain::btnFindTownClick() {
    if (const auto text = startSearch(search)) {
        Tree->showTree(core::FindTown(directory_, text->typed));
        answerHints_->searched(AnswerHints::Town, text->typed);
    }
}

void TfrmMain::btnFindMobilClick() {
    if (const auto text = startSearch(searchmobil)) {
        Treemobil->showTree(core::FindMobile(directory_, text->typed));
        answerHints_->searched(AnswerHints::Mobile, text->typed);
    }
}

void TfrmMain::btnFindFriendsClick() {
    if (const auto text = startSearch(cbFindFriends)) {
        treeFriends->showTree(core::FindFriends(directory_, text->typed));
        answerHints_->searched(AnswerHints::Friends, text->typed);
    }
}

void TfrmMain::btnFindCountryClick() {
    if (const auto text = startSearch(searchcountry, core::kMaxLine)) {
        StringGrid1->showRows(core::FindCountry(directory_, text->trimmed));
        answerHints_->searched(AnswerHints::Country, text->trimmed);
    }
}

void TfrmMain::pcMainChange() {
    static const char* const prefixes[] = {"Всего в базе городов: ", "Всего в базе операторов: ",
                                           "Всего в базе стран: ", "Всего в базе знакомых: "};
    const core::LineHolder* holders[] = {&directory_.shTown, &directory_.shMobile,
                                         &directory_.shCountry, &directory_.shFriends};
    const int index = pcMain->currentIndex();
    if (index < 0 || index > 3) {
        lblInfo->clear();
        return;
    }
    lblInfo->setText(QString::fromUtf8(prefixes[index]) + QString::number(holders[index]->count()));
}

void TfrmMain::TabSheetShow(int index) {
    // The cities, operators and countries tabs put the focus into their box.
    HistoryBox* boxes[] = {search, searchmobil, searchcountry};
    if (index >= 0 && index < 3)
        boxes[index]->setFocus();
}

void TfrmMain::btnEditClick() {
    const int index = pcMain->currentIndex();
    if (index < 0 || index >= int(core::kDataFiles.size()))
        return;
    // The user edits a copy of their own, which the reload then reads; an
    // installed copy's shipped file is copied for it the first time.
    const char* const name = core::kDataFiles[index];
    using Outcome = platform::DataFolder::UserCopy::Outcome;
    const platform::DataFolder::UserCopy copy = dataFolder().makeUserCopy(name, core::kMaxDataFile);
    switch (copy.outcome) {
    case Outcome::Ready:
        // A desktop with no program for text files opens nothing and says so
        // only on standard error: the user is told where the file is.
        if (!platform::openFile(QString::fromStdString(copy.path)))
            shell::showError(
                QStringLiteral("Файл %1 не открыт: не найдена программа, которая открывает "
                               "текстовые файлы. Откройте его сами")
                    .arg(QString::fromStdString(copy.path)));
        return;
    case Outcome::InTheWay:
        shell::showError(QStringLiteral("Не удалось открыть %1: это не обычный файл или он не ваш")
                             .arg(QString::fromStdString(copy.path)));
        return;
    case Outcome::NotMade:
        // No folder at all: neither the program's nor a home to keep copies in.
        if (copy.path.empty())
            shell::showError(QStringLiteral("Не удалось сделать свою копию файла %1: не найдена "
                                            "папка для своих копий")
                                 .arg(QString::fromUtf8(name)));
        else
            shell::showError(QStringLiteral("Не удалось сделать свою копию файла %1 в папке %2")
                                 .arg(QString::fromUtf8(name),
                                      QString::fromStdString(dataFolder().userFolder())));
        return;
    }
}

void TfrmMain::btnAboutClick() {
    createAbout(directory_);
    frmAbout()->exec();
}

void TfrmMain::btnCloseClick() {
    close();
}

void TfrmMain::RxSpeedButton2Click() {
    shell::ShowHelp(shell::kStartTopic, dataFolder());
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormStorage1.saveOnClose();
    // A run that hangs on a silent server must not keep the program alive.
    runs_->stopAll();
    RxTrayIcon1->hide();
    QWidget::closeEvent(event);
    // Closing the main window ends the program, whatever else is open.
    QCoreApplication::quit();
}

void TfrmMain::makeTray() {
    RxTrayIcon1 = new QSystemTrayIcon(QIcon(QStringLiteral(":/art/telvarix16.png")), this);
    RxTrayIcon1->setObjectName(QStringLiteral("RxTrayIcon1"));
    RxTrayIcon1->setToolTip(shell::kAppTitle);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QIcon(QStringLiteral(":/art/node0.png")),
                               QStringLiteral("Восстановить"));
    QFont bold = N1->font();
    bold.setBold(true);
    N1->setFont(bold);
    PopupMenu1->setDefaultAction(N1);
    N2 = PopupMenu1->addAction(QStringLiteral("О программе"));
    N3 = PopupMenu1->addSeparator();
    N4 = PopupMenu1->addAction(QStringLiteral("Выход"));
    whoseNumberItem = new QAction(QString::fromUtf8(core::kNoNumberCaption), PopupMenu1);
    whoseNumberItem->setObjectName(QStringLiteral("whoseNumberItem"));
    whoseNumberItem->setEnabled(false);
    PopupMenu1->insertAction(N3, whoseNumberItem);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmMain::readCopiedNumber);
    connect(whoseNumberItem, &QAction::triggered, this, &TfrmMain::whoseNumberItemClick);
    connect(RxTrayIcon1, &QSystemTrayIcon::messageClicked, this, &TfrmMain::showNumberAnswer);
    RxTrayIcon1->setContextMenu(PopupMenu1);
    connect(N1, &QAction::triggered, this, &TfrmMain::N1Click);
    connect(N2, &QAction::triggered, this, &TfrmMain::btnAboutClick);
    connect(N4, &QAction::triggered, this, &TfrmMain::btnCloseClick);
    connect(RxTrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A click restores; a double-click chooses the menu's default item,
                // which restores too; the middle button does nothing.
                if (reason == QSystemTrayIcon::Trigger)
                    RxTrayIcon1Click();
                else if (reason == QSystemTrayIcon::DoubleClick)
                    N1Click();
            });
}

void TfrmMain::readCopiedNumber() {
    // The clipboard first; the primary selection, what was marked last,
    // when the clipboard holds no number.
    copiedNumber_.reset();
    copiedText_.clear();
    for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (mode == QClipboard::Selection && !QGuiApplication::clipboard()->supportsSelection())
            break;
        const QString text = copiedText(mode);
        if (std::optional<core::PhoneNumber> number =
                core::ReadPhoneNumber(shell::toCp1251(text))) {
            copiedNumber_ = std::move(number);
            copiedText_ = text;
            break;
        }
    }
    whoseNumberItem->setEnabled(copiedNumber_.has_value());
    whoseNumberItem->setText(
        QString::fromUtf8(copiedNumber_ ? core::WhoseNumberCaption(directory_, *copiedNumber_)
                                        : std::string(core::kNoNumberCaption)));
}

void TfrmMain::whoseNumberItemClick() {
    if (!copiedNumber_)
        return;
    const core::NumberAnswer answer = core::AnswerNumber(directory_, *copiedNumber_);
    answeredText_ = copiedText_;
    answerTab_ = answer.tab;
    QStringList lines;
    for (const std::string& line : answer.lines)
        lines << QString::fromStdString(line);
    shell::showTrayMessage(RxTrayIcon1, QString::fromStdString(answer.title),
                           lines.join(QLatin1Char('\n')));
}

void TfrmMain::showNumberAnswer() {
    if (answeredText_.isEmpty())
        return;
    if (inTray_)
        restoreFromTray();
    // The tab's own search shows the number's owners there.
    struct TabSearch {
        HistoryBox* box;
        void (TfrmMain::*find)();
    };
    const TabSearch searches[] = {{search, &TfrmMain::btnFindTownClick},
                                  {searchmobil, &TfrmMain::btnFindMobilClick},
                                  {searchcountry, &TfrmMain::btnFindCountryClick},
                                  {cbFindFriends, &TfrmMain::btnFindFriendsClick}};
    const int tab = int(answerTab_);
    pcMain->setCurrentIndex(tab);
    searches[tab].box->setEditText(answeredText_);
    (this->*searches[tab].find)();
}

void TfrmMain::giveNumberReaders() {
    // The entries of an answer to "whose number is this" carry the number
    // itself, which can be copied whole and called.
    const auto answered = [this](AnswerHints::Tab tab) -> std::optional<core::EntryNumber> {
        const std::optional<core::PhoneNumber>* number =
            answerHints_ ? &answerHints_->answered(tab) : nullptr;
        if (!number || !*number)
            return std::nullopt;
        return core::EntryNumber{core::WrittenNumber(directory_, **number), (*number)->digits,
                                 true};
    };
    // An entry's code, or an acquaintance's number, is the text within the
    // brackets its entry ends in; an operator's country is its group.
    Tree->setNumberReader(
        [this, answered](const QModelIndex& index) -> std::optional<core::EntryNumber> {
            const std::string_view code = Tree->viewModel()->entryCode(index.row());
            if (code.empty())
                return std::nullopt;
            if (std::optional<core::EntryNumber> whole = answered(AnswerHints::Town))
                return whole;
            return core::TownCodeNumber(code);
        });
    Treemobil->setNumberReader(
        [this, answered](const QModelIndex& index) -> std::optional<core::EntryNumber> {
            const ViewTreeModel* model = Treemobil->viewModel();
            const std::string_view code = model->entryCode(index.row());
            if (code.empty())
                return std::nullopt;
            if (std::optional<core::EntryNumber> whole = answered(AnswerHints::Mobile))
                return whole;
            return core::OperatorCodeNumber(directory_, model->groupText(index.row()), code);
        });
    treeFriends->setNumberReader(
        [this](const QModelIndex& index) -> std::optional<core::EntryNumber> {
            const std::string_view number = treeFriends->viewModel()->entryCode(index.row());
            return number.empty() ? std::nullopt : core::FriendNumber(directory_, number);
        });
    StringGrid1->setNumberReader([answered] { return answered(AnswerHints::Country); });
}

void TfrmMain::minimizeApplication() {
    // Straight to the tray where there is one: going by the window manager's
    // minimise first would leave its late reports of the minimised state to
    // arrive after a quick restore and send the window back.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        toTray();
    else
        showMinimized();
}

void TfrmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (!isMinimized() || (change->oldState() & Qt::WindowMinimized))
        return;
    if (restoredAt_.isValid() && restoredAt_.elapsed() < kLateMinimizeMs) {
        // The window manager's report of the minimise that took the window
        // to the tray, come after the window was brought back: not the user's.
        QWidget::setWindowState(Qt::WindowNoState);
        return;
    }
    // Once the minimise is done, the way the window manager sees it.
    QTimer::singleShot(0, this, &TfrmMain::AppEvents1Minimize);
}

void TfrmMain::AppEvents1Minimize() {
    if (inTray_ || !isMinimized())
        return;
    // Without a notification area the program stays an ordinary minimised
    // window: the user must never lose it.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    toTray();
}

void TfrmMain::toTray() {
    inTray_ = true;
    hide();
    RxTrayIcon1->show();
}

void TfrmMain::RxTrayIcon1Click() {
    restoreFromTray();
}

void TfrmMain::N1Click() {
    restoreFromTray();
}

void TfrmMain::restoreFromTray() {
    // Back in the normal, not maximised, state; the icon goes.
    inTray_ = false;
    restoredAt_.start();
    QWidget::setWindowState(Qt::WindowNoState);
    show();
    raise();
    activateWindow();
    RxTrayIcon1->hide();
}

void TfrmMain::bringForward() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // The open About window is the one to come forward.
        modal->show();
        modal->raise();
        modal->activateWindow();
        return;
    }
    if (inTray_)
        return restoreFromTray();
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::Resize)
        placeRightButtons();
    const bool leftRelease = event->type() == QEvent::MouseButtonRelease &&
                             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    // A click on either label reaches the strip too, the labels taking no clicks.
    if (watched == pnlPromo) {
        if (leftRelease)
            pnlPromoClick();
        else if (event->type() == QEvent::ToolTip)
            return showPromoHint(static_cast<QHelpEvent*>(event));
        return QWidget::eventFilter(watched, event);
    }
    if (watched == lblCaption || watched == lblText) {
        // The link's hint is the strip's alone: over a label whose text is
        // whole, none; over one cut short, its own, the whole text.
        if (event->type() == QEvent::ToolTip &&
            static_cast<QWidget*>(watched)->toolTip().isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == lblSite) {
        // Plain at first, bold and underlined under the pointer, bold after it.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = lblSite->font();
            font.setBold(true);
            font.setUnderline(event->type() == QEvent::Enter);
            lblSite->setFont(font);
        } else if (leftRelease) {
            lblSiteClick();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The key goes on to the control's own handling afterwards.
    if (key == Qt::Key_Escape) {
        minimizeApplication();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (watched == search)
            btnFindTownClick();
        else if (watched == searchmobil)
            btnFindMobilClick();
        else if (watched == searchcountry)
            btnFindCountryClick();
        else if (watched == cbFindFriends)
            btnFindFriendsClick();
    }
    return QWidget::eventFilter(watched, event);
}

// The settings store's view of the window. The normal rectangle is the
// window's own area on the screen (without the window manager's frame), so
// that what is saved is given back exactly.

platform::WindowPlacement TfrmMain::placement() const {
    platform::WindowPlacement p;
    if (isMaximized())
        p.showCmd = platform::showcmd::ShowMaximized;
    else if (QWidget::isMinimized())
        p.showCmd = platform::showcmd::ShowMinimized;
    else
        p.showCmd = QWidget::isVisible() ? platform::showcmd::ShowNormal : platform::showcmd::Hide;
    p.maxPosition = maxPosition_;
    const QRect normal = inNormalState() ? geometry() : normalRect_;
    p.normalPosition = {normal.left(), normal.top(), normal.left() + normal.width(),
                        normal.top() + normal.height()};
    return p;
}

bool TfrmMain::inNormalState() const {
    return QWidget::windowState() == Qt::WindowNoState && !inTray_;
}

void TfrmMain::setPlacement(const platform::WindowPlacement& placement) {
    // A place stored under other screens comes onto the nearest of today's.
    const platform::Rect& r = placement.normalPosition;
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens())
        areas << s->availableGeometry();
    setGeometry(shell::placeOnScreens(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
                                      windowFrame(), areas));
    normalRect_ = geometry();
    maxPosition_ = placement.maxPosition;
}

QMargins TfrmMain::windowFrame() const {
    // Until the window manager has framed the window, its usual frame: even
    // borders and a title bar on top.
    const QRect frame = frameGeometry(), inner = geometry();
    if (frame == inner) {
        const int border = kFrameExtra.width() / 2;
        return {border, kFrameExtra.height() - border, border, border};
    }
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

bool TfrmMain::applicationMinimized() const {
    return inTray_ || QWidget::isMinimized();
}

platform::Size TfrmMain::screenSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? platform::Size{s->geometry().width(), s->geometry().height()} : platform::Size{};
}

int TfrmMain::pixelsPerInch() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}

platform::Size TfrmMain::frameSize() const {
    // Half the frame's extra width, and its bottom, as a sizing border.
    const QRect frame = frameGeometry(), inner = geometry();
    return {std::max(0, (frame.width() - inner.width()) / 2),
            std::max(0, frame.bottom() - inner.bottom())};
}

void TfrmMain::setMaximizedPosition(platform::Point position) {
    maxPosition_ = position;
}

void TfrmMain::setWindowState(State state) {
    QWidget::setWindowState(state == State::Maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    update();
}

void TfrmMain::postMinimize() {
    minimizeAfterShow_ = true;
}

void TfrmMain::useDesignedPosition() {
    // The window is centred when it is made; a stored place given after that
    // simply replaces it, so nothing has to be switched off here.
}

HistoryBox* TfrmMain::boxNamed(const std::string& component) const {
    for (HistoryBox* box : {search, searchmobil, searchcountry, cbFindFriends})
        if (box->objectName().toStdString() == component)
            return box;
    return nullptr;
}

std::optional<std::string> TfrmMain::boxText(const std::string& component) const {
    if (const HistoryBox* box = boxNamed(component))
        return shell::toCp1251(box->currentText());
    return std::nullopt;
}

void TfrmMain::setBoxText(const std::string& component, const std::string& text) {
    if (HistoryBox* box = boxNamed(component))
        box->setEditText(shell::fromCp1251(text));
}

std::optional<std::vector<std::string>> TfrmMain::boxItems(const std::string& component) const {
    const HistoryBox* box = boxNamed(component);
    if (!box)
        return std::nullopt;
    std::vector<std::string> items;
    for (const QString& line : box->history())
        items.push_back(shell::toCp1251(line));
    return items;
}

void TfrmMain::setBoxItems(const std::string& component, const std::vector<std::string>& items) {
    HistoryBox* box = boxNamed(component);
    if (!box)
        return;
    QStringList lines;
    for (const auto& item : items)
        lines << shell::fromCp1251(item);
    box->setHistory(lines);
}

void TfrmMain::showError(const QString& text) {
    shell::showError(text);
}

// The message strip and the background runs.

void TfrmMain::watchActivation() {
    // The activation step runs when the main window becomes the program's
    // active window again after another window of the program (the About
    // window, a message box) was, and at its first appearance; switching
    // between programs does not count. Windows made only of labels (the
    // About window) become active without any widget taking the focus, so
    // the active window is watched, not the focus; the drop-down lists and
    // tooltips that open over the main window are part of it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        if (now && now != windowHandle() && now->type() != Qt::Popup &&
            now->type() != Qt::ToolTip) {
            otherWindowActive_ = true;
            lastOtherWindow_ = now;
            offerAnswered_ = false;
        }
    });
}

bool TfrmMain::event(QEvent* event) {
    // The place and size of the normal state, kept while the window is in it:
    // maximised, minimised or in the tray it is what the settings store saves.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && inNormalState() &&
        QWidget::isVisible())
        normalRect_ = geometry();
    if (event->type() == QEvent::WindowActivate && otherWindowActive_) {
        otherWindowActive_ = false;
        QTimer::singleShot(0, this, &TfrmMain::FormActivate);
    }
    return QWidget::event(event);
}

void TfrmMain::FormActivate() {
    // A missing or unreadable local file leaves the messages as they are;
    // the run that would fetch it still starts. The activation that the
    // closing offer box gives back starts none: that run would ask the same
    // question at once, and the user's answer holds until the user comes
    // back to the window from another one. While a run is under way, the
    // registry starts none either.
    net::LoadPromoFile(FPromo, net::promoReadPath(dataFolder()));
    if (!std::exchange(offerAnswered_, false))
        runs_->start(net::standardRunSetup(dataFolder()));
    Timer1Timer();
}

void TfrmMain::Timer1Timer() {
    answerHints_->refresh();
    const std::optional<net::TPromoRecord> record = picker_.next(FPromo);
    if (!record)
        return;
    lblCaption->setFullText(shell::fromCp1251(record->Caption));
    lblText->setFullText(shell::fromCp1251(record->Text));
    currentLink_ = shell::fromCp1251(record->Link);
    pnlPromo->setToolTip(currentLink_);
}

bool TfrmMain::showPromoHint(QHelpEvent* event) {
    // The hint is the server's link, shown as sent.
    const QString link = pnlPromo->toolTip();
    if (link.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // An address on one line, unless the screen is too narrow for it.
        const QScreen* screen = pnlPromo->screen();
        const bool fits = !screen || QFontMetrics(QToolTip::font()).horizontalAdvance(link) <
                                         screen->availableGeometry().width() * 3 / 4;
        QToolTip::showText(event->globalPos(),
                           fits ? shell::plainOneLineToolTip(link) : shell::plainToolTip(link),
                           pnlPromo);
    }
    return true;
}

void TfrmMain::pnlPromoClick() {
    // The link comes from the maker's server: only web and mail addresses are
    // opened, never a local file or program.
    const QUrl url = QUrl::fromUserInput(currentLink_);
    const QString scheme = url.scheme().toLower();
    if (!currentLink_.trimmed().isEmpty() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto")))
        platform::openAddress(currentLink_);
}

void TfrmMain::lblSiteClick() {
    platform::openAddress(QString::fromStdString(net::makerAddress("/support/")));
}

std::pair<std::string, std::string> TfrmMain::proxyFields() const {
    std::lock_guard lock(proxyMutex_);
    return {FProxyHost, FProxyPort};
}

void TfrmMain::storeProxy(const std::string& host, const std::string& port) {
    std::lock_guard lock(proxyMutex_);
    FProxyHost = host;
    FProxyPort = port;
}

void TfrmMain::LoadPromo(const std::vector<std::string>& lines) {
    net::LoadPromo(FPromo, lines);
}

void TfrmMain::showOffer(const std::string& caption, const std::string& text,
                         std::shared_ptr<net::OfferReply> reply) {
    // The run waits for the answer; the window goes on meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this, caption = shell::fromCp1251(caption), text = shell::fromCp1251(text), reply] {
            auto* box = new QMessageBox(QMessageBox::NoIcon, caption, text,
                                        QMessageBox::Yes | QMessageBox::No, this);
            box->setObjectName(QStringLiteral("offerBox"));
            // The version in the text is the server's.
            box->setTextFormat(Qt::PlainText);
            box->setDefaultButton(QMessageBox::Yes);
            // Esc and the window's close box answer No.
            box->setEscapeButton(QMessageBox::No);
            box->setWindowModality(Qt::NonModal);
            box->setAttribute(Qt::WA_DeleteOnClose);
            connect(box, &QMessageBox::finished, box, [this, box, reply] {
                reply->give(box->clickedButton() == box->button(QMessageBox::Yes));
                if (lastOtherWindow_ && lastOtherWindow_ == box->windowHandle())
                    offerAnswered_ = true;
            });
            box->show();
        },
        Qt::QueuedConnection);
}

void TfrmMain::openAddress(const std::string& address) {
    QMetaObject::invokeMethod(
        this, [address = QString::fromStdString(address)] { platform::openAddress(address); },
        Qt::QueuedConnection);
}
