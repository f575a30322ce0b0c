#pragma once

// The tree view of the directory tabs: read-only, no expand buttons, lines
// between nodes, the node under the mouse highlighted, the selection kept
// visible without focus, and selecting a node expands it and collapses the
// node selected before. Once a node is selected one stays so: a click beside
// the rows or with Ctrl takes nothing away. A node opened brings its
// children into view; an entry too long for the width keeps its code in
// brackets in sight and gives up the end of its name.
//
// The view shows the flat rows of a ViewTreeModel, each row indented by its
// node's level, and paints only the rows on screen: the cost of showing a
// tree does not grow with the nodes scrolled out of sight. It scrolls by
// rows, so the scroll bar counts rows, not pixels, and a row's place in
// pixels is worked out in 64 bits: a long tree at a large font is more
// pixels high than an int holds.

#include "shell/entrymenu.h"

#include <QAbstractItemView>
#include <QPersistentModelIndex>
#include <QPoint>
#include <optional>
#include <vector>

class ViewTreeModel;

namespace core {
class ViewTree;
}

class DirectoryTree : public QAbstractItemView {
    Q_OBJECT
public:
    explicit DirectoryTree(QWidget* parent = nullptr);

    ViewTreeModel* viewModel() const { return model_; }
    // Shows a new tree: every node collapsed unless core built it expanded,
    // nothing selected, the first row at the top.
    void showTree(core::ViewTree tree);

    bool isExpanded(const QModelIndex& index) const;

    // What the context menu asks of an entry beside its text; a tree given
    // none offers the text alone.
    void setNumberReader(shell::EntryNumberReader reader) { numberReader_ = std::move(reader); }

    // Makes a node current from code: as with a click, its branch opens and
    // the one left closes before this returns. (The base's slot, called
    // through a base pointer, leaves that to the event loop.)
    void setCurrentIndex(const QModelIndex& index);
    void keyboardSearch(const QString& search) override;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool event(QEvent* event) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A change of the current node whose branches are yet to open and close.
    struct CurrentMove {
        QPersistentModelIndex from, to;
    };
    int rowHeight() const { return rowHeight_; }
    int topRow() const;
    // The row at a height of the viewport (above the top row for a negative
    // one), whether or not the tree has it.
    qint64 rowAt(int y) const;
    // The whole width of a row, its indent too, where it lies on screen. A
    // row far off the screen is placed no further off than kFarPixels
    // (directorytree.cpp), on its own side.
    QRect rowRect(int row) const;
    // The rows that fit on screen whole; at least one.
    int rowsOnScreen() const;
    void measureRows();
    void setHoverRow(int row);
    // The node under the pointer is the one hot: after a scroll or a change
    // of the rows as well as when the pointer moves.
    void followPointer();
    // Brings the rows of an open node's branch into view as far as they
    // fit, the node itself staying in view.
    void showBranch(int row);
    void drawBranches(QPainter* painter, const QRect& rect, int row) const;
    void rowsChanged();
    // Ends one of the tree's handlers (each counts itself in handling_);
    // the moves made are settled when the outermost one ends, its callers
    // done with the rows they held.
    void endHandling();
    // Closes the branches left and opens the nodes made current, in the
    // order the moves came, and brings the current node into view.
    void settleMoves();

    ViewTreeModel* model_ = nullptr;
    shell::EntryNumberReader numberReader_;
    int rowHeight_ = 1;
    int hoverRow_ = -1;
    std::optional<QPoint> pointer_; // over the viewport
    // The node of the last press: a double-click is on the node its first
    // press took, wherever the rows moved since.
    QPersistentModelIndex pressed_;
    std::vector<CurrentMove> moves_;
    int handling_ = 0;
    bool settling_ = false;
};
