#include "helpviewer.h"

#include "chmfile.h"
#include "opener.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QPalette>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <vector>

namespace platform {
namespace {

// Pages inside the open help file are addressed as "chm:/page.html", so that
// links between them resolve like any relative address.
const QString kScheme = QStringLiteral("chm");

QUrl pageUrl(const QString& objectPath, const QString& anchor = QString()) {
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(objectPath);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

// One line of a table of contents (.hhc): its text, its page, its depth.
struct ContentsEntry {
    QString name;
    QString page;
    int depth;
};

QString decodeEntities(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

QString attribute(const QString& tag, const QString& name) {
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    return m.hasMatch() ? decodeEntities(m.captured(1)) : QString();
}

// A page named in the contents, as an object path; a page in another help
// file ("other.chm::/page.html") is not followed.
QString contentsPage(const QString& local) {
    if (local.isEmpty() || local.contains(QStringLiteral("::")) ||
        local.contains(QStringLiteral(":/")))
        return {};
    return local.startsWith(QLatin1Char('/')) ? local : QLatin1Char('/') + local;
}

void addSitemapObject(const QString& object, int depth, std::vector<ContentsEntry>& out) {
    static const QRegularExpression param(QStringLiteral("<\\s*param\\b[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString name, local;
    for (auto it = param.globalMatch(object); it.hasNext();) {
        const QString tag = it.next().captured(0);
        const QString key = attribute(tag, QStringLiteral("name")).toLower();
        if (key == QLatin1String("name") && name.isEmpty())
            name = attribute(tag, QStringLiteral("value"));
        else if (key == QLatin1String("local") && local.isEmpty())
            local = attribute(tag, QStringLiteral("value"));
    }
    if (!name.isEmpty())
        out.push_back({name, contentsPage(local), depth});
}

std::vector<ContentsEntry> parseContents(const QString& hhc) {
    static const QRegularExpression token(
        QStringLiteral("<\\s*(/?)\\s*ul\\b[^>]*>|<\\s*object\\b([^>]*)>(.*?)<\\s*/\\s*object\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::vector<ContentsEntry> entries;
    int depth = 0;
    for (auto it = token.globalMatch(hhc); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart(2) >= 0) {
            if (attribute(m.captured(2), QStringLiteral("type"))
                    .compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0)
                addSitemapObject(m.captured(3), qMax(0, depth - 1), entries);
        } else if (m.captured(1).isEmpty()) {
            ++depth;
        } else {
            depth = qMax(0, depth - 1);
        }
    }
    return entries;
}

} // namespace

// The page area: it takes every page, picture and style sheet out of the
// open help file and nothing from anywhere else; web and mail addresses in a
// page go to the desktop.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    void setFile(const ChmFile* file) { file_ = file; }

    // Every name gets an answer, empty when the file does not hold it: an
    // empty answer is still one, where none would make the toolkit read the
    // name from the disk itself.
    QVariant loadResource(int type, const QUrl& name) override {
        const std::optional<QString> object = objectPathOf(name);
        const std::optional<QByteArray> bytes = object ? file_->read(*object) : std::nullopt;
        if (type != QTextDocument::ImageResource)
            return bytes.value_or(QByteArray());
        // A picture that is missing or does not decode is drawn as nothing;
        // a null one would be loaded from the disk by its name instead.
        QImage picture;
        if (bytes)
            picture.loadFromData(*bytes);
        if (picture.isNull()) {
            picture = QImage(1, 1, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
        }
        return picture;
    }

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (url.scheme() == kScheme) {
            // A page the file does not hold is not opened: the page shown stays.
            const std::optional<QString> object = objectPathOf(name);
            if (object && file_->read(*object))
                QTextBrowser::doSetSource(url, type);
            return;
        }
        // A web or mail address in a page: the desktop opens it and the page
        // stays. Other kinds (local files, programs) are not followed.
        static const QStringList external{QStringLiteral("http"), QStringLiteral("https"),
                                          QStringLiteral("mailto")};
        if (external.contains(url.scheme().toLower()))
            openAddress(url.toString());
    }

private:
    // The object inside the help file that a name stands for, resolved
    // against the page shown. Nothing for a name that climbs with "..", a
    // local absolute path, or an address of any other scheme.
    std::optional<QString> objectPathOf(const QUrl& name) const {
        if (!file_ || !name.isValid())
            return std::nullopt;
        const QString path = name.path(QUrl::FullyDecoded);
        if (path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return std::nullopt;
        if (name.isRelative() && path.startsWith(QLatin1Char('/')))
            return std::nullopt;
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (url.scheme() != kScheme || !url.host().isEmpty())
            return std::nullopt;
        return url.path(QUrl::FullyDecoded);
    }

    const ChmFile* file_ = nullptr;
};

std::optional<HelpTopic> parseHelpTopic(const QString& topic) {
    QString text = topic;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype split = text.indexOf(QStringLiteral("::"));
    HelpTopic parsed;
    parsed.file = split < 0 ? text : text.left(split);
    if (parsed.file.isEmpty())
        return std::nullopt;
    QString page = split < 0 ? QString() : text.mid(split + 2);
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        parsed.anchor = page.mid(hash + 1);
        page.truncate(hash);
    }
    if (!page.isEmpty() && !page.startsWith(QLatin1Char('/')))
        page.prepend(QLatin1Char('/'));
    parsed.page = page;
    return parsed;
}

std::optional<QString> locateHelpFile(const QString& file, const DataFolder& data) {
    // Never the working folder: a file planted where the program is started
    // must not stand in for the program's own help. A relative name is the
    // program's own, among its shipped files; with no shipped folder known
    // (the executable's own path unreadable) there is none.
    if (!QFileInfo(file).isAbsolute() && data.shippedFolder().empty())
        return std::nullopt;
    const QString path =
        QFileInfo(file).isAbsolute()
            ? file
            : QDir(QString::fromStdString(data.shippedFolder())).absoluteFilePath(file);
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return QDir::cleanPath(info.absoluteFilePath());
}

HelpViewer::HelpViewer(const DataFolder& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), data_(folder) {
    setWindowTitle(QStringLiteral("Справка Telvarix"));
    // An open help window must not keep the program alive after its main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(820, 580);

    browser_ = new HelpBrowser(this);
    browser_->setOpenExternalLinks(false);
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->document()->setDocumentMargin(12);

    contents_ = new QTreeWidget(this);
    contents_->setHeaderHidden(true);
    contents_->setRootIsDecorated(false);
    contents_->setFrameShape(QFrame::NoFrame);
    contents_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contents_->setTextElideMode(Qt::ElideNone);
    contents_->setWordWrap(true);
    // A pale blue pane sets the contents apart from the page.
    QPalette pane = contents_->palette();
    pane.setColor(QPalette::Base, QColor(0xe4, 0xf0, 0xfa));
    contents_->setPalette(pane);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 590});
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->addWidget(back_);
    barLayout->addWidget(forward_);
    barLayout->addWidget(home_);
    barLayout->addStretch();
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::selectContentsOf);
    connect(contents_, &QTreeWidget::itemClicked, this, &HelpViewer::openContentsItem);
    connect(contents_, &QTreeWidget::itemActivated, this, &HelpViewer::openContentsItem);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

HelpViewer::~HelpViewer() = default;

QTextBrowser* HelpViewer::browser() const {
    return browser_;
}

void HelpViewer::buildToolBar() {
    auto makeButton = [this](QStyle::StandardPixmap icon, const QString& text) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(icon));
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        return button;
    };
    back_ = makeButton(QStyle::SP_ArrowBack, QStringLiteral("Назад"));
    forward_ = makeButton(QStyle::SP_ArrowForward, QStringLiteral("Вперёд"));
    home_ = makeButton(QStyle::SP_DirHomeIcon, QStringLiteral("В начало"));
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home_, &QToolButton::clicked, this, &HelpViewer::goHome);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
}

bool HelpViewer::showTopic(const QString& topic) {
    const std::optional<HelpTopic> parsed = parseHelpTopic(topic);
    if (!parsed)
        return false;
    const std::optional<QString> path = locateHelpFile(parsed->file, data_);
    if (!path)
        return false;
    std::unique_ptr<ChmFile> file = ChmFile::open(*path);
    if (!file)
        return false;
    const QString page =
        parsed->page.isEmpty() ? file->defaultTopic().value_or(QString()) : parsed->page;
    if (page.isEmpty() || !file->read(page))
        return false;

    // The file is opened anew each time, so a help file rebuilt meanwhile is
    // read as it is now.
    const bool otherFile = !file_ || file_->path() != file->path();
    file_ = std::move(file);
    browser_->setFile(file_.get());
    homePage_ = pageUrl(file_->defaultTopic().value_or(page));
    if (otherFile)
        loadContents();

    const QUrl url = pageUrl(page, parsed->anchor);
    if (browser_->source() == url)
        browser_->reload();
    else
        browser_->setSource(url);
    if (otherFile)
        browser_->clearHistory();
    bringUp();
    return true;
}

void HelpViewer::loadContents() {
    contents_->clear();
    const std::optional<QString> hhc = file_->contentsFile();
    const std::optional<QByteArray> bytes = hhc ? file_->read(*hhc) : std::nullopt;
    if (!bytes) {
        contents_->hide();
        return;
    }
    std::vector<QTreeWidgetItem*> parents;
    for (const ContentsEntry& entry : parseContents(decodeHelpText(*bytes))) {
        parents.resize(qMin<size_t>(parents.size(), entry.depth));
        QTreeWidgetItem* item =
            parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, entry.name);
        item->setData(0, Qt::UserRole, entry.page);
        parents.push_back(item);
    }
    contents_->expandAll();
    contents_->setVisible(contents_->topLevelItemCount() > 0);
}

void HelpViewer::selectContentsOf(const QUrl& source) {
    const QString page = source.path();
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString().compare(page, Qt::CaseInsensitive) == 0) {
            contents_->setCurrentItem(*it);
            return;
        }
    }
    contents_->clearSelection();
}

void HelpViewer::openContentsItem(QTreeWidgetItem* item) {
    const QString page = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (!page.isEmpty())
        browser_->setSource(pageUrl(page));
}

void HelpViewer::goHome() {
    if (homePage_.isValid())
        browser_->setSource(homePage_);
}

void HelpViewer::bringUp() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

} // namespace platform
