// The help file fed any bytes, read the way the help window reads it: the
// file's system record, its contents and index, the start page with its
// style sheet and pictures, and every page the contents and the pages link
// to, laid out as the window would show them.

#include "../tempfolder.h"
#include "platform/desktop/chmfile.h"
#include "platform/desktop/helpviewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

// Enough to reach every page of the shipped help and the pages a changed
// file may name, without letting one input run for long.
constexpr int kMostPages = 24;

std::string gPath;

void check(bool ok) {
    if (!ok)
        std::abort();
}

void writeInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(gPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check(out.good());
}

// Lays the page out, which loads its pictures, and gathers its links.
QStringList layOutAndListLinks(QTextBrowser* browser) {
    QTextDocument* document = browser->document();
    (void)document->documentLayout()->documentSize();
    QStringList links;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QString href = it.fragment().charFormat().anchorHref(); !href.isEmpty())
                links << href;
    return links;
}

void readThroughChmFile() {
    const std::unique_ptr<platform::ChmFile> file =
        platform::ChmFile::open(QString::fromStdString(gPath));
    if (!file)
        return;
    (void)file->title();
    for (const std::optional<QString>& object :
         {file->defaultTopic(), file->contentsFile(), std::optional<QString>("/phones.hhk")}) {
        if (!object)
            continue;
        if (const std::optional<QByteArray> data = file->read(*object))
            (void)platform::decodeHelpText(*data);
    }
}

void readThroughViewer() {
    platform::HelpViewer viewer(platform::DataFolder::standard());
    if (!viewer.showTopic(QString::fromStdString(gPath)))
        return;
    QTextBrowser* browser = viewer.browser();
    QStringList pending = layOutAndListLinks(browser);
    for (QTreeWidgetItemIterator it(viewer.contents()); *it; ++it)
        emit viewer.contents()->itemActivated(*it, 0);
    std::set<QString> seen{browser->source().toString()};
    while (!pending.isEmpty() && static_cast<int>(seen.size()) < kMostPages) {
        browser->setSource(QUrl(pending.takeFirst()));
        if (seen.insert(browser->source().toString()).second)
            pending << layOutAndListLinks(browser);
    }
    browser->backward();
    (void)layOutAndListLinks(browser);
}

} // namespace

// The font machinery (fontconfig's patterns, the toolkit's font engines and
// their FreeType faces) keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libQt6Gui.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    // The offscreen platform's notes on every shown window are noise here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The run's own folder for the file the target writes, kept until it ends.
    static testfolder::TempFolder folder("telvarix-help-fuzz", /*inMemory=*/true);
    gPath = folder.file("phones.chm");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeInput(data, size);
    readThroughChmFile();
    readThroughViewer();
    return 0;
}
