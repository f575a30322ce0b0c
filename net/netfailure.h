#pragma once

// A failure of a request: the host cannot be found, the connection fails or
// breaks, the answer breaks the rules or is a failure status, or the run was
// told to stop. It ends the background run silently.

#include <stdexcept>
#include <string>

namespace net {

class NetFailure : public std::runtime_error {
public:
    explicit NetFailure(const std::string& what) : std::runtime_error(what) {}
    // A failure status: the status line, its code and the body that came with it.
    NetFailure(const std::string& statusLine, int status, std::string body);

    // 0 when the failure is not a failure status.
    int status() const { return status_; }
    const std::string& body() const { return body_; }

private:
    int status_ = 0;
    std::string body_;
};

} // namespace net
