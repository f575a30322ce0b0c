#pragma once

// An ordered list of data lines with a sorted flag. Lines are ordered by the
// user's locale collation with letter case ignored; two lines are equal when
// they differ in letter case alone.

#include "platform/text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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
    // Puts the lines added while the flag is on in their places now, as the
    // first read after them would: a loader sorts them within its own steps.
    void settle() const { flushPending(); }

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
    // A line's place in the holder's text. The holder keeps no collation
    // keys: its sort makes them a bucket of lines at a time, so a big
    // holder never holds a key per line (they are larger than the lines).
    struct Record {
        std::uint32_t lineOffset;
        std::uint32_t lineSize;
    };

    std::string_view text(const Record& r) const {
        return {lines_.data() + r.lineOffset, r.lineSize};
    }
    Record store(std::string_view line);
    // The lines' records, their text copied in, or taken over from `owner`
    // when the lines lie in it and the holder has no text yet.
    std::vector<Record> storeAll(const std::vector<std::string_view>& lines,
                                 std::string* owner = nullptr);
    // Puts the records in the holder's order, equal lines in the order they
    // came. With `addedFrom`, a line stored at or after that offset of the
    // text is dropped when it is equal to the line before it in that order.
    void sortRecords(std::vector<Record>& records,
                     std::optional<std::uint32_t> addedFrom = std::nullopt) const;
    // sortRecords for a list in order but for a few lines, by comparing
    // lines without their keys; false, the records in no worse an order for
    // a stable sort, for a list too far out of order.
    bool sortNearlyInOrder(std::vector<Record>& records,
                           std::optional<std::uint32_t> addedFrom) const;
    // Lays the lines out in holder order, so that reading them in order reads
    // memory in order; drops the bytes of lines no longer held.
    void compact() const;

    // Lines added while the flag is on wait in pending_; every read first
    // merges them in, so that a long run of additions costs one sort, not
    // one per line.
    void flushPending() const {
        if (!pending_.empty())
            mergePending();
    }
    void mergePending() const;

    mutable std::string lines_;
    mutable std::vector<Record> records_;
    mutable std::vector<Record> pending_;
    bool sorted_ = false;
};

} // namespace core
