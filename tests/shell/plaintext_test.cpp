// Texts from outside are shown as they are: the server's messages on the
// strip and in its hint, and the texts of the message boxes, never read as
// markup (which could load pictures from the disk or hide what was sent).

#include "platform/text.h"
#include "shell/Unit1.h"
#include "shell/messages.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <fstream>

namespace {

// What a label of the toolkit shows for a text it reads by its look: rich
// text when it might be, plain otherwise.
QString shownByAutoText(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The tool tip on screen, with the text a person reads in it.
QString shownToolTip() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible()) {
            auto* label = static_cast<QLabel*>(w);
            return label->textFormat() == Qt::PlainText ? label->text()
                                                        : shownByAutoText(label->text());
        }
    }
    return {};
}

} // namespace

class PlainTextTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init() {
        shell::setMessageSink([](const QString&) {});
        for (const char* name : {"town.txt", "mobile.txt", "country.txt", "friends.txt"})
            std::ofstream(dir_.filePath(name).toStdString()) << "A#B#C#1\n";
    }
    void cleanup() { shell::setMessageSink({}); }

    // The tray's notification carries names from the data files: whatever
    // service shows it, they make no markup.
    void trayNotificationHoldsNoMarkup() {
        QString title, text;
        shell::setTrayMessageSink([&](const QString& t, const QString& x) {
            title = t;
            text = x;
        });
        shell::showTrayMessage(nullptr, "Чей номер: <b>1</b>",
                               "Знакомый: <img src=x> & <a href='file:///etc'>Иван</a>");
        shell::setTrayMessageSink({});
        for (const QString& shown : {title, text}) {
            QVERIFY2(!shown.contains('<') && !shown.contains('>') && !shown.contains('&'),
                     qPrintable(shown));
            QCOMPARE(QTextDocumentFragment::fromHtml(shown).toPlainText(), shown);
        }
        QVERIFY(text.contains("Иван"));
    }

    void stripShowsMarkupAsText_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::newRow("tags") << "<b>x</b>"
                              << "<i>Текст</i> & <u>ещё</u>"
                              << "<a href=\"http://b.example/\">http://a.example/</a>";
        // A picture that is not there: one that were would be read from the disk.
        const QString picture = "<img src=\"" + dir_.filePath("none.png") + "\">";
        QTest::newRow("picture") << picture << "Текст " + picture << "http://a.example/" + picture;
        QTest::newRow("entities") << "&lt;b&gt;"
                                  << "a &amp; b"
                                  << "http://a.example/?a=1&amp;b=2";
    }

    void stripShowsMarkupAsText() {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, link);
        std::ofstream(dir_.filePath("infa.txt").toStdString(), std::ios::binary)
            << platform::utf8ToCp1251(
                   (caption + "\r\n" + text + "\r\n" + link + "\r\n").toStdString());

        TfrmMain w(nullptr, dir_.filePath("kvPhone.ini").toStdString());
        w.setDataDir(dir_.path().toStdString() + "/");
        w.setStartWord("KORVANTEX");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.FormActivate();

        for (QLabel* label : {w.lblCaption, w.lblText})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(w.lblCaption->text(), caption);
        QCOMPARE(w.lblText->text(), text);

        // The strip's hint, where the pointer brings it up, reads the link
        // exactly as sent; so does a label's own, its whole text.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint at(w.pnlPromo->width() - 2, w.pnlPromo->height() - 2);
        QVERIFY(!w.pnlPromo->childAt(at));
        QHelpEvent help(QEvent::ToolTip, at, w.pnlPromo->mapToGlobal(at));
        QApplication::sendEvent(w.pnlPromo, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(shownToolTip(), link);
        for (ElidedLabel* label : {w.lblCaption, w.lblText}) {
            if (label->toolTip().isEmpty())
                continue;
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            const QPoint inside = label->rect().center();
            QHelpEvent own(QEvent::ToolTip, inside, label->mapToGlobal(inside));
            QApplication::sendEvent(label, &own);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(shownToolTip(), label->fullText());
        }
        QToolTip::hideText();
        QFile::remove(dir_.filePath("infa.txt"));
    }

    void messageBoxesShowMarkupAsText() {
        // The real boxes: a text from outside (a path, a reason from the
        // system) goes into them as it is.
        shell::setMessageSink({});
        const QString text =
            "Unable to write to <img src=\"" + dir_.filePath("none.png") + "\"><b>x</b>";
        struct Seen {
            Qt::TextFormat format = Qt::AutoText;
            QString text;
        };
        for (auto show : {&shell::showMessage, &shell::showError}) {
            Seen seen;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                seen = {box->textFormat(), box->text()};
                box->accept();
            });
            show(text);
            QCOMPARE(seen.format, Qt::PlainText);
            QVERIFY(seen.text.startsWith(text));
        }
    }
};

QTEST_MAIN(PlainTextTest)
#include "plaintext_test.moc"
