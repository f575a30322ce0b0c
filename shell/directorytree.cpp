#include "directorytree.h"

#include "shell/viewtreemodel.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kIndent = 19;

// Hot tracking as the desktop's trees show it: the node under the mouse in
// the link colour, underlined.
class HotTrackDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if ((option->state & QStyle::State_MouseOver) &&
            !(option->state & QStyle::State_Selected)) {
            option->font.setUnderline(true);
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
        }
    }
};

bool isAncestor(const QModelIndex& candidate, QModelIndex index) {
    for (index = index.parent(); index.isValid(); index = index.parent())
        if (index == candidate)
            return true;
    return false;
}

} // namespace

DirectoryTree::DirectoryTree(QWidget* parent) : QTreeView(parent), model_(new ViewTreeModel(this)) {
    setModel(model_);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(kIndent);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setUniformRowHeights(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setItemDelegate(new HotTrackDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    // The selection stays visible when the tree loses focus.
    QPalette pal = palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    setPalette(pal);
}

void DirectoryTree::showTree(core::ViewTree tree) {
    setUpdatesEnabled(false);
    bool anyExpanded = false;
    for (std::size_t d = 0; d < tree.depth() && !anyExpanded; ++d)
        for (const auto& node : tree.level(d))
            if (node.expanded) {
                anyExpanded = true;
                break;
            }
    model_->setTree(std::move(tree));
    if (anyExpanded)
        expandAll();
    setUpdatesEnabled(true);
}

void DirectoryTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (previous.isValid() && !isAncestor(previous, current) && previous != current)
        collapse(previous);
    if (current.isValid())
        expand(current);
}

void DirectoryTree::drawBranches(QPainter* painter, const QRect& rect,
                                 const QModelIndex& index) const {
    // Dotted lines from each node to its parent's line, no expand buttons.
    // Top-level nodes stand at the left edge with no line of their own.
    QPen pen(palette().color(QPalette::Mid), 1, Qt::DotLine);
    painter->save();
    painter->setPen(pen);
    const int midY = rect.top() + rect.height() / 2;
    int depth = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++depth;
    // The columns left of the node, one per ancestor below the top level.
    QModelIndex level = index;
    for (int d = depth; d >= 1; --d) {
        const int x =
            rect.left() + (d - 1) * kIndent + kIndent / 2 + (rootIsDecorated() ? kIndent : 0);
        const QModelIndex parent = level.parent();
        const bool last = level.row() == model()->rowCount(parent) - 1;
        if (d == depth) {
            painter->drawLine(x, rect.top(), x, last ? midY : rect.bottom());
            painter->drawLine(x, midY, x + kIndent / 2 + 1, midY);
        } else if (!last) {
            painter->drawLine(x, rect.top(), x, rect.bottom());
        }
        level = parent;
    }
    painter->restore();
}
