// Acting on an entry: copying it and its number, calling it through the
// desktop's handler of tel: links, and the tray's "whose number is this" for
// a copied number. Keys go to the focus widget, clicks to the window.

#include "platform/desktop/opener.h"
#include "platform/text.h"
#include "shell/Unit1.h"
#include "shell/countrygrid.h"
#include "shell/directorytree.h"
#include "shell/entrymenu.h"
#include "shell/historybox.h"
#include "shell/look.h"
#include "shell/messages.h"
#include "shell/viewtreemodel.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

class EntryActionsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QTemporaryDir xdg_;
    QStringList messages_;
    QList<QPair<QString, QString>> notes_;

    void write(const QString& path, const char* utf8) {
        std::ofstream(path.toStdString(), std::ios::binary) << platform::utf8ToCp1251(utf8);
    }
    static void writeText(const QString& path, const QByteArray& text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::unique_ptr<TfrmMain> openWindow() {
        auto w = std::make_unique<TfrmMain>(nullptr, dir_.filePath("kvPhone.ini").toStdString());
        w->setDataDir(dir_.path().toStdString() + "/");
        w->setStartWord("KORVANTEX");
        w->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
        return w;
    }

    // The desktop's tel: handler: a program of a private XDG folder that
    // writes the link it was given to a file, or none at all.
    QString recorded() const { return xdg_.filePath("called.txt"); }
    void registerTelHandler(bool on) {
        QDir(xdg_.path()).mkpath("data/applications");
        QDir(xdg_.path()).mkpath("config");
        const QString script = xdg_.filePath("record-call");
        writeText(script, "#!/bin/sh\nprintf '%s' \"$1\" > " + recorded().toUtf8() +
                              ".part\n"
                              "mv " +
                              recorded().toUtf8() + ".part " + recorded().toUtf8() + "\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // No program at all names tel: among its types when there is none.
        const QString entry = xdg_.filePath("data/applications/test-caller.desktop");
        QFile::remove(entry);
        if (on)
            writeText(entry, "[Desktop Entry]\nType=Application\nName=Caller\nExec=" +
                                 script.toUtf8() + " %u\nMimeType=x-scheme-handler/tel;\n");
        const QString list = xdg_.filePath("config/mimeapps.list");
        QFile::remove(list);
        if (on)
            writeText(list, "[Default Applications]\nx-scheme-handler/tel=test-caller.desktop\n");
        qputenv("XDG_DATA_HOME", xdg_.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", xdg_.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", xdg_.filePath("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", xdg_.filePath("config").toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        // xdg-open asks the desktop's handlers only where there is a display;
        // the offscreen platform needs none, the opener does.
        qputenv("DISPLAY", ":99999");
        qunsetenv("DESKTOP_SESSION");
        QFile::remove(recorded());
    }

    static QModelIndex rowOf(const QAbstractItemView* view, const QString& text) {
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == text)
                return m->index(r, 0);
        return {};
    }

    // A press and release of a button on a row, through the window as the
    // system delivers it: the right button's press brings the context menu.
    static void clickRow(QAbstractItemView* view, const QModelIndex& index,
                         Qt::MouseButton button) {
        QWidget* viewport = view->viewport();
        const QPoint at = viewport->mapTo(view->window(), view->visualRect(index).center());
        QTest::mouseClick(view->window()->windowHandle(), button, Qt::NoModifier, at);
    }

    // The entry's context menu opened with the mouse or with the Menu key.
    static QMenu* openMenu(QAbstractItemView* view, const QModelIndex& index, bool byKey) {
        if (byKey) {
            clickRow(view, index, Qt::LeftButton);
            QTest::keyClick(view->window()->windowHandle(), Qt::Key_Menu);
        } else {
            clickRow(view, index, Qt::RightButton);
        }
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static QStringList captions(const QMenu* menu) {
        QStringList out;
        for (const QAction* a : menu->actions())
            out << a->text() + (a->isEnabled() ? "" : " (off)");
        return out;
    }

    // Chooses a menu item with the keys, as a keyboard user does.
    static void choose(QMenu* menu, const QString& caption) {
        for (qsizetype i = 0; i < menu->actions().size(); ++i) {
            QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction() && menu->activeAction()->text() == caption)
                break;
        }
        QVERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->text(), caption);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    static QString clipboard() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }

    // The entry at a tab's view made current by a click, its branch opened.
    static QModelIndex openTo(QAbstractItemView* view, const QStringList& path) {
        QModelIndex index;
        for (const QString& text : path) {
            index = rowOf(view, text);
            if (!index.isValid())
                return {};
            clickRow(view, index, Qt::LeftButton);
        }
        return index;
    }

    QAbstractItemView* viewOf(TfrmMain* w, int tab) {
        QAbstractItemView* views[] = {w->Tree, w->Treemobil, w->StringGrid1, w->treeFriends};
        w->pcMain->setCurrentIndex(tab);
        return views[tab];
    }

private slots:
    void initTestCase() { shell::applyLook(); }

    void init() {
        messages_.clear();
        notes_.clear();
        QFile::remove(dir_.filePath("kvPhone.ini"));
        shell::setMessageSink([this](const QString& t) { messages_ << t; });
        shell::setTrayMessageSink([this](const QString& title, const QString& text) {
            notes_ << qMakePair(title, text);
        });
        write(dir_.filePath("town.txt"), "Самарская область#Безенчукский район#Безенчук#84676\n"
                                         "Самарская область#городской округ Самара#Самара#846\n");
        write(dir_.filePath("mobile.txt"), "Россия#МТС#916\nЯмайка#Digicel#876 3\n");
        write(dir_.filePath("country.txt"), "Россия#7\nЯмайка#1 876\n");
        write(dir_.filePath("friends.txt"), "Работа#Иван#8 (846) 212-34-56\n"
                                            "Чужие#Хакер#+7 846 \"212\";34 '56' x;$(id) rm\n"
                                            "Соседи#Пётр#212-34-56\n");
        registerTelHandler(true);
        QGuiApplication::clipboard()->clear();
    }

    void cleanup() {
        shell::setTrayMessageSink({});
        shell::setMessageSink({});
    }

    // Ctrl+C and Ctrl+Insert copy the entry as shown, the grid's whole row.
    void copyKeys_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("copied");
        QTest::newRow("town") << 0
                              << QStringList{"Самарская область", "Безенчукский район",
                                             "Безенчук [84676]"}
                              << "Безенчук [84676]";
        QTest::newRow("group") << 0 << QStringList{"Самарская область"} << "Самарская область";
        QTest::newRow("operator") << 1 << QStringList{"Россия", "МТС [916]"} << "МТС [916]";
        QTest::newRow("country") << 2 << QStringList{"Ямайка"} << "Ямайка\t1 876";
        QTest::newRow("friend") << 3 << QStringList{"Работа", "Иван [8 (846) 212-34-56]"}
                                << "Иван [8 (846) 212-34-56]";
    }
    void copyKeys() {
        QFETCH(int, tab);
        QFETCH(QStringList, path);
        QFETCH(QString, copied);
        auto w = openWindow();
        QAbstractItemView* view = viewOf(w.get(), tab);
        QVERIFY(openTo(view, path).isValid());
        QCOMPARE(QApplication::focusWidget(), view);
        for (auto [key, mods] : {std::pair{Qt::Key_C, Qt::ControlModifier},
                                 std::pair{Qt::Key_Insert, Qt::ControlModifier}}) {
            QGuiApplication::clipboard()->setText("before");
            QTest::keyClick(QApplication::focusWidget(), key, mods);
            QCOMPARE(clipboard(), copied);
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            QCOMPARE(data->formats(), QStringList{"text/plain"});
        }
    }

    // The context menu, by the mouse and by the Menu key: its items, and
    // what "Копировать" and "Копировать номер" put on the clipboard.
    void contextMenu_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        const QStringList copyOnly{"Копировать"};
        const QStringList code{"Копировать", "Копировать номер"};
        const QStringList whole{"Копировать", "Копировать номер", "Позвонить"};
        QTest::newRow("town") << 0
                              << QStringList{"Самарская область", "городской округ Самара",
                                             "Самара [846]"}
                              << code << "Самара [846]"
                              << "+7 846";
        QTest::newRow("group") << 0 << QStringList{"Самарская область"} << copyOnly
                               << "Самарская область"
                               << "";
        QTest::newRow("operator") << 1 << QStringList{"Россия", "МТС [916]"} << code << "МТС [916]"
                                  << "+7 916";
        QTest::newRow("shared code operator")
            << 1 << QStringList{"Ямайка", "Digicel [876 3]"} << code << "Digicel [876 3]"
            << "+1 876 3";
        QTest::newRow("country") << 2 << QStringList{"Ямайка"} << code << "Ямайка\t1 876"
                                 << "+1 876";
        QTest::newRow("friend") << 3 << QStringList{"Работа", "Иван [8 (846) 212-34-56]"} << whole
                                << "Иван [8 (846) 212-34-56]"
                                << "+7 846 212-34-56";
        QTest::newRow("local friend")
            << 3 << QStringList{"Соседи", "Пётр [212-34-56]"} << copyOnly << "Пётр [212-34-56]"
            << "";
    }
    void contextMenu() {
        QFETCH(int, tab);
        QFETCH(QStringList, path);
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        QFETCH(QString, number);
        auto w = openWindow();
        QAbstractItemView* view = viewOf(w.get(), tab);
        const QModelIndex index = openTo(view, path);
        QVERIFY(index.isValid());
        for (bool byKey : {false, true}) {
            QMenu* menu = openMenu(view, index, byKey);
            QVERIFY2(menu, byKey ? "Menu key" : "right button");
            QCOMPARE(captions(menu), items);
            QGuiApplication::clipboard()->setText("before");
            choose(menu, "Копировать");
            QCOMPARE(clipboard(), text);
            if (number.isEmpty())
                continue;
            menu = openMenu(view, index, byKey);
            QVERIFY(menu);
            choose(menu, "Копировать номер");
            QCOMPARE(clipboard(), number);
        }
    }

    // The entries of an answer to "whose number is this" carry the number
    // itself: "Копировать номер" copies it whole and "Позвонить" is there.
    void answerEntriesCarryTheNumber_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("town") << 0
                              << QStringList{"Самарская область", "городской округ Самара",
                                             "Самара [846]"};
        QTest::newRow("operator") << 1 << QStringList{"Россия", "МТС (916)"};
        QTest::newRow("country") << 2 << QStringList{"Россия"};
    }
    void answerEntriesCarryTheNumber() {
        QFETCH(int, tab);
        QFETCH(QStringList, path);
        const QString typed =
            tab == 0 ? QStringLiteral("8 846 212 34 56") : QStringLiteral("8 916 123 45 67");
        const QString whole =
            tab == 0 ? QStringLiteral("+7 846 212-34-56") : QStringLiteral("+7 916 123-45-67");
        auto w = openWindow();
        QAbstractItemView* view = viewOf(w.get(), tab);
        // Typed into the tab's box, the focus widget, and Enter.
        HistoryBox* boxes[] = {w->search, w->searchmobil, w->searchcountry, w->cbFindFriends};
        boxes[tab]->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QModelIndex index = openTo(view, path);
        QVERIFY(index.isValid());
        QMenu* menu = openMenu(view, index, true);
        QVERIFY(menu);
        QCOMPARE(captions(menu).mid(0, 3),
                 (QStringList{"Копировать", "Копировать номер", "Позвонить"}));
        choose(menu, "Копировать номер");
        QCOMPARE(clipboard(), whole);
    }

    // "Позвонить" hands the desktop's handler a link of digits and "+"
    // alone, whatever the file holds; without a handler it is off and says why.
    void call_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("link");
        QTest::newRow("as written") << "Иван [8 (846) 212-34-56]"
                                    << "tel:+78462123456";
        QTest::newRow("hostile") << "Хакер [+7 846 \"212\";34 '56' x;$(id) rm]"
                                 << "tel:+78462123456";
    }
    void call() {
        QFETCH(QString, entry);
        QFETCH(QString, link);
        auto w = openWindow();
        QAbstractItemView* view = viewOf(w.get(), 3);
        const QModelIndex index =
            openTo(view, {entry.startsWith("Иван") ? "Работа" : "Чужие", entry});
        QVERIFY(index.isValid());
        QMenu* menu = openMenu(view, index, true);
        QVERIFY(menu);
        // The offscreen platform opens no links: the desktop's own opener,
        // and the handler behind it, are the desktop test's.
        QList<QUrl> opened;
        platform::setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        choose(menu, "Позвонить");
        platform::setUrlOpener({});
        QCOMPARE(opened, QList<QUrl>{QUrl(link)});
        QCOMPARE(opened[0].toString(QUrl::FullyEncoded), link);

        registerTelHandler(false);
        menu = openMenu(view, index, false);
        QVERIFY(menu);
        QCOMPARE(captions(menu),
                 (QStringList{"Копировать", "Копировать номер", "Позвонить (off)"}));
        QCOMPARE(menu->actions().last()->toolTip(), shell::kNoCallHandlerHint);
        menu->close();
    }

    // The tray's item reads the clipboard when the icon's menu opens: a
    // number is answered in a notification, anything else leaves it off.
    void trayItem_data() {
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("tab");
        const QString none = "Чей номер: в буфере обмена нет номера";
        QTest::newRow("friend's number")
            << "  8 846 212 34 56\n"
            << "Чей номер: +7 846 212-34-56"
            << "Страна: Россия, +7\nРегион: Самарская область\nГород: Самара [846]\n"
               "Знакомый: Иван (8 (846) 212-34-56)\nМеждународный формат: +7 846 212-34-56\n"
               "Из России: 8 846 212-34-56\nТип номера: городской"
            << 3;
        QTest::newRow("operator's number") << "+7 916 123-45-67"
                                           << "Чей номер: +7 916 123-45-67"
                                           << "Страна: Россия, +7\nОператор: МТС (916)\n"
                                              "Международный формат: +7 916 123-45-67\n"
                                              "Из России: 8 916 123-45-67\nТип номера: мобильный"
                                           << 1;
        QTest::newRow("no number") << "позвони мне" << none << "" << -1;
        QTest::newRow("markup") << "<b>+7 916 123-45-67</b>" << none << "" << -1;
        QTest::newRow("huge") << "+7 916 123-45-67" + QString(1 << 20, ' ') + "1" << none << ""
                              << -1;
    }
    void trayItem() {
        QFETCH(QString, copied);
        QFETCH(QString, caption);
        QFETCH(QString, answer);
        QFETCH(int, tab);
        auto w = openWindow();
        QGuiApplication::clipboard()->setText(copied);
        // The other four items stay as they were, the new one above the line.
        QCOMPARE(w->PopupMenu1->actions(),
                 (QList<QAction*>{w->N1, w->N2, w->whoseNumberItem, w->N3, w->N4}));
        w->PopupMenu1->popup(QPoint(10, 10));
        QTRY_VERIFY(w->PopupMenu1->isVisible());
        QCOMPARE(w->whoseNumberItem->text(), caption);
        QCOMPARE(w->whoseNumberItem->isEnabled(), tab >= 0);
        if (tab < 0) {
            w->PopupMenu1->close();
            QVERIFY(notes_.isEmpty());
            return;
        }
        choose(w->PopupMenu1, caption);
        QCOMPARE(notes_.size(), 1);
        QCOMPARE(notes_[0].first, caption);
        QCOMPARE(notes_[0].second.split('\n'), answer.split('\n'));
        // The notification clicked: the answer's tab, its search showing it.
        emit w->RxTrayIcon1->messageClicked();
        QCOMPARE(w->pcMain->currentIndex(), tab);
        HistoryBox* boxes[] = {w->search, w->searchmobil, w->searchcountry, w->cbFindFriends};
        QCOMPARE(boxes[tab]->currentText(), copied.trimmed());
        QVERIFY(messages_.isEmpty());
    }
};

QTEST_MAIN(EntryActionsTest)
#include "entryactions_test.moc"
