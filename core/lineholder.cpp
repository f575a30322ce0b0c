#include "lineholder.h"

#include "platform/text.h"

#include <algorithm>
#include <iterator>

namespace core {
namespace {

bool keyLess(const auto& a, const auto& b) { return a.key < b.key; }

} // namespace

void LineHolder::clear() {
    entries_.clear();
    pending_.clear();
}

void LineHolder::add(std::string_view line) {
    Entry entry{std::string(line), platform::collationKey(line, platform::CaseRule::Ignore)};
    if (sorted_)
        pending_.push_back(std::move(entry));
    else
        entries_.push_back(std::move(entry));
}

void LineHolder::setSorted(bool on) {
    if (on == sorted_)
        return;
    if (!on) {
        settle();
        sorted_ = false;
        return;
    }
    std::stable_sort(entries_.begin(), entries_.end(), keyLess<Entry, Entry>);
    sorted_ = true;
}

void LineHolder::assign(const std::vector<std::string>& lines) {
    clear();
    entries_.reserve(lines.size());
    for (const auto& line : lines)
        add(line);
}

std::size_t LineHolder::count() const {
    settle();
    return entries_.size();
}

const std::string& LineHolder::at(std::size_t index) const {
    settle();
    return entries_.at(index).line;
}

void LineHolder::settle() const {
    if (pending_.empty())
        return;
    // Inserting one line after another keeps the first of equal lines and
    // drops each later one, also when an equal line was held before.
    std::stable_sort(pending_.begin(), pending_.end(), keyLess<Entry, Entry>);
    std::vector<Entry> merged;
    merged.reserve(entries_.size() + pending_.size());
    auto held = entries_.begin();
    const std::string* lastAdded = nullptr;
    for (auto& entry : pending_) {
        while (held != entries_.end() && held->key < entry.key)
            merged.push_back(std::move(*held++));
        bool heldEqual = held != entries_.end() && held->key == entry.key;
        bool addedEqual = lastAdded && *lastAdded == entry.key;
        if (heldEqual || addedEqual)
            continue;
        merged.push_back(std::move(entry));
        lastAdded = &merged.back().key;
    }
    std::move(held, entries_.end(), std::back_inserter(merged));
    entries_ = std::move(merged);
    pending_.clear();
}

} // namespace core
