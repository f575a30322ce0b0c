#pragma once

// The maker's web server: the build's setting, or the environment variable
// TELVARIX_SERVER ("host" or "host:port") when it is set and not blank.

#include <string>
#include <string_view>

namespace net {

// host or host:port.
std::string makerServer();

// "http://" + the server + the path, for example makerAddress("/support/").
std::string makerAddress(std::string_view path);
std::string makerAddress(const std::string& server, std::string_view path);

} // namespace net
