// The main window's views and searches with real widgets and real key events.

#include "platform/desktop/helpviewer.h"
#include "platform/desktop/opener.h"
#include "platform/text.h"
#include "shell/HtmlHlp.h"
#include "shell/Unit1.h"
#include "shell/countrygrid.h"
#include "shell/directorytree.h"
#include "shell/historybox.h"
#include "shell/look.h"
#include "shell/messages.h"
#include "shell/viewtreemodel.h"
#include "tests/core/fixture.h"
#include "treescreen.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

using treescreen::rowOf;
using treescreen::shown;

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QStringList messages_;

    void write(const char* name, const char* utf8) {
        std::ofstream(dir_.filePath(name).toStdString(), std::ios::binary)
            << platform::utf8ToCp1251(utf8);
    }

    std::string dataDir() const { return dir_.path().toStdString() + "/"; }

    std::unique_ptr<TfrmMain> openWindow(std::unique_ptr<core::ReloadAhead> ahead = {}) {
        return openWindowOn(platform::DataFolder(dataDir()), std::move(ahead));
    }

    std::unique_ptr<TfrmMain> openWindowOn(const platform::DataFolder& data,
                                           std::unique_ptr<core::ReloadAhead> ahead = {}) {
        auto w = std::make_unique<TfrmMain>(nullptr, dir_.filePath("kvPhone.ini").toStdString());
        w->setDataFolder(data);
        w->setReloadAhead(std::move(ahead));
        w->setStartWord("KORVANTEX");
        w->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
        return w;
    }

    // The desktop's opener replaced by one that notes each address.
    static void recordOpened(QList<QUrl>& opened) {
        platform::setUrlOpener([&opened](const QUrl& u) {
            opened << u;
            return true;
        });
    }

    // The whole tree a view holds, every node indented by its level,
    // expanded or not: the core tests' outline, a line a node.
    static QStringList texts(const DirectoryTree* tree) {
        QStringList out =
            QString::fromStdString(fixture::outline(tree->viewModel()->tree())).split('\n');
        out.removeLast(); // what follows the last line's end
        return out;
    }

    static QPoint centreOf(const DirectoryTree* tree, const QModelIndex& index) {
        return tree->visualRect(index).center();
    }

    // Types the text key by key as a keyboard would, Cyrillic included.
    static void type(QWidget* w, const QString& text) {
        for (QChar ch : text) {
            const int key = ch.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
    }

    // Puts the focus on the target as a click would and gives the widget the
    // keys now go to, the target or one inside it; null when neither has it.
    static QWidget* focusIn(QWidget* window, QWidget* target) {
        target->setFocus();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == target || target->isAncestorOf(focus)) ? focus : nullptr;
    }

    static void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w, key, mods);
    }

    // The shipped data files in place of the fixture's.
    void useShippedData() {
        for (const char* name : {"town.txt", "mobile.txt", "country.txt", "friends.txt"}) {
            QFile::remove(dir_.filePath(name));
            QVERIFY(QFile::copy(QStringLiteral(TELVARIX_SOURCE_DIR "/data/") + name,
                                dir_.filePath(name)));
        }
    }

    // A search typed into the focused box of the active tab, with Enter.
    static void searchFor(TfrmMain* w, HistoryBox* box, const QString& text) {
        QWidget* focus = focusIn(w, box);
        QVERIFY(focus);
        box->lineEdit()->clear();
        type(focus, text);
        press(focus, Qt::Key_Return);
    }

private slots:
    // The window as the program shows it: its fonts and pictures.
    void initTestCase() { shell::applyLook(); }

    void init() {
        messages_.clear();
        QFile::remove(dir_.filePath("kvPhone.ini"));
        shell::setMessageSink([this](const QString& t) { messages_ << t; });
        write("town.txt", "Самарская область#городской округ Самара#Самара#846\n"
                          "Самарская область#Сызранский район#Сызрань#8464\n"
                          "Москва#Москва#Москва#495\n");
        write("mobile.txt", "Самара#МТС#917\nсамара#Билайн#927\n");
        write("country.txt", "Россия#7\nКазахстан#7\nБеларусь#375\n");
        write("friends.txt", "Работа#Иван#123\n");
    }

    void fullViews() {
        auto w = openWindow();
        QCOMPARE(texts(w->Tree),
                 (QStringList{"Москва", "  Москва", "    Москва [495]", "Самарская область",
                              "  городской округ Самара", "    Самара [846]", "  Сызранский район",
                              "    Сызрань [8464]"}));
        // The full view shows its top level, every node collapsed.
        QCOMPARE(shown(w->Tree), (QStringList{"Москва", "Самарская область"}));
        QCOMPARE(texts(w->Treemobil),
                 (QStringList{"самара", "  Билайн [927]", "Самара", "  МТС [917]"}));
        QCOMPARE(texts(w->treeFriends), (QStringList{"Работа", "  Иван [123]"}));
        QCOMPARE(w->StringGrid1->model()->rowCount(), 3);
        QCOMPARE(w->StringGrid1->cell(0, 0), QString("Беларусь"));
        QCOMPARE(w->StringGrid1->cell(1, 0), QString("375"));
        QCOMPARE(w->lblInfo->text(), QString("Всего в базе городов: 3"));
        QVERIFY(messages_.isEmpty());
        // Every node shows image 0, and image 1 while selected.
        auto* model = w->Tree->viewModel();
        const core::ViewNode* node = model->node(model->index(0, 0));
        QCOMPARE(int(node->image), 0);
        QCOMPARE(int(node->selectedImage), 1);
        QVERIFY(!w->Tree->isExpanded(model->index(0)));
    }

    void selectingExpandsAndCollapsesThePrevious() {
        auto w = openWindow();
        DirectoryTree* tree = w->Tree;
        const QModelIndex moscow = rowOf(tree, "Москва");
        tree->setCurrentIndex(moscow);
        QVERIFY(tree->isExpanded(moscow));
        QCOMPARE(shown(tree), (QStringList{"Москва", "  Москва", "Самарская область"}));
        const QPersistentModelIndex samara = rowOf(tree, "Самарская область");
        tree->setCurrentIndex(samara);
        QVERIFY(tree->isExpanded(samara));
        QVERIFY(!tree->isExpanded(rowOf(tree, "Москва")));
        QCOMPARE(shown(tree), (QStringList{"Москва", "Самарская область",
                                           "  городской округ Самара", "  Сызранский район"}));
        // Going down into the selected node's own branch keeps it open.
        const QModelIndex district = rowOf(tree, "городской округ Самара");
        tree->setCurrentIndex(district);
        QVERIFY(tree->isExpanded(samara));
        QVERIFY(tree->isExpanded(district));
        QCOMPARE(shown(tree).mid(2, 2),
                 (QStringList{"  городской округ Самара", "    Самара [846]"}));
    }

    void clickExpandsTheNodeAndCollapsesTheOneLeft() {
        auto w = openWindow();
        DirectoryTree* tree = w->Tree;
        // The clicks land where the system sends them: on the view's viewport.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          centreOf(tree, rowOf(tree, "Самарская область")));
        QCOMPARE(tree->currentIndex().data().toString(), QString("Самарская область"));
        QCOMPARE(shown(tree), (QStringList{"Москва", "Самарская область",
                                           "  городской округ Самара", "  Сызранский район"}));
        // A click on the row's indent, left of its text, is a click on the row.
        const QModelIndex district = rowOf(tree, "Сызранский район");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          QPoint(2, centreOf(tree, district).y()));
        QCOMPARE(shown(tree).mid(3), (QStringList{"  Сызранский район", "    Сызрань [8464]"}));
        // Moscow above: the branch left closes and the rows below move up.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          centreOf(tree, rowOf(tree, "Москва")));
        QCOMPARE(shown(tree), (QStringList{"Москва", "  Москва", "Самарская область",
                                           "  городской округ Самара", "  Сызранский район"}));
        QVERIFY(tree->selectionModel()->isSelected(rowOf(tree, "Москва")));
        // A double click leaves the open node open.
        const QPoint moscow = centreOf(tree, rowOf(tree, "Москва"));
        treescreen::mouse(QTest::MouseDClick, tree, moscow);
        QVERIFY(tree->isExpanded(rowOf(tree, "Москва")));
        QCOMPARE(tree->currentIndex(), rowOf(tree, "Москва"));
        // Below the last row nothing is hit.
        QVERIFY(!tree->indexAt(QPoint(5, tree->viewport()->height() - 1)).isValid());
    }

    void clickTakesTheNodeClicked_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("search"); // blank: the full view
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second"); // below the branch of the first
        QTest::newRow("Города") << 0 << ""
                                << "Алтайский край"
                                << "Амурская область";
        QTest::newRow("Города, a search") << 0 << "Благовещен"
                                          << "Алтайский край"
                                          << "Амурская область";
        QTest::newRow("Операторы") << 1 << ""
                                   << "Албания"
                                   << "Алжир";
        QTest::newRow("Операторы, a search") << 1 << "9001"
                                             << "Россия, Алтайский край"
                                             << "Россия, Белгородская область";
        QTest::newRow("Знакомые") << 3 << ""
                                  << "Друзья"
                                  << "Работа";
        QTest::newRow("Знакомые, a search") << 3 << "0"
                                            << "Друзья"
                                            << "Работа";
    }

    // On the shipped data, a node below the open branch of the one selected
    // before: as that branch closes, the rows move up under the pointer.
    // The node clicked is the one selected, highlighted with image 1 and
    // opened, by a click, a click whose pointer moves a pixel while the
    // button is down, and a double-click.
    void clickTakesTheNodeClicked() {
        QFETCH(int, tab);
        QFETCH(QString, search);
        QFETCH(QString, first);
        QFETCH(QString, second);
        useShippedData();
        auto w = openWindow();
        w->pcMain->setCurrentIndex(tab);
        DirectoryTree* const trees[] = {w->Tree, w->Treemobil, nullptr, w->treeFriends};
        HistoryBox* const boxes[] = {w->search, w->searchmobil, nullptr, w->cbFindFriends};
        DirectoryTree* tree = trees[tab];
        if (!search.isEmpty())
            searchFor(w.get(), boxes[tab], search);
        const QImage image1(QStringLiteral(":/art/node1.png"));
        QVERIFY(!image1.isNull());
        using treescreen::mouse;
        struct How {
            const char* what;
            std::function<void(QPoint)> act;
        } hows[] = {
            {"a click", [&](QPoint at) { mouse(QTest::MouseClick, tree, at); }},
            {"a click that moves a pixel",
             [&](QPoint at) {
                 mouse(QTest::MousePress, tree, at);
                 mouse(QTest::MouseMove, tree, at + QPoint(1, 1));
                 mouse(QTest::MouseRelease, tree, at + QPoint(1, 1));
             }},
            {"a double-click", [&](QPoint at) { mouse(QTest::MouseDClick, tree, at); }},
        };
        for (const How& how : hows) {
            mouse(QTest::MouseClick, tree, centreOf(tree, rowOf(tree, first)));
            QVERIFY2(tree->isExpanded(rowOf(tree, first)), how.what);
            const QModelIndex target = rowOf(tree, second);
            // The first one's children lie between.
            QVERIFY2(target.row() > rowOf(tree, first).row() + 1, how.what);
            how.act(centreOf(tree, target));
            const QModelIndex current = tree->currentIndex();
            const QString context = QString("%1: %2").arg(how.what, current.data().toString());
            QVERIFY2(current.data().toString() == second, qPrintable(context));
            QVERIFY2(tree->selectionModel()->selectedIndexes() == QModelIndexList{current},
                     qPrintable(context));
            QVERIFY2(tree->isExpanded(current), qPrintable(context));
            QVERIFY2(!tree->isExpanded(rowOf(tree, first)), qPrintable(context));
            QVERIFY2(treescreen::rowsDrawnIn(tree, treescreen::highlight(tree)) ==
                         QStringList{second},
                     qPrintable(context));
            QVERIFY2(treescreen::rowShows(tree, current, image1), qPrintable(context));
            QVERIFY2(!treescreen::rowShows(tree, rowOf(tree, first), image1), qPrintable(context));
        }
    }

    void focusFromTheBoxSelectsTheNodeItOpens() {
        // A blank search reloads the views; Tab, Tab goes by the button to
        // the tree, which has no current node.
        auto w = openWindow();
        searchFor(w.get(), w->search, "");
        // The offscreen platform gives the activation to the reload's wait
        // banner and none back when it goes, where a window manager keeps it
        // on the window.
        if (!w->isActiveWindow())
            w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        press(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->btnFindTown));
        press(QApplication::focusWidget(), Qt::Key_Tab);
        DirectoryTree* tree = w->Tree;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
        const QModelIndex current = tree->currentIndex();
        QCOMPARE(current.data().toString(), QString("Москва"));
        QCOMPARE(tree->selectionModel()->selectedIndexes(), QModelIndexList{current});
        QCOMPARE(shown(tree), (QStringList{"Москва", "  Москва", "Самарская область"}));
        QCOMPARE(treescreen::rowsDrawnIn(tree, treescreen::highlight(tree)), QStringList{"Москва"});
    }

    void keysMoveAcrossLevels() {
        auto w = openWindow();
        DirectoryTree* tree = w->Tree;
        QWidget* focus = focusIn(w.get(), tree);
        QCOMPARE(focus, static_cast<QWidget*>(tree));
        // The focus makes the first node current, which opens it.
        QCOMPARE(tree->currentIndex().data().toString(), QString("Москва"));
        struct Step {
            Qt::Key key;
            const char* current;
            QStringList shown;
        };
        const QString moscow = "Москва", district = "  Москва", town = "    Москва [495]",
                      samara = "Самарская область", city = "  городской округ Самара",
                      syzran = "  Сызранский район";
        const Step steps[] = {
            {Qt::Key_Right, "Москва", {moscow, district, town, samara}},
            {Qt::Key_Right, "Москва [495]", {moscow, district, town, samara}},
            {Qt::Key_Right, "Москва [495]", {moscow, district, town, samara}},
            {Qt::Key_Left, "Москва", {moscow, district, town, samara}},
            {Qt::Key_Left, "Москва", {moscow, district, samara}},
            {Qt::Key_Left, "Москва", {moscow, district, samara}},
            {Qt::Key_End, "Самарская область", {moscow, samara, city, syzran}},
            {Qt::Key_Up, "Москва", {moscow, district, samara}},
            {Qt::Key_Down, "Москва", {moscow, district, town, samara}},
            {Qt::Key_Minus, "Москва", {moscow, district, samara}},
            {Qt::Key_Plus, "Москва", {moscow, district, town, samara}},
            {Qt::Key_Home, "Москва", {moscow, district, samara}},
            {Qt::Key_PageDown, "Самарская область", {moscow, samara, city, syzran}},
            {Qt::Key_Asterisk,
             "Самарская область",
             {moscow, samara, city, "    Самара [846]", syzran, "    Сызрань [8464]"}},
            {Qt::Key_PageUp, "Москва", {moscow, district, samara}},
        };
        for (const Step& s : steps) {
            press(focus, s.key);
            const QString what = QKeySequence(s.key).toString();
            QVERIFY2(tree->currentIndex().data().toString() == QString::fromUtf8(s.current),
                     qPrintable(what + ": " + tree->currentIndex().data().toString()));
            QVERIFY2(shown(tree) == s.shown, qPrintable(what + ": " + shown(tree).join('|')));
            QVERIFY2(tree->selectionModel()->isSelected(tree->currentIndex()), qPrintable(what));
        }
        // Letters typed go to the first row starting with them, letter case aside.
        type(focus, "са");
        QCOMPARE(tree->currentIndex().data().toString(), QString("Самарская область"));
        // Its children opened before open again with it.
        QCOMPARE(shown(tree), (QStringList{moscow, samara, city, "    Самара [846]", syzran,
                                           "    Сызрань [8464]"}));
    }

    void hintOverAnEntry() {
        auto w = openWindow();
        struct Case {
            DirectoryTree* tree;
            bool hint;
            const char* begins;
        } cases[] = {{w->Tree, true, "Коды областных городов ТРЕХЗНАЧНЫЕ."},
                     // The operators' entries tell that a number may have been ported.
                     {w->Treemobil, true,
                      "Оператор России — оператор по реестру нумерации; \nномер мог быть "
                      "перенесен к другому оператору."},
                     {w->treeFriends, false, ""}};
        for (const Case& c : cases) {
            QToolTip::hideText();
            w->pcMain->setCurrentWidget(c.tree->parentWidget());
            // The toolkit asks the widget under the pointer: the viewport.
            const QPoint at = centreOf(c.tree, c.tree->model()->index(0, 0));
            QHelpEvent help(QEvent::ToolTip, at, c.tree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(c.tree->viewport(), &help);
            QVERIFY2(QToolTip::isVisible() == c.hint, qPrintable(c.tree->objectName()));
            if (c.hint)
                QVERIFY2(QToolTip::text().startsWith(QString::fromUtf8(c.begins)),
                         qPrintable(QToolTip::text()));
        }
        QToolTip::hideText();
    }

    void searchReplacesAFullyExpandedResult() {
        // Enough towns that the result does not fit on screen.
        std::string lines;
        for (int i = 0; i < 120; ++i)
            lines += "Область#Район " + std::to_string(i % 3) + "#Пункт " + std::to_string(i) +
                     "#" + std::to_string(100 + i) + "\n";
        lines += "Москва#Москва#Москва#495\n";
        write("town.txt", lines.c_str());
        auto w = openWindow();
        DirectoryTree* tree = w->Tree;
        w->search->setEditText("Пункт");
        w->btnFindTownClick();
        QCOMPARE(shown(tree).size(), 1 + 3 + 120);
        QCOMPARE(tree->verticalScrollBar()->value(), 0);
        QWidget* focus = focusIn(w.get(), tree);
        QCOMPARE(focus, static_cast<QWidget*>(tree));
        // The last row, once current, is on screen.
        press(focus, Qt::Key_End);
        const QModelIndex last = tree->currentIndex();
        QCOMPARE(last.row(), 123);
        QVERIFY(tree->verticalScrollBar()->value() > 0);
        QVERIFY(tree->viewport()->rect().contains(tree->visualRect(last)));

        w->search->setEditText("Москва");
        w->btnFindTownClick();
        QCOMPARE(shown(tree), (QStringList{"Москва", "  Москва", "    Москва [495]"}));
        QVERIFY(tree->isExpanded(rowOf(tree, "Москва")));
        QVERIFY(!tree->currentIndex().isValid());
        QVERIFY(!tree->selectionModel()->hasSelection());
        QCOMPARE(tree->verticalScrollBar()->value(), 0);
        QCOMPARE(tree->indexAt(centreOf(tree, tree->model()->index(0, 0))).row(), 0);

        // And back to the long result: all of it, from the top.
        w->search->setEditText("Пункт 1");
        w->btnFindTownClick();
        QCOMPARE(shown(tree).size(), 1 + 3 + 31);
        QCOMPARE(tree->verticalScrollBar()->value(), 0);
    }

    void missingFileMessagesAndReloadButton() {
        QFile::remove(dir_.filePath("mobile.txt"));
        auto w = openWindow();
        QCOMPARE(messages_,
                 (QStringList{"Не могу открыть файл со списком операторов мобильной связи",
                              "Не могу построить дерево кодов операторов мобильной связи"}));
        QCOMPARE(w->Treemobil->model()->rowCount(), 0);
        write("mobile.txt", "Тольятти#МегаФон#927\n");
        write("country.txt", "");
        messages_.clear();
        QTest::mouseClick(w->RxSpeedButton1, Qt::LeftButton);
        QCOMPARE(messages_, (QStringList{"Не могу построить список кодов стран"}));
        QCOMPARE(texts(w->Treemobil), (QStringList{"Тольятти", "  МегаФон [927]"}));
        // An empty grid shows one blank row.
        QCOMPARE(w->StringGrid1->model()->rowCount(), 1);
        QCOMPARE(w->StringGrid1->cell(0, 0), QString());
        // The counts label waits for the next tab change.
        QCOMPARE(w->lblInfo->text(), QString("Всего в базе городов: 3"));
        w->pcMain->setCurrentIndex(1);
        QCOMPARE(w->lblInfo->text(), QString("Всего в базе операторов: 1"));
    }

    void firstShowPlaysTheReloadAhead() {
        QFile::remove(dir_.filePath("mobile.txt"));
        auto w = openWindow(std::make_unique<core::ReloadAhead>(dataDir()));
        // Told once, as a reload at the first show tells it.
        QCOMPARE(messages_,
                 (QStringList{"Не могу открыть файл со списком операторов мобильной связи",
                              "Не могу построить дерево кодов операторов мобильной связи"}));
        QCOMPARE(texts(w->treeFriends), (QStringList{"Работа", "  Иван [123]"}));
        QCOMPARE(w->StringGrid1->cell(0, 0), QString("Беларусь"));
        QCOMPARE(w->lblInfo->text(), QString("Всего в базе городов: 3"));
        QCOMPARE(w->directory().shCountry.count(), std::size_t(3));
    }

    void staleReloadAheadIsNotShown() {
        auto ahead = std::make_unique<core::ReloadAhead>(dataDir());
        ahead->wait();
        write("town.txt", "Омская область#Омск#Омск#3812\n");
        auto w = openWindow(std::move(ahead));
        QCOMPARE(texts(w->Tree), (QStringList{"Омская область", "  Омск", "    Омск [3812]"}));
        QVERIFY(messages_.isEmpty());
    }

    void enterSearchesAndHistoryGrows() {
        auto w = openWindow();
        HistoryBox* box = w->search;
        QWidget* focus = focusIn(w.get(), box);
        QVERIFY(focus);
        type(focus, " сам");
        press(focus, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(shown(w->Tree).value(0), QString("Самарская область"));
        QVERIFY(w->Tree->isExpanded(w->Tree->model()->index(0, 0)));
        press(focus, Qt::Key_Return);
        QCOMPARE(box->history(), (QStringList{"сам", "сам"}));
        QCOMPARE(box->currentText(), QString(" сам"));
        QCOMPARE(w->lblInfo->text(), QString("Всего в базе городов: 3"));
        QVERIFY(messages_.isEmpty());
    }

    void numberInTheCitiesBoxShowsItsTown() {
        auto w = openWindow();
        HistoryBox* box = w->search;
        QWidget* focus = focusIn(w.get(), box);
        QVERIFY(focus);
        // No line holds the text; the number's longest town code does.
        type(focus, "8 (8464) 12-34-56");
        press(focus, Qt::Key_Return);
        QCOMPARE(texts(w->Tree),
                 (QStringList{"Самарская область", "  Сызранский район", "    Сызрань [8464]"}));
        QCOMPARE(shown(w->Tree), texts(w->Tree));
        QVERIFY(w->Tree->isExpanded(w->Tree->model()->index(0, 0)));
        QCOMPARE(box->history(), QStringList{"8 (8464) 12-34-56"});
        // A number nothing owns shows what a search that finds nothing shows.
        box->lineEdit()->clear();
        type(focus, "+380 44 123-45-67");
        press(focus, Qt::Key_Return);
        QCOMPARE(w->Tree->model()->rowCount(), 0);
        QVERIFY(messages_.isEmpty());
    }

    void numberOwnedOnAnotherTabSaysWhere() {
        auto w = openWindow();
        QWidget* focus = focusIn(w.get(), w->search);
        QVERIFY(focus);
        type(focus, "+375 17 123-45-67");
        press(focus, Qt::Key_Return);
        QCOMPARE(shown(w->Tree), QStringList{"Номер на вкладке «Страны мира»: Беларусь 375"});
        QVERIFY(messages_.isEmpty());
    }

    void localNumberFindsTheAcquaintanceWrittenWhole() {
        write("friends.txt", "Работа#Иван Петров#+7 846 000-00-01\nСемья#Мама#8 (846) 212-34-56\n");
        auto w = openWindow();
        w->pcMain->setCurrentIndex(3);
        QWidget* focus = focusIn(w.get(), w->cbFindFriends);
        QVERIFY(focus);
        type(focus, "000 00 01");
        press(focus, Qt::Key_Return);
        QCOMPARE(shown(w->treeFriends),
                 (QStringList{"Работа", "  Иван Петров (+7 846 000-00-01)"}));
    }

    void countryCodeWithAPlusIsTheCode() {
        auto w = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->pcMain->setCurrentIndex(2);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == w->searchcountry || focus == w->searchcountry->lineEdit());
        type(focus, "+7");
        press(focus, Qt::Key_Return);
        QCOMPARE(w->StringGrid1->model()->rowCount(), 2);
        QCOMPARE(w->StringGrid1->cell(0, 0), QString("Казахстан"));
        QCOMPARE(w->StringGrid1->cell(1, 0), QString("7"));
        QCOMPARE(w->StringGrid1->cell(0, 1), QString("Россия"));
        QCOMPARE(w->StringGrid1->cell(1, 1), QString("7"));
    }

    void numberInTheCountriesBoxShowsItsCountry() {
        auto w = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->pcMain->setCurrentIndex(2);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == w->searchcountry || focus == w->searchcountry->lineEdit());
        type(focus, " +375 (17) 123-45-67 ");
        press(focus, Qt::Key_Return);
        QCOMPARE(w->StringGrid1->model()->rowCount(), 1);
        QCOMPARE(w->StringGrid1->cell(0, 0), QString("Беларусь"));
        QCOMPARE(w->StringGrid1->cell(1, 0), QString("375"));
        QCOMPARE(w->searchcountry->history(), QStringList{"+375 (17) 123-45-67"});
    }

    void searchesOfEachTab() {
        auto w = openWindow();
        w->searchmobil->setEditText("САМАРА");
        w->btnFindMobilClick();
        QCOMPARE(shown(w->Treemobil), (QStringList{"самара", "  Билайн (927)", "  МТС (917)"}));
        w->searchcountry->setEditText(" 7 ");
        w->btnFindCountryClick();
        QCOMPARE(w->StringGrid1->model()->rowCount(), 2);
        QCOMPARE(w->searchcountry->history(), QStringList{"7"});
        w->searchcountry->setEditText("нет");
        w->btnFindCountryClick();
        QCOMPARE(w->StringGrid1->model()->rowCount(), 1);
        QCOMPARE(w->StringGrid1->cell(0, 0), QString());
        w->cbFindFriends->setEditText("123");
        w->btnFindFriendsClick();
        QCOMPARE(shown(w->treeFriends), (QStringList{"Работа", "  Иван (123)"}));
    }

    void blankSearchReloadsEverything() {
        auto w = openWindow();
        w->search->setEditText("Москва");
        w->btnFindTownClick();
        w->searchmobil->setEditText("917");
        w->btnFindMobilClick();
        write("town.txt", "Новая#Новый#Новый#1\n");
        w->cbFindFriends->setEditText("   ");
        w->btnFindFriendsClick();
        QCOMPARE(texts(w->Tree), (QStringList{"Новая", "  Новый", "    Новый [1]"}));
        QCOMPARE(texts(w->Treemobil),
                 (QStringList{"самара", "  Билайн [927]", "Самара", "  МТС [917]"}));
        QVERIFY(w->cbFindFriends->history().isEmpty());
    }

    void completionFromHistory() {
        auto w = openWindow();
        HistoryBox* box = w->search;
        box->setHistory({"Самара", "Сызрань"});
        box->setEditText("");
        // Keys go where the system sends them: to the focus widget.
        QWidget* focus = focusIn(w.get(), box);
        QVERIFY(focus);
        type(focus, "са");
        QCOMPARE(box->currentText(), QString("самара"));
        QCOMPARE(box->lineEdit()->selectedText(), QString("мара"));
        // The next character replaces the selected rest.
        type(focus, "м");
        QCOMPARE(box->currentText(), QString("самара"));
        QCOMPARE(box->lineEdit()->selectedText(), QString("ара"));
        // Backspace removes the rest and completes nothing.
        press(focus, Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QString("сам"));
        type(focus, "x");
        QCOMPARE(box->currentText(), QString("samx").replace("sam", "сам"));
        box->setEditText("");
        type(focus, "с");
        QCOMPARE(box->currentText(), QString("самара")); // the newest line first
        press(focus, Qt::Key_Return);
        QCOMPARE(box->history().first(), QString("самара"));
        QCOMPARE(shown(w->Tree).value(0), QString("Самарская область"));
    }

    void escapeMinimisesExceptInTheOperatorsTree() {
        struct Case {
            const char* name;
            bool minimises;
        } cases[] = {{"search", true},        {"searchmobil", true}, {"searchcountry", true},
                     {"cbFindFriends", true}, {"Tree", true},        {"treeFriends", true},
                     {"StringGrid1", true},   {"Treemobil", false}};
        for (const auto& c : cases) {
            // A window closed while minimised would come back minimised.
            QFile::remove(dir_.filePath("kvPhone.ini"));
            auto w = openWindow();
            QWidget* target = w->findChild<QWidget*>(c.name);
            QVERIFY2(target, c.name);
            // Its tab is made current, as a person picks it before typing: the
            // page is the widget above the target that pcMain holds (a search
            // box lies in its row's panel, not on the page itself).
            QWidget* page = target;
            while (page && w->pcMain->indexOf(page) < 0)
                page = page->parentWidget();
            QVERIFY2(page, c.name);
            w->pcMain->setCurrentWidget(page);
            QVERIFY2(target->isVisible(), c.name);
            // The key goes where the system delivers it: to the focus widget.
            QWidget* focus = focusIn(w.get(), target);
            QVERIFY2(focus, c.name);
            press(focus, Qt::Key_Escape);
            QVERIFY2(w->isMinimized() == c.minimises, c.name);
        }
    }

    void captionFollowsTheDecimalSeparator() {
        QCOMPARE(TfrmMain::mainCaption(QLocale::c()), QString("Telvarix 2.2"));
        QCOMPARE(TfrmMain::mainCaption(QLocale(QLocale::Russian, QLocale::Russia)),
                 QString("Telvarix 2,2"));
        QCOMPARE(TfrmMain::mainCaption(QLocale(QLocale::German)), QString("Telvarix 2,2"));
    }

    void stripShowsTheLocalMessagesOnActivation() {
        std::ofstream(dir_.filePath("infa.txt").toStdString(), std::ios::binary)
            << platform::utf8ToCp1251(
                   "Первый\r\nТекст один\r\nhttp://a.example/\r\nВторой\r\nТекст два\r\n");
        auto w = openWindow();
        w->FormActivate();
        // The first pick is always the first message.
        QCOMPARE(w->lblCaption->text(), QString("Первый"));
        QCOMPARE(w->lblText->text(), QString("Текст один"));
        QCOMPARE(w->pnlPromo->toolTip(), QString("http://a.example/"));
        QList<QUrl> opened;
        recordOpened(opened);
        QTest::mouseClick(w->lblText, Qt::LeftButton);
        QTest::mouseClick(w->lblSite, Qt::LeftButton);
        platform::setUrlOpener({});
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0], QUrl("http://a.example/"));
        QCOMPARE(opened[1].path(), QString("/support/"));
        QFile::remove(dir_.filePath("infa.txt"));
    }

    void stripPassesOnOnlyTheHarmlessFieldsOfAMailLink() {
        // The server's link, as the strip's click hands it to the desktop.
        const struct {
            const char* link;
            const char* opened;
        } cases[] = {
            {"mailto:x@example.org?attach=/etc/passwd&subject=hi",
             "mailto:x@example.org?subject=hi"},
            {"mailto:x@example.org?Subject=a%20b&BODY=c&cc=y@example.org&bcc=z@example.org",
             "mailto:x@example.org?Subject=a%20b&BODY=c&cc=y@example.org&bcc=z@example.org"},
            {"mailto:x@example.org?attachment=%2Fetc%2Fshadow&in-reply-to=1",
             "mailto:x@example.org"},
            {"MAILTO:x@example.org?body=a&attach=~/.ssh/id_rsa#top", "mailto:x@example.org?body=a"},
            {"mailto:a@example.org,b@example.org", "mailto:a@example.org,b@example.org"},
        };
        for (const auto& c : cases) {
            std::ofstream(dir_.filePath("infa.txt").toStdString(), std::ios::binary)
                << "Caption\r\nText\r\n"
                << c.link << "\r\n";
            auto w = openWindow();
            w->FormActivate();
            QList<QUrl> opened;
            recordOpened(opened);
            QTest::mouseClick(w->lblText, Qt::LeftButton);
            platform::setUrlOpener({});
            QVERIFY2(opened.size() == 1, c.link);
            QCOMPARE(opened[0].toString(QUrl::FullyEncoded), QString(c.opened));
        }
        QFile::remove(dir_.filePath("infa.txt"));
    }

    void editButtonOpensTheLoadedFile() {
        QList<QUrl> opened;
        recordOpened(opened);
        auto w = openWindow();
        w->pcMain->setCurrentIndex(2);
        QTest::mouseClick(w->btnEdit, Qt::LeftButton);
        platform::setUrlOpener({});
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir_.filePath("country.txt"))});
    }

    void editWithoutAProgramForTextFilesTellsWhereTheFileIs() {
        QList<QUrl> opened;
        platform::setUrlOpener([&opened](const QUrl& u) {
            opened << u;
            return false; // the desktop found no program to launch
        });
        auto w = openWindow();
        w->pcMain->setCurrentIndex(3);
        QTest::mouseClick(w->btnEdit, Qt::LeftButton);
        platform::setUrlOpener({});
        QCOMPARE(opened.size(), 1);
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_[0].contains("текстовые файлы"));
        QVERIFY2(messages_[0].contains(dir_.filePath("friends.txt")), qPrintable(messages_[0]));
    }

    void helpButtonShowsTheHelpOfTheWindowsFolder() {
        // The help among the window's own files, not beside the test program.
        QVERIFY(QDir().mkpath(dir_.filePath("help")));
        QVERIFY(QFile::copy(QStringLiteral(TELVARIX_BINARY_DIR "/help/phones.chm"),
                            dir_.filePath("help/phones.chm")));
        auto w = openWindow();
        QTest::mouseClick(w->RxSpeedButton2, Qt::LeftButton);
        QCOMPARE(messages_, QStringList());
        platform::HelpViewer* viewer = shell::helpViewer();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->browser()->source(), QUrl(QStringLiteral("chm:/startup.html")));
        viewer->close();
        QVERIFY(QDir(dir_.filePath("help")).removeRecursively());
    }

    // An installed copy: <prefix>/bin holds no data, <prefix>/share/telvarix
    // the shipped files, and the user's folder does not exist yet.
    platform::DataFolder installedLayout(const QString& prefix, const QString& xdg) {
        QDir().mkpath(prefix + "/bin");
        QDir().mkpath(prefix + "/share/telvarix");
        for (const char* name : {"town.txt", "mobile.txt", "country.txt", "friends.txt"})
            std::filesystem::rename(dir_.filePath(name).toStdString(),
                                    (prefix + "/share/telvarix/" + name).toStdString());
        return platform::DataFolder::forExecutable((prefix + "/bin/").toStdString(),
                                                   xdg.toStdString().c_str(),
                                                   dir_.filePath("home").toStdString().c_str());
    }

    void editOnInstalledCopyMakesAndOpensTheUsersCopy() {
        const QString prefix = dir_.filePath("prefix");
        const QString xdg = dir_.filePath("xdg");
        const QString shipped = prefix + "/share/telvarix/country.txt";
        const QString mine = xdg + "/telvarix/country.txt";
        const platform::DataFolder data = installedLayout(prefix, xdg);
        QVERIFY(data.installed());
        QList<QUrl> opened;
        recordOpened(opened);
        auto w = openWindowOn(data);
        QCOMPARE(w->StringGrid1->model()->rowCount(), 3);

        w->pcMain->setCurrentIndex(2);
        QTest::mouseClick(w->btnEdit, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(mine)});
        struct stat folder {};
        QCOMPARE(::stat(QFile::encodeName(xdg + "/telvarix").constData(), &folder), 0);
        QCOMPARE(folder.st_mode & 07777U, 0700U);
        QFile shippedFile(shipped);
        QVERIFY(shippedFile.open(QIODevice::ReadOnly));
        const QByteArray shippedBytes = shippedFile.readAll();
        QFile copy(mine);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), shippedBytes);
        copy.close();

        // The user edits the copy; the reload reads it, the shipped file stays.
        std::ofstream(mine.toStdString(), std::ios::binary | std::ios::trunc)
            << platform::utf8ToCp1251("Армения#374\n");
        QTest::mouseClick(w->RxSpeedButton1, Qt::LeftButton);
        QCOMPARE(w->StringGrid1->model()->rowCount(), 1);
        QCOMPARE(w->StringGrid1->cell(0, 0), QString("Армения"));
        QCOMPARE(w->Tree->model()->rowCount(), 2); // the towns still the shipped ones

        // A second edit opens the same copy and keeps the user's edit.
        QTest::mouseClick(w->btnEdit, Qt::LeftButton);
        platform::setUrlOpener({});
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1], QUrl::fromLocalFile(mine));
        QFile again(mine);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(),
                 QByteArray::fromStdString(platform::utf8ToCp1251("Армения#374\n")));
        QFile shippedAgain(shipped);
        QVERIFY(shippedAgain.open(QIODevice::ReadOnly));
        QCOMPARE(shippedAgain.readAll(), shippedBytes);
        QVERIFY(messages_.isEmpty());
    }

    void editWithoutRoomForTheUsersCopyTellsAndOpensNothing() {
        // XDG_DATA_HOME names a file: no folder for the user's copies.
        const QString prefix = dir_.filePath("prefix");
        const QString xdg = dir_.filePath("xdg");
        std::ofstream(xdg.toStdString()) << "not a folder";
        const platform::DataFolder data = installedLayout(prefix, xdg);
        QList<QUrl> opened;
        recordOpened(opened);
        auto w = openWindowOn(data);
        w->pcMain->setCurrentIndex(0);
        QTest::mouseClick(w->btnEdit, Qt::LeftButton);
        platform::setUrlOpener({});
        QVERIFY(opened.isEmpty());
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_[0].contains("town.txt"));
        QVERIFY(messages_[0].contains(xdg + "/telvarix/"));
        QCOMPARE(w->Tree->model()->rowCount(), 2); // the shipped towns stay shown
    }

    void editWithSomethingElseInTheUsersCopysPlaceTellsItsPath() {
        const QString prefix = dir_.filePath("prefix");
        const QString xdg = dir_.filePath("xdg");
        const QString mine = xdg + "/telvarix/friends.txt";
        const platform::DataFolder data = installedLayout(prefix, xdg);
        const std::filesystem::path at = mine.toStdString();
        const struct {
            const char* what;
            std::function<void()> plant;
        } cases[] = {
            {"a link to nothing", [&] { std::filesystem::create_symlink("nothing", at); }},
            {"a folder", [&] { std::filesystem::create_directory(at); }},
            {"a FIFO", [&] { QCOMPARE(::mkfifo(at.c_str(), 0600), 0); }},
        };
        auto w = openWindowOn(data);
        w->pcMain->setCurrentIndex(3);
        for (const auto& c : cases) {
            QDir(xdg).removeRecursively();
            QVERIFY(QDir().mkpath(xdg + "/telvarix"));
            c.plant();
            messages_.clear();
            QList<QUrl> opened;
            recordOpened(opened);
            QTest::mouseClick(w->btnEdit, Qt::LeftButton);
            platform::setUrlOpener({});
            QVERIFY2(opened.isEmpty(), c.what);
            QVERIFY2(messages_.size() == 1, c.what);
            QVERIFY2(messages_[0].contains(mine), c.what);
            QVERIFY2(std::filesystem::exists(std::filesystem::symlink_status(at)), c.what);
        }
    }

    void installedCopyReadsTheUsersMessagesElseTheShippedOnes() {
        const QString prefix = dir_.filePath("prefix");
        const QString xdg = dir_.filePath("xdg");
        const platform::DataFolder data = installedLayout(prefix, xdg);
        std::ofstream((prefix + "/share/telvarix/infa.txt").toStdString(), std::ios::binary)
            << platform::utf8ToCp1251("Пакет\r\nТекст пакета\r\nhttp://p.example/\r\n");
        struct Case {
            const char* what;
            const char* userFile; // nothing: the user has no messages file
            const char* caption;
        };
        const Case cases[] = {
            {"shipped only", nullptr, "Пакет"},
            {"the user's own", "Свой\r\nТекст\r\nhttp://u.example/\r\n", "Свой"},
        };
        for (const Case& c : cases) {
            if (c.userFile) {
                QDir().mkpath(xdg + "/telvarix");
                std::ofstream((xdg + "/telvarix/infa.txt").toStdString(), std::ios::binary)
                    << platform::utf8ToCp1251(c.userFile);
            }
            auto w = openWindowOn(data);
            w->FormActivate();
            QVERIFY2(w->lblCaption->text() == QString::fromUtf8(c.caption), c.what);
        }
    }

    void cleanup() {
        QDir(dir_.filePath("prefix")).removeRecursively();
        QDir(dir_.filePath("xdg")).removeRecursively();
        QFile::remove(dir_.filePath("xdg"));
        QDir(dir_.filePath("home")).removeRecursively();
    }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
