#include "viewtreemodel.h"

#include "shell/qtext.h"

namespace {

constexpr int kDepthShift = 56;
constexpr quintptr kIndexMask = (quintptr(1) << kDepthShift) - 1;

} // namespace

ViewTreeModel::ViewTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void ViewTreeModel::setTree(core::ViewTree tree) {
    beginResetModel();
    tree_ = std::move(tree);
    endResetModel();
}

void ViewTreeModel::setImages(const QPixmap& image0, const QPixmap& image1) {
    images_[0] = image0;
    images_[1] = image1;
    for (int n = 0; n < 2; ++n)
        for (int s = 0; s < 2; ++s) {
            QIcon icon;
            icon.addPixmap(images_[n], QIcon::Normal);
            icon.addPixmap(images_[n], QIcon::Active);
            icon.addPixmap(images_[s], QIcon::Selected);
            icons_[n][s] = icon;
        }
}

quintptr ViewTreeModel::encode(std::size_t depth, std::size_t index) {
    return (quintptr(depth) << kDepthShift) | quintptr(index);
}
std::size_t ViewTreeModel::depthOf(quintptr id) {
    return std::size_t(id >> kDepthShift);
}
std::size_t ViewTreeModel::indexOf(quintptr id) {
    return std::size_t(id & kIndexMask);
}

const core::ViewNode* ViewTreeModel::node(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    return &tree_.level(depthOf(index.internalId()))[indexOf(index.internalId())];
}

QModelIndex ViewTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0)
        return {};
    if (!parent.isValid()) {
        if (std::size_t(row) >= tree_.level(0).size())
            return {};
        return createIndex(row, 0, encode(0, std::size_t(row)));
    }
    const core::ViewNode* p = node(parent);
    const std::size_t depth = depthOf(parent.internalId()) + 1;
    if (depth >= tree_.depth() || std::uint32_t(row) >= p->childCount)
        return {};
    return createIndex(row, 0, encode(depth, p->firstChild + std::size_t(row)));
}

QModelIndex ViewTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    const std::size_t depth = depthOf(child.internalId());
    if (depth == 0)
        return {};
    const std::uint32_t parentIndex = node(child)->parent;
    int row = int(parentIndex);
    if (depth >= 2) {
        const core::ViewNode& grand =
            tree_.level(depth - 2)[tree_.level(depth - 1)[parentIndex].parent];
        row = int(parentIndex - grand.firstChild);
    }
    return createIndex(row, 0, encode(depth - 1, parentIndex));
}

int ViewTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(tree_.level(0).size());
    if (depthOf(parent.internalId()) + 1 >= tree_.depth())
        return 0;
    return int(node(parent)->childCount);
}

bool ViewTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

int ViewTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ViewTreeModel::data(const QModelIndex& index, int role) const {
    const core::ViewNode* n = node(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shell::fromCp1251(tree_.text(*n));
    case Qt::DecorationRole:
        return icons_[n->image & 1][n->selectedImage & 1];
    default:
        return {};
    }
}

bool ViewTreeModel::builtExpanded(const QModelIndex& index) const {
    const core::ViewNode* n = node(index);
    return n && n->expanded;
}
