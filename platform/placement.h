#pragma once

// A window's placement as the settings file keeps it: the flags, the show
// command, where it goes when minimised and maximised, and its rectangle in
// the normal (neither minimised nor maximised) state, in screen pixels.

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;  // one past the last column: left + width
    int bottom = 0; // one past the last row: top + height
    bool operator==(const Rect&) const = default;
};

// The show commands the file holds, with their classic numbers.
namespace showcmd {
inline constexpr int Hide = 0;
inline constexpr int ShowNormal = 1;
inline constexpr int ShowMinimized = 2;
inline constexpr int ShowMaximized = 3;
inline constexpr int ShowNoActivate = 4;
inline constexpr int Show = 5;
inline constexpr int Minimize = 6;
inline constexpr int ShowMinNoActive = 7;
inline constexpr int ShowNA = 8;
inline constexpr int Restore = 9;
} // namespace showcmd

// The placement flags.
namespace placementflag {
inline constexpr int SetMinPosition = 1;
inline constexpr int RestoreToMaximized = 2;
} // namespace placementflag

struct WindowPlacement {
    int flags = 0;
    int showCmd = showcmd::Hide;
    Point minPosition{-1, -1}; // -1, -1: the system picks the place
    Point maxPosition{-1, -1};
    Rect normalPosition;
    bool operator==(const WindowPlacement&) const = default;
};

} // namespace platform
