// The help button's path: ShowHelp, our viewer and the compiled help file.

#include "platform/desktop/chmfile.h"
#include "platform/desktop/helpviewer.h"
#include "platform/desktop/opener.h"
#include "shell/HtmlHlp.h"
#include "shell/messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const QString kBuiltHelp = QStringLiteral(TELVARIX_BINARY_DIR "/help/phones.chm");
const QString kFailure = QStringLiteral("Не мого отобразить соответствующий раздел справки.");

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A help file of one page, other.html, compiled into folder/help/phones.chm.
bool compileHelpWithoutStartPage(const QString& folder) {
    const QString source = folder + QStringLiteral("/source");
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
    QDir().mkpath(folder + QStringLiteral("/help"));
    return QFile::copy(source + QStringLiteral("/phones.chm"),
                       folder + QStringLiteral("/help/phones.chm"));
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
    void currentFolderComesBeforeTheExecutablesFolder();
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
    // The program runs in its own folder, where help/phones.chm lies.
    QVERIFY(QDir::setCurrent(QStringLiteral(TELVARIX_BINARY_DIR)));
}

void HelpTest::cleanup() {
    if (platform::HelpViewer* viewer = shell::helpViewer())
        viewer->close();
    shell::setMessageSink({});
    QDir::setCurrent(startFolder_);
}

void HelpTest::startPageShownFromTheBuiltFile() {
    shell::ShowHelp(shell::kStartTopic);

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
    QVERIFY(
        !browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("telvarix32.png")))
             .toByteArray()
             .isEmpty());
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
    shell::ShowHelp(shell::kStartTopic);
    QCOMPARE(shell::helpViewer(), viewer);
    QVERIFY(messages_.isEmpty());
}

void HelpTest::linkBetweenPagesLoadsThePage() {
    shell::ShowHelp(shell::kStartTopic);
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
    platform::HelpViewer viewer;
    QVERIFY(viewer.showTopic(QString::fromLatin1(shell::kStartTopic)));
    QTextBrowser* browser = viewer.browser();

    browser->setSource(QUrl(QStringLiteral("http://example.invalid/phone/")));
    browser->setSource(QUrl(QStringLiteral("file:///etc/passwd")));
    platform::setUrlOpener({});

    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://example.invalid/phone/"))});
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/startup.html")));
    QVERIFY(browser
                ->loadResource(QTextDocument::ImageResource,
                               QUrl(QStringLiteral("file:///usr/share/pixmaps/debian-logo.png")))
                .isNull());
}

void HelpTest::missingPageFallsBackToTheStartPage() {
    shell::ShowHelp("help/phones.chm::/nothere.html");
    QVERIFY(messages_.isEmpty());
    QVERIFY(shell::helpViewer()->isVisible());
    QCOMPARE(shell::helpViewer()->browser()->source(), QUrl(QStringLiteral("chm:/startup.html")));
}

void HelpTest::topicWithoutPageOpensTheFilesStartPage() {
    platform::HelpViewer viewer;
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
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (fixture == QLatin1String("garbage"))
        QVERIFY(writeFile(folder.filePath(QStringLiteral("help/phones.chm")),
                          "<html>not compiled</html>"));
    else if (fixture == QLatin1String("other-page-only"))
        QVERIFY(compileHelpWithoutStartPage(folder.path()));
    // Nothing beside the test program either.
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/help/phones.chm"));
    QVERIFY(QDir::setCurrent(folder.path()));

    shell::ShowHelp(shell::kStartTopic);
    QCOMPARE(messages_, QStringList{kFailure});
    QVERIFY(!shell::helpViewer() || !shell::helpViewer()->isVisible());

    shell::ShowHelp(shell::kStartTopic);
    QCOMPARE(messages_, QStringList({kFailure, kFailure}));

    if (fixture == QLatin1String("other-page-only")) {
        // The file itself is sound: its one page opens.
        shell::ShowHelp("help/phones.chm::/other.html");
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
    shell::ShowHelp((folder + QStringLiteral("/phones.chm::/tray.html")).toStdString());
    QVERIFY(messages_.isEmpty());
    QCOMPARE(shell::helpViewer()->browser()->documentTitle(),
             QStringLiteral("Значок в области уведомлений"));
}

void HelpTest::currentFolderComesBeforeTheExecutablesFolder() {
    QTemporaryDir besideProgram(QCoreApplication::applicationDirPath() + "/helpXXXXXX");
    QTemporaryDir current;
    QVERIFY(besideProgram.isValid() && current.isValid());
    const QString name = QFileInfo(besideProgram.path()).fileName() + QStringLiteral("/x.chm");
    QVERIFY(writeFile(QCoreApplication::applicationDirPath() + "/" + name, "beside"));
    QVERIFY(QDir::setCurrent(current.path()));
    QCOMPARE(platform::locateHelpFile(name),
             std::optional<QString>(QCoreApplication::applicationDirPath() + "/" + name));

    QVERIFY(writeFile(current.filePath(name), "current"));
    QCOMPARE(platform::locateHelpFile(name), std::optional<QString>(current.filePath(name)));
    QCOMPARE(platform::locateHelpFile(QStringLiteral("nothing/here.chm")), std::nullopt);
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
