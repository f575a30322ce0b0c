#pragma once

// One HTTP/1.1 answer as the client takes it: the status line, the header
// lines, and the body delimited by its length, by chunks or by the close.

#include "bytesource.h"
#include "stopsignal.h"
#include "streamreader.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

struct HttpResponse {
    int status = -1; // the second word of the status line; -1 when no number
    std::string statusLine;
    std::vector<std::pair<std::string, std::string>> headers; // name and value, trimmed

    // The first header of the name (case ignored); null when there is none.
    const std::string* header(std::string_view name) const;
    // Whether a header of the name has the value, blanks around it and case ignored.
    bool says(std::string_view name, std::string_view value) const;
};

// The most bytes the head of one answer may take, answers 100 and empty lines
// before its status line included: 64 lines of the longest length.
inline constexpr std::size_t kMaxResponseHead = 64 * (StreamReader::kMaxLine + 2);

// The most answers 100 passed over before the final answer. A client that
// never asks to continue gets none from a real server, or one.
inline constexpr int kMaxContinues = 8;

// The most bytes the body of one answer may take unless the caller asks for
// less: far beyond any list of messages or version text the program fetches.
// A longer body is a failure, not memory taken for as long as a peer keeps
// sending.
inline constexpr std::size_t kMaxResponseBody = 16u << 20;

// The status line and header lines of the next answer; answers 100 are passed
// over, up to kMaxContinues of them, and so are empty lines before a status
// line. Throws NetFailure when a line or the whole head is too long, more
// answers 100 come, or the stream ends within the head.
HttpResponse readResponseHead(StreamReader& in);

// The body that follows the head: none for 1xx, 204 and 304; else as long as
// a positive Content-Length says, chunk by chunk for a chunked transfer, or
// up to the end of the stream when no Content-Length came. Throws NetFailure
// when the stream ends before the length or within a chunk, on a broken
// chunk, when reading fails, or as soon as the body is known to be longer
// than limit: from its length before any of it is read, from the size of
// the chunk that would pass it, or at the first piece past it; and when the
// trailer lines take more than kMaxResponseHead. A stream that ends within
// the trailer lines ends the body, unless the stop was requested.
std::string readResponseBody(StreamReader& in, const HttpResponse& response, Deadline deadline,
                             const StopSignal& stop, std::size_t limit);

} // namespace net
