// The "Hex-viewer" window driven through the frame: its toolbar, its keyboard and its
// prompts, with the dialogs answered from a script.
#include "hexview/HexCommands.h"
#include "hexview/HexView.h"
#include "hexview/THexForm.h"
#include "editor/view/EditorColors.h"

#include "FrameTestSupport.h"

#include <QComboBox>
#include <QImage>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HexFormTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // Written before the frame is created.
        setting("General", "NewOnStart", "0");
        frame = std::make_unique<TFrameForm>(&dialogs);
        frame->show();
    }
    // Every test drives the one hex window that the frame's hex commands own.
    THexForm& form() { return frame->hexCommands().form(); }
    HexView& view() { return form().view(); }
    // The path is queued as the open dialog's answer before the action fires, so opening goes
    // through the same dialog a user sees.
    void open(const QString& path)
    {
        dialogs.openNames = {path};
        form().openAction().trigger();
    }
    QByteArray shownBytes()
    {
        QByteArray out(view().model().size(), 0);
        view().model().read(0, out.size(), reinterpret_cast<quint8*>(out.data()));
        return out;
    }
    // Each scripted prompt is logged in dialogs.shown, so this checks that the unsaved-changes
    // question was asked.
    bool asked() const { return dialogs.shown.filter("ask: Save changes to").size() > 0; }

    std::unique_ptr<TFrameForm> frame;
};

TEST_F(HexFormTest, TheViewerStartsHiddenWithItsToolbarAndHexViewerShowsIt)
{
    EXPECT_TRUE(form().isHidden());
    trigger(*frame, "actHEX");
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().windowTitle(), "Hex-viewer");
    EXPECT_EQ(form().bytesPerRowField().value(), 16);
    EXPECT_EQ(form().bytesPerColumnField().value(), 2);
    QStringList items;
    for (int i = 0; i < form().translationList().count(); ++i) items << form().translationList().itemText(i);
    EXPECT_EQ(items, QStringList({"As Is", "Dos8", "ASCII", "Mac", "BCD"}));
    EXPECT_EQ(form().translationList().currentIndex(), 0);
    // With no file open, the save action starts disabled.
    EXPECT_FALSE(form().saveAction().isEnabled()) << "nothing to save yet";
    // Closing only hides; the command shows the same window again.
    form().close();
    EXPECT_TRUE(form().isHidden());
    trigger(*frame, "actHEX");
    EXPECT_TRUE(form().isVisible());
}

TEST_F(HexFormTest, TypedBytesAreSavedOverTheFileWithABakAndThenShownUnmarked)
{
    const QString disk = file("disk.img", "0123456789");
    trigger(*frame, "actHEX");
    open(disk);
    ASSERT_EQ(view().model().fileName(), disk);
    // "41" fills byte 0 with 0x41, 'A', and moves the caret to byte 1. Tab then switches to the
    // text column, where "B" writes 'B' into byte 1.
    QTest::keyClicks(&view(), "41");
    QTest::keyClick(&view(), Qt::Key_Tab);
    QTest::keyClicks(&view(), "B");
    EXPECT_EQ(shownBytes(), QByteArray("AB23456789"));
    EXPECT_TRUE(view().model().isModified());

    // The save dialog answers with the file's own path, so the save goes over it and the old bytes
    // end up in the .bak.
    dialogs.saveNames = {disk};
    form().saveAction().trigger();
    EXPECT_TRUE(dialogs.shown.contains("save dialog: " + disk)) << qPrintable(dialogs.shown.join('\n'));
    EXPECT_EQ(ReadFileBytes(disk), QByteArray("AB23456789"));
    EXPECT_EQ(ReadFileBytes(disk + ".bak"), QByteArray("0123456789"));
    EXPECT_FALSE(view().model().isModified());
    // After a save, the folder used for opening follows the saved file.
    EXPECT_EQ(form().openFolder(), QFileInfo(disk).absolutePath());
}

TEST_F(HexFormTest, OnlyRegularFilesOpenAndAFailureKeepsWhatWasShown)
{
    const QString good = file("good.bin", "good");
    const QString fifo = files.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    open(good);
    open(fifo);
    open("/dev/zero");
    open(files.filePath("missing.bin"));
    // Three error messages are expected, for the pipe, the device and the missing file; the good
    // file opens without any dialog.
    ASSERT_EQ(dialogs.shown.size(), 3) << qPrintable(dialogs.shown.join('\n'));
    EXPECT_TRUE(dialogs.shown[0].endsWith("is a named pipe, not a file."));
    EXPECT_TRUE(dialogs.shown[1].endsWith("is a device, not a file."));
    EXPECT_TRUE(dialogs.shown[2].contains("missing.bin"));
    // After every failed open, the good file stays shown with its bytes.
    EXPECT_EQ(view().model().fileName(), good);
    EXPECT_EQ(shownBytes(), QByteArray("good"));
}

TEST_F(HexFormTest, UnsavedBytesAreNeverDroppedSilently)
{
    const QString a = file("a.bin", "aaaa"), b = file("b.bin", "bbbb");
    trigger(*frame, "actHEX");
    open(a);
    // Sets byte 0 to 0 and leaves the caret on byte 1.
    QTest::keyClicks(&view(), "00");

    // Closing the window: Cancel keeps it open with the change; No drops the change.
    dialogs.answers = {UserDialogs::Cancel};
    form().close();
    EXPECT_TRUE(asked());
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(view().model().isModified());
    // No hides the window and discards the edit, so the bytes read "aaaa" again.
    dialogs.answers = {UserDialogs::No};
    form().close();
    EXPECT_TRUE(form().isHidden());
    EXPECT_EQ(shownBytes(), QByteArray("aaaa"));

    // Opening another file: Cancel keeps the file and the change.
    trigger(*frame, "actHEX");
    // The caret is still on byte 1, so this edit lands there. This is why a.bin is later saved as
    // "a\0aa".
    QTest::keyClicks(&view(), "00");
    dialogs.shown.clear();
    dialogs.answers = {UserDialogs::Cancel};
    // Cancel on the prompt keeps a.bin open with its edit, so b.bin never opens.
    open(b);
    EXPECT_TRUE(asked());
    EXPECT_EQ(view().model().fileName(), a);
    EXPECT_TRUE(view().model().isModified());

    // Leaving the program: Cancel stops it, even with the window hidden; Yes saves first.
    form().hide();
    dialogs.shown.clear();
    dialogs.answers = {UserDialogs::Cancel};
    // Closing the frame asks about unsaved bytes even while the hex window is hidden, and Cancel
    // keeps the frame open.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(asked());
    EXPECT_TRUE(frame->isVisible());
    dialogs.answers = {UserDialogs::Yes};
    dialogs.saveNames = {a};
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(ReadFileBytes(a), QByteArray("a\0aa", 4)) << "typed where the caret was left";
}

TEST_F(HexFormTest, CtrlGGoesToATypedOffsetAndRefusesOthersWithAMessage)
{
    file("f.bin", QByteArray(0x300, 'x'));
    trigger(*frame, "actHEX");
    open(files.filePath("f.bin"));
    // Answers in order: "1f" is read as hex, 31; "#512" as decimal, 512; "zz" is rejected. "300"
    // is 768, the size of the file, which is one past its last offset 0x2FF.
    dialogs.textAnswers = {"1f", "#512", "zz", "300"};
    for (int i = 0; i < 4; ++i) QTest::keyClick(&view(), Qt::Key_G, Qt::ControlModifier);
    // The prompt starts with the current offset in hex: 0 at first, then 1F after the first jump.
    EXPECT_EQ(dialogs.shown.value(0), "Go to offset: 0");
    EXPECT_EQ(dialogs.shown.value(1), "Go to offset: 1F");
    // Both refusals leave the caret at 512, the last offset that was accepted.
    EXPECT_EQ(view().cursor().offset(), 512);
    EXPECT_TRUE(dialogs.shown.contains("error: \"zz\" is not an offset.")) << qPrintable(dialogs.shown.join('\n'));
    EXPECT_TRUE(dialogs.shown.last().startsWith("error: Offset 0x300 is beyond the end")) << qPrintable(dialogs.shown.last());
}

TEST_F(HexFormTest, RowAndColumnSizesAreClampedAndTheListSetsTheTranslation)
{
    form().bytesPerRowField().setValue(0);
    // A row size of 0 is clamped to 1.
    EXPECT_EQ(view().bytesPerRow(), 1);
    form().bytesPerRowField().setValue(8);
    form().bytesPerColumnField().setValue(8);
    // Narrowing rows to 4 also cuts the 8-byte column to 4, both in the view and in its field.
    form().bytesPerRowField().setValue(4);
    EXPECT_EQ(view().bytesPerRow(), 4);
    EXPECT_EQ(form().bytesPerColumnField().value(), 4);
    EXPECT_EQ(view().bytesPerColumn(), 4);
    // The view clamps whatever it is given.
    view().setBytesPerRow(-3);
    view().setBytesPerColumn(0);
    EXPECT_EQ(view().bytesPerRow(), 1);
    EXPECT_EQ(view().bytesPerColumn(), 1);
    view().setBytesPerRow(1000);
    // A row size of 1000 is capped at 256.
    EXPECT_EQ(view().bytesPerRow(), 256);
    // List indexes follow the item order checked earlier, where index 4 is BCD and index 1 is
    // Dos8.
    form().translationList().setCurrentIndex(4);
    EXPECT_EQ(view().translation(), HexTranslation::Bcd);
    form().translationList().setCurrentIndex(1);
    EXPECT_EQ(view().translation(), HexTranslation::Dos8);
}

TEST_F(HexFormTest, ChangedBytesAndTheCurrentOffsetArePaintedInTheirColours)
{
    trigger(*frame, "actHEX");
    open(file("f.bin", QByteArray(64, 'x')));
    view().goToOffset(20);
    view().setFocus();
    QTest::keyClicks(&view(), "00");   // byte 20 changed, the caret now on 21
    const QImage image = view().viewport()->grab().toImage();
    // Samples the pixel at the cell's horizontal centre, 2 pixels below its top.
    auto colourIn = [&](const QRect& r) { return image.pixel(r.center().x(), r.top() + 2); };
    auto colour = [&](TColorRef c) { return EditorColor(c, view().palette()).rgb(); };
    EXPECT_EQ(colourIn(view().hexRect(20)), colour(HexView::ChangedBackColor));
    EXPECT_EQ(colourIn(view().textRect(20)), colour(HexView::ChangedBackColor));
    // Byte 40 was not edited, so it keeps the plain window background.
    EXPECT_EQ(colourIn(view().hexRect(40)), colour(ClWindow));
    // The offset column: button shadow on the caret's row, button face elsewhere.
    EXPECT_EQ(image.pixel(2, view().hexRect(21).top() + 2), colour(HexView::CurrentOffsetBackColor));
    EXPECT_EQ(image.pixel(2, view().hexRect(40).top() + 2), colour(HexView::OffsetBackColor));
}

TEST_F(HexFormTest, KeysAndClicksMoveTheCaretAndTabSwitchesColumns)
{
    trigger(*frame, "actHEX");
    open(file("f.bin", QByteArray(100, 'x')));
    form().activateWindow();
    // Keys are only sent once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    view().setFocus();
    // Down from 0 reaches 16 and Right reaches 17. End then goes to the end of that row, 31, and
    // Ctrl+End and Ctrl+Home go to the file's last and first byte.
    QTest::keyClick(&view(), Qt::Key_Down);
    QTest::keyClick(&view(), Qt::Key_Right);
    EXPECT_EQ(view().cursor().offset(), 17);
    QTest::keyClick(&view(), Qt::Key_End);
    EXPECT_EQ(view().cursor().offset(), 31);
    QTest::keyClick(&view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view().cursor().offset(), 99);
    QTest::keyClick(&view(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view().cursor().offset(), 0);
    QTest::keyClick(&view(), Qt::Key_Tab);
    EXPECT_EQ(view().cursor().column(), HexCursor::Column::Text);
    // Tab switches columns instead of moving focus out of the view.
    EXPECT_TRUE(view().hasFocus()) << "Tab stays in the view";
    QTest::keyClick(&view(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(view().cursor().column(), HexCursor::Column::Hex);
    // A click on a byte's second digit, then on a text cell.
    QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, view().hexRect(35).center() + QPoint(4, 0));
    EXPECT_EQ(view().cursor().offset(), 35);
    EXPECT_EQ(view().cursor().nibble(), 1);
    QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, view().textRect(50).center());
    EXPECT_EQ(view().cursor().offset(), 50);
    EXPECT_EQ(view().cursor().column(), HexCursor::Column::Text);
    // Undo takes the caret back to the byte it restores.
    QTest::keyClicks(&view(), "Q");
    QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(view().model().isModified());
    EXPECT_EQ(view().cursor().offset(), 50);
}

// A disk image past 4 GB opens at once and scrolls to its end and back by the keyboard.
TEST_F(HexFormTest, AHugeSparseImageScrollsEndToEnd)
{
    // The size is 5 GiB plus 7 bytes, so the last offset and the row count do not fit in 32 bits.
    const qint64 size = (5LL << 30) + 7;
    const QString image = files.filePath("huge.img");
    {
        const int fd = ::open(QFile::encodeName(image).constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }
    trigger(*frame, "actHEX");
    // A fixed window size keeps pageRows the same throughout the test.
    form().resize(700, 400);
    open(image);
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view().cursor().offset(), size - 1);
    const qint64 rows = HexLayout::rowCount(size, 16);
    // Ctrl+End scrolls so the last row is at the bottom, which puts the top row at rows -
    // pageRows.
    EXPECT_EQ(view().topRow(), rows - view().pageRows());
    EXPECT_EQ(view().verticalScrollBar()->value(), view().verticalScrollBar()->maximum());
    QTest::keyClick(&view(), Qt::Key_PageUp);
    // PageUp moves up by one row less than a page, so one row stays in view across the jump.
    EXPECT_EQ(view().topRow(), rows - view().pageRows() - (view().pageRows() - 1));
    view().goToOffset(1LL << 32);
    QTest::keyClicks(&view(), "ff");
    EXPECT_EQ(view().model().byteAt(1LL << 32), 0xFF);
    EXPECT_FALSE(view().viewport()->grab().isNull());
    // revert discards the byte typed at 2^32, leaving the model unmodified.
    view().revert();
}

} // namespace
