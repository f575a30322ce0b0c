// What the directory tree draws: the lines between the levels, the
// selection's colour and the node under the mouse, read from the pixels of
// the view's own picture; how its branches open and close as the current
// node moves; and where its rows lie when the rows above or below are far
// more pixels high than an int holds. ctest runs it with Qt's warnings
// fatal, and each case fails on a warning as well.

#include "core/viewtree.h"
#include "shell/directorytree.h"
#include "shell/viewtreemodel.h"
#include "treescreen.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using treescreen::highlight;
using treescreen::mouse;
using treescreen::picture;
using treescreen::rowHas;
using treescreen::rowOf;
using treescreen::rowsDrawnIn;
using treescreen::shown;

namespace {

// Rows of one height whatever their text: heights no font gives.
class FixedHeightRows : public QStyledItemDelegate {
public:
    FixedHeightRows(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

// The tree with the offset the base view adds to the points it keeps.
class OffsetTree : public DirectoryTree {
public:
    using DirectoryTree::verticalOffset;
};

// A tab as the window has it: a search box above the tree, the focus in the
// box, so that the tree is reached with Tab.
struct TabPage {
    QWidget page;
    QLineEdit* search = new QLineEdit(&page);
    OffsetTree* tree = new OffsetTree;

    TabPage() {
        tree->setParent(&page);
        page.resize(300, 230);
        search->setGeometry(0, 0, 300, 30);
        tree->setGeometry(0, 30, 300, 200);
    }
};

} // namespace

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

    // Whether a pixel of the colour lies in the column x between the rows' y0 and y1.
    static bool columnHas(const QImage& image, int x, int y0, int y1, const QColor& colour) {
        for (int y = y0; y < y1; ++y)
            if (image.pixel(x, y) == colour.rgb())
                return true;
        return false;
    }

    // Shows the page with the focus in its search box and tabs into the
    // tree as a person would; null when the focus went elsewhere.
    static QWidget* tabIntoTree(TabPage& tab) {
        tab.page.show();
        tab.search->setFocus();
        if (!QTest::qWaitForWindowActive(&tab.page) || QApplication::focusWidget() != tab.search)
            return nullptr;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == tab.tree ? tab.tree : nullptr;
    }

    // Top-level nodes and no more, "r0" to the last.
    static core::ViewTree flat(int rows) {
        core::ViewTree tree(1);
        tree.reserve(0, std::size_t(rows));
        for (int i = 0; i < rows; ++i)
            tree.addNode(0, "r" + std::to_string(i), 0, 1);
        return tree;
    }

    // The share of the picture's pixels that are the colour give or take
    // the tolerance in each channel.
    static double share(const QImage& image, const QColor& colour, int tolerance) {
        qsizetype near = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                near += std::abs(p.red() - colour.red()) <= tolerance &&
                        std::abs(p.green() - colour.green()) <= tolerance &&
                        std::abs(p.blue() - colour.blue()) <= tolerance;
            }
        return double(near) / double(image.width() * image.height());
    }

    // Groups of as many children each, every node collapsed.
    static core::ViewTree groupsOf(const std::vector<std::string>& names, int children) {
        core::ViewTree tree(2);
        for (const std::string& name : names) {
            tree.addNode(0, name, 0, 1);
            for (int i = 0; i < children; ++i)
                tree.addNode(1, name + "." + std::to_string(i), 0, 1);
        }
        return tree;
    }

private slots:
    void init() {
        // A model changed under its view's feet says so in a warning alone.
        QTest::failOnWarning(QRegularExpression(".*"));
    }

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

    void currentMovesOpenAndCloseBranchesOnceTheyAreDone() {
        // Alpha holds more children than the page has room for, so that the
        // nodes below it lie far down while it is open.
        core::ViewTree groups(2);
        groups.addNode(0, "Alpha", 0, 1);
        for (int i = 0; i < 100; ++i)
            groups.addNode(1, "a" + std::to_string(i), 0, 1);
        groups.addNode(0, "Beta", 0, 1);
        for (int i = 0; i < 3; ++i)
            groups.addNode(1, "b" + std::to_string(i), 0, 1);
        groups.addNode(0, "Gamma", 0, 1);
        for (int i = 0; i < 2; ++i)
            groups.addNode(1, "g" + std::to_string(i), 0, 1);
        TabPage tab;
        DirectoryTree* tree = tab.tree;
        tree->showTree(std::move(groups));
        QStringList alphaOpen{"Alpha"};
        for (int i = 0; i < 100; ++i)
            alphaOpen << "  a" + QString::number(i);
        alphaOpen << "Beta"
                  << "Gamma";
        const QStringList betaOpen{"Alpha", "Beta", "  b0", "  b1", "  b2", "Gamma"};
        const QStringList gammaOpen{"Alpha", "Beta", "Gamma", "  g0", "  g1"};
        QWidget* focus = tabIntoTree(tab);
        QVERIFY(focus);
        struct Step {
            const char* what;
            std::function<void()> act;
            const char* current;
            QStringList shown;
        };
        auto key = [&](Qt::Key k) { return [&focus, k] { QTest::keyClick(focus, k); }; };
        auto click = [&](const char* text) {
            return [tree, text] {
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                  tree->visualRect(rowOf(tree, text)).center());
            };
        };
        const Step steps[] = {
            {"tabbed in: the first node is current, selected and open", [] {}, "Alpha", alphaOpen},
            {"a letter typed jumps past the open branch, which closes",
             [&] { QTest::keyClicks(focus, "b"); }, "Beta", betaOpen},
            {"Home: the branch the jump opened closes", key(Qt::Key_Home), "Alpha", alphaOpen},
            {"End", key(Qt::Key_End), "Gamma", gammaOpen},
            {"a click above", click("Beta"), "Beta", betaOpen},
            {"a click below the open branch takes the node clicked", click("Gamma"), "Gamma",
             gammaOpen},
        };
        for (const Step& s : steps) {
            s.act();
            QVERIFY2(tree->currentIndex().data().toString() == s.current,
                     qPrintable(QString(s.what) + ": " + tree->currentIndex().data().toString()));
            QVERIFY2(shown(tree) == s.shown, s.what);
            QVERIFY2(tree->selectionModel()->selectedIndexes() ==
                         QModelIndexList{tree->currentIndex()},
                     s.what);
            QVERIFY2(tree->visualRect(tree->currentIndex()).intersects(tree->viewport()->rect()),
                     s.what);
        }
    }

    void theNodePressedIsTheOneTakenWhereverTheRowsMove() {
        // Alpha open above the others: as it closes, the rows below move up
        // under the pointer.
        const QStringList alphaOpen{"Alpha", "  Alpha.0", "  Alpha.1", "  Alpha.2",
                                    "Beta",  "Gamma",     "Delta"};
        const QStringList betaOpen{"Alpha",    "Beta",  "  Beta.0", "  Beta.1",
                                   "  Beta.2", "Gamma", "Delta"};
        using Act = std::function<void(DirectoryTree*, QPoint)>;
        const Act shakyClick = [](DirectoryTree* tree, QPoint at) {
            // A hand moves the pointer a little while the button is down.
            mouse(QTest::MousePress, tree, at);
            mouse(QTest::MouseMove, tree, at + QPoint(1, 1));
            mouse(QTest::MouseRelease, tree, at + QPoint(1, 1));
        };
        const Act doubleClick = [](DirectoryTree* tree, QPoint at) {
            mouse(QTest::MouseDClick, tree, at);
        };
        const Act ctrlClick = [](DirectoryTree* tree, QPoint at) {
            mouse(QTest::MouseClick, tree, at, Qt::ControlModifier);
        };
        const Act click = [](DirectoryTree* tree, QPoint at) {
            mouse(QTest::MouseClick, tree, at);
        };
        struct Case {
            const char* what;
            const char* pressed; // null: below the last row
            Act act;
            const char* current;
            QStringList shown;
        } cases[] = {
            {"a click that moves a pixel while pressed", "Beta", shakyClick, "Beta", betaOpen},
            {"a double-click below the open branch", "Beta", doubleClick, "Beta", betaOpen},
            {"a double-click on the node open", "Alpha", doubleClick, "Alpha", alphaOpen},
            {"Ctrl+click on the selected node", "Alpha", ctrlClick, "Alpha", alphaOpen},
            {"a click below the last row", nullptr, click, "Alpha", alphaOpen},
            {"Ctrl+click below the last row", nullptr, ctrlClick, "Alpha", alphaOpen},
        };
        for (const Case& c : cases) {
            TabPage tab;
            DirectoryTree* tree = tab.tree;
            tree->showTree(groupsOf({"Alpha", "Beta", "Gamma", "Delta"}, 3));
            tab.page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tab.page));
            click(tree, tree->visualRect(rowOf(tree, "Alpha")).center());
            QVERIFY2(shown(tree) == alphaOpen, c.what);
            const QPoint at = c.pressed ? tree->visualRect(rowOf(tree, c.pressed)).center()
                                        : QPoint(5, tree->viewport()->height() - 2);
            QVERIFY2(!tree->indexAt(at).isValid() == !c.pressed, c.what);
            c.act(tree, at);
            const QString current = tree->currentIndex().data().toString();
            QVERIFY2(current == c.current, qPrintable(QString(c.what) + ": " + current));
            QVERIFY2(tree->selectionModel()->selectedIndexes() ==
                         QModelIndexList{tree->currentIndex()},
                     c.what);
            QVERIFY2(shown(tree) == c.shown,
                     qPrintable(QString(c.what) + ": " + shown(tree).join('|')));
            QVERIFY2(rowsDrawnIn(tree, highlight(tree)) == QStringList{c.current}, c.what);
        }
    }

    void aNodeOpenedAtTheBottomShowsItsChildren() {
        struct Case {
            const char* what;
            int children;
            bool byKeys; // End, else a click on the last whole row
        } cases[] = {
            {"a click, the children fit", 3, false},
            {"a click, more children than the screen holds", 40, false},
            {"End, the children fit", 3, true},
            {"End, more children than the screen holds", 40, true},
        };
        std::vector<std::string> names(30);
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = "n" + std::to_string(100 + i);
        for (const Case& c : cases) {
            TabPage tab;
            DirectoryTree* tree = tab.tree;
            tree->showTree(groupsOf(names, c.children));
            QWidget* focus = tabIntoTree(tab);
            QVERIFY2(focus, c.what);
            const int page = tree->verticalScrollBar()->pageStep();
            QVERIFY2(page > 4 && page < 30, c.what);
            if (c.byKeys) {
                QTest::keyClick(focus, Qt::Key_End);
            } else {
                // The node that tabbing in opened closes first: the one
                // clicked lies on the last whole row once it has.
                QTest::keyClick(focus, Qt::Key_Minus);
                const QModelIndex last = tree->model()->index(page - 1, 0);
                mouse(QTest::MouseClick, tree, tree->visualRect(last).center());
            }
            const QModelIndex node = tree->currentIndex();
            QVERIFY2(tree->isExpanded(node), c.what);
            const QRect screen = tree->viewport()->rect();
            QVERIFY2(screen.contains(tree->visualRect(node)), c.what);
            const int shownChildren = std::min(c.children, page - 1);
            for (int i = 1; i <= shownChildren; ++i) {
                const QModelIndex child = tree->model()->index(node.row() + i, 0);
                QVERIFY2(screen.contains(tree->visualRect(child)),
                         qPrintable(QString("%1: child %2").arg(c.what).arg(i)));
            }
        }
    }

    void hotTrackingFollowsTheRowUnderThePointerAfterAWheel() {
        TabPage tab;
        DirectoryTree* tree = tab.tree;
        tree->showTree(flat(100));
        tab.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab.page));
        const QColor link = tree->palette().color(QPalette::Link);
        const QPoint at = tree->visualRect(tree->model()->index(5, 0)).center();
        mouse(QTest::MouseMove, tree, at);
        QCOMPARE(rowsDrawnIn(tree, link), QStringList{"r5"});
        // One notch of the wheel down, the pointer still.
        QWheelEvent wheel(at, tree->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tree->viewport(), &wheel);
        QVERIFY(tree->verticalScrollBar()->value() > 0);
        const QModelIndex under = tree->indexAt(at);
        QVERIFY(under.row() > 5);
        QCOMPARE(rowsDrawnIn(tree, link), QStringList{under.data().toString()});
    }

    void rowsStayOnTheirSideOfTheScreenHoweverFarOff() {
        struct Case {
            const char* what;
            int fontPixels; // 0: the usual font
            int rowHeight;  // 0: the font's
        } cases[] = {
            {"a large font", 4000, 0},
            {"rows a million pixels high", 0, 1 << 20},
            {"rows as high as an int holds", 0, INT_MAX},
        };
        for (const Case& c : cases) {
            TabPage tab;
            OffsetTree* tree = tab.tree;
            if (c.fontPixels) {
                QFont font = tree->font();
                font.setPixelSize(c.fontPixels);
                tree->setFont(font);
            }
            if (c.rowHeight)
                tree->setItemDelegate(new FixedHeightRows(c.rowHeight, tree));
            tree->showTree(flat(1));
            const int height =
                c.rowHeight ? c.rowHeight : tree->visualRect(tree->model()->index(0, 0)).height();
            QVERIFY2(height > tab.page.height(), c.what);
            // Rows `reach` apart lie at most as many pixels apart as an int
            // holds, rows one more apart further; the tree reaches twice as
            // far and a little more.
            const int reach = INT_MAX / height;
            const int last = 2 * reach + 2;
            tree->showTree(flat(last + 1));
            QWidget* focus = tabIntoTree(tab);
            QVERIFY2(focus, c.what);
            const int screen = tree->viewport()->height();
            auto rect = [&](int row) { return tree->visualRect(tree->model()->index(row, 0)); };
            auto below = [&](int row) { return rect(row).top() >= screen; };
            auto above = [&](int row) { return rect(row).bottom() < 0; };
            // At the top.
            QVERIFY2(rect(0).top() == 0 && tree->verticalOffset() == 0, c.what);
            for (int row : {reach, reach + 1, last})
                QVERIFY2(below(row), qPrintable(QString("%1: row %2").arg(c.what).arg(row)));
            // At the end: the last row is on screen and the others above it.
            QTest::keyClick(focus, Qt::Key_End);
            QVERIFY2(tree->currentIndex().row() == last, c.what);
            QVERIFY2(rect(last).top() == 0, c.what);
            for (int row : {last - reach, last - reach - 1, 0})
                QVERIFY2(above(row), qPrintable(QString("%1: row %2").arg(c.what).arg(row)));
            QVERIFY2(tree->verticalOffset() > 0, c.what);
            // What is on screen is the last row, and a click there takes it.
            const QPoint middle = tree->viewport()->rect().center();
            QVERIFY2(tree->indexAt(middle).row() == last, c.what);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, middle);
            QVERIFY2(tree->currentIndex().row() == last, c.what);
            QVERIFY2(tree->selectionModel()->isSelected(tree->currentIndex()), c.what);
            // The row on screen is drawn selected: most of the picture is
            // the selection's colour, which the style shades.
            const QImage image = picture(tree);
            const QColor highlight = tree->palette().color(QPalette::Active, QPalette::Highlight);
            QVERIFY2(share(image, highlight, 24) > 0.5, c.what);
        }
    }
};

QTEST_MAIN(DirectoryTreeTest)
#include "directorytree_test.moc"
