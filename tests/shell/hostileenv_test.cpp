// The main window where the environment keeps something from it: a locale
// whose collation cannot be opened, an executable path that cannot be read
// (no /proc), no home. It goes on in each, with nothing of the working
// folder read or written.

#include "shell/Unit1.h"
#include "shell/countrygrid.h"
#include "shell/directorytree.h"
#include "shell/historybox.h"
#include "shell/messages.h"
#include "shell/viewtreemodel.h"
#include "tests/core/fixture.h"
#include "tests/hostileenv.h"
#include "tests/stderrcapture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>

class HostileEnvironmentTest : public QObject {
    Q_OBJECT

    QTemporaryDir data_;
    QStringList messages_;

    void write(const QTemporaryDir& dir, const char* name, const char* utf8) {
        std::ofstream(dir.filePath(name).toStdString(), std::ios::binary)
            << platform::utf8ToCp1251(utf8);
    }
    // Latin and Cyrillic names, which the root collation and the Russian one
    // order apart.
    void writeData(const QTemporaryDir& dir) {
        write(dir, "town.txt",
              "Самарская область#Самара#Самара#846\nZeeland#Vlissingen#Vlissingen#118\n");
        write(dir, "mobile.txt", "Самара#МТС#917\nAmsterdam#KPN#6\n");
        write(dir, "country.txt", "Австрия#43\nZambia#260\n");
        write(dir, "friends.txt", "Работа#Иван#123\nWork#Ivan#456\n");
    }

    std::unique_ptr<TfrmMain> openWindow(const std::optional<platform::DataFolder>& data,
                                         std::string_view iniFileName) {
        auto w = std::make_unique<TfrmMain>(nullptr, iniFileName);
        if (data)
            w->setDataFolder(*data);
        w->setStartWord("KORVANTEX");
        w->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
        return w;
    }
    std::string ownIni() const { return data_.filePath("kvPhone.ini").toStdString(); }

    static QStringList texts(const DirectoryTree* tree) {
        QStringList out =
            QString::fromStdString(fixture::outline(tree->viewModel()->tree())).split('\n');
        out.removeLast();
        return out;
    }
    static QStringList countries(const CountryGrid* grid) {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->cell(0, r);
        return out;
    }
    static QStringList entries(const QTemporaryDir& dir) {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void init() {
        messages_.clear();
        QFile::remove(data_.filePath("kvPhone.ini"));
        shell::setMessageSink([this](const QString& t) { messages_ << t; });
        writeData(data_);
    }

    // A locale of twelve letters: the views come in the root collation's
    // order, Latin first, with nothing to tell in a box.
    void unopenableLocaleOrdersByTheRootCollation() {
        const testenv::LocaleGuard locale(nullptr, nullptr, testenv::kUnopenableLocale);
        auto w = openWindow(platform::DataFolder(data_.path().toStdString()), ownIni());
        QCOMPARE(texts(w->Tree),
                 (QStringList{"Zeeland", "  Vlissingen", "    Vlissingen [118]",
                              "Самарская область", "  Самара", "    Самара [846]"}));
        QCOMPARE(texts(w->Treemobil),
                 (QStringList{"Amsterdam", "  KPN [6]", "Самара", "  МТС [917]"}));
        QCOMPARE(countries(w->StringGrid1), (QStringList{"Zambia", "Австрия"}));
        QCOMPARE(texts(w->treeFriends),
                 (QStringList{"Work", "  Ivan [456]", "Работа", "  Иван [123]"}));
        QVERIFY(messages_.isEmpty());
    }

    // No executable path: the data files of the working folder are not the
    // program's. Each loader and each view tells its own, as for missing
    // files, and the views stay empty.
    void noExecutablePathReadsNothingOfTheWorkingFolder() {
        QTemporaryDir working;
        QVERIFY(working.isValid());
        writeData(working);
        const testenv::WorkingFolder inIt(working.path().toStdString());
        const testenv::NoExecutablePath noProc;
        auto w = openWindow(std::nullopt, ownIni());
        QCOMPARE(messages_,
                 (QStringList{"Не могу открыть файл со списком стран",
                              "Не могу открыть файл со списком операторов мобильной связи",
                              "Не могу открыть файл со списком городов",
                              "Не могу открыть файл со списком знакомых",
                              "Не могу построить дерево кодов городов",
                              "Не могу построить дерево кодов операторов мобильной связи",
                              "Не могу построить список кодов стран",
                              "Не могу построить дерево телефонов знакомых"}));
        QCOMPARE(w->Tree->model()->rowCount(), 0);
        // The grid keeps one blank row when it has none to show.
        QCOMPARE(countries(w->StringGrid1), QStringList{QString()});
        // The edit button makes no copy in the working folder and says why.
        messages_.clear();
        w->pcMain->setCurrentIndex(1);
        QTest::mouseClick(w->btnEdit, Qt::LeftButton);
        QCOMPARE(messages_, QStringList{"Не удалось сделать свою копию файла mobile.txt: не "
                                        "найдена папка для своих копий."});
        QCOMPARE(entries(working),
                 (QStringList{"country.txt", "friends.txt", "mobile.txt", "town.txt"}));
    }

    // No home: the window keeps its settings for the run alone. The
    // searches go into the history as ever; closing saves nothing anywhere,
    // shows no error, and standard error has said so once.
    void noHomeKeepsTheSettingsInMemory() {
        QTemporaryDir working;
        QVERIFY(working.isValid());
        const testenv::WorkingFolder inIt(working.path().toStdString());
        const testenv::NoHome none;
        const testenv::StderrCapture stderrText;
        {
            auto w = openWindow(platform::DataFolder(data_.path().toStdString()),
                                platform::kSettingsFileName);
            QVERIFY(w->FormStorage1.inMemory());
            HistoryBox* box = w->search;
            box->setFocus();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus == box || box->isAncestorOf(focus));
            QTest::keyClicks(focus, "Zee");
            QTest::keyClick(focus, Qt::Key_Return);
            QCOMPARE(box->history(), QStringList{"Zee"});
            QTest::mouseClick(w->btnClose, Qt::LeftButton);
            QVERIFY(!static_cast<QWidget*>(w.get())->isVisible());
            QVERIFY(w->FormStorage1.saved());
            QCOMPARE(box->history(), QStringList{"Zee"});
        }
        QVERIFY(messages_.isEmpty());
        QCOMPARE(entries(working), QStringList());
        QCOMPARE(entries(data_),
                 (QStringList{"country.txt", "friends.txt", "mobile.txt", "town.txt"}));
        QCOMPARE(stderrText.count("telvarix: нет папки для настроек"), std::size_t(1));
    }
};

QTEST_MAIN(HostileEnvironmentTest)
#include "hostileenv_test.moc"
