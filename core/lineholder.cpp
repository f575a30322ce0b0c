#include "lineholder.h"

#include "platform/parallelfor.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace core {
namespace {

// The lines one thread keys at a time when a long list is shared out.
constexpr std::size_t kLinesPerPiece = 8192;

// A list with more than one line in this many out of order is sorted by its
// keys. Files come in order but for a few lines, and so does a holder with a
// few lines added: those are put in order by comparing lines, with no keys.
constexpr std::size_t kLinesPerPlaceOutOfOrder = 128;

// A long list is sorted a bucket at a time: lines in a bucket of about this
// many have their keys made and compared together, and only theirs are held.
constexpr std::size_t kLinesPerBucket = 16384;

// The lines picked from the list for each bucket to find the buckets' bounds.
constexpr std::size_t kSamplesPerBucket = 16;

// Up to this many lines the keys of them all are made once and kept while the
// list is sorted: the threads sorting buckets would hold as many keys at once,
// each line keyed twice (for its bucket, then in it).
constexpr std::size_t kKeyedOnceLines = 8 * kLinesPerBucket;

// Keys made for a few lines, end to end: key i runs from ends[i - 1] (0 for
// the first) to ends[i].
struct Keys {
    std::string bytes;
    std::vector<std::uint32_t> ends;

    void add(platform::KeyMaker& maker, std::string_view text) {
        maker.append(text, bytes);
        if (bytes.size() > UINT32_MAX)
            throw std::length_error("the line holder is full");
        ends.push_back(static_cast<std::uint32_t>(bytes.size()));
    }
    std::string_view operator[](std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(bytes).substr(begin, ends[i] - begin);
    }
    void clear() {
        bytes.clear();
        ends.clear();
    }
};

} // namespace

void LineHolder::clear() {
    // Their room goes too: a holder cleared to be loaded again would
    // otherwise keep the room of its old lines beside the new ones.
    // (Assigning "{}" would keep it: that assigns an empty list.)
    lines_ = std::string();
    records_ = std::vector<Record>();
    pending_ = std::vector<Record>();
}

LineHolder::Record LineHolder::store(std::string_view line) {
    if (lines_.size() + line.size() > UINT32_MAX)
        throw std::length_error("the line holder is full");
    const Record r{static_cast<std::uint32_t>(lines_.size()),
                   static_cast<std::uint32_t>(line.size())};
    lines_.append(line);
    return r;
}

std::vector<LineHolder::Record> LineHolder::storeAll(const std::vector<std::string_view>& lines,
                                                     std::string* owner) {
    std::size_t total = 0;
    for (const auto& line : lines)
        total += line.size();
    if (owner && !lines_.empty())
        throw std::logic_error("a holder with text takes none over");
    if ((owner ? owner->size() : lines_.size() + total) > UINT32_MAX)
        throw std::length_error("the line holder is full");
    if (!owner)
        lines_.reserve(lines_.size() + total);
    std::vector<Record> records;
    records.reserve(lines.size());
    for (std::string_view line : lines) {
        std::size_t offset = lines_.size();
        if (owner) {
            // Offsets, not pointers: a short text moves with its bytes.
            const auto at = reinterpret_cast<std::uintptr_t>(line.data()) -
                            reinterpret_cast<std::uintptr_t>(owner->data());
            if (at > owner->size() || line.size() > owner->size() - at)
                throw std::logic_error("a line outside the text taken over");
            offset = at;
        } else {
            lines_.append(line);
        }
        records.push_back(
            Record{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(line.size())});
    }
    if (owner)
        lines_ = std::move(*owner);
    return records;
}

void LineHolder::add(std::string_view line) {
    const Record r = store(line);
    if (sorted_)
        pending_.push_back(r);
    else
        records_.push_back(r);
}

void LineHolder::sortRecords(std::vector<Record>& records,
                             std::optional<std::uint32_t> addedFrom) const {
    const std::size_t n = records.size();
    if (n < 2)
        return;
    using platform::CaseRule;
    if (sortNearlyInOrder(records, addedFrom))
        return;
    // One bucket, sorted by its keys, on the calling thread or a piece's:
    // records [begin, end) come in as they stand and leave in order; the
    // records kept are moved to the front, and their count is returned.
    auto sortBucket = [&](platform::KeyMaker& maker, Keys& keys, std::vector<std::uint32_t>& order,
                          std::vector<Record>& sorted, std::size_t begin, std::size_t end) {
        const std::size_t size = end - begin;
        keys.clear();
        for (std::size_t i = begin; i < end; ++i)
            keys.add(maker, text(records[i]));
        order.resize(size);
        std::iota(order.begin(), order.end(), 0u);
        // The holder's order: by the keys, ties broken by the upper-cased
        // lines; equal lines keep the order they came in.
        auto compare = [&](std::uint32_t a, std::uint32_t b) {
            return platform::compareIgnoringCase(keys[a], text(records[begin + a]), keys[b],
                                                 text(records[begin + b]));
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
        sorted.clear();
        for (std::size_t k = 0; k < size; ++k) {
            const Record& r = records[begin + order[k]];
            if (addedFrom && k > 0 && r.lineOffset >= *addedFrom &&
                compare(order[k - 1], order[k]) == 0)
                continue;
            sorted.push_back(r);
        }
        std::copy(sorted.begin(), sorted.end(), records.begin() + std::ptrdiff_t(begin));
        return sorted.size();
    };

    const std::size_t buckets = n / kLinesPerBucket;
    if (buckets < 2) {
        platform::KeyMaker maker(CaseRule::Ignore);
        Keys keys;
        std::vector<std::uint32_t> order;
        std::vector<Record> sorted;
        records.resize(sortBucket(maker, keys, order, sorted, 0, n));
        return;
    }
    if (n <= kKeyedOnceLines) {
        // Each line keyed once, on a few threads, and sorted by the keys in
        // pieces merged in order: equal lines keep the order they came in.
        std::vector<std::string_view> lines(n);
        for (std::size_t i = 0; i < n; ++i)
            lines[i] = text(records[i]);
        const platform::CollationKeys keys = platform::collationKeys(lines, CaseRule::Ignore);
        auto compare = [&](std::uint32_t a, std::uint32_t b) {
            return platform::compareIgnoringCase(keys[a], lines[a], keys[b], lines[b]);
        };
        std::vector<std::uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        platform::sharedStableSort(
            order, [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; },
            kLinesPerPiece);
        std::vector<Record> sorted;
        sorted.reserve(n);
        for (std::size_t k = 0; k < n; ++k) {
            const Record& r = records[order[k]];
            if (addedFrom && k > 0 && r.lineOffset >= *addedFrom &&
                compare(order[k - 1], order[k]) == 0)
                continue;
            sorted.push_back(r);
        }
        records = std::move(sorted);
        return;
    }

    // The bounds between buckets: lines picked evenly over the list, in
    // order, every kSamplesPerBucket-th of them. Equal lines always fall in
    // one bucket, so that equal lines are found side by side in it.
    const std::size_t samples = buckets * kSamplesPerBucket;
    std::vector<std::string_view> picked(samples);
    for (std::size_t s = 0; s < samples; ++s)
        picked[s] = text(records[s * n / samples]);
    const platform::CollationKeys pickedKeys = platform::collationKeys(picked, CaseRule::Ignore);
    std::vector<std::uint32_t> byOrder(samples);
    std::iota(byOrder.begin(), byOrder.end(), 0u);
    std::sort(byOrder.begin(), byOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        return platform::compareIgnoringCase(pickedKeys[a], picked[a], pickedKeys[b], picked[b]) <
               0;
    });
    std::vector<std::uint32_t> bounds; // bucket b holds the lines before bound b
    for (std::size_t b = 1; b < buckets; ++b)
        bounds.push_back(byOrder[b * kSamplesPerBucket]);

    // Each line's bucket: the number of bounds at or before it.
    std::vector<std::uint32_t> bucketOf(n);
    platform::parallelFor(n, kLinesPerPiece, [&](std::size_t, std::size_t first, std::size_t last) {
        platform::KeyMaker maker(CaseRule::Ignore);
        std::string key;
        for (std::size_t i = first; i < last; ++i) {
            const std::string_view line = text(records[i]);
            key.clear();
            maker.append(line, key);
            const auto bound = std::upper_bound(
                bounds.begin(), bounds.end(), 0u, [&](std::uint32_t, std::uint32_t b) {
                    return platform::compareIgnoringCase(key, line, pickedKeys[b], picked[b]) < 0;
                });
            bucketOf[i] = static_cast<std::uint32_t>(bound - bounds.begin());
        }
    });

    // The records grouped by bucket, each bucket in the order they came.
    std::vector<std::size_t> start(buckets + 1, 0);
    for (std::uint32_t b : bucketOf)
        ++start[b + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    {
        std::vector<Record> grouped(n);
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            grouped[next[bucketOf[i]]++] = records[i];
        bucketOf = std::vector<std::uint32_t>();
        records = std::move(grouped);
    }

    // The buckets sorted at once, a run of them on each thread.
    std::vector<std::size_t> kept(buckets);
    platform::parallelFor(buckets, 1, [&](std::size_t, std::size_t first, std::size_t last) {
        platform::KeyMaker maker(CaseRule::Ignore);
        Keys keys;
        std::vector<std::uint32_t> order;
        std::vector<Record> sorted;
        for (std::size_t b = first; b < last; ++b)
            kept[b] = sortBucket(maker, keys, order, sorted, start[b], start[b + 1]);
    });
    // The buckets' kept records closed up.
    std::size_t to = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        std::copy(records.begin() + std::ptrdiff_t(start[b]),
                  records.begin() + std::ptrdiff_t(start[b] + kept[b]),
                  records.begin() + std::ptrdiff_t(to));
        to += kept[b];
    }
    records.resize(to);
}

bool LineHolder::sortNearlyInOrder(std::vector<Record>& records,
                                   std::optional<std::uint32_t> addedFrom) const {
    const auto makeCompare = [this] {
        return [this, comparer = platform::TextComparer(platform::CaseRule::Ignore)](
                   const Record& a, const Record& b) mutable {
            return comparer.compare(text(a), text(b));
        };
    };
    if (!platform::sortNearlyInOrder(records, makeCompare, kLinesPerPiece,
                                     records.size() / kLinesPerPlaceOutOfOrder + 1))
        return false;
    if (!addedFrom)
        return true;
    // Equal lines lie side by side now; an added one after its equal goes.
    auto compare = makeCompare();
    std::size_t to = 1;
    for (std::size_t k = 1; k < records.size(); ++k) {
        const Record r = records[k];
        const std::string_view before = text(records[k - 1]), line = text(r);
        if (r.lineOffset >= *addedFrom && platform::equalUpperCp1251(before, line) &&
            compare(records[k - 1], r) == 0)
            continue;
        records[to++] = r;
    }
    records.resize(to);
    return true;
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
    // What adding the lines one by one does.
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
    // drops each later one, also when an equal line was held before; lines
    // held stay, equal or not. The held lines and the added ones are sorted
    // together: the added lie after the held in the text (the held were laid
    // out when they were put in order, and lines are added at the end), and
    // come after them in the list, so an added line equal to the one before
    // it in order is one to drop.
    std::uint32_t addedFrom = UINT32_MAX;
    for (const Record& r : pending_)
        addedFrom = std::min(addedFrom, r.lineOffset);
    if (records_.empty()) {
        records_ = std::move(pending_);
    } else {
        records_.reserve(records_.size() + pending_.size());
        records_.insert(records_.end(), pending_.begin(), pending_.end());
    }
    pending_ = std::vector<Record>();
    sortRecords(records_, addedFrom);
    compact();
}

} // namespace core
