#pragma once

// An ordered list of data lines with a sorted flag. Lines are ordered by the
// user's locale collation with letter case ignored; two lines are equal when
// they differ in letter case alone.

#include "platform/text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class LineHolder {
public:
    // Drops every line; the sorted flag stays as it is.
    void clear();

    // While the flag is off the line is appended; while it is on the line goes
    // to its place in ascending order, unless a line equal to it is held.
    void add(std::string_view line);

    // Turning the flag on while it is off sorts every line (nothing dropped);
    // turning it on while it is on does nothing.
    void setSorted(bool on);
    bool sorted() const { return sorted_; }

    // Clears the holder, then adds every line of the list in its order.
    void assign(const std::vector<std::string>& lines);
    void assign(const std::vector<std::string_view>& lines);
    // The same for lines that lie in `text`, which the holder takes over as
    // its own: a file's lines are held without a second copy of them.
    void assign(std::string&& text, const std::vector<std::string_view>& lines);

    std::size_t count() const {
        flushPending();
        return records_.size();
    }
    // Valid until the holder next changes.
    std::string_view at(std::size_t index) const {
        flushPending();
        return text(records_[index]);
    }

private:
    // A line and its collation key (case ignored), kept in two buffers so that
    // a holder of many lines is a few allocations, sorting moves only these
    // small records and a search scans the lines alone.
    struct Record {
        std::uint32_t lineOffset;
        std::uint32_t lineSize;
        platform::CollationKeys::Span key; // in keys_
    };

    std::string_view text(const Record& r) const {
        return {lines_.data() + r.lineOffset, r.lineSize};
    }
    std::string_view key(const Record& r) const {
        return {keys_[r.key.part].data() + r.key.offset, r.key.size};
    }
    // The holder's order: by the keys, ties broken by the upper-cased lines.
    int compare(const Record& a, const Record& b) const {
        return platform::compareIgnoringCase(key(a), text(a), key(b), text(b));
    }
    bool equal(const Record& a, const Record& b) const {
        return platform::equalIgnoringCase(key(a), text(a), key(b), text(b));
    }
    Record store(std::string_view line);
    Record store(std::string_view line, std::string_view key);
    // The lines' records, their text copied in, or taken over from `owner`
    // when the lines lie in it and the holder has no text yet.
    std::vector<Record> storeAll(const std::vector<std::string_view>& lines,
                                 std::string* owner = nullptr);
    void sortRecords(std::vector<Record>& records) const;
    // Lays the lines out in holder order, so that reading them in order reads
    // memory in order; drops the bytes of lines no longer held.
    void compact() const;

    // Lines added while the flag is on wait in pending_; every read first
    // merges them in, so that a long run of additions costs n log n, not n
    // squared.
    void flushPending() const {
        if (!pending_.empty())
            mergePending();
    }
    void mergePending() const;
    // The keys are needed only to put lines in their places: once the
    // holder is in order they go (they are the larger half of a big
    // holder), and are made again, all at once, before lines are placed or
    // ordered again.
    void dropKeys() const;
    void ensureKeys() const;

    mutable std::string lines_;
    // The keys in parts as they were made: a file's on a few threads, and
    // one more that single lines are added to.
    mutable std::vector<std::string> keys_;
    mutable bool keysDropped_ = false;
    mutable std::vector<Record> records_;
    mutable std::vector<Record> pending_;
    bool sorted_ = false;
};

} // namespace core
