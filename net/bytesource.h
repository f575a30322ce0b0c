#pragma once

// Where the bytes of an answer come from: the socket of a connection, or bytes
// in memory when the reading of answers is tried on its own.

#include <chrono>
#include <optional>
#include <string>

namespace net {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Appends the bytes that come next to the buffer, waiting for them up to
    // the deadline; false at the end of the stream. Throws NetFailure when
    // reading fails, the deadline passes or a stop comes first.
    virtual bool receive(std::string& buffer, Deadline deadline) = 0;
};

} // namespace net
