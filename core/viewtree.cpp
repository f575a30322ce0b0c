#include "viewtree.h"

#include "platform/parallelfor.h"
#include "platform/text.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace core {

std::size_t ViewTree::nodeCount() const {
    std::size_t n = 0;
    for (const auto& level : levels_)
        n += level.size();
    return n;
}

std::uint32_t ViewTree::addNode(std::size_t depth, std::initializer_list<std::string_view> text,
                                std::uint8_t image, std::uint8_t selectedImage) {
    auto& level = levels_[depth];
    std::size_t size = 0;
    for (std::string_view piece : text)
        size += piece.size();
    if (texts_.size() + size > UINT32_MAX || level.size() >= UINT32_MAX || size > UINT16_MAX)
        throw std::length_error("the tree is full");
    if (depth > 0 && levels_[depth - 1].empty())
        throw std::logic_error("a child without a parent");
    ViewNode node;
    node.textOffset = static_cast<std::uint32_t>(texts_.size());
    node.textSize = static_cast<std::uint16_t>(size);
    for (std::string_view piece : text)
        texts_.append(piece);
    node.image = image & 0xF;
    node.selectedImage = selectedImage & 0xF;
    // The children to come are the next nodes of the level below.
    if (depth + 1 < levels_.size())
        node.firstChild = static_cast<std::uint32_t>(levels_[depth + 1].size());
    if (depth > 0)
        node.parent = static_cast<std::uint32_t>(levels_[depth - 1].size() - 1);
    const auto index = static_cast<std::uint32_t>(level.size());
    level.push_back(node);
    return index;
}

namespace {

// The nodes one thread compares at a time when a long level is checked.
constexpr std::size_t kNodesPerPiece = 8192;

// Puts level[order[i]] at i for every i, moving each node once along the
// cycles of the order, without a second copy of the level; the order is
// used up.
void reorder(std::vector<ViewNode>& level, std::vector<std::uint32_t>& order) {
    constexpr std::uint32_t kPlaced = ViewNode::kNone;
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        if (order[i] == kPlaced)
            continue;
        const ViewNode held = level[i];
        std::uint32_t j = i;
        for (;;) {
            const std::uint32_t from = order[j];
            order[j] = kPlaced;
            if (from == i) {
                level[j] = held;
                break;
            }
            level[j] = level[from];
            j = from;
        }
    }
}

} // namespace

std::vector<char> ViewTree::groupsOutOfOrder(std::size_t depth,
                                             const std::vector<std::uint32_t>& groupSizes) const {
    const auto& level = levels_[depth];
    const bool top = depth == 0;
    const std::size_t groups = top ? 1 : levels_[depth - 1].size();
    std::vector<char> outOfOrder(groups, 0);
    if (level.size() < 2)
        return outOfOrder;
    // Where each node's group begins, as the level lies now: a node sorting
    // before the one in front of it puts its group out of order unless it
    // begins the group.
    std::vector<std::uint32_t> groupAt(top ? 0 : level.size());
    std::vector<char> begins(level.size(), 0);
    begins[0] = 1;
    for (std::size_t g = 0; !top && g < groups; ++g) {
        const std::uint32_t start = levels_[depth - 1][g].firstChild;
        if (groupSizes[g] > 0)
            begins[start] = 1;
        for (std::uint32_t c = 0; c < groupSizes[g]; ++c)
            groupAt[start + c] = static_cast<std::uint32_t>(g);
    }
    std::vector<std::uint32_t> nodes(level.size());
    std::iota(nodes.begin(), nodes.end(), 0u);
    const auto makeCompare = [this, &level, &begins] {
        return
            [this, &level, &begins, comparer = platform::TextComparer(platform::CaseRule::Respect)](
                std::uint32_t a, std::uint32_t b) mutable {
                // Nodes of two groups are never out of order with each other.
                return begins[b] ? -1 : comparer.compare(text(level[a]), text(level[b]));
            };
    };
    std::vector<std::size_t> places;
    // A level has fewer places out of order than nodes: every one is found.
    (void)platform::placesOutOfOrder(nodes, makeCompare, kNodesPerPiece, level.size(), places);
    for (std::size_t at : places)
        outOfOrder[top ? 0 : groupAt[at]] = 1;
    return outOfOrder;
}

void ViewTree::sortAll() {
    // Level by level from the top: a level's nodes are put group by group,
    // a group being the children of one node of the level above in that
    // level's new order (the whole level at the top), each group sorted by
    // text. Groups are taken a stretch at a time, so the collation keys (made
    // once per node, not once per comparison) are held for one stretch, not
    // for the whole level.
    constexpr std::size_t kStretch = 65536;
    // The sizes of this level's groups, by their parents' new places.
    std::vector<std::uint32_t> groupSizes;
    for (std::size_t d = 0; d < levels_.size(); ++d) {
        auto& level = levels_[d];
        const bool top = d == 0;
        const bool hasBelow = d + 1 < levels_.size();
        // The trees are built from a holder's lines, which are in an order
        // close to the nodes' own: most groups are in order already, and
        // keep it without a key made (a stable sort leaves them so).
        const std::vector<char> outOfOrder = groupsOutOfOrder(d, groupSizes);
        // Each node's children count, read before the node moves.
        std::vector<std::uint32_t> counts;
        if (hasBelow) {
            counts.resize(level.size());
            for (std::uint32_t i = 0; i < level.size(); ++i)
                counts[i] = childCount(d, i);
        }
        const std::size_t groups = top ? 1 : levels_[d - 1].size();
        auto groupStart = [&](std::size_t g) -> std::uint32_t {
            return top ? 0 : levels_[d - 1][g].firstChild;
        };
        auto groupSize = [&](std::size_t g) -> std::uint32_t {
            return top ? static_cast<std::uint32_t>(level.size()) : groupSizes[g];
        };
        std::vector<std::uint32_t> order; // the node that goes to each place
        order.reserve(level.size());
        std::vector<std::uint32_t> newStarts(groups);
        for (std::size_t first = 0; first < groups;) {
            // A stretch of whole groups.
            std::size_t last = first, nodes = 0;
            while (last < groups && (nodes == 0 || nodes + groupSize(last) <= kStretch))
                nodes += groupSize(last++);
            // Keys for the groups out of order only.
            std::vector<std::string_view> texts;
            texts.reserve(nodes);
            for (std::size_t g = first; g < last; ++g)
                if (outOfOrder[g])
                    for (std::uint32_t c = 0; c < groupSize(g); ++c)
                        texts.push_back(text(level[groupStart(g) + c]));
            const platform::CollationKeys keys =
                platform::collationKeys(texts, platform::CaseRule::Respect);
            texts = std::vector<std::string_view>();
            std::vector<std::uint32_t> local;
            for (std::size_t g = first, k = 0; g < last; ++g) {
                newStarts[g] = static_cast<std::uint32_t>(order.size());
                if (!outOfOrder[g]) {
                    for (std::uint32_t c = 0; c < groupSize(g); ++c)
                        order.push_back(groupStart(g) + c);
                    continue;
                }
                local.resize(groupSize(g));
                std::iota(local.begin(), local.end(), static_cast<std::uint32_t>(k));
                std::stable_sort(local.begin(), local.end(), [&](std::uint32_t a, std::uint32_t b) {
                    return keys[a] < keys[b];
                });
                for (std::uint32_t at : local)
                    order.push_back(groupStart(g) + (at - static_cast<std::uint32_t>(k)));
                k += groupSize(g);
            }
            first = last;
        }
        // The children counts in the new order: the next level's group sizes.
        std::vector<std::uint32_t> nextSizes;
        if (hasBelow) {
            nextSizes.resize(level.size());
            for (std::size_t p = 0; p < order.size(); ++p)
                nextSizes[p] = counts[order[p]];
            counts = std::vector<std::uint32_t>();
        }
        reorder(level, order);
        order = std::vector<std::uint32_t>();
        // Parents point at their groups' new places, and the nodes at their
        // parents' (the children of a node keep pointing at their old places
        // in the level below until it is done).
        if (!top) {
            auto& above = levels_[d - 1];
            for (std::size_t g = 0; g < groups; ++g) {
                above[g].firstChild = newStarts[g];
                for (std::uint32_t c = 0; c < groupSizes[g]; ++c)
                    level[newStarts[g] + c].parent = static_cast<std::uint32_t>(g);
            }
        }
        groupSizes = std::move(nextSizes);
    }
    // The tree is complete: the room its vectors grew into beyond its
    // nodes and texts goes, one vector at a time.
    for (auto& level : levels_)
        level.shrink_to_fit();
    texts_.shrink_to_fit();
}

void ViewTree::expandAll() {
    for (auto& level : levels_)
        for (auto& node : level)
            node.expanded = true;
}

} // namespace core
