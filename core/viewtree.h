#pragma once

// A tree of node texts as the shell shows it, kept level by level: the
// children of a node lie side by side in the next level, so a tree of any
// size is a few vectors and moving a node moves its whole branch. The texts
// lie end to end in one buffer of the tree; a node knows where its own is.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct ViewNode {
    static constexpr std::uint32_t kNone = UINT32_MAX;

    std::uint32_t textOffset = 0; // in the tree's text buffer; cp1251
    std::uint32_t parent = kNone; // index in the level above
    // Index in the level below of the first child; the children of a node
    // run up to the first child of the next node in the level (or to the
    // end of the level below): see ViewTree::childCount.
    std::uint32_t firstChild = 0;
    std::uint16_t textSize = 0;
    std::uint8_t image : 4 = 0;
    std::uint8_t selectedImage : 4 = 1;
    bool expanded = false;
};
// A tree of a million lines holds well over a million nodes.
static_assert(sizeof(ViewNode) == 16);

class ViewTree {
public:
    ViewTree() : levels_(1) {}
    explicit ViewTree(std::size_t depth) : levels_(depth) {}

    std::size_t depth() const { return levels_.size(); }
    const std::vector<ViewNode>& level(std::size_t depth) const { return levels_[depth]; }
    // The number of children of node `index` of a level.
    std::uint32_t childCount(std::size_t depth, std::uint32_t index) const {
        if (depth + 1 >= levels_.size())
            return 0;
        const auto& level = levels_[depth];
        const std::size_t end =
            index + 1 < level.size() ? level[index + 1].firstChild : levels_[depth + 1].size();
        return static_cast<std::uint32_t>(end - level[index].firstChild);
    }
    std::size_t nodeCount() const;
    bool empty() const { return levels_.empty() || levels_[0].empty(); }

    std::string_view text(const ViewNode& node) const {
        return std::string_view(texts_).substr(node.textOffset, node.textSize);
    }

    // Room for this many nodes in a level and this many bytes of text, for
    // a builder that counted them first: a tree built to its size needs no
    // room given back when it is complete.
    void reserve(std::size_t depth, std::size_t nodes) { levels_[depth].reserve(nodes); }
    void reserveText(std::size_t bytes) { texts_.reserve(bytes); }

    // Adds a node as the last child of the last node of the level above
    // (or as the last top-level node) and returns its index in its level.
    // Nodes must be added so that each node's children follow one another.
    // The text is the pieces end to end.
    std::uint32_t addNode(std::size_t depth, std::initializer_list<std::string_view> text,
                          std::uint8_t image, std::uint8_t selectedImage);
    std::uint32_t addNode(std::size_t depth, std::string_view text, std::uint8_t image,
                          std::uint8_t selectedImage) {
        return addNode(depth, {text}, image, selectedImage);
    }

    // Sorts the children of every node, and the top level, by node text with
    // the user's locale collation, letter case counting; the children of
    // the nodes of a level stay in the order of their parents. The tree is
    // taken to be complete: the room its vectors grew into is given back.
    void sortAll();

    void expandAll();
    // Marks one node expanded or not: the shell keeps what it shows in the
    // node itself.
    void setExpanded(std::size_t depth, std::uint32_t index, bool on) {
        levels_[depth][index].expanded = on;
    }

private:
    // For each group of a level (the children of a node of the level
    // above, the whole level at the top), whether its nodes are out of
    // order, as sortAll finds them before it moves that level.
    std::vector<char> groupsOutOfOrder(std::size_t depth,
                                       const std::vector<std::uint32_t>& groupSizes) const;

    std::vector<std::vector<ViewNode>> levels_;
    std::string texts_;
};

} // namespace core
