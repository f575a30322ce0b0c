#include "lineholder.h"

#include "platform/parallelfor.h"
#include "platform/text.h"

#include <algorithm>
#include <stdexcept>

namespace core {
namespace {

// The lines one thread filters or hashes when a long list is shared out.
constexpr std::size_t kLinesPerPiece = 8192;

// Below this many lines, keying every line costs less than making the hash.
constexpr std::size_t kHashFrom = 4096;

// The hashes of the kept lines in one open-addressed table, which the
// threads that weigh the other lines probe at once.
class HashSet {
public:
    explicit HashSet(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2)
            size *= 2;
        slots_.assign(size, 0);
        mask_ = size - 1;
    }
    void insert(std::uint64_t hash) {
        if (hash == 0) {
            zero_ = true;
            return;
        }
        std::size_t i = home(hash);
        while (slots_[i] != 0 && slots_[i] != hash)
            i = (i + 1) & mask_;
        slots_[i] = hash;
    }
    bool contains(std::uint64_t hash) const {
        if (hash == 0)
            return zero_;
        for (std::size_t i = home(hash); slots_[i] != 0; i = (i + 1) & mask_)
            if (slots_[i] == hash)
                return true;
        return false;
    }

private:
    // The hashes' low bits follow the texts' last bytes: spread them first.
    std::size_t home(std::uint64_t h) const {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return static_cast<std::size_t>(h) & mask_;
    }

    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;
    bool zero_ = false;
};

} // namespace

void LineHolder::clear() {
    lines_.clear();
    keys_.clear();
    records_.clear();
    pending_.clear();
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
    const platform::CollationKeys keys = platform::collationKeys(lines, platform::CaseRule::Ignore);
    std::size_t total = 0;
    for (const auto& line : lines)
        total += line.size();
    lines_.reserve(lines_.size() + total);
    keys_.reserve(keys_.size() + keys.keys.size());
    std::vector<Record> records;
    records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        records.push_back(store(lines[i], keys[i]));
    return records;
}

void LineHolder::add(std::string_view line) {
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
    // What adding the lines one by one does, with the keys made at once.
    std::vector<Record> stored = storeAll(lines);
    if (sorted_)
        pending_ = std::move(stored);
    else
        records_ = std::move(stored);
}

void LineHolder::assignKept(const std::vector<std::string_view>& lines,
                            const std::function<bool(std::string_view)>& keep) {
    clear();
    // Out: left out, no key needed; Kept: kept; Rival: left out, but it may
    // equal a kept line, so it is given a key to find out.
    enum : char { Out, Kept, Rival };
    std::vector<char> state(lines.size(), Out);
    platform::parallelFor(lines.size(), kLinesPerPiece,
                          [&](std::size_t, std::size_t first, std::size_t last) {
                              for (std::size_t i = first; i < last; ++i)
                                  state[i] = keep(lines[i]) ? Kept : Out;
                          });
    if (sorted_) {
        // A line left out matters only when it comes before an equal kept
        // line, which it then keeps out; equal lines hash equal, so only lines
        // whose hash is that of a kept line are given a key.
        const platform::PrimaryHash* hash =
            lines.size() >= kHashFrom ? platform::primaryHash() : nullptr;
        std::size_t kept = 0;
        for (char s : state)
            kept += s == Kept;
        HashSet keptHashes(hash ? kept : 0);
        if (hash)
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (state[i] == Kept)
                    keptHashes.insert(hash->of(lines[i]));
        platform::parallelFor(
            lines.size(), kLinesPerPiece, [&](std::size_t, std::size_t first, std::size_t last) {
                for (std::size_t i = first; i < last; ++i)
                    if (state[i] == Out && (!hash || keptHashes.contains(hash->of(lines[i]))))
                        state[i] = Rival;
            });
    }
    std::vector<std::string_view> keyed;
    std::vector<std::uint8_t> keyedIsKept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (state[i] == Out)
            continue;
        keyed.push_back(lines[i]);
        keyedIsKept.push_back(state[i] == Kept);
    }
    if (!sorted_) {
        // Appended as they come, as add() does while the flag is off.
        records_ = storeAll(keyed);
        return;
    }
    const std::vector<Record> keyedRecords = storeAll(keyed);
    // The first of each run of equal lines in file order is the one held.
    std::vector<std::uint32_t> order(keyedRecords.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    platform::sharedStableSort(
        order,
        [&](std::uint32_t a, std::uint32_t b) {
            return compare(keyedRecords[a], keyedRecords[b]) < 0;
        },
        kLinesPerPiece);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Record& r = keyedRecords[order[i]];
        const bool first = i == 0 || !equal(keyedRecords[order[i - 1]], r);
        if (first && keyedIsKept[order[i]])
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
    pending_.clear();
    compact();
}

} // namespace core
