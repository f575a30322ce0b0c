#include "about.h"

#include "platform/desktop/opener.h"
#include "shell/maker.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <memory>

namespace {

const QColor kLinkColour(45, 69, 131);

const QString kLegalNotice = QStringLiteral("Программа защищена законом об авторском\n"
                                            "праве и международными соглашениями.\n"
                                            "Незаконное копирование преследуется.");

// The window has no border of its own: a fine line in the picture's blue
// keeps its edge apart from a light window behind it, and takes the right
// column that the picture, a column narrower than the window, leaves bare.
void addEdge(QWidget* window) {
    auto* edge = new QFrame(window);
    edge->setFrameShape(QFrame::Box);
    QPalette palette = edge->palette();
    palette.setColor(QPalette::WindowText, QColor(0x8e, 0xa8, 0xd0));
    edge->setPalette(palette);
    edge->setGeometry(window->rect());
    edge->setAttribute(Qt::WA_TransparentForMouseEvents);
}

std::unique_ptr<TfrmAbout>& instance() {
    static std::unique_ptr<TfrmAbout> about;
    return about;
}

QFont labelFont(const QString& family, bool bold) {
    QFont font(family);
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

// A text in the link colour straight on the picture.
QLabel* text(QWidget* parent, const char* name, const QFont& font, const QPoint& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLinkColour);
    label->setPalette(palette);
    label->move(place);
    return label;
}

// The picture's file is read at the window's first show (loadPictures), so
// that a start without the About window does not decode its artwork.
QLabel* picture(QWidget* parent, const char* name, const QString& file, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setProperty("pictureFile", file);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

void setText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

QMouseEvent* mouse(QEvent* event) {
    return static_cast<QMouseEvent*>(event);
}

} // namespace

TfrmAbout::TfrmAbout(const core::Directory& directory, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), directory_(directory) {
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    setFixedSize(501, 300);
    // The order of creation is the order from bottom to top.
    createBackground();
    createCloseButton();
    createProducts();
    createTexts();
    createLinks();
    createAreas();
    addEdge(this);
}

void TfrmAbout::createBackground() {
    Image1 = picture(this, "Image1", QStringLiteral(":/art/about.gif"), rect());
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
}

void TfrmAbout::createCloseButton() {
    imgClose = picture(this, "imgClose", QStringLiteral(":/art/close.gif"), {12, 276, 71, 18});
    imgCloseA =
        picture(this, "imgCloseA", QStringLiteral(":/art/close_active.gif"), {12, 276, 71, 18});
    imgCloseA->hide();
}

void TfrmAbout::createProducts() {
    static const QRect places[] = {
        {11, 62, 28, 30}, {55, 62, 32, 30}, {103, 62, 30, 30}, {146, 61, 32, 32}};
    for (int i = 0; i < 4; ++i) {
        const QString number = QString::number(i + 1);
        imgProduct[i] = picture(this, qPrintable(QStringLiteral("imgProduct") + number),
                                QStringLiteral(":/art/product%1.gif").arg(number), places[i]);
        imgProduct[i]->hide();
    }
}

void TfrmAbout::createTexts() {
    const QString tahoma = QStringLiteral("Tahoma");
    lblInfo = text(this, "lblInfo", labelFont(tahoma, true), {14, 103});
    lblInfo->resize(197, 11);
    Label2 = text(this, "Label2", labelFont(tahoma, false), {14, 119});
    setText(Label2, shell::makerLines());
    Label3 = text(this, "Label3", labelFont(tahoma, false), {12, 183});
    setText(Label3, kLegalNotice);
}

void TfrmAbout::createLinks() {
    const QFont font = labelFont(QStringLiteral("MS Sans Serif"), true);
    lblSite = text(this, "lblSite", font, {12, 149});
    setText(lblSite, shell::makerSite());
    lblSite->setToolTip(QStringLiteral("Посетить сайт программы в Интернет"));
    RxLabel1 = text(this, "RxLabel1", font, {12, 163});
    setText(RxLabel1, shell::supportMail());
    RxLabel1->setToolTip(QStringLiteral("Написать письмо разработчикам программы"));
    for (QLabel* link : {lblSite, RxLabel1}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
}

void TfrmAbout::createAreas() {
    lblClose =
        area("lblClose", QRect(12, 276, 71, 18), QStringLiteral("Закрыть окно \"О программе\""));
    static const QRect places[] = {
        {8, 59, 36, 36}, {53, 59, 37, 36}, {100, 59, 36, 36}, {143, 59, 38, 36}};
    for (int i = 0; i < 4; ++i) {
        const shell::MakerProduct& product = shell::makerProducts()[i];
        const QString hint = product.name +
                             QStringLiteral("\nКликните, чтобы узнать подробную информацию.\n") +
                             product.page;
        lblProduct[i] =
            area(qPrintable(QStringLiteral("lblProduct%1").arg(i + 1)), places[i], hint);
    }
}

// A transparent area that takes the pointer over a picture.
QLabel* TfrmAbout::area(const char* name, const QRect& place, const QString& hint) {
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(hint);
    label->installEventFilter(this);
    return label;
}

void TfrmAbout::showEvent(QShowEvent* event) {
    FormShow();
    // The pictures come at the first show, and the window is centred at the
    // first show only; later shows keep where it was dragged.
    if (!placed_) {
        placed_ = true;
        for (QLabel* label : findChildren<QLabel*>()) {
            const QString file = label->property("pictureFile").toString();
            if (!file.isEmpty())
                label->setPixmap(QPixmap(file));
        }
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TfrmAbout::hideEvent(QHideEvent* event) {
    // The pointer may still be over a picture when the window closes; the
    // next show starts from the resting look, the pointer entering anew.
    lblCloseMouseLeave();
    for (int i = 0; i < 4; ++i)
        lblProductMouseLeave(i);
    lblSiteMouseLeave(lblSite);
    lblSiteMouseLeave(RxLabel1);
    QDialog::hideEvent(event);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
    // The window closes through its close label only: Esc, which would end
    // a dialog, does nothing here.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmAbout::FormShow() {
    const std::size_t count =
        directory_.shTown.count() + directory_.shMobile.count() + directory_.shCountry.count();
    // The second letter of the prefix is the Latin c.
    lblInfo->setText(QStringLiteral("Вcего записей в базе: ") + QString::number(count));
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        mouseEnter(watched);
        break;
    case QEvent::Leave:
        mouseLeave(watched);
        break;
    case QEvent::MouseButtonPress:
        if (watched == Image1)
            Image1MouseDown(mouse(event));
        break;
    case QEvent::MouseMove:
        if (watched == Image1)
            Image1MouseMove(mouse(event));
        break;
    case QEvent::MouseButtonRelease:
        // A click: the left button let go over the control it was pressed on.
        if (mouse(event)->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(mouse(event)->position().toPoint()))
            click(watched);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::mouseEnter(QObject* watched) {
    if (watched == lblClose)
        lblCloseMouseEnter();
    else if (watched == lblSite || watched == RxLabel1)
        lblSiteMouseEnter(static_cast<QLabel*>(watched));
    else if (const int i = productIndex(watched); i >= 0)
        lblProductMouseEnter(i);
}

void TfrmAbout::mouseLeave(QObject* watched) {
    if (watched == lblClose)
        lblCloseMouseLeave();
    else if (watched == lblSite || watched == RxLabel1)
        lblSiteMouseLeave(static_cast<QLabel*>(watched));
    else if (const int i = productIndex(watched); i >= 0)
        lblProductMouseLeave(i);
}

void TfrmAbout::click(QObject* watched) {
    if (watched == lblClose)
        lblCloseClick();
    else if (watched == lblSite)
        lblSiteClick();
    else if (watched == RxLabel1)
        RxLabel1Click();
    else if (const int i = productIndex(watched); i >= 0)
        lblProductClick(i);
}

int TfrmAbout::productIndex(QObject* watched) const {
    for (int i = 0; i < 4; ++i)
        if (watched == lblProduct[i])
            return i;
    return -1;
}

void TfrmAbout::lblCloseClick() {
    close();
}

void TfrmAbout::lblCloseMouseEnter() {
    imgCloseA->show();
    imgClose->hide();
}

void TfrmAbout::lblCloseMouseLeave() {
    imgClose->show();
    imgCloseA->hide();
}

void TfrmAbout::lblSiteMouseEnter(QLabel* sender) {
    QFont font = sender->font();
    font.setBold(true);
    font.setUnderline(true);
    sender->setFont(font);
}

void TfrmAbout::lblSiteMouseLeave(QLabel* sender) {
    QFont font = sender->font();
    font.setBold(true);
    font.setUnderline(false);
    sender->setFont(font);
}

// Opening may fail (no browser, no mail program); the window stays as it is.
void TfrmAbout::lblSiteClick() {
    platform::openAddress(shell::makerSite());
}

void TfrmAbout::RxLabel1Click() {
    platform::openMail(shell::supportMail(), shell::kSupportSubject);
}

void TfrmAbout::lblProductMouseEnter(int index) {
    imgProduct[index]->show();
}

void TfrmAbout::lblProductMouseLeave(int index) {
    imgProduct[index]->hide();
}

void TfrmAbout::lblProductClick(int index) {
    platform::openAddress(shell::makerProducts()[index].page);
}

void TfrmAbout::Image1MouseDown(QMouseEvent* event) {
    pressPoint_ = event->position().toPoint();
}

void TfrmAbout::Image1MouseMove(QMouseEvent* event) {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    // The window follows the pointer by its travel from the press point.
    // Taken from the pointer's place on the screen, so that a move the
    // window manager has not carried out yet does not add up.
    move(event->globalPosition().toPoint() - Image1->mapTo(this, pressPoint_));
}

TfrmAbout* frmAbout() {
    return instance().get();
}

void createAbout(const core::Directory& directory) {
    if (!instance())
        instance() = std::make_unique<TfrmAbout>(directory);
}

void destroyAbout() {
    instance().reset();
}
