#include "display.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace platform {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The toolkit takes its options with one dash or two.
bool isOption(const char* arg, const char* name) {
    if (arg[0] != '-')
        return false;
    const char* rest = arg[1] == '-' ? arg + 2 : arg + 1;
    return std::strcmp(rest, name) == 0;
}

bool needsDisplay(std::string_view platform) {
    const std::string_view name = platform.substr(0, platform.find(':'));
    return name.empty() || name == "xcb" || name.starts_with("wayland");
}

} // namespace

DisplayRequest displayRequest(int argc, char** argv) {
    DisplayRequest request{environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
                           environment("QT_QPA_PLATFORM")};
    for (int i = 1; i + 1 < argc; ++i) {
        if (isOption(argv[i], "display"))
            request.display = argv[++i];
        else if (isOption(argv[i], "platform"))
            request.platforms = argv[++i];
    }
    return request;
}

bool displayMissing(const DisplayRequest& request) {
    if (!request.display.empty() || !request.waylandDisplay.empty())
        return false;
    std::string_view rest = request.platforms;
    for (;;) {
        const std::size_t end = rest.find(';');
        if (!needsDisplay(rest.substr(0, end)))
            return false;
        if (end == std::string_view::npos)
            return true;
        rest.remove_prefix(end + 1);
    }
}

} // namespace platform
