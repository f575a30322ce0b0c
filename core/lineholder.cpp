#include "lineholder.h"

#include "platform/text.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace core {

void LineHolder::clear() {
    lines_.clear();
    keys_.clear();
    records_.clear();
    pending_.clear();
}

LineHolder::Record LineHolder::store(std::string_view line) {
    const std::string key = platform::collationKey(line, platform::CaseRule::Ignore);
    if (lines_.size() + line.size() > UINT32_MAX || keys_.size() + key.size() > UINT32_MAX)
        throw std::length_error("the line holder is full");
    Record r{static_cast<std::uint32_t>(lines_.size()), static_cast<std::uint32_t>(line.size()),
             static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size())};
    lines_.append(line);
    keys_.append(key);
    return r;
}

void LineHolder::add(std::string_view line) {
    const Record r = store(line);
    if (sorted_)
        pending_.push_back(r);
    else
        records_.push_back(r);
}

void LineHolder::sortRecords(std::vector<Record>& records) const {
    std::stable_sort(records.begin(), records.end(),
                     [this](const Record& a, const Record& b) { return key(a) < key(b); });
}

void LineHolder::setSorted(bool on) {
    if (on == sorted_)
        return;
    if (!on) {
        settle();
        sorted_ = false;
        return;
    }
    sortRecords(records_);
    compact();
    sorted_ = true;
}

void LineHolder::compact() const {
    std::string laidOut;
    laidOut.reserve(lines_.size());
    for (Record& r : records_) {
        const std::string_view line = text(r);
        r.lineOffset = static_cast<std::uint32_t>(laidOut.size());
        laidOut.append(line);
    }
    lines_ = std::move(laidOut);
}

void LineHolder::assign(const std::vector<std::string>& lines) {
    assign(std::vector<std::string_view>(lines.begin(), lines.end()));
}

void LineHolder::assign(const std::vector<std::string_view>& lines) {
    clear();
    std::size_t total = 0;
    for (const auto& line : lines)
        total += line.size();
    lines_.reserve(total);
    keys_.reserve(total * 2);
    (sorted_ ? pending_ : records_).reserve(lines.size());
    for (const auto& line : lines)
        add(line);
}

void LineHolder::assignKept(const std::vector<std::string_view>& lines,
                            const std::function<bool(std::string_view)>& keep) {
    clear();
    std::vector<char> kept(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        kept[i] = keep(lines[i]);
    if (!sorted_) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (kept[i])
                add(lines[i]);
        return;
    }
    // A line left out matters only when it comes before an equal kept line,
    // which it then keeps out; equal lines hash equal, so only lines whose
    // hash is that of a kept line are weighed.
    const platform::PrimaryHash* hash = platform::primaryHash();
    std::unordered_set<std::uint64_t> keptHashes;
    if (hash)
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (kept[i])
                keptHashes.insert(hash->of(lines[i]));
    std::vector<Record> weighed;
    std::vector<char> weighedKept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!kept[i] && hash && !keptHashes.contains(hash->of(lines[i])))
            continue;
        weighed.push_back(store(lines[i]));
        weighedKept.push_back(kept[i]);
    }
    // The first of each run of equal lines in file order is the one held.
    std::vector<std::uint32_t> order(weighed.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return key(weighed[a]) < key(weighed[b]);
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Record& r = weighed[order[i]];
        const bool first = i == 0 || key(weighed[order[i - 1]]) != key(r);
        if (first && weighedKept[order[i]])
            records_.push_back(r);
    }
    compact();
}

void LineHolder::mergePending() const {
    // Inserting one line after another keeps the first of equal lines and
    // drops each later one, also when an equal line was held before.
    sortRecords(pending_);
    std::vector<Record> merged;
    merged.reserve(records_.size() + pending_.size());
    auto held = records_.begin();
    std::string_view lastAdded;
    bool added = false;
    for (const Record& r : pending_) {
        const std::string_view k = key(r);
        while (held != records_.end() && key(*held) < k)
            merged.push_back(*held++);
        const bool heldEqual = held != records_.end() && key(*held) == k;
        if (heldEqual || (added && lastAdded == k))
            continue;
        merged.push_back(r);
        lastAdded = k;
        added = true;
    }
    merged.insert(merged.end(), held, records_.end());
    records_ = std::move(merged);
    pending_.clear();
    compact();
}

} // namespace core
