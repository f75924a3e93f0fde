// The "Find in files..." window driven from the real frame: search, stop, sort, open.
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "search/dialogs/SearchCommands.h"
#include "search/dialogs/TFindFilesForm.h"

#include "FrameTestSupport.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Helpers shared by the tests below, each acting on the form it is given; the files, dialogs and
// frame triggers they pair with come from the FrameFixture base.
class FindFilesFormTest : public FrameFixture {
protected:
    // Runs the search as the Find button does and waits for its end.
    static bool findAndWait(TFindFilesForm& form, int timeoutMs = 20000)
    {
        // Clicking the button, not calling the search, takes the user's path, including the button
        // state changes the tests check afterwards.
        QTest::mouseClick(form.findButton(), Qt::LeftButton);
        QElapsedTimer t;
        t.start();
        // Pumps events in 10 ms slices so queued results and the end of the search get delivered,
        // giving up after timeoutMs (20 s by default).
        while (form.search().Busy() && t.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // True only if the search ended in time, so callers can ASSERT on it before reading rows
        // that might still be partial.
        return !form.search().Busy();
    }
    static QStringList names(const TFindFilesForm& form)
    {
        QStringList out;
        // Walks the top-level rows alone, which are the file rows; the line rows under each file
        // are children and are not listed.
        for (int row = 0; row < form.results()->rowCount(); ++row)
            out << form.results()->index(row, FindResultsModel::NameColumn).data().toString();
        return out;
    }
    static QString statusPattern()
    {
        // Anchored at both ends, it accepts e.g. "2 folder(s) searched and 2 file(s) found - 0.015
        // second(s)", with exactly three decimals.
        return QStringLiteral("^\\d+ folder\\(s\\) searched and \\d+ file\\(s\\) found - \\d+\\.\\d{3} second\\(s\\)$");
    }
};

TEST_F(FindFilesFormTest, SearchesFromTheFrameAndOpensAResultAtItsLine)
{
    file("src/a.cpp", "int a;\nconst int needle = 1;\n");
    // b.h has no "needle", so only a.cpp and the deeper c.cpp are expected to be found.
    file("src/b.h", "// nothing here\n");
    file("src/deep/c.cpp", "x\ny\n  return needle;\n");
    TFrameForm frame(&dialogs);
    frame.show();
    // Checked first so a disabled command fails here rather than as a missing form below.
    ASSERT_TRUE(enabled(frame, "actFindFiles"));
    trigger(frame, "actFindFiles");
    auto* form = frame.findChild<TFindFilesForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isModal());
    EXPECT_EQ(form->windowTitle(), "Find in files...");
    EXPECT_EQ(form->fileNameField()->text(), "*.*");
    EXPECT_EQ(form->locationField()->text(), QDir::homePath());
    EXPECT_TRUE(form->ignoreCaseBox()->isChecked());

    form->locationField()->setText(files.filePath("src"));
    // Upper case on purpose: Ignore Case is checked by default, so the lower-case "needle" in both
    // files must match.
    form->phraseField()->setText("NEEDLE");
    ASSERT_TRUE(findAndWait(*form));
    EXPECT_EQ(names(*form), QStringList({"a.cpp", "c.cpp"}));
    EXPECT_TRUE(form->statusLabel()->text().contains(QRegularExpression(statusPattern()))) << form->statusLabel()->text().toStdString();
    // Two folders: src and src/deep.
    EXPECT_TRUE(form->statusLabel()->text().startsWith("2 folder(s) searched and 2 file(s) found"));
    EXPECT_TRUE(form->findButton()->isEnabled());
    // Once the search ends, Find is enabled again and Stop disabled.
    EXPECT_FALSE(form->stopButton()->isEnabled());

    // The line row of c.cpp: line 3, the match selected.
    const QModelIndex c = form->results()->index(1, 0);
    ASSERT_EQ(form->results()->rowCount(c), 1);
    const QModelIndex line = form->results()->index(0, 0, c);
    // A line row reads "line number: line text", with the line's leading spaces kept.
    EXPECT_EQ(line.data().toString(), "3:   return needle;");
    form->openRow(line);
    TEditForm* document = frame.ActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->DocumentFileName(), files.filePath("src/deep/c.cpp"));
    EXPECT_EQ(document->engine().SelectedText(), "needle");
    // The needle of c.cpp is on its third line, and CaretY reports it as 3.
    EXPECT_EQ(document->engine().CaretY(), 3);
    EXPECT_TRUE(form->isVisible());

    // Opening a result of a file that is open already brings it forward.
    form->openRow(form->results()->index(0, 0));
    EXPECT_EQ(frame.ActiveDocument()->DocumentFileName(), files.filePath("src/a.cpp"));
    EXPECT_EQ(frame.ActiveDocument()->engine().CaretY(), 2);
    form->openRow(line);
    // The open document is brought forward, not opened a second time.
    EXPECT_EQ(frame.ActiveDocument(), document);
    EXPECT_EQ(document->engine().SelectedText(), "needle");
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join("; ").toStdString();
    form->close();
}

TEST_F(FindFilesFormTest, StopKeepsTheRowsFound)
{
    // The folder's own files come before its subfolders; the big one takes seconds.
    for (int i = 0; i < 3; ++i)
        file(QStringLiteral("many/f%1.txt").arg(i), "needle\n");
    // Text in its first block (a NUL there would make it a binary file to skip), then
    // gigabytes of a hole.
    const QString big = file("many/sub/big.txt", QByteArray(TPhraseScanner::BlockSize + 100, '\n'));
    // Grows the file to 8 GiB (8 << 30 bytes) as a hole, so scanning it takes seconds and leaves
    // time to press Stop.
    ASSERT_TRUE(QFile::resize(big, 8LL << 30));
    TFrameForm frame(&dialogs);
    TFindFilesForm* form = frame.searchCommands().ShowFindInFiles();
    form->locationField()->setText(files.filePath("many"));
    form->phraseField()->setText("needle");
    QTest::mouseClick(form->findButton(), Qt::LeftButton);
    EXPECT_FALSE(form->findButton()->isEnabled());
    EXPECT_TRUE(form->stopButton()->isEnabled());
    QElapsedTimer t;
    t.start();
    // Waits for the three small files, which are listed before the subfolder holding the big one.
    while (form->results()->fileCount() < 3 && form->search().Busy() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // If the search already ended, Stop could not be tested at all.
    ASSERT_TRUE(form->search().Busy()) << "the search ended before it could be stopped";
    QTest::mouseClick(form->stopButton(), Qt::LeftButton);
    // Stop takes effect within the click: the search is no longer busy right after it.
    EXPECT_FALSE(form->search().Busy());
    EXPECT_EQ(form->results()->rowCount(), 3);
    const QString status = form->statusLabel()->text();
    EXPECT_TRUE(status.startsWith("Search aborted - ") && status.contains(" folder(s) searched and 3 file(s) found - "))
        << status.toStdString();
    EXPECT_TRUE(form->findButton()->isEnabled());
    // After 50 ms of events the count must still be 3, so no row arrives once the search is
    // stopped.
    QTest::qWait(50);
    EXPECT_EQ(form->results()->rowCount(), 3);
    form->close();
}

TEST_F(FindFilesFormTest, ColumnsSortOnceTheSearchHasEnded)
{
    // Sizes of 9216, 10240, 1 and 0 bytes.
    file("s/nine.txt", QByteArray(9 * 1024, 'a'));
    file("s/ten.txt", QByteArray(10 * 1024, 'a'));
    file("s/one.txt", "a");
    file("s/Zero.txt", "");
    TFrameForm frame(&dialogs);
    TFindFilesForm* form = frame.searchCommands().ShowFindInFiles();
    form->locationField()->setText(files.filePath("s"));
    // With no phrase set, all four files are listed.
    ASSERT_TRUE(findAndWait(*form));
    QHeaderView* header = form->resultsView()->header();
    auto click = [&](int column) {
        // Clicks 5 px into the section from its left edge, as a user would on the header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    click(FindResultsModel::SizeColumn);
    EXPECT_EQ(names(*form), QStringList({"Zero.txt", "one.txt", "nine.txt", "ten.txt"}));
    const QStringList sizes = {form->results()->index(0, FindResultsModel::SizeColumn).data().toString(),
                               form->results()->index(1, FindResultsModel::SizeColumn).data().toString(),
                               form->results()->index(3, FindResultsModel::SizeColumn).data().toString()};
    // The 1-byte file shows as 1KB and the 0-byte one as 0KB; row 2 (nine.txt) is not checked.
    EXPECT_EQ(sizes, QStringList({"0KB", "1KB", "10KB"}));
    click(FindResultsModel::SizeColumn);
    // A second click on the same column reverses the order.
    EXPECT_EQ(names(*form), QStringList({"ten.txt", "nine.txt", "one.txt", "Zero.txt"}));
    click(FindResultsModel::NameColumn);
    // Zero.txt sorts last, so names compare without regard to case; byte order would put 'Z'
    // before the lower-case names.
    EXPECT_EQ(names(*form), QStringList({"nine.txt", "one.txt", "ten.txt", "Zero.txt"}));
    form->close();
}

TEST_F(FindFilesFormTest, ABadRegularExpressionIsReportedAndEndsTheSearch)
{
    TFrameForm frame(&dialogs);
    TFindFilesForm* form = frame.searchCommands().ShowFindInFiles();
    form->locationField()->setText(files.path());
    form->phraseField()->setText("(unclosed");
    form->regularExpressionBox()->setChecked(true);
    // The search still ends, so the bad expression does not leave the form busy.
    ASSERT_TRUE(findAndWait(*form));
    // One error dialog; pos 9 is the length of "(unclosed".
    EXPECT_EQ(dialogs.shown, QStringList({"error: TRegex(comp): ParseReg Unmatched () (pos 9)"}));
    EXPECT_TRUE(form->findButton()->isEnabled());
    form->close();
}

TEST_F(FindFilesFormTest, DateAndSizeControlsBecomeCriteria)
{
    TFrameForm frame(&dialogs);
    TFindFilesForm* form = frame.searchCommands().ShowFindInFiles();
    // Before Time alone: a time of day on any day, of the kind chosen (Created at first).
    const auto beforeTime = form->findChildren<QCheckBox*>();
    QCheckBox* beforeTimeBox = nullptr;
    for (QCheckBox* b : beforeTime)
        if (b->text() == "Before Time:")
            beforeTimeBox = b;
    ASSERT_NE(beforeTimeBox, nullptr);
    beforeTimeBox->setChecked(true);
    const auto timeEdit = form->findChildren<QTimeEdit*>();
    ASSERT_EQ(timeEdit.size(), 2);
    // Only the second time edit is enabled by Before Time, so it is the one set below.
    EXPECT_TRUE(timeEdit[1]->isEnabled());
    EXPECT_FALSE(timeEdit[0]->isEnabled());
    timeEdit[1]->setTime(QTime(12, 0));
    const TSearchCriteria c = form->criteria();
    // Times of day are fractions of a day: 12:00 gives 0.5, and only the Created field is set.
    EXPECT_EQ(c.TimeStamp.CreatedBefore, 0.5);
    EXPECT_EQ(c.TimeStamp.CreatedAfter, 0);
    EXPECT_EQ(c.TimeStamp.ModifiedBefore, 0);
    const auto spins = form->findChildren<QSpinBox*>();
    ASSERT_EQ(spins.size(), 2);
    // The spin box counts KB: 5 * 1024 * 1024 KB is 5 GiB, which is 5 << 30 bytes in the criteria
    // below.
    spins[0]->setValue(5 * 1024 * 1024);   // 5 GiB
    EXPECT_EQ(form->criteria().Size.Min, 5LL << 30);
    EXPECT_EQ(FindResultsModel::sizeText(1), "1KB");
    EXPECT_EQ(FindResultsModel::sizeText(0), "0KB");
    // 5 GiB shows as 5242880KB, so sizes stay in KB with no larger unit.
    EXPECT_EQ(FindResultsModel::sizeText(5LL << 30), "5242880KB");
    form->close();
}

} // namespace
