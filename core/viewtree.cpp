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

void ViewTree::sortAll() {
    for (std::size_t d = 0; d < levels_.size(); ++d) {
        auto& level = levels_[d];
        if (level.empty())
            continue;
        // The keys are made once per node, not once per comparison.
        std::vector<std::string_view> texts;
        texts.reserve(level.size());
        for (const ViewNode& node : level)
            texts.emplace_back(text(node));
        const platform::CollationKeys keys =
            platform::collationKeys(texts, platform::CaseRule::Respect);
        std::vector<std::uint32_t> order(level.size());
        std::iota(order.begin(), order.end(), 0u);
        auto sortRange = [&](std::uint32_t first, std::uint32_t count) {
            std::stable_sort(order.begin() + first, order.begin() + first + count,
                             [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
        };
        if (d == 0) {
            sortRange(0, static_cast<std::uint32_t>(level.size()));
        } else {
            for (const auto& parent : levels_[d - 1])
                if (parent.childCount > 0)
                    sortRange(parent.firstChild, parent.childCount);
        }
        std::vector<ViewNode> sorted;
        sorted.reserve(level.size());
        for (auto i : order)
            sorted.push_back(level[i]);
        level = std::move(sorted);
        // The children moved with their parents: point them at the new places.
        if (d + 1 < levels_.size()) {
            auto& below = levels_[d + 1];
            for (std::uint32_t i = 0; i < level.size(); ++i)
                for (std::uint32_t c = 0; c < level[i].childCount; ++c)
                    below[level[i].firstChild + c].parent = i;
        }
    }
}

void ViewTree::expandAll() {
    for (auto& level : levels_)
        for (auto& node : level)
            node.expanded = true;
}

} // namespace core
