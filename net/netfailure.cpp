#include "netfailure.h"

namespace net {

NetFailure::NetFailure(const std::string& statusLine, int status, std::string body)
    : std::runtime_error(statusLine), status_(status), body_(std::move(body)) {}

} // namespace net
