#include "makerserver.h"

#include <cstdlib>

#ifndef TELVARIX_SERVER_HOST
#error "TELVARIX_SERVER_HOST must name the maker's web server"
#endif

namespace net {
namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string makerServer() {
    if (const char* env = std::getenv("TELVARIX_SERVER")) {
        if (std::string_view server = trimBlanks(env); !server.empty())
            return std::string(server);
    }
    return TELVARIX_SERVER_HOST;
}

std::string makerAddress(std::string_view path) {
    return makerAddress(makerServer(), path);
}

std::string makerAddress(const std::string& server, std::string_view path) {
    return "http://" + server + std::string(path);
}

} // namespace net
