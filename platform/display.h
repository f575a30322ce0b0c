#pragma once

#include <string>

namespace platform {

// What the window toolkit would connect to: the environment, and the
// toolkit's own "-display NAME" and "-platform NAME" options, which win.
struct DisplayRequest {
    std::string display;        // X11: DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string platforms;      // QT_QPA_PLATFORM: "name[:options][;name...]", tried in turn
};

DisplayRequest displayRequest(int argc, char** argv);

// True when every platform the toolkit would try needs a display (X11 or
// Wayland, the default when none is named) and none is given. The toolkit
// itself ends such a start with an abort; the program says so and stops
// first. A platform that needs none (offscreen, linuxfb, vnc...) is let through.
bool displayMissing(const DisplayRequest& request);

} // namespace platform
