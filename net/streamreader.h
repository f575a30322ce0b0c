#pragma once

// Buffered reading of lines and counted bytes over a byte source, as an
// HTTP answer is taken.

#include "bytesource.h"

#include <cstddef>
#include <string>

namespace net {

class StreamReader {
public:
    // The longest status, header or chunk-size line taken, without its line end.
    static constexpr std::size_t kMaxLine = 16384;

    explicit StreamReader(ByteSource& source) : source_(source) {}

    // One line without its LF and the CR before it. Throws NetFailure when it
    // is longer than kMaxLine or the stream ends before its LF.
    std::string readLine(Deadline deadline = std::nullopt);
    // Up to count bytes; fewer when the stream ends first.
    std::string readBytes(std::size_t count, Deadline deadline = std::nullopt);
    // Everything up to the end of the stream. Throws NetFailure when more
    // than limit bytes come.
    std::string readToClose(std::size_t limit, Deadline deadline = std::nullopt);

    // Whether the source has said that its stream ended.
    bool ended() const { return ended_; }
    // Whether bytes were received that nobody has read yet.
    bool hasUnread() const { return pos_ < buffer_.size(); }

private:
    // Receives more into the buffer; false at the end of the stream.
    bool fill(Deadline deadline);

    ByteSource& source_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

} // namespace net
