#include "wait.h"

#include <QApplication>
#include <QBitmap>
#include <QEventLoop>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <memory>

namespace {

// Ends the loop once the window it watches is exposed.
class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose)
            QTimer::singleShot(0, &loop_, [this, watched] {
                if (static_cast<QWindow*>(watched)->isExposed())
                    loop_.quit();
            });
        return false;
    }

private:
    QEventLoop& loop_;
};

constexpr int kWidth = 509;
constexpr int kHeight = 23;
constexpr int kRadius = 8;

std::unique_ptr<TfrmWait>& instance() {
    static std::unique_ptr<TfrmWait> banner;
    return banner;
}

// A window must go before the application object does: the application
// calls this at the start of its end, while the window system is still there.
void destroyBanner() {
    instance().reset();
}

QPainterPath outline(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, kRadius, kRadius);
    return path;
}

void handlePendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The window system draws a window only once it is exposed, which comes some
// time after it is shown; a banner shown and left to a long step before that
// would stand empty on screen. The wait is bounded: without a window system
// that answers, the step goes on all the same.
void waitUntilExposed(QWidget* banner) {
    constexpr int kExposeWaitMs = 1000;
    QWindow* window = banner->windowHandle();
    if (!window || window->isExposed())
        return;
    QEventLoop loop;
    ExposeWatch watch(loop);
    window->installEventFilter(&watch);
    QTimer::singleShot(kExposeWaitMs, &loop, &QEventLoop::quit);
    if (!window->isExposed())
        loop.exec();
    window->removeEventFilter(&watch);
}

} // namespace

TfrmWait::TfrmWait(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("frmWait"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    // The corners outside the rounded shape are not part of the window.
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::color1);
    p.setPen(Qt::color1);
    p.drawPath(outline(QRectF(0, 0, kWidth, kHeight)));
    p.end();
    setMask(mask);
}

void TfrmWait::setMessage(const QString& text) {
    message_ = text;
    update();
}

void TfrmWait::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(240, 251, 255));
    p.drawPath(outline(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1)));
    QFont font = this->font();
    font.setPointSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(palette().color(QPalette::Link));
    p.drawText(rect(), Qt::AlignCenter, message_);
}

TfrmWait* frmWait() {
    return instance().get();
}

void createWait() {
    if (instance())
        return;
    instance() = std::make_unique<TfrmWait>();
    qAddPostRoutine(destroyBanner);
}

void ShowWait(const QString& message) {
    createWait();
    TfrmWait* banner = frmWait();
    if (!banner->isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            banner->move(screen->geometry().center() - banner->rect().center());
        banner->show();
        waitUntilExposed(banner);
    }
    banner->setMessage(message);
    banner->repaint();
    handlePendingEvents();
}

void HideWait() {
    if (TfrmWait* banner = frmWait())
        banner->hide();
    handlePendingEvents();
}
