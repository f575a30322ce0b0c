#pragma once

// The tree view of the directory tabs: read-only, no expand buttons, lines
// between nodes, the node under the mouse highlighted, the selection kept
// visible without focus, and selecting a node expands it and collapses the
// node selected before.

#include <QTreeView>

class ViewTreeModel;

namespace core {
class ViewTree;
}

class DirectoryTree : public QTreeView {
    Q_OBJECT
public:
    explicit DirectoryTree(QWidget* parent = nullptr);

    ViewTreeModel* viewModel() const { return model_; }
    // Shows a new tree: every node collapsed unless core built it expanded.
    void showTree(core::ViewTree tree);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;

private:
    ViewTreeModel* model_;
};
