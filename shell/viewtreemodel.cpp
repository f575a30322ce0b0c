#include "viewtreemodel.h"

#include "platform/text.h"
#include "shell/qtext.h"

ViewTreeModel::ViewTreeModel(QObject* parent) : QAbstractListModel(parent) {}

void ViewTreeModel::setTree(core::ViewTree tree) {
    beginResetModel();
    tree_ = std::move(tree);
    // The old rows give their room back before the new ones are made, to
    // the size counted first.
    rows_ = std::vector<Row>();
    if (tree_.depth() > 0) {
        const auto top = std::uint32_t(tree_.level(0).size());
        std::size_t count = top;
        for (std::uint32_t i = 0; i < top; ++i)
            if (nodeAt(0, i).expanded)
                count += countChildRows(0, i);
        rows_.reserve(count);
        for (std::uint32_t i = 0; i < top; ++i) {
            rows_.push_back({i, 0});
            if (nodeAt(0, i).expanded)
                appendChildRows(rows_, 0, i);
        }
    }
    endResetModel();
}

void ViewTreeModel::setImages(const QPixmap& image0, const QPixmap& image1) {
    const QPixmap* images[] = {&image0, &image1};
    for (int n = 0; n < 2; ++n)
        for (int s = 0; s < 2; ++s) {
            QIcon icon;
            icon.addPixmap(*images[n], QIcon::Normal);
            icon.addPixmap(*images[n], QIcon::Active);
            icon.addPixmap(*images[s], QIcon::Selected);
            icons_[n][s] = icon;
        }
}

int ViewTreeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

const core::ViewNode* ViewTreeModel::node(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || std::size_t(index.row()) >= rows_.size())
        return nullptr;
    const Row& r = rows_[std::size_t(index.row())];
    return &nodeAt(r.depth, r.index);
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
    case CodeLengthRole:
        return codeLength(index.row());
    case Qt::ToolTipRole:
        return entryHint(index.row());
    default:
        return {};
    }
}

QVariant ViewTreeModel::entryHint(int row) const {
    if (!hintSource_)
        return {};
    const Row& r = rows_[std::size_t(row)];
    const QString hint = hintSource_(tree_, r.depth, r.index);
    return hint.isEmpty() ? QVariant() : QVariant(shell::plainToolTip(hint));
}

Qt::ItemFlags ViewTreeModel::flags(const QModelIndex& index) const {
    if (!node(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QModelIndexList ViewTreeModel::match(const QModelIndex& start, int role, const QVariant& value,
                                     int hits, Qt::MatchFlags flags) const {
    if (role != Qt::DisplayRole || hits != 1 || !node(start) ||
        flags != Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap))
        return QAbstractListModel::match(start, role, value, hits, flags);
    const std::string wanted = shell::toCp1251(value.toString());
    const std::size_t count = rows_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t row = (std::size_t(start.row()) + k) % count;
        const std::string_view text = tree_.text(nodeAt(rows_[row].depth, rows_[row].index));
        // A text shorter than the one wanted gives a shorter start: no match.
        if (platform::equalUpperCp1251(text.substr(0, wanted.size()), wanted))
            return {index(int(row))};
    }
    return {};
}

std::string_view ViewTreeModel::entryCode(int row) const {
    const int length = codeLength(row);
    if (length < 3)
        return {};
    const Row& r = rows_[std::size_t(row)];
    const std::string_view text = tree_.text(nodeAt(r.depth, r.index));
    return text.substr(text.size() - std::size_t(length) + 2, std::size_t(length) - 3);
}

std::string_view ViewTreeModel::groupText(int row) const {
    int top = row;
    for (int up = parentRow(top); up >= 0; up = parentRow(top))
        top = up;
    const Row& r = rows_[std::size_t(top)];
    return tree_.text(nodeAt(r.depth, r.index));
}

int ViewTreeModel::codeLength(int row) const {
    // An entry is a node of the last level; its text ends in its code in
    // brackets or, in a search's view of the operators and acquaintances,
    // in parentheses.
    const Row& r = rows_[std::size_t(row)];
    if (std::size_t(r.depth) + 1 != tree_.depth())
        return 0;
    const std::string_view text = tree_.text(nodeAt(r.depth, r.index));
    if (text.size() < 3)
        return 0;
    const char close = text.back();
    const std::string_view open = close == ']' ? " [" : close == ')' ? " (" : "";
    const std::size_t at = open.empty() ? std::string_view::npos : text.rfind(open);
    // cp1251 is a character a byte.
    return at == std::string_view::npos ? 0 : int(text.size() - at);
}

bool ViewTreeModel::isExpanded(int row) const {
    const Row& r = rows_[std::size_t(row)];
    return nodeAt(r.depth, r.index).expanded;
}

bool ViewTreeModel::hasChildNodes(int row) const {
    const Row& r = rows_[std::size_t(row)];
    return tree_.childCount(r.depth, r.index) > 0;
}

std::uint32_t ViewTreeModel::ancestorIndex(int row, int levels) const {
    const Row& r = rows_[std::size_t(row)];
    std::uint32_t index = r.index;
    for (int up = 0; up < levels; ++up)
        index = nodeAt(r.depth - std::uint32_t(up), index).parent;
    return index;
}

bool ViewTreeModel::isLastChild(int row, int depth) const {
    const int levels = int(rows_[std::size_t(row)].depth) - depth;
    const std::uint32_t index = ancestorIndex(row, levels);
    if (depth == 0)
        return index + 1 == tree_.level(0).size();
    const std::uint32_t parent = nodeAt(std::size_t(depth), index).parent;
    const auto above = std::size_t(depth) - 1;
    return index + 1 == nodeAt(above, parent).firstChild + tree_.childCount(above, parent);
}

int ViewTreeModel::parentRow(int row) const {
    // The parent is the nearest row above with a smaller depth.
    const std::uint32_t depth = rows_[std::size_t(row)].depth;
    if (depth == 0)
        return -1;
    int up = row - 1;
    while (up >= 0 && rows_[std::size_t(up)].depth >= depth)
        --up;
    return up;
}

bool ViewTreeModel::isAncestor(int ancestor, int row) const {
    const Row& a = rows_[std::size_t(ancestor)];
    const Row& r = rows_[std::size_t(row)];
    if (a.depth >= r.depth)
        return false;
    return ancestorIndex(row, int(r.depth - a.depth)) == a.index;
}

int ViewTreeModel::branchEnd(int row) const {
    const std::uint32_t depth = rows_[std::size_t(row)].depth;
    std::size_t end = std::size_t(row) + 1;
    while (end < rows_.size() && rows_[end].depth > depth)
        ++end;
    return int(end) - 1;
}

std::size_t ViewTreeModel::countChildRows(std::size_t depth, std::uint32_t index) const {
    if (depth + 1 >= tree_.depth())
        return 0;
    const core::ViewNode& n = nodeAt(depth, index);
    const std::uint32_t children = tree_.childCount(depth, index);
    std::size_t count = children;
    for (std::uint32_t c = n.firstChild, end = c + children; c < end; ++c)
        if (nodeAt(depth + 1, c).expanded)
            count += countChildRows(depth + 1, c);
    return count;
}

void ViewTreeModel::appendChildRows(std::vector<Row>& out, std::size_t depth,
                                    std::uint32_t index) const {
    if (depth + 1 >= tree_.depth())
        return;
    const core::ViewNode& n = nodeAt(depth, index);
    const auto below = std::uint32_t(depth + 1);
    for (std::uint32_t c = n.firstChild, end = c + tree_.childCount(depth, index); c < end; ++c) {
        out.push_back({c, below});
        if (nodeAt(below, c).expanded)
            appendChildRows(out, below, c);
    }
}

void ViewTreeModel::showChildRows(int row) {
    const Row& r = rows_[std::size_t(row)];
    std::vector<Row> branch;
    branch.reserve(countChildRows(r.depth, r.index));
    appendChildRows(branch, r.depth, r.index);
    if (branch.empty())
        return;
    beginInsertRows({}, row + 1, row + int(branch.size()));
    rows_.insert(rows_.begin() + row + 1, branch.begin(), branch.end());
    endInsertRows();
}

void ViewTreeModel::expand(int row) {
    const Row& r = rows_[std::size_t(row)];
    if (nodeAt(r.depth, r.index).expanded)
        return;
    tree_.setExpanded(r.depth, r.index, true);
    showChildRows(row);
}

void ViewTreeModel::collapse(int row) {
    const Row& r = rows_[std::size_t(row)];
    if (!nodeAt(r.depth, r.index).expanded)
        return;
    const int end = branchEnd(row);
    tree_.setExpanded(r.depth, r.index, false);
    if (end == row)
        return;
    beginRemoveRows({}, row + 1, end);
    rows_.erase(rows_.begin() + row + 1, rows_.begin() + end + 1);
    endRemoveRows();
}

void ViewTreeModel::expandBranch(int row) {
    // The rows below are taken away and given back with every node of the
    // branch expanded: two changes of the list, a removal and an insertion,
    // whatever the branch's size.
    const Row r = rows_[std::size_t(row)];
    collapse(row);
    std::vector<std::pair<std::size_t, std::uint32_t>> pending{{r.depth, r.index}};
    while (!pending.empty()) {
        const auto [depth, index] = pending.back();
        pending.pop_back();
        tree_.setExpanded(depth, index, true);
        if (depth + 1 >= tree_.depth())
            continue;
        const core::ViewNode& n = nodeAt(depth, index);
        for (std::uint32_t c = n.firstChild, end = c + tree_.childCount(depth, index); c < end; ++c)
            pending.emplace_back(depth + 1, c);
    }
    showChildRows(row);
}
