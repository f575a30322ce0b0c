#include "lineholder.h"

#include "platform/parallelfor.h"
#include "platform/text.h"

#include <algorithm>
#include <stdexcept>

namespace core {
namespace {

// The lines one thread sorts when a long list is shared out.
constexpr std::size_t kLinesPerPiece = 8192;

} // namespace

void LineHolder::clear() {
    lines_.clear();
    keys_.clear();
    keysDropped_ = false;
    records_.clear();
    pending_.clear();
}

void LineHolder::dropKeys() const {
    keys_ = {};
    keysDropped_ = true;
}

void LineHolder::ensureKeys() const {
    if (!keysDropped_)
        return;
    // Nothing waits to be merged while the keys are gone: every record is held.
    std::vector<std::string_view> texts;
    texts.reserve(records_.size());
    for (const Record& r : records_)
        texts.push_back(text(r));
    platform::CollationKeys keys = platform::collationKeys(texts, platform::CaseRule::Ignore);
    texts = {};
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const std::size_t start = i == 0 ? 0 : keys.ends[i - 1];
        records_[i].keyOffset = static_cast<std::uint32_t>(start);
        records_[i].keySize = static_cast<std::uint32_t>(keys.ends[i] - start);
    }
    keys_ = std::move(keys.keys);
    keysDropped_ = false;
}

LineHolder::Record LineHolder::store(std::string_view line) {
    return store(line, platform::collationKey(line, platform::CaseRule::Ignore));
}

LineHolder::Record LineHolder::store(std::string_view line, std::string_view key) {
    if (lines_.size() + line.size() > UINT32_MAX || keys_.size() + key.size() > UINT32_MAX)
        throw std::length_error("the line holder is full");
    Record r{static_cast<std::uint32_t>(lines_.size()), static_cast<std::uint32_t>(line.size()),
             static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size())};
    lines_.append(line);
    keys_.append(key);
    return r;
}

std::vector<LineHolder::Record> LineHolder::storeAll(const std::vector<std::string_view>& lines) {
    // The keys are made all at once, which shares the work among threads.
    platform::CollationKeys keys = platform::collationKeys(lines, platform::CaseRule::Ignore);
    std::size_t total = 0;
    for (const auto& line : lines)
        total += line.size();
    if (lines_.size() + total > UINT32_MAX || keys_.size() + keys.keys.size() > UINT32_MAX)
        throw std::length_error("the line holder is full");
    lines_.reserve(lines_.size() + total);
    // A holder that has no keys yet (one filled from its file) takes the
    // made keys over whole instead of holding a second copy of them.
    const std::size_t keyBase = keys_.size();
    if (keys_.empty())
        keys_ = std::move(keys.keys);
    else
        keys_.append(keys.keys);
    std::vector<Record> records;
    records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t keyStart = i == 0 ? 0 : keys.ends[i - 1];
        records.push_back(Record{static_cast<std::uint32_t>(lines_.size()),
                                 static_cast<std::uint32_t>(lines[i].size()),
                                 static_cast<std::uint32_t>(keyBase + keyStart),
                                 static_cast<std::uint32_t>(keys.ends[i] - keyStart)});
        lines_.append(lines[i]);
    }
    return records;
}

void LineHolder::add(std::string_view line) {
    ensureKeys();
    const Record r = store(line);
    if (sorted_)
        pending_.push_back(r);
    else
        records_.push_back(r);
}

void LineHolder::sortRecords(std::vector<Record>& records) const {
    platform::sharedStableSort(
        records, [this](const Record& a, const Record& b) { return compare(a, b) < 0; },
        kLinesPerPiece);
}

void LineHolder::setSorted(bool on) {
    if (on == sorted_)
        return;
    if (!on) {
        flushPending();
        sorted_ = false;
        return;
    }
    ensureKeys();
    sortRecords(records_);
    dropKeys();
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
    // What adding the lines one by one does, with the keys made at once.
    std::vector<Record> stored = storeAll(lines);
    if (sorted_)
        pending_ = std::move(stored);
    else
        records_ = std::move(stored);
}

void LineHolder::mergePending() const {
    // Inserting one line after another keeps the first of equal lines and
    // drops each later one, also when an equal line was held before.
    sortRecords(pending_);
    std::vector<Record> merged;
    merged.reserve(records_.size() + pending_.size());
    auto held = records_.begin();
    const Record* lastAdded = nullptr;
    for (const Record& r : pending_) {
        int order = 1;
        while (held != records_.end() && (order = compare(*held, r)) < 0)
            merged.push_back(*held++);
        const bool heldEqual = held != records_.end() && order == 0;
        if (heldEqual || (lastAdded && equal(*lastAdded, r)))
            continue;
        merged.push_back(r);
        lastAdded = &r;
    }
    merged.insert(merged.end(), held, records_.end());
    records_ = std::move(merged);
    // Its room goes too: after a file's lines are merged in it is as large
    // as the holder.
    pending_ = {};
    // The keys go before the lines are laid out anew: the holder holds one
    // of its three large buffers the less while the lines are copied.
    dropKeys();
    compact();
}

} // namespace core
