#include "streamreader.h"

#include "netfailure.h"

#include <algorithm>

namespace net {

bool StreamReader::fill(Deadline deadline) {
    if (ended_)
        return false;
    if (pos_ > 0 && pos_ * 2 >= buffer_.size()) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    if (!source_.receive(buffer_, deadline))
        ended_ = true;
    return !ended_;
}

std::string StreamReader::readLine(Deadline deadline) {
    std::size_t scanned = 0;
    for (;;) {
        auto lf = buffer_.find('\n', pos_ + scanned);
        if (lf != std::string::npos) {
            std::size_t end = lf;
            if (end > pos_ && buffer_[end - 1] == '\r')
                --end;
            if (end - pos_ > kMaxLine)
                throw NetFailure("line too long");
            std::string line = buffer_.substr(pos_, end - pos_);
            pos_ = lf + 1;
            return line;
        }
        scanned = buffer_.size() - pos_;
        // A CR may still stand before the LF to come.
        if (scanned > kMaxLine + 1)
            throw NetFailure("line too long");
        if (!fill(deadline))
            throw NetFailure("connection closed within a line");
    }
}

std::string StreamReader::readBytes(std::size_t count, Deadline deadline) {
    while (buffer_.size() - pos_ < count && fill(deadline)) {
    }
    std::size_t take = std::min(count, buffer_.size() - pos_);
    std::string bytes = buffer_.substr(pos_, take);
    pos_ += take;
    return bytes;
}

std::string StreamReader::readToClose(std::size_t limit, Deadline deadline) {
    // What came with earlier reads counts too.
    do {
        if (buffer_.size() - pos_ > limit)
            throw NetFailure("answer too long");
    } while (fill(deadline));
    std::string bytes = buffer_.substr(pos_);
    pos_ = buffer_.size();
    return bytes;
}

} // namespace net
