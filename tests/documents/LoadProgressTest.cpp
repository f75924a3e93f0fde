// Opening and reloading files larger than the progress threshold through the frame's real
// commands: progress reported, Cancel leaving nothing behind, the bytes loaded exactly.
#include "documents/DocumentCommands.h"
#include "documents/RecentFiles.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"

#include "../support/FrameTestSupport.h"

#include <QProgressDialog>
#include <QPushButton>

namespace {

class LoadProgressTest : public FrameFixture {
protected:
    static constexpr qint64 Threshold = 1 << 20;

    // LF lines, a little over the threshold: about 24 slices of the read.
    static QByteArray bigText(char tag = 'a')
    {
        QByteArray text;
        for (int i = 0; text.size() <= Threshold + Threshold / 2; ++i)
            text += "line " + QByteArray::number(i) + ' ' + tag + '\n';
        return text;
    }
    // The bytes a save of the document writes.
    QByteArray saved(TFrameForm& frame, TEditForm& form)
    {
        const QString copy = files.filePath("copy");
        frame.documentCommands().writeCopy(form, copy);
        return ReadFileBytes(copy);
    }
    static bool rises(const std::vector<int>& percents)
    {
        return std::is_sorted(percents.begin(), percents.end()) && percents.front() >= 0 && percents.back() <= 100;
    }
};

TEST_F(LoadProgressTest, CancelLeavesNoDocumentAndAnUntouchedFile)
{
    const QByteArray text = bigText();
    const QString path = file("big.log", text);
    TFrameForm frame(&dialogs);
    frame.documentCommands().progressThreshold = Threshold;
    dialogs.cancelProgressAt = 30;

    EXPECT_EQ(frame.OpenDocument(path), nullptr);

    ASSERT_GE(dialogs.progressShown.size(), 2u);
    EXPECT_TRUE(rises(dialogs.progressShown));
    EXPECT_GE(dialogs.progressShown.back(), 30);
    EXPECT_LT(dialogs.progressShown.back(), 100);   // stopped part way
    EXPECT_TRUE(frame.documents().isEmpty());
    EXPECT_TRUE(tabs(frame).isEmpty());
    EXPECT_FALSE(frame.recentFiles().paths().contains(path));
    EXPECT_EQ(dialogs.shown, QStringList{"progress: Loading big.log..."});   // no error box
    EXPECT_EQ(ReadFileBytes(path), text);

    // The same file opens afterwards: nothing of the cancelled read stays in the way.
    dialogs.cancelProgressAt = -1;
    EXPECT_NE(frame.OpenDocument(path), nullptr);
}

TEST_F(LoadProgressTest, UncancelledLoadGivesTheBytesAsOneLoad)
{
    const QByteArray text = bigText();
    const QString path = file("big.log", text);
    TFrameForm frame(&dialogs);
    frame.documentCommands().progressThreshold = Threshold;

    TEditForm* form = frame.OpenDocument(path);

    ASSERT_NE(form, nullptr);
    EXPECT_EQ(saved(frame, *form), text);
    EXPECT_FALSE(form->engine().Modified());
    EXPECT_FALSE(form->engine().CanUndo());   // a load, not typed text
    EXPECT_EQ(tabs(frame), QStringList{"big.log"});
    ASSERT_GE(dialogs.progressShown.size(), 10u);
    EXPECT_TRUE(rises(dialogs.progressShown));
    EXPECT_EQ(dialogs.progressShown.back(), 100);
}

TEST_F(LoadProgressTest, FilesUpToTheThresholdOpenWithoutProgress)
{
    const QString path = file("small.txt", "small\n");
    TFrameForm frame(&dialogs);
    frame.documentCommands().progressThreshold = 6;   // exactly the file's size

    TEditForm* form = frame.OpenDocument(path);

    ASSERT_NE(form, nullptr);
    EXPECT_EQ(saved(frame, *form), "small\n");
    EXPECT_TRUE(dialogs.progressShown.empty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LoadProgressTest, CancelledReloadKeepsTheDocumentsText)
{
    const QString path = file("big.log", "before\n");
    TFrameForm frame(&dialogs);
    frame.documentCommands().progressThreshold = Threshold;
    TEditForm* form = frame.OpenDocument(path);
    ASSERT_NE(form, nullptr);
    const QByteArray after = bigText('b');
    WriteFileBytes(path, after);

    dialogs.cancelProgressAt = 50;
    frame.documentCommands().reloadFrom(*form, path);
    EXPECT_EQ(saved(frame, *form), "before\n");
    EXPECT_FALSE(dialogs.progressShown.empty());

    dialogs.cancelProgressAt = -1;
    frame.documentCommands().reloadFrom(*form, path);
    EXPECT_EQ(saved(frame, *form), after);
    EXPECT_FALSE(form->engine().Modified());
}

// The real progress window: shown at once, and its Cancel button is seen by the next report.
TEST_F(LoadProgressTest, ProgressDialogCancelButtonStopsTheTask)
{
    TFrameForm frame(&dialogs);
    UserDialogs real;
    std::unique_ptr<ProgressWindow> window = real.progress(&frame, QStringLiteral("Loading big.log..."));
    QProgressDialog* dialog = frame.findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->labelText(), "Loading big.log...");

    EXPECT_TRUE(window->report(10));
    EXPECT_EQ(dialog->value(), 10);
    QPushButton* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_FALSE(window->report(20));

    window.reset();
    EXPECT_EQ(frame.findChild<QProgressDialog*>(), nullptr);
}

} // namespace
