// What the directory tree draws: the lines between the levels, the
// selection's colour and the node under the mouse, read from the pixels of
// the view's own picture.

#include "core/viewtree.h"
#include "shell/directorytree.h"
#include "shell/viewtreemodel.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <string>

class DirectoryTreeTest : public QObject {
    Q_OBJECT

    static constexpr int kIndent = 19;

    // R with the children C1 (which holds X) and C2, every node expanded:
    // rows R, C1, X, C2.
    static core::ViewTree sample() {
        core::ViewTree tree(3);
        tree.addNode(0, "R", 0, 1);
        tree.addNode(1, "C1", 0, 1);
        tree.addNode(2, "X", 0, 1);
        tree.addNode(1, "C2", 0, 1);
        tree.expandAll();
        return tree;
    }

    std::unique_ptr<DirectoryTree> open() {
        auto tree = std::make_unique<DirectoryTree>();
        tree->resize(300, 200);
        tree->showTree(sample());
        tree->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(tree.get())); }();
        return tree;
    }

    static QImage picture(DirectoryTree* tree) {
        return tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Whether a pixel of the colour lies in the column x between the rows' y0 and y1.
    static bool columnHas(const QImage& image, int x, int y0, int y1, const QColor& colour) {
        for (int y = y0; y < y1; ++y)
            if (image.pixel(x, y) == colour.rgb())
                return true;
        return false;
    }

    static bool rowHas(const QImage& image, const QRect& rect, const QColor& colour) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixel(x, y) == colour.rgb())
                    return true;
        return false;
    }

private slots:
    void linesJoinEachNodeToItsParent() {
        auto tree = open();
        const QImage image = picture(tree.get());
        const QColor line = tree->palette().color(QPalette::Mid);
        auto row = [&](int r) { return tree->visualRect(tree->model()->index(r, 0)); };
        const int h = row(0).height();
        struct Case {
            const char* what;
            int row;
            int column; // which level's line: its x is column * indent + indent / 2
            bool upperHalf, lowerHalf;
        } cases[] = {
            {"top level: no line", 0, 0, false, false},
            {"C1 has a sibling below: its line goes on", 1, 0, true, true},
            {"X is the last child of C1: its line ends at its middle", 2, 1, true, false},
            {"C1's line passes X on the way to C2", 2, 0, true, true},
            {"C2 is the last child: its line ends at its middle", 3, 0, true, false},
        };
        for (const Case& c : cases) {
            const int x = c.column * kIndent + kIndent / 2;
            const int top = row(c.row).top();
            QVERIFY2(columnHas(image, x, top, top + h / 2 - 1, line) == c.upperHalf, c.what);
            QVERIFY2(columnHas(image, x, top + h / 2 + 2, top + h, line) == c.lowerHalf, c.what);
        }
        // Each row starts at its level's indent.
        QCOMPARE(row(2).left(), 2 * kIndent);
    }

    void selectionAndHotTracking() {
        auto tree = open();
        const QModelIndex c1 = tree->model()->index(1, 0);
        tree->setCurrentIndex(c1);
        QVERIFY(tree->selectionModel()->isSelected(c1));
        // The node under the mouse is drawn in the link colour, underlined.
        const QRect r = tree->visualRect(tree->model()->index(3, 0));
        QTest::mouseMove(tree->viewport(), r.center());
        QApplication::processEvents();
        const QImage image = picture(tree.get());
        const QColor highlight = tree->palette().color(QPalette::Active, QPalette::Highlight);
        const QColor link = tree->palette().color(QPalette::Link);
        const QRect selected = tree->visualRect(c1);
        QVERIFY(rowHas(image, selected, highlight));
        QVERIFY(!rowHas(image, tree->visualRect(tree->model()->index(0, 0)), highlight));
        QVERIFY(rowHas(image, r, link));
        QVERIFY(!rowHas(image, tree->visualRect(tree->model()->index(2, 0)), link));
        // Without the focus the selection keeps its colour.
        QCOMPARE(tree->palette().color(QPalette::Inactive, QPalette::Highlight), highlight);
    }

    void scrollRangeFollowsTheRowsOnShow() {
        // One node with more children than the view has room for, collapsed.
        core::ViewTree wide(2);
        wide.addNode(0, "R", 0, 1);
        for (int i = 0; i < 40; ++i)
            wide.addNode(1, "C" + std::to_string(i), 0, 1);
        auto tree = open();
        tree->showTree(std::move(wide));
        ViewTreeModel* model = tree->viewModel();
        QScrollBar* bar = tree->verticalScrollBar();
        QCOMPARE(bar->maximum(), 0);
        const int page = bar->pageStep();
        QVERIFY(page < 41);
        struct Step {
            const char* what;
            void (ViewTreeModel::*change)(int);
            int rows;
        } steps[] = {
            {"expanded: the children come", &ViewTreeModel::expand, 41},
            {"collapsed: they go", &ViewTreeModel::collapse, 1},
            {"the branch expanded", &ViewTreeModel::expandBranch, 41},
        };
        for (const Step& s : steps) {
            (model->*s.change)(0);
            QVERIFY2(model->rowCount() == s.rows, s.what);
            QVERIFY2(bar->maximum() == std::max(0, s.rows - page), s.what);
        }
    }
};

QTEST_MAIN(DirectoryTreeTest)
#include "directorytree_test.moc"
