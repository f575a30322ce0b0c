// Every text of the main window is readable at the window's design size
// with the fonts of a Debian desktop: nothing is cut by its control or the
// window's edge; a message too long for the strip ends in "…" and shows
// whole in its hint; the link's hint is the strip's alone and one line; the
// tab captions, in the window's font, fit side by side at the minimum width,
// and the chosen tab stands out from the others.

#include "../tempfolder.h"
#include "platform/text.h"
#include "shell/Unit1.h"
#include "shell/directorytree.h"
#include "shell/historybox.h"
#include "shell/look.h"
#include "shell/messages.h"
#include "shell/qtext.h"
#include "shell/viewtreemodel.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string readFile(const QString& path) {
    return testfolder::readFile(path.toStdString());
}

// The widest line of a label's text, as its font draws it.
int textWidth(const QLabel* label) {
    int widest = 0;
    for (const QString& line : label->text().split('\n'))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The part of a widget that the window shows: its own rectangle cut by each
// of its parents'.
QRect shownPart(const QWidget* w) {
    QRect shown = w->rect();
    for (const QWidget* at = w; at->parentWidget(); at = at->parentWidget()) {
        shown.translate(at->pos());
        shown &= at->parentWidget()->rect();
    }
    return shown.translated(-w->mapTo(w->window(), QPoint()));
}

// The tool tip on screen, or null.
QLabel* shownTip() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return static_cast<QLabel*>(w);
    return nullptr;
}

// Notes each hint request that reaches the widget, the way the pointer's
// resting brings one.
class HintRequests : public QObject {
public:
    explicit HintRequests(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ToolTip)
            ++count;
        return false;
    }
};

// How far two pictures of the same size are apart: the mean over their
// pixels of the largest difference of a colour channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                             std::abs(p.blue() - q.blue())});
        }
    return sum / (a.width() * a.height());
}

// A paint device that keeps the texts drawn on it, with the points they were
// drawn at, and draws nothing: what a widget's painting writes, as drawn.
class TextRecorder : public QPaintDevice {
public:
    struct Drawn {
        QPointF at; // the start of the text's base line
        QString text;
    };

    // Of the same size and resolution as the widget it stands for.
    explicit TextRecorder(const QWidget* like) : like_(like) {}
    ~TextRecorder() override = default;

    const std::vector<Drawn>& texts() const { return engine_.texts; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return like_->width();
        case PdmHeight:
            return like_->height();
        case PdmWidthMM:
            return like_->widthMM();
        case PdmHeightMM:
            return like_->heightMM();
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
            return like_->logicalDpiX();
        case PdmDpiY:
            return like_->logicalDpiY();
        case PdmPhysicalDpiX:
            return like_->physicalDpiX();
        case PdmPhysicalDpiY:
            return like_->physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& changed) override {
            if (changed.state() & DirtyTransform)
                transform_ = changed.transform();
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            texts.push_back({transform_.map(at), item.text()});
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        Type type() const override { return User; }

        std::vector<Drawn> texts;

    private:
        QTransform transform_;
    };

    const QWidget* like_;
    mutable Engine engine_;
};

// The texts a widget draws, joined where they lie on one line between the
// heights top and bottom.
QString textDrawnBetween(const TextRecorder& recorder, int top, int bottom) {
    QString out;
    for (const TextRecorder::Drawn& drawn : recorder.texts())
        if (drawn.at.y() >= top && drawn.at.y() <= bottom)
            out += drawn.text;
    return out;
}

} // namespace

class DesignSizeTest : public QObject {
    Q_OBJECT

    // The mean difference of colour above which two pictures of a tab are
    // told apart at a glance.
    static constexpr double kPlainlyApart = 20;

    QTemporaryDir dir_;

    // The shipped data files beside a window of the design size.
    std::unique_ptr<TfrmMain> openWindow() {
        // No stored place: the window comes up at its design size.
        QFile::remove(dir_.filePath("kvPhone.ini"));
        auto w = std::make_unique<TfrmMain>(nullptr, dir_.filePath("kvPhone.ini").toStdString());
        w->setDataDir(dir_.path().toStdString() + "/");
        w->setStartWord("KORVANTEX");
        w->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(w.get())); }();
        return w;
    }

    static QString shipped(const char* name) {
        return QStringLiteral(TELVARIX_SOURCE_DIR "/data/") + QLatin1String(name);
    }

private slots:
    void initTestCase() {
        shell::applyLook();
        shell::setMessageSink([](const QString&) {});
        for (const char* name : {"town.txt", "mobile.txt", "country.txt", "friends.txt"})
            QVERIFY(QFile::copy(shipped(name), dir_.filePath(name)));
    }

    void stripMessages_data() {
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("wholeWhenWide");
        // Each shipped message, and one whose caption is too long as well.
        std::istringstream in(readFile(shipped("infa.txt")));
        std::string lines[3];
        int n = 0;
        while (std::getline(in, lines[0]) && std::getline(in, lines[1]) &&
               std::getline(in, lines[2])) {
            for (std::string& line : lines)
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
            QTest::addRow("shipped message %d", ++n) << QByteArray::fromStdString(lines[0])
                                                     << QByteArray::fromStdString(lines[1]) << true;
        }
        QVERIFY(n >= 3);
        QTest::newRow("long caption")
            << QByteArray::fromStdString(platform::utf8ToCp1251(
                   "Очень длинный заголовок сообщения, которому не хватает места в полосе"))
            << QByteArray::fromStdString(platform::utf8ToCp1251("Короткий текст")) << false;
    }

    // The message on show, in a window of the design size and in a wide one.
    void stripMessages() {
        QFETCH(QByteArray, caption);
        QFETCH(QByteArray, text);
        QFETCH(bool, wholeWhenWide);
        std::ofstream(dir_.filePath("infa.txt").toStdString(), std::ios::binary)
            << caption.toStdString() << "\r\n"
            << text.toStdString() << "\r\nhttp://a.example/\r\n";
        auto w = openWindow();
        w->FormActivate();
        const QString whole[] = {shell::fromCp1251(caption.toStdString()),
                                 shell::fromCp1251(text.toStdString())};
        QLabel* labels[] = {w->lblCaption, w->lblText};

        for (const int width : {w->width(), 900, w->minimumWidth()}) {
            w->resize(width, w->height());
            QCOMPARE(w->width(), width);
            for (int i = 0; i < 2; ++i) {
                const QLabel* label = labels[i];
                const QString context = QStringLiteral("%1 at width %2").arg(whole[i]).arg(width);
                // Drawn whole inside the label, and the label inside the strip.
                QVERIFY2(textWidth(label) <= label->contentsRect().width(), qPrintable(context));
                QVERIFY2(shownPart(label) == label->rect(), qPrintable(context));
                if (label->text() == whole[i]) {
                    // Whole: it has no hint of its own.
                    QVERIFY2(label->toolTip().isEmpty(), qPrintable(context));
                    continue;
                }
                // Cut at the end with "…", the whole text in its hint.
                QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(context));
                QVERIFY2(whole[i].startsWith(label->text().chopped(1)), qPrintable(context));
                QVERIFY2(label->text().size() > 10, qPrintable(context));
                QVERIFY2(label->toolTip().contains(whole[i].toHtmlEscaped()), qPrintable(context));
            }
        }
        // Wide enough, every shipped text is shown whole.
        w->resize(900, w->height());
        if (wholeWhenWide)
            for (int i = 0; i < 2; ++i)
                QCOMPARE(labels[i]->text(), whole[i]);
        QFile::remove(dir_.filePath("infa.txt"));
    }

    // The third shipped message is too long for the design width: it is the
    // one that must end in "…" there.
    void longShippedTextIsCut() {
        QVERIFY(QFile::copy(shipped("infa.txt"), dir_.filePath("infa.txt")));
        auto w = openWindow();
        const QString third = QStringLiteral("записная книжка");
        w->FormActivate();
        // The picks run 1, 1, 3, ...: the third message comes within three.
        for (int pick = 0; pick < 3 && !w->lblText->fullText().endsWith(third); ++pick)
            w->Timer1Timer();
        QVERIFY(w->lblText->fullText().endsWith(third));
        QVERIFY(w->lblText->text().endsWith(QChar(0x2026)));
        QVERIFY(!w->lblText->text().endsWith(third));
        QVERIFY(w->lblText->toolTip().contains(third));
        QFile::remove(dir_.filePath("infa.txt"));
    }

    // The pointer resting on the strip: over the free part of the strip the
    // link, on one line; over a label whose text is whole nothing, over one
    // cut short its own whole text.
    void stripHintIsTheLinkAlone() {
        QVERIFY(QFile::copy(shipped("infa.txt"), dir_.filePath("infa.txt")));
        auto w = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->FormActivate();
        const QString link = w->currentLink();
        QVERIFY(link.startsWith("http://"));
        QWindow* window = w->windowHandle();
        const auto restOn = [&](QWidget* target, QPoint at) {
            QToolTip::hideText();
            QTRY_VERIFY(!shownTip());
            HintRequests requests(target);
            // Two moves: the pointer comes to rest where the second leaves it.
            QTest::mouseMove(window, target->mapTo(w.get(), at) + QPoint(1, 0));
            QTest::mouseMove(window, target->mapTo(w.get(), at));
            QTRY_VERIFY(requests.count > 0);
        };

        for (ElidedLabel* label : {w->lblCaption, w->lblText}) {
            restOn(label, label->rect().center());
            const QString context = label->objectName() + ": " + label->text();
            if (label->text() == label->fullText()) {
                QVERIFY2(!shownTip(), qPrintable(context));
            } else {
                QTRY_VERIFY(shownTip());
                QVERIFY2(!shownTip()->text().contains(link), qPrintable(context));
            }
        }

        // Right of the caption, above the text: the strip itself.
        const QPoint free(w->lblCaption->geometry().right() + 20, w->lblCaption->y() + 2);
        QVERIFY(w->pnlPromo->childAt(free) == nullptr);
        restOn(w->pnlPromo, free);
        QTRY_VERIFY(shownTip());
        const QLabel* tip = shownTip();
        QVERIFY2(tip->text().contains(link), qPrintable(tip->text()));
        QVERIFY2(tip->height() < 2 * tip->fontMetrics().lineSpacing(),
                 qPrintable(QStringLiteral("%1 pixels high").arg(tip->height())));
        QVERIFY(tip->width() > tip->fontMetrics().horizontalAdvance(link));
        QToolTip::hideText();
        QFile::remove(dir_.filePath("infa.txt"));
    }

    void tabCaptionsFitAtTheMinimumWidth() {
        auto w = openWindow();
        w->resize(w->minimumSize());
        QCOMPARE(w->size(), w->minimumSize());
        QTabBar* bar = w->pcMain->tabBar();
        // The captions are drawn as large as the window's other texts.
        QCOMPARE(QFontInfo(bar->font()).pointSizeF(), QFontInfo(w->lblInfo->font()).pointSizeF());
        QCOMPARE(bar->font().pointSizeF(), 8.0);
        for (int current = 0; current < bar->count(); ++current) {
            w->pcMain->setCurrentIndex(current);
            for (int i = 0; i < bar->count(); ++i) {
                const QString context =
                    QStringLiteral("tab %1 with tab %2 chosen").arg(i).arg(current);
                // Each caption whole in its tab, each tab in sight: nothing scrolls.
                QVERIFY2(bar->fontMetrics().horizontalAdvance(bar->tabText(i)) <
                             bar->tabRect(i).width(),
                         qPrintable(context));
                QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(context));
                QVERIFY2(shownPart(bar).contains(bar->tabRect(i)), qPrintable(context));
            }
        }
    }

    // Chosen by a click, a tab is drawn plainly unlike itself unchosen, the
    // pointer away or resting on it.
    void chosenTabStandsOut() {
        auto w = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTabBar* bar = w->pcMain->tabBar();
        QWindow* window = w->windowHandle();
        const auto pointAt = [&](QPoint at) { QTest::mouseMove(window, bar->mapTo(w.get(), at)); };
        const QPoint away = w->lblInfo->mapTo(w.get(), w->lblInfo->rect().center());
        // The tab as drawn now, its caption's colour and its background.
        const auto picture = [&](int tab) {
            return bar->grab(bar->tabRect(tab)).toImage().convertToFormat(QImage::Format_RGB32);
        };
        for (int tab = 0; tab < bar->count(); ++tab) {
            const int other = (tab + 1) % bar->count();
            QTest::mouseClick(window, Qt::LeftButton, {},
                              bar->mapTo(w.get(), bar->tabRect(other).center()));
            QTRY_COMPARE(bar->currentIndex(), other);
            QTest::mouseMove(window, away);
            const QImage plain = picture(tab);
            pointAt(bar->tabRect(tab).center());
            const QImage pointed = picture(tab);
            QTest::mouseClick(window, Qt::LeftButton, {},
                              bar->mapTo(w.get(), bar->tabRect(tab).center()));
            QTRY_COMPARE(bar->currentIndex(), tab);
            const QImage chosenPointed = picture(tab);
            QTest::mouseMove(window, away);
            const QImage chosen = picture(tab);
            QCOMPARE(chosen.size(), plain.size());
            const QString context = bar->tabText(tab);
            for (const QImage* unchosen : {&plain, &pointed})
                for (const QImage* picked : {&chosen, &chosenPointed}) {
                    const double apart = meanDifference(*picked, *unchosen);
                    QVERIFY2(apart >= kPlainlyApart,
                             qPrintable(QStringLiteral("%1: %2 apart").arg(context).arg(apart)));
                }
        }
    }

    // An entry too long for its tree shows the start of its name, "…" and
    // its code whole: at the design width «Видное (номера 541…, 546-6…,
    // 548-0…, …)» of zone 495 is cut; the other towns of number ranges on
    // screen show their code too.
    void longEntriesKeepTheirCode() {
        auto w = openWindow();
        DirectoryTree* tree = w->Tree;
        struct Case {
            const char* search;
            bool cutHere; // at least one entry on screen too long for the width
        } cases[] = {{"Видное", true}, {"(номера", false}};
        for (const Case& c : cases) {
            w->search->setEditText(QString::fromUtf8(c.search));
            w->btnFindTownClick();
            TextRecorder recorder(tree->viewport());
            tree->viewport()->render(&recorder);
            int entries = 0, cut = 0;
            for (int r = 0; r < tree->model()->rowCount(); ++r) {
                const QModelIndex index = tree->model()->index(r, 0);
                const QRect rect = tree->visualRect(index);
                if (rect.top() >= tree->viewport()->height())
                    break;
                const QString whole = index.data().toString();
                if (tree->viewModel()->depth(r) != 2)
                    continue;
                ++entries;
                const QString code = whole.mid(whole.lastIndexOf(" ["));
                const QString drawn = textDrawnBetween(recorder, rect.top(), rect.bottom());
                const QString context = QStringLiteral("%1: drawn «%2»").arg(whole, drawn);
                QVERIFY2(code.endsWith(']') && drawn.endsWith(code), qPrintable(context));
                if (drawn == whole)
                    continue;
                ++cut;
                // The start of the name, cut with "…".
                const QString name = drawn.chopped(code.size());
                QVERIFY2(name.endsWith(QChar(0x2026)), qPrintable(context));
                QVERIFY2(name.size() > 10 && whole.startsWith(name.chopped(1)),
                         qPrintable(context));
            }
            QVERIFY2(entries >= 2 && (cut >= 1 || !c.cutHere), c.search);
        }
        // Nothing scrolls sideways.
        QVERIFY(!tree->horizontalScrollBar()->isVisible());
    }

    // The labels of every tab's search row and of the bottom strip, with the
    // counts of the shipped data.
    void labelsWholeAtTheDesignSize() {
        auto w = openWindow();
        for (int tab = 0; tab < w->pcMain->count(); ++tab) {
            w->pcMain->setCurrentIndex(tab);
            for (const QLabel* label : w->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                const QString context = QStringLiteral("%1 \"%2\" on tab %3")
                                            .arg(label->objectName(), label->text())
                                            .arg(tab);
                QVERIFY2(textWidth(label) <= label->contentsRect().width(), qPrintable(context));
                QVERIFY2(label->fontMetrics().height() * label->text().count('\n') +
                                 label->fontMetrics().height() <=
                             label->contentsRect().height() + 1,
                         qPrintable(context));
                QVERIFY2(shownPart(label) == label->rect(), qPrintable(context));
            }
        }
    }
};

QTEST_MAIN(DesignSizeTest)
#include "designsize_test.moc"
