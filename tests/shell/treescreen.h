#pragma once

// A directory tree as a person meets it, for the window's and the tree's
// tests: the mouse as the window system delivers it, and what the tree's
// picture shows on each row.

#include "shell/directorytree.h"
#include "shell/viewtreemodel.h"

#include <QImage>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace treescreen {

// The rows on show, top to bottom, each indented by its node's level.
inline QStringList shown(const DirectoryTree* tree) {
    const ViewTreeModel* m = tree->viewModel();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << QString(qsizetype(m->depth(r)) * 2, ' ') + m->index(r).data().toString();
    return out;
}

// The first row on show with the text.
inline QModelIndex rowOf(const DirectoryTree* tree, const QString& text) {
    const ViewTreeModel* m = tree->viewModel();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r).data().toString() == text)
            return m->index(r);
    return {};
}

// A mouse action with the left button as the window system delivers it: to
// the tree's window, at a point of the tree's viewport. A double-click comes
// as the window system's press, release and second press, which Qt makes a
// double-click.
inline void mouse(QTest::MouseAction action, DirectoryTree* tree, QPoint at,
                  Qt::KeyboardModifiers modifiers = {}) {
    QWidget* window = tree->window();
    QTest::mouseEvent(action, window->windowHandle(), Qt::LeftButton, modifiers,
                      tree->viewport()->mapTo(window, at));
}

inline QImage picture(DirectoryTree* tree) {
    return tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline bool rowHas(const QImage& image, const QRect& rect, const QColor& colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) == colour.rgb())
                return true;
    return false;
}

// The rows on screen that the tree's picture shows with a pixel of the colour.
inline QStringList rowsDrawnIn(DirectoryTree* tree, const QColor& colour) {
    const QImage image = picture(tree);
    QStringList out;
    for (int r = 0; r < tree->model()->rowCount(); ++r) {
        const QModelIndex index = tree->model()->index(r, 0);
        const QRect rect = tree->visualRect(index).intersected(image.rect());
        if (!rect.isEmpty() && rowHas(image, rect, colour))
            out << index.data().toString();
    }
    return out;
}

inline QColor highlight(const DirectoryTree* tree) {
    return tree->palette().color(QPalette::Active, QPalette::Highlight);
}

// Whether the row shows the image somewhere along it: every opaque pixel of
// the image as it is, whatever lies behind the others.
inline bool rowShows(DirectoryTree* tree, const QModelIndex& index, const QImage& image) {
    const QImage shot = picture(tree);
    const QImage wanted = image.convertToFormat(QImage::Format_ARGB32);
    const QRect row = tree->visualRect(index).intersected(shot.rect());
    for (int top = row.top(); top + wanted.height() <= row.bottom() + 1; ++top)
        for (int left = row.left(); left + wanted.width() <= row.right() + 1; ++left) {
            bool all = true;
            for (int y = 0; all && y < wanted.height(); ++y)
                for (int x = 0; all && x < wanted.width(); ++x) {
                    const QRgb p = wanted.pixel(x, y);
                    all = qAlpha(p) < 255 || shot.pixel(left + x, top + y) == (p | 0xff000000u);
                }
            if (all)
                return true;
        }
    return false;
}

} // namespace treescreen
