/*
 * End-to-end tests of a frame's print commands: printing a document to a PDF, the page setup
 * dialog and the print preview. printToPdf replaces the dialog runner so that every dialog is
 * answered with OK, and points the frame's printer at an A4 PDF file. readPdf then runs pdftotext
 * over that file, so the assertions check what actually landed on each page. Messages the program
 * shows are gathered in dialogs.shown, which the tests compare as exact strings.
 */
#include "core/SettingsFile.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "printing/TPageSetupForm.h"
#include "printing/dialogs/PrintCommands.h"
#include "printing/dialogs/TPageSetupDlg.h"
#include "printing/dialogs/TPreviewPage.h"
#include "printing/dialogs/TTestPrintPreviewDlg.h"
#include "printing/view/TEditorPrint.h"

#include "FrameTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// What pdftotext reads from a PDF: the text of each page, and each word's left edge in
// points.
struct PdfText {
    // The text of each page in order, split where pdftotext writes a form feed.
    QStringList pages;
    struct Word {
        QString text;
        double x;
        int page;
    };
    QList<Word> words;
};

// Runs pdftotext twice. The -layout run keeps each printed line on one text line, so the
// line-number column and its text can be matched together. The -bbox run gives HTML with every
// word and its box.
PdfText readPdf(const QString& path)
{
    PdfText out;
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(30000);
    out.pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    // A blank piece after the last form feed is not a page, so it is dropped and pages.size()
    // counts pages.
    if (!out.pages.isEmpty() && out.pages.last().trimmed().isEmpty()) out.pages.removeLast();
    QProcess boxes;
    boxes.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    boxes.waitForFinished(30000);
    const QString html = QString::fromUtf8(boxes.readAllStandardOutput());
    // One pattern matches both page tags and word tags. A page tag only advances the counter, so
    // words on the first page get 1; for a word, group 1 is its left edge and group 2 its text.
    static const QRegularExpression page(QStringLiteral("<page |<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    int pageNumber = 0;
    for (auto it = page.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) ++pageNumber;
        else out.words.append({m.captured(2), m.captured(1).toDouble(), pageNumber});
    }
    return out;
}

double mmToPoints(double mm)
{
    // 72 points to the inch and 25.4 mm to the inch, so 40 mm is about 113.4 points.
    return mm * 72.0 / 25.4;
}

class PrintCommandsTest : public FrameFixture {
protected:
    QString pdf() const { return files.filePath("out.pdf"); }

    // A frame whose print dialog is answered with OK and whose printer writes pdf().
    void printToPdf(TFrameForm& frame)
    {
        PrintCommands& p = frame.printCommands();
        // No dialog is shown: every one the frame runs returns Accepted at once.
        p.runDialog = [](QDialog&) { return int(QDialog::Accepted); };
        p.printer().setOutputFormat(QPrinter::PdfFormat);
        p.printer().setOutputFileName(pdf());
        p.printer().setPageSize(QPageSize(QPageSize::A4));
    }

    // Each line reads "text of line N", so the regular expression in the first test can match the
    // printed line number against the text.
    QString numberedFile(int lines)
    {
        QByteArray text;
        for (int i = 1; i <= lines; ++i) text += "text of line " + QByteArray::number(i) + "\n";
        return file("doc/a.txt", text);
    }
};

TEST_F(PrintCommandsTest, PrintsEveryPageWithHeaderFooterMacrosAndLineNumbers)
{
    // $pagenum$ is in lower case and still expands, while $UNKNOWN$ is not a macro and prints as
    // written; the backslash-n in the FooterCenter value starts a second footer line.
    setting("Print", "CBLineNumbers", "1");
    setting("Print", "HeaderLeft", "$TITLE$");
    setting("Print", "HeaderRight", "Page $pagenum$ of $PAGECOUNT$");
    setting("Print", "FooterCenter", "$UNKNOWN$ end\\nsecond footer line");
    const QString path = numberedFile(300);
    TFrameForm frame(&dialogs);
    frame.OpenDocument(path);
    printToPdf(frame);
    trigger(frame, "actPrint");
    // A successful print shows no message.
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();

    const PdfText text = readPdf(pdf());
    const int pages = text.pages.size();
    ASSERT_GE(pages, 3);
    for (int i = 0; i < pages; ++i) {
        const QString& page = text.pages[i];
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages))) << i;
        EXPECT_TRUE(page.contains(path)) << "the title is the full path when printed";
        EXPECT_TRUE(page.contains(u"$UNKNOWN$ end"));
        EXPECT_TRUE(page.contains(u"second footer line"));
    }
    // Line numbers, in order and each line once.
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+)\\s+text of line (\\d+)$"),
                                             QRegularExpression::MultilineOption);
    int expected = 1;
    for (const QString& page : text.pages)
        for (auto it = numbered.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            ASSERT_EQ(m.captured(1).toInt(), expected);
            ASSERT_EQ(m.captured(2).toInt(), expected);
            ++expected;
        }
    EXPECT_EQ(expected, 301);
}

TEST_F(PrintCommandsTest, MirrorMarginsSwapLeftAndRightOnEvenPages)
{
    // With mirrored margins, page 1 starts its body 40 mm from the left edge and page 2 starts it
    // at 10 mm.
    setting("Print", "EditLeft", "40");
    setting("Print", "EditRight", "10");
    setting("Print", "CBMirrorMargins", "1");
    TFrameForm frame(&dialogs);
    frame.OpenDocument(numberedFile(150));
    printToPdf(frame);
    trigger(frame, "actPrint");
    const PdfText text = readPdf(pdf());
    ASSERT_GE(text.pages.size(), 2);
    // Indexed by page number 1 or 2, so slot 0 is unused. The leftmost "text" word on a page is
    // where its body lines begin.
    double left[3] = {1e9, 1e9, 1e9};
    for (const PdfText::Word& w : text.words)
        if (w.page <= 2 && w.text == u"text") left[w.page] = qMin(left[w.page], w.x);
    EXPECT_NEAR(left[1], mmToPoints(40), 2.0);
    EXPECT_NEAR(left[2], mmToPoints(10), 2.0);
}

TEST_F(PrintCommandsTest, CopiesAPdfCannotMakeAreEachPrinted)
{
    TFrameForm frame(&dialogs);
    frame.OpenDocument(numberedFile(3));
    printToPdf(frame);
    frame.printCommands().printer().setCopyCount(3);
    trigger(frame, "actPrint");
    const PdfText text = readPdf(pdf());
    ASSERT_EQ(text.pages.size(), 3);
    EXPECT_TRUE(text.pages[2].contains(u"text of line 3"));
}

TEST_F(PrintCommandsTest, APrintThatCannotStartIsReported)
{
    TFrameForm frame(&dialogs);
    frame.OpenDocument(numberedFile(3));
    printToPdf(frame);
    // The folder does not exist, so the printer cannot begin and exactly one error message
    // appears.
    frame.printCommands().printer().setOutputFileName(files.filePath("missing/folder/out.pdf"));
    trigger(frame, "actPrint");
    EXPECT_EQ(dialogs.shown, QStringList{"error: The printer could not start printing."});
}

TEST_F(PrintCommandsTest, PageSetupWritesTheSettingsAndTheEngineOnlyWithValidMargins)
{
    TFrameForm frame(&dialogs);
    PrintCommands& p = frame.printCommands();
    int accepted = -1;
    // The dialog runner plays the user. It first accepts with an unparsable left margin, which
    // must be refused. It then enters 30,5 and a two-line header and accepts again.
    p.runDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TPageSetupDlg&>(d);
        EXPECT_EQ(dialog.pages()->currentIndex(), 0);
        EXPECT_EQ(dialog.pages()->tabText(0), "Margins && Options");
        dialog.marginField(mfLeft)->setText(QStringLiteral("abc"));
        dialog.accept();   // refused: the dialog stays open
        accepted = dialog.result();
        dialog.marginField(mfLeft)->setText(QStringLiteral("30,5"));
        dialog.partEditor(ppHeaderLeft)->setPlainText(QStringLiteral("first\nsecond"));
        dialog.accept();
        return dialog.result();
    };
    trigger(frame, "actPageSetup");
    EXPECT_EQ(accepted, int(QDialog::Rejected));
    EXPECT_EQ(dialogs.shown, QStringList{"error: Invalid number!"});
    EXPECT_EQ(p.pageSetup().margins.left, 30.5);
    ASSERT_EQ(p.pageSetup().header.items.size(), 2);
    EXPECT_EQ(p.pageSetup().header.items[1].text, "second");
    // The accepted dialog also saved to the settings file, with a point as the separator and the
    // header as two part lines.
    const SettingsFile settings(SettingsFilePath());
    EXPECT_EQ(settings.readString("Print", "EditLeft", {}), "30.5");
    EXPECT_EQ(SplitPartLines(settings.readString("Print", "HeaderLeft", {})), QStringList({"first", "second"}));

    // Cancel changes nothing.
    p.runDialog = [](QDialog& d) {
        static_cast<TPageSetupDlg&>(d).marginField(mfLeft)->setText(QStringLiteral("1"));
        return int(QDialog::Rejected);
    };
    trigger(frame, "actPageSetup");
    EXPECT_EQ(p.pageSetup().margins.left, 30.5);

    // The next start takes the stored page setup.
    TFrameForm again(&dialogs);
    EXPECT_EQ(again.printCommands().pageSetup().margins.left, 30.5);
    EXPECT_EQ(again.printCommands().pageSetup().header.items.size(), 2);
}

// "twenty" cannot be read, so top keeps its default of 25 and no message is shown at start.
TEST_F(PrintCommandsTest, ABadStoredMarginFallsBackQuietlyAtStart)
{
    setting("Print", "EditTop", "twenty");
    TFrameForm frame(&dialogs);
    EXPECT_EQ(frame.printCommands().pageSetup().margins.top, 25);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(PrintCommandsTest, TheDialogConvertsUnitsAndStylesWholeHeaderLines)
{
    // Built directly, without a frame, so its fields and tools can be driven by hand.
    TPageSetupDlg dialog(dialogs);
    dialog.loadFromEngine(TPageSetup());
    EXPECT_EQ(dialog.marginField(mfLeft)->text(), "25");
    // The combo box index is the units constant; centimetres use the default locale's decimal
    // point.
    dialog.unitsBox()->setCurrentIndex(puCentimetres);
    EXPECT_EQ(dialog.marginField(mfLeft)->text(), QString("2") + QLocale().decimalPoint() + "5");
    dialog.unitsBox()->setCurrentIndex(puMillimetres);
    EXPECT_EQ(dialog.marginField(mfLeft)->text(), "25");

    // The tools act on the last focused part editor, the whole line at the cursor.
    dialog.show();
    QTextEdit* right = dialog.partEditor(ppFooterRight);
    dialog.pages()->setCurrentIndex(1);
    right->setPlainText(QStringLiteral("one\ntwo"));
    right->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(dialog.toolButton("Bold")->isEnabled());
    QTextCursor cursor = right->textCursor();
    // "one" and its newline take positions 0 to 3, so position 5 lies between the t and the w of
    // "two".
    cursor.setPosition(5);   // inside "two"
    right->setTextCursor(cursor);
    // Bold styles the whole second line while the first keeps style 0, and Page number inserts
    // $PAGENUM$ at the cursor, giving t$PAGENUM$wo.
    dialog.toolButton("Bold")->click();
    dialog.toolButton("Page number")->click();
    TPageSetup setup;
    ASSERT_TRUE(dialog.applyToEngine(setup));
    ASSERT_EQ(setup.footer.items.size(), 2);
    EXPECT_EQ(setup.footer.items[0].font.style, 0);
    EXPECT_EQ(setup.footer.items[1].font.style, fsBold);
    EXPECT_EQ(setup.footer.items[1].text, "t$PAGENUM$wo");
    EXPECT_EQ(setup.footer.items[1].alignment, hfaRight);
    dialog.marginField(mfRight)->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.toolButton("Bold")->isEnabled());
}

TEST_F(PrintCommandsTest, PreviewNavigatesZoomsAndShowsTheFileNameAsTitle)
{
    setting("Print", "HeaderLeft", "$TITLE$");
    const QString path = numberedFile(200);
    TFrameForm frame(&dialogs);
    frame.OpenDocument(path);
    PrintCommands& p = frame.printCommands();
    p.printer().setPageSize(QPageSize(QPageSize::A4));
    bool shown = false;
    // Only the preview dialog is inspected; any other dialog the command runs is refused.
    p.runDialog = [&](QDialog& d) {
        auto* preview = qobject_cast<TTestPrintPreviewDlg*>(&d);
        if (!preview) return int(QDialog::Rejected);
        shown = true;
        EXPECT_EQ(preview->windowTitle(), "Print Preview");
        EXPECT_EQ(preview->statusPage(), " Page: 1");
        EXPECT_EQ(preview->pageView()->fit(), TPreviewPage::WholePage);
        preview->nextPage();
        EXPECT_EQ(preview->statusPage(), " Page: 2");
        preview->lastPage();
        const int last = preview->pageView()->page();
        EXPECT_GE(last, 3);
        preview->nextPage();
        EXPECT_EQ(preview->pageView()->page(), last);
        EXPECT_FALSE(preview->button("Next")->isEnabled());
        preview->firstPage();
        EXPECT_EQ(preview->statusPage(), " Page: 1");

        // From whole page, the first left click zooms to 100% and three more reach 400%; five
        // right clicks then bring it down to 25%.
        preview->pageClicked(Qt::LeftButton);   // whole page -> 100%
        EXPECT_EQ(preview->pageView()->fit(), TPreviewPage::Percent);
        EXPECT_EQ(preview->pageView()->percent(), 100);
        preview->pageClicked(Qt::LeftButton);
        preview->pageClicked(Qt::LeftButton);
        preview->pageClicked(Qt::LeftButton);
        EXPECT_EQ(preview->pageView()->percent(), 400);
        for (int i = 0; i < 5; ++i) preview->pageClicked(Qt::RightButton);
        EXPECT_EQ(preview->pageView()->percent(), 25);
        preview->zoomTo("200%");
        EXPECT_EQ(preview->pageView()->percent(), 200);

        // What the preview shows, printed: $TITLE$ is the file name.
        QPdfWriter writer(pdf());
        QString error;
        EXPECT_TRUE(preview->engine().print(writer, 1, 1, error));
        return int(QDialog::Rejected);
    };
    trigger(frame, "actPrintPreview");
    ASSERT_TRUE(shown);
    const PdfText text = readPdf(pdf());
    ASSERT_EQ(text.pages.size(), 1);
    EXPECT_TRUE(text.pages[0].contains(u"a.txt"));
    EXPECT_FALSE(text.pages[0].contains(path));
}

} // namespace
