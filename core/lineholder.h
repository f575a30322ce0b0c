#pragma once

// An ordered list of data lines with a sorted flag. Lines are ordered and
// compared by the user's locale collation with letter case ignored; two lines
// are equal when that collation says so.

#include <cstddef>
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

    std::size_t count() const;
    const std::string& at(std::size_t index) const;

private:
    struct Entry {
        std::string line;
        std::string key; // collation key, case ignored
    };

    // Lines added while the flag is on wait here and are merged in on the next
    // read, so that a long run of additions costs n log n, not n squared.
    void settle() const;

    mutable std::vector<Entry> entries_;
    mutable std::vector<Entry> pending_;
    bool sorted_ = false;
};

} // namespace core
