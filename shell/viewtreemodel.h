#pragma once

// A read-only item model over a tree built by core. The nodes stay in
// core's level vectors; the model adds nothing per node.

#include "core/viewtree.h"

#include <QAbstractItemModel>
#include <QIcon>

class ViewTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ViewTreeModel(QObject* parent = nullptr);

    void setTree(core::ViewTree tree);
    const core::ViewTree& tree() const { return tree_; }

    // The two node images: image 0 and image 1.
    void setImages(const QPixmap& image0, const QPixmap& image1);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

    // The node behind an index; nullptr for the root.
    const core::ViewNode* node(const QModelIndex& index) const;
    // Whether core built the node expanded.
    bool builtExpanded(const QModelIndex& index) const;

private:
    static quintptr encode(std::size_t depth, std::size_t index);
    static std::size_t depthOf(quintptr id);
    static std::size_t indexOf(quintptr id);
    QIcon icon(std::uint8_t image, std::uint8_t selectedImage) const;

    core::ViewTree tree_;
    QPixmap images_[2];
    QIcon icons_[2][2];
};
