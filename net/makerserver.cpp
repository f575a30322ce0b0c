#include "makerserver.h"

#include "platform/ascii.h"

#include <cstdlib>

#ifndef TELVARIX_SERVER_HOST
#error "TELVARIX_SERVER_HOST must name the maker's web server"
#endif

namespace net {

std::string makerServer() {
    if (const char* env = std::getenv("TELVARIX_SERVER")) {
        if (std::string_view server = platform::trimBlanks(env); !server.empty())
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
