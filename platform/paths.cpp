#include "paths.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace platform {

std::string executableDir() {
    std::unique_ptr<char, decltype(&std::free)> path(realpath("/proc/self/exe", nullptr),
                                                     &std::free);
    if (!path)
        return {};
    std::string full(path.get());
    return full.substr(0, full.rfind('/') + 1);
}

} // namespace platform
