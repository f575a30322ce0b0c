#include "directorytree.h"

#include "shell/viewtreemodel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int kIndent = 19;

// How far off the screen a row's place is told, in pixels. A row further off
// is drawn nowhere, and within this bound every sum the base view makes of a
// place or the offset and a point on screen stays within an int.
constexpr qint64 kFarPixels = qint64(1) << 30;

// Division by a positive number rounding down, for the rows above the top
// as well.
qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - (a % b < 0 ? 1 : 0);
}

// How a row's node is drawn: under the mouse in the link colour, underlined,
// as the desktop's trees show hot tracking; and an entry too long for the
// width cut at the end of its name, its code whole after the "…".
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        keepCode(&row, index.data(ViewTreeModel::CodeLengthRole).toInt());
        const QWidget* widget = row.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if ((option->state & QStyle::State_MouseOver) &&
            !(option->state & QStyle::State_Selected)) {
            option->font.setUnderline(true);
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
        }
    }

private:
    static void keepCode(QStyleOptionViewItem* option, int codeLength) {
        if (codeLength <= 0 || codeLength >= option->text.size())
            return;
        const QWidget* widget = option->widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        // The room the style gives the text: its rectangle less the margin
        // it keeps at each end.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const qreal room =
            style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).width() - 2 * margin;
        const QFontMetricsF metrics(option->font);
        if (metrics.horizontalAdvance(option->text) <= room)
            return;
        const QString code = option->text.right(codeLength);
        // A pixel to spare: the style lays the text out whole, and a part
        // of a pixel more would have it cut the code again.
        const QString name = metrics.elidedText(option->text.chopped(codeLength), Qt::ElideRight,
                                                room - metrics.horizontalAdvance(code) - 1);
        // Where not even "…" fits beside the code, the style cuts the text.
        if (!name.isEmpty())
            option->text = name + code;
    }
};

} // namespace

DirectoryTree::DirectoryTree(QWidget* parent) : QAbstractItemView(parent) {
    // Made once the members are: its coming is an event to the tree.
    model_ = new ViewTreeModel(this);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    viewport()->setAttribute(Qt::WA_Hover);
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The texts are cut to the width with "…", as a tree's one column is.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selection stays visible when the tree loses focus.
    QPalette pal = palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    setPalette(pal);
    // Rows that come or go change the scroll range and the picture; these
    // run after the base's own slots, which setModel connected first.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DirectoryTree::rowsChanged);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &DirectoryTree::rowsChanged);
    measureRows();
}

void DirectoryTree::showTree(core::ViewTree tree) {
    hoverRow_ = -1;
    moves_.clear();
    model_->setTree(std::move(tree));
    measureRows();
    verticalScrollBar()->setValue(0);
    followPointer();
}

bool DirectoryTree::isExpanded(const QModelIndex& index) const {
    return model_->node(index) && model_->isExpanded(index.row());
}

void DirectoryTree::setCurrentIndex(const QModelIndex& index) {
    ++handling_;
    QAbstractItemView::setCurrentIndex(index);
    endHandling();
}

void DirectoryTree::keyboardSearch(const QString& search) {
    ++handling_;
    QAbstractItemView::keyboardSearch(search);
    endHandling();
}

bool DirectoryTree::event(QEvent* event) {
    // The one event the tree does not outlive.
    if (event->type() == QEvent::DeferredDelete)
        return QAbstractItemView::event(event);
    ++handling_;
    const bool handled = QAbstractItemView::event(event);
    endHandling();
    return handled;
}

void DirectoryTree::endHandling() {
    if (--handling_ == 0)
        settleMoves();
}

void DirectoryTree::measureRows() {
    // Every row is as high as the first: one font, one icon size.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = model_->index(0);
    const int height = first.isValid()
                           ? itemDelegate()->sizeHint(option, first).height()
                           : std::max(option.decorationSize.height(), option.fontMetrics.height());
    rowHeight_ = std::max(1, height);
    updateGeometries();
}

int DirectoryTree::topRow() const {
    return verticalScrollBar()->value();
}

qint64 DirectoryTree::rowAt(int y) const {
    return topRow() + floorDiv(y, rowHeight());
}

int DirectoryTree::rowsOnScreen() const {
    return std::max(1, viewport()->height() / rowHeight());
}

void DirectoryTree::updateGeometries() {
    const int rows = model_->rowCount();
    const int page = rowsOnScreen();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, rows - page));
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

void DirectoryTree::rowsChanged() {
    hoverRow_ = -1;
    updateGeometries();
    viewport()->update();
    followPointer();
}

void DirectoryTree::scrollContentsBy(int, int) {
    viewport()->update();
    followPointer();
}

void DirectoryTree::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        measureRows();
}

QRect DirectoryTree::rowRect(int row) const {
    const qint64 top = (qint64(row) - topRow()) * rowHeight();
    const qint64 from = std::clamp(top, -kFarPixels, kFarPixels);
    const qint64 to = std::clamp(top + rowHeight(), -kFarPixels, kFarPixels);
    return QRect(0, int(from), viewport()->width(), int(std::max<qint64>(1, to - from)));
}

QRect DirectoryTree::visualRect(const QModelIndex& index) const {
    if (!model_->node(index))
        return {};
    return rowRect(index.row()).adjusted(model_->depth(index.row()) * kIndent, 0, 0, 0);
}

QModelIndex DirectoryTree::indexAt(const QPoint& point) const {
    // Anywhere across the row, its lines and indent too, is the row.
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    const qint64 row = rowAt(point.y());
    return row < model_->rowCount() ? model_->index(int(row)) : QModelIndex();
}

void DirectoryTree::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!model_->node(index))
        return;
    const int row = index.row();
    const int page = rowsOnScreen();
    int top = topRow();
    switch (hint) {
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - page + 1;
        break;
    case PositionAtCenter:
        top = row - page / 2;
        break;
    case EnsureVisible:
        if (row < top)
            top = row;
        else if (row >= top + page)
            top = row - page + 1;
        break;
    }
    verticalScrollBar()->setValue(top);
}

int DirectoryTree::horizontalOffset() const {
    return 0;
}

int DirectoryTree::verticalOffset() const {
    // The pixels above the top row, up to kFarPixels. Past that the offset
    // stops growing: the base uses it to follow a point pressed across a
    // scroll, for dragging out a selection of several rows, which a tree of
    // single selection never does.
    return int(std::min(qint64(topRow()) * rowHeight(), kFarPixels));
}

bool DirectoryTree::isIndexHidden(const QModelIndex&) const {
    return false;
}

void DirectoryTree::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QRect area = rect.normalized();
    const qint64 first = std::max<qint64>(0, rowAt(area.top()));
    const qint64 last = std::min<qint64>(model_->rowCount() - 1, rowAt(area.bottom()));
    if (first > last || area.right() < 0 || area.left() >= viewport()->width()) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    selectionModel()->select(QItemSelection(model_->index(int(first)), model_->index(int(last))),
                             command);
}

QRegion DirectoryTree::visualRegionForSelection(const QItemSelection& selection) const {
    // Only the rows on screen: a range may be far longer than the screen.
    QRegion region;
    const int top = topRow(), bottom = topRow() + rowsOnScreen();
    for (const QItemSelectionRange& range : selection) {
        const int first = std::max(range.top(), top), last = std::min(range.bottom(), bottom);
        if (first <= last)
            region += rowRect(first).united(rowRect(last));
    }
    return region;
}

void DirectoryTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    // The branches open and close once the change is complete, not here:
    // the callers up the stack (the type-ahead, a mouse press, the selection
    // model) still hold rows as they were before it. A change made outside
    // the tree's own handlers is settled from the event loop.
    moves_.push_back({previous, current});
    if (handling_ == 0 && !settling_)
        QMetaObject::invokeMethod(this, &DirectoryTree::settleMoves, Qt::QueuedConnection);
}

void DirectoryTree::settleMoves() {
    if (settling_ || moves_.empty())
        return;
    settling_ = true;
    auto liesIn = [this](const QModelIndex& node, const QModelIndex& branch) {
        return model_->node(node) && model_->isAncestor(branch.row(), node.row());
    };
    // The node these moves open, whose branch comes into view if it is
    // current at the end.
    QPersistentModelIndex opened;
    // Closing and opening may make moves of their own; they join the end.
    for (std::size_t i = 0; i < moves_.size(); ++i) {
        const CurrentMove move = moves_[i];
        // The branch left closes unless the node it moved to lies in it, or
        // the node current now (a later move's) does.
        const QPersistentModelIndex current = currentIndex();
        if (model_->node(move.from) && !liesIn(move.to, move.from) && !liesIn(current, move.from))
            model_->collapse(move.from.row());
        if (model_->node(move.to) && !model_->isExpanded(move.to.row())) {
            model_->expand(move.to.row());
            opened = move.to;
        }
    }
    moves_.clear();
    settling_ = false;
    const QModelIndex current = currentIndex();
    scrollTo(current);
    if (model_->node(opened) && opened == current)
        showBranch(current.row());
}

void DirectoryTree::showBranch(int row) {
    if (!model_->isExpanded(row))
        return;
    const int last = model_->branchEnd(row);
    const int page = rowsOnScreen();
    if (last >= topRow() + page)
        verticalScrollBar()->setValue(std::min(row, last - page + 1));
}

QModelIndex DirectoryTree::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int rows = model_->rowCount();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!model_->node(current))
        return model_->index(0);
    const int row = current.row();
    auto rowIndex = [&](qint64 r) {
        return model_->index(int(std::clamp<qint64>(r, 0, rows - 1)));
    };
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        return rowIndex(qint64(row) - 1);
    case MoveDown:
    case MoveNext:
        return rowIndex(qint64(row) + 1);
    case MovePageUp:
        return rowIndex(qint64(row) - rowsOnScreen());
    case MovePageDown:
        return rowIndex(qint64(row) + rowsOnScreen());
    case MoveHome:
        return rowIndex(0);
    case MoveEnd:
        return rowIndex(rows - 1);
    case MoveLeft: {
        // An open branch closes; a closed node or a leaf goes to its parent.
        if (model_->hasChildNodes(row) && model_->isExpanded(row)) {
            model_->collapse(row);
            return current;
        }
        const int parent = model_->parentRow(row);
        return parent >= 0 ? model_->index(parent) : current;
    }
    case MoveRight:
        // A closed branch opens; an open one goes to its first child.
        if (!model_->hasChildNodes(row))
            return current;
        if (!model_->isExpanded(row)) {
            model_->expand(row);
            showBranch(row);
            return current;
        }
        return rowIndex(row + 1);
    }
    return current;
}

void DirectoryTree::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // The entry as the user sees it, by either of the desktop's keys.
    if (shell::isCopyKey(event)) {
        if (model_->node(current))
            shell::copyToClipboard(current.data().toString());
        event->accept();
        return;
    }
    if (shell::isMenuKey(event)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&menu);
        return;
    }
    if (model_->node(current)) {
        switch (event->key()) {
        case Qt::Key_Plus:
            model_->expand(current.row());
            showBranch(current.row());
            return;
        case Qt::Key_Minus:
            model_->collapse(current.row());
            return;
        case Qt::Key_Asterisk:
            model_->expandBranch(current.row());
            showBranch(current.row());
            return;
        default:
            break;
        }
    }
    QAbstractItemView::keyPressEvent(event);
}

void DirectoryTree::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's menu is the entry's under the pointer, which its press
    // made current; the Menu key's the current entry's, below its row.
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    const QModelIndex index = byMouse ? indexAt(event->pos()) : currentIndex();
    // The platform's own event of a Menu key whose menu is open already.
    if (!model_->node(index) || (!byMouse && QApplication::activePopupWidget())) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint at =
        byMouse ? event->globalPos() : shell::keyboardMenuPoint(viewport(), visualRect(index));
    shell::popupEntryMenu(this, at, index.data().toString(),
                          numberReader_ ? numberReader_(index) : std::nullopt);
}

QItemSelectionModel::SelectionFlags DirectoryTree::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    // The node selected stays so until another is: Ctrl with a click or
    // Space, or a click beside the rows, takes nothing away, as nothing else
    // does in the trees.
    if (!model_->node(index))
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags command =
        QAbstractItemView::selectionCommand(index, event);
    return command.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate
                                                           : command;
}

void DirectoryTree::focusInEvent(QFocusEvent* event) {
    const bool hadCurrent = currentIndex().isValid();
    QAbstractItemView::focusInEvent(event);
    // The node the focus makes current, which opens, is selected as well:
    // highlighted, as every node made current is, so that its branch open
    // is plain to see and the keys go on from it.
    const QModelIndex current = currentIndex();
    if (!hadCurrent && model_->node(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void DirectoryTree::mousePressEvent(QMouseEvent* event) {
    pressed_ = indexAt(event->position().toPoint());
    QAbstractItemView::mousePressEvent(event);
}

void DirectoryTree::mouseMoveEvent(QMouseEvent* event) {
    // A tree of one selection has nothing to drag out. With a button held
    // the pointer takes nothing: a hand moves it a little in a click, and
    // the row under it may be one that slid there as the press opened or
    // closed a branch.
    if (event->buttons() != Qt::NoButton)
        return;
    QAbstractItemView::mouseMoveEvent(event);
}

void DirectoryTree::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click is on the node its first press took, however the rows
    // moved under the pointer since; the node stays current and open.
    const QPersistentModelIndex node = pressed_;
    if (event->button() != Qt::LeftButton || !model_->node(node)) {
        QAbstractItemView::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    if (node != currentIndex()) {
        // Made current, it opens once the event is done.
        selectionModel()->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
        return;
    }
    selectionModel()->select(node, QItemSelectionModel::ClearAndSelect);
    model_->expand(node.row());
    showBranch(node.row());
}

bool DirectoryTree::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        pointer_ = static_cast<QHoverEvent*>(event)->position().toPoint();
        followPointer();
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        pointer_.reset();
        followPointer();
        break;
    default:
        break;
    }
    ++handling_;
    const bool handled = QAbstractItemView::viewportEvent(event);
    endHandling();
    return handled;
}

void DirectoryTree::followPointer() {
    const QModelIndex index = pointer_ ? indexAt(*pointer_) : QModelIndex();
    setHoverRow(index.isValid() ? index.row() : -1);
}

void DirectoryTree::setHoverRow(int row) {
    if (row == hoverRow_)
        return;
    for (int r : {hoverRow_, row})
        if (r >= 0 && r < model_->rowCount())
            viewport()->update(rowRect(r));
    hoverRow_ = row;
}

void DirectoryTree::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const int rows = model_->rowCount();
    const int first = int(std::min<qint64>(rows, rowAt(std::max(0, event->rect().top()))));
    const int last = int(std::min<qint64>(rows - 1, rowAt(event->rect().bottom())));
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model_->index(row);
        QStyleOptionViewItem option = base;
        option.viewItemPosition = QStyleOptionViewItem::OnlyOne;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (hasFocus() && index == current)
            option.state |= QStyle::State_HasFocus;
        if (row == hoverRow_)
            option.state |= QStyle::State_MouseOver;
        option.palette.setCurrentColorGroup(
            (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive);
        const QRect rect = rowRect(row);
        const int indent = model_->depth(row) * kIndent;
        option.rect = rect;
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
        drawBranches(&painter, QRect(rect.topLeft(), QSize(indent, rect.height())), row);
        option.rect = rect.adjusted(indent, 0, 0, 0);
        itemDelegate()->paint(&painter, option, index);
    }
}

void DirectoryTree::drawBranches(QPainter* painter, const QRect& rect, int row) const {
    // Dotted lines from each node to its parent's line, no expand buttons.
    // Top-level nodes stand at the left edge with no line of their own.
    const int depth = model_->depth(row);
    if (depth == 0)
        return;
    painter->save();
    painter->setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
    const int midY = rect.top() + rect.height() / 2;
    // The columns left of the node, one per level below the top.
    for (int d = depth; d >= 1; --d) {
        const int x = rect.left() + (d - 1) * kIndent + kIndent / 2;
        const bool last = model_->isLastChild(row, d);
        if (d == depth) {
            painter->drawLine(x, rect.top(), x, last ? midY : rect.bottom());
            painter->drawLine(x, midY, x + kIndent / 2 + 1, midY);
        } else if (!last) {
            painter->drawLine(x, rect.top(), x, rect.bottom());
        }
    }
    painter->restore();
}
