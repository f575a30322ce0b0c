#include "countrygrid.h"

#include "core/entrynumber.h"
#include "shell/entrymenu.h"
#include "shell/qtext.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int kRowHeight = 16;
constexpr int kEdgeGrip = 3;
const QColor kBackground(240, 251, 255);

} // namespace

void CountryGridModel::setRows(core::CountryRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int CountryGridModel::rowCount(const QModelIndex& parent) const {
    // The grid never has fewer than one row: no lines show one blank row.
    return parent.isValid() ? 0 : std::max<int>(1, int(rows_.size()));
}

int CountryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant CountryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= rows_.size())
        return {};
    const core::CountryRow& row = rows_[std::size_t(index.row())];
    if (role == Qt::ToolTipRole && hintSource_) {
        const QString hint = hintSource_(row);
        return hint.isEmpty() ? QVariant() : QVariant(shell::plainToolTip(hint));
    }
    if (role != Qt::DisplayRole)
        return {};
    return shell::fromCp1251(index.column() == 0 ? row.country : row.code);
}

CountryGrid::CountryGrid(QWidget* parent) : QTableView(parent), model_(new CountryGridModel(this)) {
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setColumnWidth(0, 279);
    setColumnWidth(1, 65);
    setShowGrid(true);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, kBackground);
    pal.setColor(QPalette::Text, QColor(Qt::darkBlue));
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    setPalette(pal);
}

void CountryGrid::showRows(core::CountryRows rows) {
    model_->setRows(std::move(rows));
}

QString CountryGrid::cell(int column, int row) const {
    return model_->data(model_->index(row, column)).toString();
}

QString CountryGrid::rowText(int row) const {
    return cell(0, row) + QLatin1Char('\t') + cell(1, row);
}

void CountryGrid::keyPressEvent(QKeyEvent* event) {
    // The whole row, not the cell the base would copy.
    if (shell::isMenuKey(event)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&menu);
        return;
    }
    if (shell::isCopyKey(event)) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && std::size_t(current.row()) < model_->rows().size())
            shell::copyToClipboard(rowText(current.row()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CountryGrid::contextMenuEvent(QContextMenuEvent* event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    const QModelIndex index = byMouse ? indexAt(event->pos()) : currentIndex();
    if (!index.isValid() || std::size_t(index.row()) >= model_->rows().size() ||
        (!byMouse && QApplication::activePopupWidget())) {
        event->ignore();
        return;
    }
    event->accept();
    const int row = index.row();
    const QRect rect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    std::optional<core::EntryNumber> number = numberReader_ ? numberReader_() : std::nullopt;
    if (!number)
        number = core::CountryCodeNumber(model_->rows()[std::size_t(row)].code);
    shell::popupEntryMenu(this,
                          byMouse ? event->globalPos() : shell::keyboardMenuPoint(viewport(), rect),
                          rowText(row), number);
}

int CountryGrid::columnEdgeAt(int x) const {
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int edge = columnViewportPosition(c) + columnWidth(c);
        if (std::abs(x - edge) <= kEdgeGrip)
            return c;
    }
    return -1;
}

void CountryGrid::mousePressEvent(QMouseEvent* event) {
    const int column =
        event->button() == Qt::LeftButton ? columnEdgeAt(event->position().toPoint().x()) : -1;
    if (column >= 0) {
        resizing_ = column;
        resizeOrigin_ = event->position().toPoint().x();
        resizeWidth_ = columnWidth(column);
        return;
    }
    QTableView::mousePressEvent(event);
}

void CountryGrid::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (resizing_ >= 0) {
        setColumnWidth(resizing_, std::max(8, resizeWidth_ + x - resizeOrigin_));
        return;
    }
    viewport()->setCursor(columnEdgeAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    QTableView::mouseMoveEvent(event);
}

void CountryGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (resizing_ >= 0) {
        resizing_ = -1;
        return;
    }
    QTableView::mouseReleaseEvent(event);
}
