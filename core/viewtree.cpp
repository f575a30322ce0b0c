#include "viewtree.h"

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
    if (texts_.size() + size > UINT32_MAX || level.size() >= UINT32_MAX)
        throw std::length_error("the tree is full");
    ViewNode node;
    node.textOffset = static_cast<std::uint32_t>(texts_.size());
    node.textSize = static_cast<std::uint32_t>(size);
    for (std::string_view piece : text)
        texts_.append(piece);
    node.image = image;
    node.selectedImage = selectedImage;
    const auto index = static_cast<std::uint32_t>(level.size());
    if (depth > 0) {
        auto& above = levels_[depth - 1];
        ViewNode& parent = above.back();
        if (parent.childCount == 0)
            parent.firstChild = index;
        ++parent.childCount;
        node.parent = static_cast<std::uint32_t>(above.size() - 1);
    }
    level.push_back(node);
    return index;
}

namespace {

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

void ViewTree::sortAll() {
    // Below the top, only the children of one node are sorted among
    // themselves, so a long level is taken a stretch at a time, each stretch
    // ending where a node's children end: the collation keys (made once per
    // node, not once per comparison) are held for one stretch, not for the
    // whole level.
    constexpr std::size_t kStretch = 65536;
    for (std::size_t d = 0; d < levels_.size(); ++d) {
        auto& level = levels_[d];
        if (level.empty())
            continue;
        std::vector<std::uint32_t> order(level.size());
        std::iota(order.begin(), order.end(), 0u);
        for (std::size_t begin = 0; begin < level.size();) {
            std::size_t end = d == 0 ? level.size() : std::min(level.size(), begin + kStretch);
            while (end < level.size() && level[end].parent == level[end - 1].parent)
                ++end;
            std::vector<std::string_view> texts;
            texts.reserve(end - begin);
            for (std::size_t i = begin; i < end; ++i)
                texts.emplace_back(text(level[i]));
            const platform::CollationKeys keys =
                platform::collationKeys(texts, platform::CaseRule::Respect);
            texts = {};
            // Children of one node lie side by side: each run of one parent
            // (the whole level at the top) is sorted apart.
            for (std::size_t first = begin; first < end;) {
                std::size_t last = first + 1;
                while (last < end && (d == 0 || level[last].parent == level[first].parent))
                    ++last;
                std::stable_sort(order.begin() + std::ptrdiff_t(first),
                                 order.begin() + std::ptrdiff_t(last),
                                 [&](std::uint32_t a, std::uint32_t b) {
                                     return keys[a - begin] < keys[b - begin];
                                 });
                first = last;
            }
            begin = end;
        }
        reorder(level, order);
        // The children moved with their parents: point them at the new places.
        if (d + 1 < levels_.size()) {
            auto& below = levels_[d + 1];
            for (std::uint32_t i = 0; i < level.size(); ++i)
                for (std::uint32_t c = 0; c < level[i].childCount; ++c)
                    below[level[i].firstChild + c].parent = i;
        }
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
