#pragma once

// Our help viewer in place of the HTML Help viewer: a window of its own that
// shows the pages of a compiled help file (.chm), given a topic in the form
// "file.chm::/page.html".

#include "platform/datafolder.h"

#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

class ChmFile;
class HelpBrowser;

// A topic taken apart.
struct HelpTopic {
    QString file;   // the help file as written, such as "help/phones.chm"
    QString page;   // the page inside it, such as "/startup.html"; empty: the start page
    QString anchor; // the place on the page after "#", often empty
};
// Nothing when the topic names no file.
std::optional<HelpTopic> parseHelpTopic(const QString& topic);

// Where the help file of a topic lies: an absolute name as it is; a relative
// one among the shipped files of `data` (beside the executable, or in an
// installed copy's package folder), never in the working folder. Nothing when
// no such file exists. Whether it is a regular file is for the reader to see.
std::optional<QString> locateHelpFile(const QString& file, const DataFolder& data);

class HelpViewer : public QWidget {
    Q_OBJECT

public:
    // Relative help files are looked for among the shipped files of `folder`.
    explicit HelpViewer(const DataFolder& folder, QWidget* parent = nullptr);
    ~HelpViewer() override;

    void setDataFolder(const DataFolder& folder) { data_ = folder; }

    // Shows the topic's page and brings the window up. False, with the window
    // left as it was, when the help file or the page in it cannot be read.
    bool showTopic(const QString& topic);

    QTextBrowser* browser() const;
    QTreeWidget* contents() const { return contents_; }

private:
    void buildToolBar();
    void loadContents();
    void selectContentsOf(const QUrl& source);
    void openContentsItem(QTreeWidgetItem* item);
    void goHome();
    void bringUp();

    DataFolder data_;
    std::unique_ptr<ChmFile> file_;
    HelpBrowser* browser_;
    QTreeWidget* contents_;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* home_ = nullptr;
    QUrl homePage_;
};

} // namespace platform
