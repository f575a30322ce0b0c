#pragma once

// The tree view of the directory tabs: read-only, no expand buttons, lines
// between nodes, the node under the mouse highlighted, the selection kept
// visible without focus, and selecting a node expands it and collapses the
// node selected before.
//
// The view shows the flat rows of a ViewTreeModel, each row indented by its
// node's level, and paints only the rows on screen: the cost of showing a
// tree does not grow with the nodes scrolled out of sight.

#include <QAbstractItemView>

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

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowHeight() const { return rowHeight_; }
    int topRow() const;
    // The whole width of a row, its indent too, where it lies on screen.
    QRect rowRect(int row) const;
    // The rows that fit on screen whole; at least one.
    int rowsOnScreen() const;
    void measureRows();
    void setHoverRow(int row);
    void drawBranches(QPainter* painter, const QRect& rect, int row) const;
    void rowsChanged();

    ViewTreeModel* model_;
    int rowHeight_ = 1;
    int hoverRow_ = -1;
};
