// The help button's path: ShowHelp, our viewer and the compiled help file.

#include "platform/desktop/chmfile.h"
#include "platform/desktop/helpviewer.h"
#include "platform/desktop/opener.h"
#include "shell/HtmlHlp.h"
#include "shell/messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <sys/stat.h>

namespace {

const QString kBuiltHelp = QStringLiteral(TELVARIX_BINARY_DIR "/help/phones.chm");
const QString kFailure = QStringLiteral("Не мого отобразить соответствующий раздел справки.");
// Where the help of the start topic lies for the test program.
QString helpBesideProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help/phones.chm");
}

// The help as the window asks for it, for the test program's own folder.
void showHelp(std::string_view topic) {
    shell::ShowHelp(topic, platform::DataFolder::standard());
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A help file of one page, other.html, compiled by chmcmd (its header as
// chmcmd writes it) into `target`.
bool compileHelpWithoutStartPage(const QString& target) {
    QTemporaryDir folder;
    const QString source = folder.path() + QStringLiteral("/source");
    const QByteArray page = "<html><head><meta charset=\"utf-8\"><title>Другая</title></head>"
                            "<body><p>Другая страница</p></body></html>";
    const QByteArray project = "[OPTIONS]\nCompiled file=phones.chm\nDefault topic=other.html\n"
                               "Title=Test\n\n[FILES]\nother.html\n";
    if (!writeFile(source + QStringLiteral("/other.html"), page) ||
        !writeFile(source + QStringLiteral("/test.hhp"), project))
        return false;
    QProcess chmcmd;
    chmcmd.setWorkingDirectory(source);
    chmcmd.start(QStringLiteral("chmcmd"), {QStringLiteral("test.hhp")});
    if (!chmcmd.waitForFinished(60000))
        return false;
    QFile::remove(target);
    return QFile::copy(source + QStringLiteral("/phones.chm"), target);
}

// What a page gets for a name: a picture of at most one pixel and no bytes
// is nothing.
bool isNothing(const QVariant& resource) {
    QSize picture;
    if (resource.userType() == QMetaType::QImage)
        picture = qvariant_cast<QImage>(resource).size();
    else if (resource.userType() == QMetaType::QPixmap)
        picture = qvariant_cast<QPixmap>(resource).size();
    else
        return resource.toByteArray().isEmpty();
    return picture.width() <= 1 && picture.height() <= 1;
}

// Where the anchor with this target lies in the browser's viewport.
std::optional<QPoint> anchorPoint(QTextBrowser* browser, const QString& href) {
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            return browser->cursorRect(cursor).center();
        }
    }
    return std::nullopt;
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startPageShownFromTheBuiltFile();
    void linkBetweenPagesLoadsThePage();
    void addressesOutsideTheFileGoToTheDesktop();
    void missingPageFallsBackToTheStartPage();
    void topicWithoutPageOpensTheFilesStartPage();
    void failureShowsOneMessagePerCall_data();
    void failureShowsOneMessagePerCall();
    void relativeFileFoundBesideTheExecutable();
    void relativeNamesAreLookedForBesideTheProgramOnly();
    void helpInTheWorkingFolderIsNotOpened();
    void installedCopyReadsThePackagesHelp();
    void pagesTellWhereAnInstalledCopyKeepsTheFiles();
    void helpFileThatIsNoRegularFileFails_data();
    void helpFileThatIsNoRegularFileFails();
    void namesOutsideTheFileGiveNothing_data();
    void namesOutsideTheFileGiveNothing();
    void buildWritesTheStandardHeaderAndChmcmdsStillOpens();
    void topicsAreTakenApart_data();
    void topicsAreTakenApart();
    void chmFileRefusesFoldersAndUnknownObjects();

private:
    QStringList messages_;
    QString startFolder_;
};

void HelpTest::initTestCase() {
    QVERIFY2(QFileInfo(kBuiltHelp).isFile(), "the help is built with the program");
    startFolder_ = QDir::currentPath();
}

void HelpTest::init() {
    messages_.clear();
    shell::setMessageSink([this](const QString& text) { messages_ << text; });
    // The shipped help beside the program, as in a build or an unpacked copy.
    QVERIFY(QDir().mkpath(QFileInfo(helpBesideProgram()).absolutePath()));
    QFile::remove(helpBesideProgram());
    QVERIFY(QFile::copy(kBuiltHelp, helpBesideProgram()));
    // The working folder holds a sound help/phones.chm too, which must never
    // be what is shown.
    QVERIFY(QDir::setCurrent(QStringLiteral(TELVARIX_BINARY_DIR)));
}

void HelpTest::cleanup() {
    if (platform::HelpViewer* viewer = shell::helpViewer())
        viewer->close();
    shell::setMessageSink({});
    QDir::setCurrent(startFolder_);
    QDir(QFileInfo(helpBesideProgram()).absolutePath()).removeRecursively();
}

void HelpTest::startPageShownFromTheBuiltFile() {
    showHelp(shell::kStartTopic);

    QVERIFY(messages_.isEmpty());
    platform::HelpViewer* viewer = shell::helpViewer();
    QVERIFY(viewer && viewer->isVisible());
    QTextBrowser* browser = viewer->browser();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/startup.html")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("Telvarix: справочник телефонных кодов"));
    const QString text = browser->toPlainText();
    for (const char* tab : {"Города", "Операторы мобильной связи", "Страны мира", "Знакомые"})
        QVERIFY2(text.contains(QString::fromUtf8(tab)), tab);
    // The picture and the style sheet come out of the help file too.
    QCOMPARE(qvariant_cast<QImage>(browser->loadResource(QTextDocument::ImageResource,
                                                         QUrl(QStringLiteral("telvarix32.png"))))
                 .size(),
             QSize(32, 32));
    QVERIFY(
        browser->loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("style.css")))
            .toByteArray()
            .contains("color"));
    // The table of contents lists the pages and marks the one shown.
    QCOMPARE(viewer->contents()->topLevelItemCount(), 6);
    QCOMPARE(viewer->contents()->topLevelItem(0)->text(0), QStringLiteral("Начало работы"));
    QVERIFY(viewer->contents()->currentItem());
    QCOMPARE(viewer->contents()->currentItem()->data(0, Qt::UserRole).toString(),
             QStringLiteral("/startup.html"));

    // A second press reuses the one window.
    showHelp(shell::kStartTopic);
    QCOMPARE(shell::helpViewer(), viewer);
    QVERIFY(messages_.isEmpty());
}

void HelpTest::linkBetweenPagesLoadsThePage() {
    showHelp(shell::kStartTopic);
    platform::HelpViewer* viewer = shell::helpViewer();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTextBrowser* browser = viewer->browser();

    const std::optional<QPoint> link = anchorPoint(browser, QStringLiteral("datafiles.html"));
    QVERIFY(link);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, *link);

    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/datafiles.html")));
    QCOMPARE(browser->documentTitle(), QStringLiteral("Файлы данных"));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("town.txt")));
    QCOMPARE(viewer->contents()->currentItem()->data(0, Qt::UserRole).toString(),
             QStringLiteral("/datafiles.html"));

    browser->backward();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/startup.html")));

    // A line of the contents opens its page.
    QTreeWidgetItem* tray = nullptr;
    for (QTreeWidgetItemIterator it(viewer->contents()); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("/tray.html"))
            tray = *it;
    QVERIFY(tray);
    const QRect row = viewer->contents()->visualItemRect(tray);
    QTest::mouseClick(viewer->contents()->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(browser->documentTitle(), QStringLiteral("Значок в области уведомлений"));
    QVERIFY(messages_.isEmpty());
}

void HelpTest::addressesOutsideTheFileGoToTheDesktop() {
    QList<QUrl> opened;
    platform::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    platform::HelpViewer viewer(platform::DataFolder::standard());
    QVERIFY(viewer.showTopic(QString::fromLatin1(shell::kStartTopic)));
    QTextBrowser* browser = viewer.browser();

    browser->setSource(QUrl(QStringLiteral("http://example.invalid/phone/")));
    browser->setSource(QUrl(QStringLiteral("file:///etc/passwd")));
    platform::setUrlOpener({});

    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://example.invalid/phone/"))});
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/startup.html")));
    QVERIFY(isNothing(
        browser->loadResource(QTextDocument::ImageResource,
                              QUrl(QStringLiteral("file:///usr/share/pixmaps/debian-logo.png")))));
}

void HelpTest::missingPageFallsBackToTheStartPage() {
    showHelp("help/phones.chm::/nothere.html");
    QVERIFY(messages_.isEmpty());
    QVERIFY(shell::helpViewer()->isVisible());
    QCOMPARE(shell::helpViewer()->browser()->source(), QUrl(QStringLiteral("chm:/startup.html")));
}

void HelpTest::topicWithoutPageOpensTheFilesStartPage() {
    platform::HelpViewer viewer(platform::DataFolder::standard());
    QVERIFY(viewer.showTopic(QStringLiteral("help/phones.chm")));
    QCOMPARE(viewer.browser()->source(), QUrl(QStringLiteral("chm:/startup.html")));
    // A page of the file with a place on it.
    QVERIFY(viewer.showTopic(QStringLiteral("help/phones.chm::/settings.html#x")));
    QCOMPARE(viewer.browser()->source().path(), QStringLiteral("/settings.html"));
}

void HelpTest::failureShowsOneMessagePerCall_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("no help file") << "absent";
    QTest::newRow("not a help file") << "garbage";
    QTest::newRow("no start page in the file") << "other-page-only";
}

void HelpTest::failureShowsOneMessagePerCall() {
    QFETCH(QString, fixture);
    QVERIFY(QFile::remove(helpBesideProgram()));
    if (fixture == QLatin1String("garbage"))
        QVERIFY(writeFile(helpBesideProgram(), "<html>not compiled</html>"));
    else if (fixture == QLatin1String("other-page-only"))
        QVERIFY(compileHelpWithoutStartPage(helpBesideProgram()));

    showHelp(shell::kStartTopic);
    QCOMPARE(messages_, QStringList{kFailure});
    QVERIFY(!shell::helpViewer() || !shell::helpViewer()->isVisible());

    showHelp(shell::kStartTopic);
    QCOMPARE(messages_, QStringList({kFailure, kFailure}));

    if (fixture == QLatin1String("other-page-only")) {
        // The file itself is sound: its one page opens.
        showHelp("help/phones.chm::/other.html");
        QCOMPARE(messages_.size(), 2);
        QCOMPARE(shell::helpViewer()->browser()->documentTitle(), QStringLiteral("Другая"));
    }
}

void HelpTest::relativeFileFoundBesideTheExecutable() {
    QTemporaryDir besideProgram(QCoreApplication::applicationDirPath() + "/helpXXXXXX");
    QVERIFY(besideProgram.isValid());
    QVERIFY(QFile::copy(kBuiltHelp, besideProgram.filePath(QStringLiteral("phones.chm"))));
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    const QString folder = QFileInfo(besideProgram.path()).fileName();
    showHelp((folder + QStringLiteral("/phones.chm::/tray.html")).toStdString());
    QVERIFY(messages_.isEmpty());
    QCOMPARE(shell::helpViewer()->browser()->documentTitle(),
             QStringLiteral("Значок в области уведомлений"));
}

void HelpTest::relativeNamesAreLookedForBesideTheProgramOnly() {
    QTemporaryDir besideProgram(QCoreApplication::applicationDirPath() + "/helpXXXXXX");
    QTemporaryDir current;
    QVERIFY(besideProgram.isValid() && current.isValid());
    const platform::DataFolder standard = platform::DataFolder::standard();
    const QString name = QFileInfo(besideProgram.path()).fileName() + QStringLiteral("/x.chm");
    QVERIFY(QDir::setCurrent(current.path()));
    QVERIFY(writeFile(current.filePath(name), "current"));
    QCOMPARE(platform::locateHelpFile(name, standard), std::nullopt);
    // No shipped folder known (an executable whose path cannot be read):
    // still not the working folder.
    QCOMPARE(platform::locateHelpFile(name, platform::DataFolder(std::string())), std::nullopt);

    QVERIFY(writeFile(QCoreApplication::applicationDirPath() + "/" + name, "beside"));
    QCOMPARE(platform::locateHelpFile(name, standard),
             std::optional<QString>(QCoreApplication::applicationDirPath() + "/" + name));
    QCOMPARE(platform::locateHelpFile(QStringLiteral("nothing/here.chm"), standard), std::nullopt);
}

void HelpTest::installedCopyReadsThePackagesHelp() {
    // <prefix>/bin/ without data, the shipped files and the help under
    // <prefix>/share/telvarix/; a user's folder holding a help file of its
    // own, which is never read in the package's place.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(root.filePath("prefix/bin")));
    QVERIFY(writeFile(root.filePath("prefix/share/telvarix/town.txt"), "town"));
    QVERIFY(writeFile(root.filePath("prefix/share/telvarix/help/phones.chm"), "package"));
    QVERIFY(writeFile(root.filePath("prefix/bin/help/phones.chm"), "beside"));
    QVERIFY(writeFile(root.filePath("xdg/telvarix/help/phones.chm"), "user"));
    const platform::DataFolder data = platform::DataFolder::forExecutable(
        root.filePath("prefix/bin/").toStdString(), root.filePath("xdg").toStdString().c_str(),
        root.filePath("home").toStdString().c_str());
    QVERIFY(data.installed());
    QCOMPARE(platform::locateHelpFile(QStringLiteral("help/phones.chm"), data),
             std::optional<QString>(root.filePath("prefix/share/telvarix/help/phones.chm")));
    QCOMPARE(platform::locateHelpFile(QStringLiteral("help/other.chm"), data), std::nullopt);
}

void HelpTest::pagesTellWhereAnInstalledCopyKeepsTheFiles() {
    // The pages about the files, as the viewer shows them, tell where the
    // user's own copies are, beside what a copy run from its folder does.
    for (const char* page : {"startup.html", "datafiles.html", "editing.html", "update.html"}) {
        showHelp(std::string("help/phones.chm::/") + page);
        QVERIFY(messages_.isEmpty());
        const QString text = shell::helpViewer()->browser()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("~/.local/share/telvarix")), page);
        QVERIFY2(text.contains(QStringLiteral("рядом с")) ||
                     text.contains(QStringLiteral("запущенной из своей папки")),
                 page);
    }
}

void HelpTest::helpInTheWorkingFolderIsNotOpened() {
    // A sound help/phones.chm where the program was started, none beside it.
    QVERIFY(QFileInfo(QDir::current().filePath(QStringLiteral("help/phones.chm"))).isFile());
    QVERIFY(QFile::remove(helpBesideProgram()));

    showHelp(shell::kStartTopic);
    QCOMPARE(messages_, QStringList{kFailure});
    QVERIFY(!shell::helpViewer() || !shell::helpViewer()->isVisible());
}

void HelpTest::helpFileThatIsNoRegularFileFails_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("folder") << "folder";
}

void HelpTest::helpFileThatIsNoRegularFileFails() {
    QFETCH(QString, kind);
    const QString path = helpBesideProgram();
    QVERIFY(QFile::remove(path));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        QVERIFY(QDir().mkpath(path));

    // Neither waits for a writer of the FIFO nor reads the device: both
    // calls end at once with the usual box.
    QVERIFY(!platform::ChmFile::open(path));
    showHelp(shell::kStartTopic);
    QCOMPARE(messages_, QStringList{kFailure});
    QVERIFY(!shell::helpViewer() || !shell::helpViewer()->isVisible());
}

void HelpTest::namesOutsideTheFileGiveNothing_data() {
    // %1 is a folder of the test's own, outside the help file, that holds a
    // picture and a style sheet.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    const int page = QTextDocument::HtmlResource;
    const int picture = QTextDocument::ImageResource;
    const int style = QTextDocument::StyleSheetResource;
    QTest::newRow("page climbing out") << "../../../../etc/passwd" << page;
    QTest::newRow("picture climbing out")
        << "../../../../../../../../../../../../../../..%1/picture.png" << picture;
    QTest::newRow("picture by absolute path") << "%1/picture.png" << picture;
    QTest::newRow("style sheet by absolute path") << "%1/style.css" << style;
    QTest::newRow("style sheet by file address") << "file://%1/style.css" << style;
    QTest::newRow("picture of /dev/zero") << "file:///dev/zero" << picture;
    QTest::newRow("page of /dev/zero") << "file:///dev/zero" << page;
    QTest::newRow("picture not in the file") << "nothere.png" << picture;
    QTest::newRow("style sheet not in the file") << "nothere.css" << style;
}

void HelpTest::namesOutsideTheFileGiveNothing() {
    QFETCH(QString, name);
    QFETCH(int, type);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    QImage planted(7, 5, QImage::Format_RGB32);
    planted.fill(Qt::red);
    QVERIFY(planted.save(outside.filePath(QStringLiteral("picture.png"))));
    QVERIFY(writeFile(outside.filePath(QStringLiteral("style.css")), "p { color: red }"));
    name = name.arg(outside.path());

    platform::HelpViewer viewer(platform::DataFolder::standard());
    QVERIFY(viewer.showTopic(QString::fromLatin1(shell::kStartTopic)));
    QTextBrowser* browser = viewer.browser();
    const QString startText = browser->toPlainText();
    QTextDocument* document = browser->document();

    QVERIFY(isNothing(browser->loadResource(type, QUrl(name))));
    if (type == QTextDocument::ImageResource) {
        // As a picture on the page: drawing the page loads it.
        QTextCursor cursor(document);
        cursor.insertImage(name);
        (void)viewer.grab();
        QVERIFY(isNothing(document->resource(type, QUrl(name))));
    } else if (type == QTextDocument::StyleSheetResource) {
        QVERIFY(isNothing(document->resource(type, QUrl(name))));
    } else {
        // As a link or a contents entry: the page shown stays.
        browser->setSource(QUrl(name));
        QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/startup.html")));
        QCOMPARE(browser->toPlainText(), startText);
    }
}

void HelpTest::buildWritesTheStandardHeaderAndChmcmdsStillOpens() {
    QFile built(kBuiltHelp);
    QVERIFY(built.open(QIODevice::ReadOnly));
    QByteArray bytes = built.readAll();
    QVERIFY(bytes.size() > 0x38);
    // The second GUID as the format has it, {7C01FD11-...}.
    QCOMPARE(bytes.mid(0x18, 16).toHex(), QByteArray("10fd017caa7bd0119e0c00a0c922e6ec"));
    QCOMPARE(bytes.mid(0x28, 16).toHex(), QByteArray("11fd017caa7bd0119e0c00a0c922e6ec"));

    // The same file as chmcmd writes it, the first GUID twice, opens as well.
    bytes[0x28] = 0x10;
    QVERIFY(writeFile(helpBesideProgram(), bytes));
    showHelp(shell::kStartTopic);
    QVERIFY(messages_.isEmpty());
    QCOMPARE(shell::helpViewer()->browser()->documentTitle(),
             QStringLiteral("Telvarix: справочник телефонных кодов"));
    QCOMPARE(shell::helpViewer()->contents()->topLevelItemCount(), 6);
}

void HelpTest::topicsAreTakenApart_data() {
    QTest::addColumn<QString>("topic");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("start topic") << "help/phones.chm::/startup.html" << true << "help/phones.chm"
                                 << "/startup.html"
                                 << "";
    QTest::newRow("page without slash, with a place") << "a.chm::page.html#top" << true << "a.chm"
                                                      << "/page.html"
                                                      << "top";
    QTest::newRow("Windows separators")
        << "help\\phones.chm::/tray.html" << true << "help/phones.chm"
        << "/tray.html"
        << "";
    QTest::newRow("file alone") << "phones.chm" << true << "phones.chm"
                                << ""
                                << "";
    QTest::newRow("no file") << "::/startup.html" << false << ""
                             << ""
                             << "";
    QTest::newRow("empty") << "" << false << ""
                           << ""
                           << "";
}

void HelpTest::topicsAreTakenApart() {
    QFETCH(QString, topic);
    QFETCH(bool, valid);
    const std::optional<platform::HelpTopic> parsed = platform::parseHelpTopic(topic);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid)
        return;
    QTEST(parsed->file, "file");
    QTEST(parsed->page, "page");
    QTEST(parsed->anchor, "anchor");
}

void HelpTest::chmFileRefusesFoldersAndUnknownObjects() {
    const std::unique_ptr<platform::ChmFile> file = platform::ChmFile::open(kBuiltHelp);
    QVERIFY(file);
    QVERIFY(file->read(QStringLiteral("/startup.html")));
    QVERIFY(file->read(QStringLiteral("/STARTUP.HTML"))); // names inside are case-blind
    QCOMPARE(file->read(QStringLiteral("/")), std::nullopt);
    QCOMPARE(file->read(QStringLiteral("startup.html")), std::nullopt);
    QCOMPARE(file->read(QStringLiteral("/nothere.html")), std::nullopt);
    QCOMPARE(file->defaultTopic(), std::optional<QString>(QStringLiteral("/startup.html")));
    QCOMPARE(file->title(), std::optional<QString>(QStringLiteral("Справка Telvarix")));
    QVERIFY(!platform::ChmFile::open(QStringLiteral(TELVARIX_BINARY_DIR)));
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
