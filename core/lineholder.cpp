#include "lineholder.h"

#include "platform/parallelfor.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdint>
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
    for (std::size_t i = 0; i < records_.size(); ++i)
        records_[i].key = keys.spans[i];
    keys_ = std::move(keys.parts);
    keysDropped_ = false;
}

LineHolder::Record LineHolder::store(std::string_view line) {
    return store(line, platform::collationKey(line, platform::CaseRule::Ignore));
}

LineHolder::Record LineHolder::store(std::string_view line, std::string_view key) {
    if (keys_.empty() || keys_.back().size() + key.size() > UINT32_MAX)
        keys_.emplace_back();
    if (lines_.size() + line.size() > UINT32_MAX || key.size() > UINT16_MAX ||
        keys_.size() > UINT16_MAX + std::size_t(1))
        throw std::length_error("the line holder is full");
    std::string& part = keys_.back();
    Record r{static_cast<std::uint32_t>(lines_.size()),
             static_cast<std::uint32_t>(line.size()),
             {static_cast<std::uint32_t>(part.size()), static_cast<std::uint16_t>(key.size()),
              static_cast<std::uint16_t>(keys_.size() - 1)}};
    lines_.append(line);
    part.append(key);
    return r;
}

std::vector<LineHolder::Record> LineHolder::storeAll(const std::vector<std::string_view>& lines,
                                                     std::string* owner) {
    // The keys are made all at once, which shares the work among threads.
    platform::CollationKeys keys = platform::collationKeys(lines, platform::CaseRule::Ignore);
    std::size_t total = 0;
    for (const auto& line : lines)
        total += line.size();
    if (owner && !lines_.empty())
        throw std::logic_error("a holder with text takes none over");
    if ((owner ? owner->size() : lines_.size() + total) > UINT32_MAX ||
        keys_.size() + keys.parts.size() > UINT16_MAX)
        throw std::length_error("the line holder is full");
    if (!owner)
        lines_.reserve(lines_.size() + total);
    // The made keys are taken over part by part, never copied; the parts
    // come after those the holder has.
    const std::size_t partBase = keys_.size();
    for (std::string& part : keys.parts)
        keys_.push_back(std::move(part));
    std::vector<Record> records;
    records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        platform::CollationKeys::Span key = keys.spans[i];
        key.part = static_cast<std::uint16_t>(partBase + key.part);
        std::size_t offset = lines_.size();
        if (owner) {
            // Offsets, not pointers: a short text moves with its bytes.
            const auto at = reinterpret_cast<std::uintptr_t>(lines[i].data()) -
                            reinterpret_cast<std::uintptr_t>(owner->data());
            if (at > owner->size() || lines[i].size() > owner->size() - at)
                throw std::logic_error("a line outside the text taken over");
            offset = at;
        } else {
            lines_.append(lines[i]);
        }
        records.push_back(Record{static_cast<std::uint32_t>(offset),
                                 static_cast<std::uint32_t>(lines[i].size()), key});
    }
    if (owner)
        lines_ = std::move(*owner);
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

void LineHolder::assign(std::string&& text, const std::vector<std::string_view>& lines) {
    clear();
    std::vector<Record> stored = storeAll(lines, &text);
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
