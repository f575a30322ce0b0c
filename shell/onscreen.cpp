#include "onscreen.h"

#include <algorithm>
#include <limits>

namespace {

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

// The squared gap between two rectangles that do not meet.
qint64 gap(const QRect& a, const QRect& b) {
    const qint64 dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const qint64 dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

const QRect& nearest(const QRect& frame, const QList<QRect>& areas) {
    const QRect* best = &areas.front();
    qint64 bestOverlap = -1, bestGap = std::numeric_limits<qint64>::max();
    for (const QRect& area : areas) {
        const qint64 shared = overlap(frame, area);
        const qint64 apart = shared > 0 ? 0 : gap(frame, area);
        if (shared > bestOverlap || (shared == 0 && bestOverlap == 0 && apart < bestGap)) {
            best = &area;
            bestOverlap = shared;
            bestGap = apart;
        }
    }
    return *best;
}

// The start of a span of `length` moved the least into [from, from + room).
int into(int start, int length, int from, int room) {
    if (length >= room)
        return from;
    return std::clamp(start, from, from + room - length);
}

} // namespace

namespace shell {

QRect placeOnScreens(const QRect& window, const QMargins& frame, const QList<QRect>& areas) {
    const QRect outer = window.marginsAdded(frame);
    for (const QRect& area : areas)
        if (area.contains(outer))
            return window;
    if (areas.isEmpty())
        return window;
    const QRect& area = nearest(outer, areas);
    const QPoint moved(into(outer.left(), outer.width(), area.left(), area.width()),
                       into(outer.top(), outer.height(), area.top(), area.height()));
    return window.translated(moved - outer.topLeft());
}

} // namespace shell
