#include "about.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace {

std::unique_ptr<TfrmAbout>& instance() {
    static std::unique_ptr<TfrmAbout> about;
    return about;
}

} // namespace

TfrmAbout::TfrmAbout(const core::Directory& directory, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), directory_(directory) {
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    setFixedSize(501, 300);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(14, 103, 197, 11);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    FormShow();
    // Centred at the first show only; later shows keep where it was dragged.
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TfrmAbout::FormShow() {
    const std::size_t count =
        directory_.shTown.count() + directory_.shMobile.count() + directory_.shCountry.count();
    // The second letter of the prefix is the Latin c.
    lblInfo->setText(QStringLiteral("Вcего записей в базе: ") + QString::number(count));
}

TfrmAbout* frmAbout() { return instance().get(); }

void createAbout(const core::Directory& directory) {
    if (!instance())
        instance() = std::make_unique<TfrmAbout>(directory);
}

void destroyAbout() { instance().reset(); }
