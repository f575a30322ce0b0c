#pragma once

// The rows a directory tree shows, as a flat list: each row is a node of
// core's tree that is on show (a top-level node, or a child of a node on
// show and expanded), in the order top to bottom. The nodes stay in core's
// level vectors; a row is its node's place there, and expanding or
// collapsing a node inserts or removes the rows of its branch. Whether a node
// is expanded is the node's own flag: nothing is made per node that is not
// on show.

#include "core/viewtree.h"

#include <QAbstractListModel>
#include <QIcon>
#include <cstdint>
#include <functional>
#include <vector>

class ViewTreeModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The characters at the end of an entry's text that hold its code, the
    // blank before it too: " [495]", " (917)". 0 for the groups and for an
    // entry that ends in no code.
    static constexpr int CodeLengthRole = Qt::UserRole;

    explicit ViewTreeModel(QObject* parent = nullptr);

    // Shows a new tree: the nodes core built expanded are expanded. The model
    // owns the tree and keeps each node's expanded flag up to date in it.
    void setTree(core::ViewTree tree);
    const core::ViewTree& tree() const { return tree_; }

    // The two node images: image 0 and image 1.
    void setImages(const QPixmap& image0, const QPixmap& image1);

    // Where the hint of a node (its depth and index in its level) is made,
    // each time it is shown; an empty text is no hint of the node's own.
    using HintSource = std::function<QString(const core::ViewTree&, std::size_t, std::uint32_t)>;
    void setHintSource(HintSource source) { hintSource_ = std::move(source); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The view's type-ahead (a text at the start of a row's text, letter case
    // aside, from a row on, round to the top) reads the nodes' own bytes, not
    // a converted text per row: a long tree answers at once. Other matches
    // are the base's.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;

    // The node of a row; nullptr for an index that is no row.
    const core::ViewNode* node(const QModelIndex& index) const;
    // The level of a row's node: 0 for a top-level node.
    int depth(int row) const { return int(rows_[std::size_t(row)].depth); }
    bool isExpanded(int row) const;
    bool hasChildNodes(int row) const;
    // Whether the node of a row is the last child of its parent (or the last
    // top-level node); the levels above a row's node by their depth too.
    bool isLastChild(int row, int depth) const;
    // The row of the parent of a row's node; -1 for a top-level node.
    int parentRow(int row) const;
    // Whether the node of row `ancestor` lies above the node of row `row`.
    bool isAncestor(int ancestor, int row) const;
    // The last row of the branch a row's node has on show: the row itself
    // for a closed node or a leaf.
    int branchEnd(int row) const;
    // The code of a row's entry, the text within its brackets (cp1251);
    // empty for a group or an entry that ends in no code.
    std::string_view entryCode(int row) const;
    // The text of the top-level node a row lies under, its own at the top.
    std::string_view groupText(int row) const;

    // Expands or collapses the node of a row; the rows of its branch come or
    // go below it. A collapsed node's expanded children stay expanded, to
    // show so again when it is expanded.
    void expand(int row);
    void collapse(int row);
    // Expands the node of a row and every node of its branch.
    void expandBranch(int row);

private:
    struct Row {
        std::uint32_t index; // in the node's level
        std::uint32_t depth;
    };
    const core::ViewNode& nodeAt(std::size_t depth, std::uint32_t index) const {
        return tree_.level(depth)[index];
    }
    int codeLength(int row) const;
    // The node at depth and index of an ancestor `levels` above the row's node.
    std::uint32_t ancestorIndex(int row, int levels) const;
    // The rows of the node's children on show, branch by branch: their
    // number, and the rows appended.
    std::size_t countChildRows(std::size_t depth, std::uint32_t index) const;
    void appendChildRows(std::vector<Row>& out, std::size_t depth, std::uint32_t index) const;
    void showChildRows(int row);
    QVariant entryHint(int row) const;

    core::ViewTree tree_;
    std::vector<Row> rows_;
    QIcon icons_[2][2];
    HintSource hintSource_;
};
