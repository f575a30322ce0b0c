#pragma once

// Where a window may go on the screens: a place that leaves any of the
// window outside every screen's free area is moved onto the screen nearest
// to it, the window keeping its size, as the desktop places a window whose
// stored place no longer suits the screens.

#include <QList>
#include <QMargins>
#include <QRect>

namespace shell {

// window: the window's own area; frame: what the window manager's frame adds
// around it; areas: the free area of each screen (without panels). The
// frame and the window go wholly inside the nearest area: the one they
// overlap most, or the closest when they overlap none. Larger than that
// area, the frame's top left goes to the area's top left, so that its title
// bar can be reached. Without any screen the place stays as it is.
QRect placeOnScreens(const QRect& window, const QMargins& frame, const QList<QRect>& areas);

} // namespace shell
