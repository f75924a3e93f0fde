// Keys, input method, wheel, scroll bars, scroll hint and caret of the editor widget.
#include "ViewTestSupport.h"

#include "editor/EditorCommands.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using F = ViewFixture;

// Text() separates lines with CRLF, as the replace shows; turning each CRLF into LF lets every
// expectation in this file be written with plain newlines.
QByteArray lines(const TCustomEditor& e)
{
    return e.Text().replace("\r\n", "\n");
}

TEST(EditorInput, TypingAndTranslatedKeys)
{
    F f("");
    QTest::keyClicks(&f.ed(), "ab c");
    EXPECT_EQ(lines(f.engine()), "ab c");
    QTest::keyClick(&f.ed(), Qt::Key_Left);
    // Left puts the caret between the space and "c", so Backspace removes the space and "ab c"
    // becomes "abc".
    QTest::keyClick(&f.ed(), Qt::Key_Backspace);
    EXPECT_EQ(lines(f.engine()), "abc");
    // The caret now sits before "c", so Return splits the text into "ab" and "c", two lines.
    QTest::keyClick(&f.ed(), Qt::Key_Return);
    EXPECT_EQ(f.engine().LineCount(), 2);
    // Ctrl+A is a command; its control character must not swallow what is typed next.
    QTest::keyClick(&f.ed(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(f.engine().SelAvail());
    // Ctrl+A has selected all, so the typed "x" replaces the whole text instead of being added to
    // it.
    QTest::keyClicks(&f.ed(), "x");
    EXPECT_EQ(lines(f.engine()), "x");
}

TEST(EditorInput, TabGoesToTheEditorOnlyWhenItWantsTabs)
{
    F f("");
    // Without WantTabs the Tab key does not reach the text, and the caret stays at column 1.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(&f.ed(), &tab);
    EXPECT_EQ(f.engine().CaretX(), 1);
    f.engine().SetWantTabs(true);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    // With WantTabs on, the same key is accepted and inserts a tab, moving the caret past column
    // 1.
    QCoreApplication::sendEvent(&f.ed(), &again);
    EXPECT_TRUE(again.isAccepted());
    EXPECT_GT(f.engine().CaretX(), 1);
}

TEST(EditorInput, ReturnIsLeftToTheDialogWithoutWantReturns)
{
    F f("ab");
    f.engine().SetWantReturns(false);
    // With WantReturns off the event is left unaccepted, so it can travel on to the parent widget,
    // and no line is added.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(&f.ed(), &key);
    EXPECT_FALSE(key.isAccepted());
    EXPECT_EQ(f.engine().LineCount(), 1);
}

TEST(EditorInput, InputMethodCommitStringIsInserted)
{
    F f("ab");
    f.engine().SetCaretXY({2, 1});
    // The event carries both a preedit and a commit string, but only the commit string becomes
    // text.
    QInputMethodEvent event(QStringLiteral("pre"), {});
    event.setCommitString(QStringLiteral("漢字"));
    QCoreApplication::sendEvent(&f.ed(), &event);
    EXPECT_EQ(lines(f.engine()), QByteArray("a\xE6\xBC\xA2\xE5\xAD\x97" "b"));
    // CharIndex counts bytes: starting at 2, the six committed bytes put the caret at 8.
    EXPECT_EQ(f.engine().CaretXY(), (TBufferCoord{8, 1}));
}

TEST(EditorInput, TextBeingComposedIsDrawnUnderlinedAtTheCaretUntilItEnds)
{
    F f("ab");
    f.engine().SetCaretXY({2, 1});
    // In "ab" cell 3 is empty, but composed "xyz" drawn from the caret at column 2 covers it, so a
    // black pixel near its bottom can only come from the composition's underline.
    const QRect cell = f.cellRect(3, 1);
    auto underlined = [&] {
        return f.render().pixelColor(cell.center().x(), cell.bottom() - 1) == rgb(F::Black);
    };
    EXPECT_FALSE(underlined());
    QInputMethodEvent composing(QStringLiteral("xyz"), {});
    QCoreApplication::sendEvent(&f.ed(), &composing);
    EXPECT_TRUE(underlined());
    EXPECT_EQ(lines(f.engine()), QByteArray("ab")) << "nothing is typed before the commit";

    // An event without a preedit ends the composition; its commit string is inserted at the caret.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("x"));
    QCoreApplication::sendEvent(&f.ed(), &committed);
    EXPECT_FALSE(underlined());
    EXPECT_EQ(lines(f.engine()), QByteArray("axb"));
}

TEST(EditorInput, WheelScrollsByWholeNotches)
{
    QByteArray text;
    for (int i = 0; i < 200; ++i) text += "line\n";
    F f(text);
    f.engine().SetTopRow(50);
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers = {}) {
        const QPointF at(50, 50);
        QWheelEvent event(at, f.ed().viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.ed().viewport(), &event);
    };
    const int rows = QApplication::wheelScrollLines();
    // 60 is half a notch, so the first event only builds up delta, and the second completes a
    // notch and scrolls up by the system's wheel lines.
    wheel(60);
    EXPECT_EQ(f.engine().TopRow(), 50);
    wheel(60);
    EXPECT_EQ(f.engine().TopRow(), 50 - rows);
    // A negative delta scrolls down; with Ctrl a notch moves a whole page of visible rows instead
    // of wheel lines.
    wheel(-120, Qt::ControlModifier);   // a page with Ctrl
    EXPECT_EQ(f.engine().TopRow(), 50 - rows + f.engine().VisibleRows());
    EXPECT_EQ(f.engine().CaretXY(), (TBufferCoord{1, 1}));   // the caret stays
}

TEST(EditorInput, ScrollBarsFollowTheEngine)
{
    QByteArray text;
    for (int i = 0; i < 40000; ++i) text += "line\n";
    F f(text);
    QScrollBar* bar = f.ed().verticalScrollBar();
    // 40,000 rows exceed the slider's range, so the bar's range is scaled to end at 32,767,
    // counting its page step.
    EXPECT_EQ(bar->minimum(), 0);   // above 32,767 rows the bar is scaled
    EXPECT_EQ(bar->maximum() + bar->pageStep() - 1, 32767);
    // Starting from top row 1, a page step adds VisibleRows and a single step then adds one more
    // row, both in rows, not in scaled bar units.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(f.engine().TopRow(), 1 + f.engine().VisibleRows());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(f.engine().TopRow(), 2 + f.engine().VisibleRows());
    bar->setSliderDown(true);   // the thumb dragged to the bottom shows the last rows
    bar->setSliderPosition(bar->maximum());
    bar->setSliderDown(false);
    EXPECT_EQ(f.engine().TopRow(), 40000 - f.engine().VisibleRows() + 1);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(f.engine().TopRow(), 1);

    f.engine().SetWordWrap(true);   // word wrap hides the horizontal bar
    EXPECT_EQ(f.ed().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    f.engine().SetWordWrap(false);
    EXPECT_EQ(f.ed().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// With 300 rows the bar is not scaled, so slider position 101 gives top row 101.
TEST(EditorInput, ScrollHintWhileTheThumbIsDragged)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i) text += "line\n";
    F f(text);
    QScrollBar* bar = f.ed().verticalScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(101);
    ASSERT_EQ(f.engine().TopRow(), 101);
    EXPECT_TRUE(f.ed().ScrollHintVisible());
    EXPECT_EQ(f.ed().ScrollHintText(), "Top Line: 101");
    const QRect hint = f.ed().ScrollHintGeometry();
    // The hint sits 4 pixels in from the viewport's right edge and 10 pixels from its top while it
    // does not follow the thumb.
    EXPECT_EQ(hint.right(), f.ed().viewport()->width() - 1 - 4);
    EXPECT_EQ(hint.top(), 10);

    f.ed().SetScrollHintFormat(shfTopToBottom);
    bar->setSliderPosition(120);
    const int bottom = 120 + f.engine().VisibleRows();
    // The bottom figure is the top row plus VisibleRows: 120 plus, say, 20 visible rows reads "120
    // - 140".
    EXPECT_EQ(f.ed().ScrollHintText(), QStringLiteral("120 - %1").arg(bottom));

    // With eoScrollHintFollows the hint tracks the thumb: for a 400-pixel viewport and 16-pixel
    // arrows, position 150 of 300 gives 16 + round(368 × 150 / 300) = 200, plus half the hint's
    // height.
    f.engine().SetOptions(f.engine().Options() | eoScrollHintFollows);
    bar->setSliderPosition(150);
    const int arrow = f.ed().style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const int height = f.ed().viewport()->height();
    const int maximum = 300;
    EXPECT_EQ(f.ed().ScrollHintGeometry().top(),
              arrow + int(std::lround(double(height - 2 * arrow) * 150 / maximum)) + hint.height() / 2);

    bar->setSliderDown(false);   // the end of the scroll
    EXPECT_FALSE(f.ed().ScrollHintVisible());

    // Clearing eoShowScrollHint keeps the hint hidden even while the thumb is held down.
    f.engine().SetOptions(f.engine().Options() & ~eoShowScrollHint);
    bar->setSliderDown(true);
    bar->setSliderPosition(10);
    EXPECT_FALSE(f.ed().ScrollHintVisible());
    bar->setSliderDown(false);
}

TEST(EditorInput, CaretShapeAndVisibility)
{
    F f("abc");
    f.ed().SetAlwaysShowCaret(true);
    f.engine().SetCaretXY({2, 1});
    const int cw = f.ed().CharWidth(), lh = f.ed().LineHeight();
    const QPoint cell = f.cellOrigin(2, 1);
    // In insert mode the caret is a 2-pixel bar starting one pixel left of the cell and inset one
    // pixel at top and bottom.
    EXPECT_EQ(f.ed().CaretPixelRect(), QRect(cell.x() - 1, cell.y() + 1, 2, lh - 2));
    f.engine().SetInsertMode(false);
    EXPECT_EQ(f.ed().CaretPixelRect(), QRect(cell.x(), cell.y() + 1, cw, lh - 2));
    f.engine().SetOverwriteCaret(ctHalfBlock);
    // The half block is the lower half of the inset height: with a line height of 16 it starts 8
    // pixels below the cell's top and is 7 pixels tall.
    EXPECT_EQ(f.ed().CaretPixelRect(), QRect(cell.x(), cell.y() + 1 + (lh - 2) / 2, cw, (lh - 2) / 2));

    // The caret inverts what lies under it.
    const QImage image = f.render();
    // The sample point, three pixels above the cell's bottom, lies inside the half block's rows.
    EXPECT_EQ(image.pixelColor(cell.x() + cw / 2, cell.y() + lh - 3), rgb(F::Black));

    f.engine().SetOptions(f.engine().Options() | eoNoCaret);
    EXPECT_TRUE(f.ed().CaretPixelRect().isEmpty());
    f.engine().SetOptions(f.engine().Options() & ~eoNoCaret);
    f.ed().SetAlwaysShowCaret(false);   // shown only with the focus
    EXPECT_TRUE(f.ed().CaretPixelRect().isEmpty());
    // Putting the view back at the top-left, with the caret at (1,1), brings the caret into view,
    // and its rectangle is no longer empty.
    f.engine().SetLeftColumn(1);
    f.ed().SetAlwaysShowCaret(true);
    f.engine().SetCaretXY({1, 1});
    f.engine().SetTopRow(1);
    EXPECT_FALSE(f.ed().CaretPixelRect().isEmpty());
}

TEST(EditorInput, FocusChangesRunTheFocusCommands)
{
    F f("abc");
    std::vector<TEditorCommand> seen;
    // Records every command the engine processes, so the assertion checks that a focus in and a
    // focus out yield these two commands and nothing else, in that order.
    f.engine().OnCommandProcessed = [&](TCustomEditor*, TEditorCommand& command, char32_t&, void*) {
        seen.push_back(command);
    };
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&f.ed(), &in);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&f.ed(), &out);
    EXPECT_EQ(seen, (std::vector<TEditorCommand>{ecGotFocus, ecLostFocus}));
}

TEST(EditorInput, FontIsAlwaysFixedPitch)
{
    F f("abc");
    auto fixedPitch = [](const QFont& font) {
        const QFontMetricsF fm(font);
        // A font counts as fixed-pitch here when the narrow "i" and the wide "W" advance by the
        // same amount.
        return fm.horizontalAdvance(QLatin1Char('i')) == fm.horizontalAdvance(QLatin1Char('W'));
    };
    EXPECT_TRUE(fixedPitch(f.ed().Font()));
    // Even a proportional font is replaced by a fixed-pitch one, and the character width is the
    // advance of "M" in the font actually used.
    f.ed().SetFont(QFont(QStringLiteral("DejaVu Sans"), 12));   // proportional
    EXPECT_TRUE(fixedPitch(f.ed().Font()));
    EXPECT_EQ(f.ed().CharWidth(), QFontMetrics(f.ed().Font()).horizontalAdvance(QLatin1Char('M')));
    const int height = f.ed().LineHeight();
    // Extra line spacing adds exactly its pixel count to the line height.
    f.ed().SetExtraLineSpacing(3);
    EXPECT_EQ(f.ed().LineHeight(), height + 3);
}

} // namespace
