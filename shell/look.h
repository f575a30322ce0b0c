#pragma once

#include <thread>

namespace shell {

// The program's fonts, hint colour, pictures and the toolkit's Russian
// texts; once, before any window.
void applyLook();

// Reads the desktop's font configuration on a thread of its own, which
// otherwise the first text drawn waits for. Made before the application, it
// runs while the toolkit connects to the display (unless the toolkit is to
// change the environment meanwhile); wait() (or the end of the object)
// joins it.
class FontConfigAhead {
public:
    FontConfigAhead();
    ~FontConfigAhead() { wait(); }
    FontConfigAhead(const FontConfigAhead&) = delete;
    FontConfigAhead& operator=(const FontConfigAhead&) = delete;
    void wait();

private:
    std::thread thread_;
};

} // namespace shell
