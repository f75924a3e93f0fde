// The mouse in the editor widget: caret placement, selection, auto-scroll, gutter, drag and drop.
#include "ViewTestSupport.h"

#include "editor/EditorCommands.h"
#include "editor/view/TEditorMouse.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using F = ViewFixture;

void press(TEditor& ed, QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(ed.viewport(), button, modifiers, at);
}

void release(TEditor& ed, QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(ed.viewport(), button, modifiers, at);
}

// A click is a press and a release at the same point with the same button and modifiers.
void click(TEditor& ed, QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
{
    press(ed, at, modifiers, button);
    release(ed, at, modifiers, button);
}

// A move with the left button held (QTest's moves carry no buttons or modifiers).
void drag(TEditor& ed, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent event(QEvent::MouseMove, to, ed.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(ed.viewport(), &event);
}

// Follows the order in which a real double click is delivered: a full click, then a double-click
// event in place of the second press, then its release.
void doubleClick(TEditor& ed, QPoint at)
{
    click(ed, at);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, ed.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ed.viewport(), &event);
    release(ed, at);
}

// Anchor, selection end and caret are packed into one string with CharIndex first, so a single
// comparison checks all three and a failure prints them.
std::string selection(const TCustomEditor& e)
{
    const TBufferCoord a = e.SelectionAnchor(), b = e.SelectionEnd(), c = e.CaretXY();
    return QStringLiteral("(%1,%2)-(%3,%4) caret (%5,%6)")
        .arg(a.CharIndex).arg(a.LineNumber).arg(b.CharIndex).arg(b.LineNumber).arg(c.CharIndex).arg(c.LineNumber)
        .toStdString();
}

TEST(EditorMouse, ClickRoundsToTheNearerCellBoundary)
{
    F f("abcdefgh\nabcdefgh");
    // The third argument is the fraction across the cell: 0.4 rounds down to the boundary before
    // column 3, and 0.6 rounds up to the one after it.
    click(f.ed(), f.cellPoint(3, 2, 0.4));   // left half of column 3: before it
    EXPECT_EQ(f.engine().CaretXY(), (TBufferCoord{3, 2}));
    click(f.ed(), f.cellPoint(3, 2, 0.6));   // right half: after it
    EXPECT_EQ(f.engine().CaretXY(), (TBufferCoord{4, 2}));
    click(f.ed(), f.cellPoint(30, 1));       // beyond the end: virtual space (eoScrollPastEol)
    EXPECT_EQ(f.engine().CaretXY(), (TBufferCoord{31, 1}));
    click(f.ed(), QPoint(f.cellOrigin(2, 1).x(), f.ed().viewport()->height() - 1));   // below the text
    EXPECT_EQ(f.engine().CaretXY().LineNumber, 2);
}

TEST(EditorMouse, ShiftClickExtendsAndAltClickSelectsColumns)
{
    F f("abcdefgh\nabcdefgh\nabcdefgh");
    click(f.ed(), f.cellOrigin(2, 1));
    click(f.ed(), f.cellOrigin(6, 2), Qt::ShiftModifier);
    EXPECT_EQ(selection(f.engine()), "(2,1)-(6,2) caret (6,2)");
    EXPECT_EQ(f.engine().SelectionMode(), smNormal);

    f.engine().SetOptions(f.engine().Options() | eoAltSetsColumnMode);
    // A plain click at (2,1), a cell that lies inside the selection, removes that selection before
    // the Alt clicks start a new one.
    click(f.ed(), f.cellOrigin(2, 1));   // inside the selection: collapses it
    click(f.ed(), f.cellOrigin(2, 1), Qt::AltModifier);
    EXPECT_EQ(f.engine().SelectionMode(), smColumn);
    click(f.ed(), f.cellOrigin(5, 3), Qt::AltModifier | Qt::ShiftModifier);
    // A column block from (2,1) to (5,3) takes columns 2 to 4 of every line, "bcd" three times,
    // joined by CRLF.
    EXPECT_EQ(f.engine().SelectedText(), "bcd\r\nbcd\r\nbcd");
    // A plain click without Alt returns from column mode to normal mode.
    click(f.ed(), f.cellOrigin(2, 1));
    EXPECT_EQ(f.engine().SelectionMode(), smNormal);
    f.engine().SetSelectionMode(smLine);   // line mode is kept
    click(f.ed(), f.cellOrigin(2, 1), Qt::AltModifier);
    EXPECT_EQ(f.engine().SelectionMode(), smLine);
}

TEST(EditorMouse, DraggingSelectsToTheCellUnderTheMouse)
{
    F f("abcdefgh\nabcdefgh\nabcdefgh");
    press(f.ed(), f.cellOrigin(2, 1));
    drag(f.ed(), f.cellOrigin(4, 3));
    release(f.ed(), f.cellOrigin(4, 3));
    EXPECT_EQ(selection(f.engine()), "(2,1)-(4,3) caret (4,3)");
}

TEST(EditorMouse, DoubleClickSelectsTheWord)
{
    F f("int foo_bar2 = x;  \nab");
    doubleClick(f.ed(), f.cellPoint(7, 1, 0.3));   // inside the identifier
    // "foo_bar2" covers columns 5 to 12; the selection's end is exclusive at 13, and the
    // underscore and digit count as part of the word.
    EXPECT_EQ(selection(f.engine()), "(5,1)-(13,1) caret (13,1)");
    EXPECT_EQ(f.engine().SelectedText(), "foo_bar2");

    doubleClick(f.ed(), f.cellPoint(15, 2));        // beyond the end of a line
    EXPECT_FALSE(f.engine().SelAvail());
    // Past the end of "ab" the double click selects nothing, and the caret lands at the line's
    // end, column 3, not in virtual space.
    EXPECT_EQ(f.engine().CaretXY(), (TBufferCoord{3, 2}));

    f.engine().SetOptions(f.engine().Options() | eoNoSelection);
    doubleClick(f.ed(), f.cellPoint(7, 1, 0.3));
    EXPECT_FALSE(f.engine().SelAvail());
}

TEST(EditorMouse, ClickInsideTheSelectionWithoutMovingPlacesTheCaret)
{
    F f("abcdefgh\nabcdefgh");
    f.engine().PlaceCaretAndSelection({7, 1}, {2, 1}, {7, 1});
    press(f.ed(), f.cellOrigin(4, 1));
    // A press inside the selection only waits to see whether a drag starts; the release without
    // movement then collapses the selection at the pressed point.
    EXPECT_TRUE(f.ed().Mouse().waitingForDrag());
    EXPECT_EQ(f.engine().SelectedText(), "bcdef");   // nothing changes before the release
    release(f.ed(), f.cellOrigin(4, 1));
    EXPECT_FALSE(f.engine().SelAvail());
    EXPECT_EQ(f.engine().CaretXY(), (TBufferCoord{4, 1}));

    // Without drag-and-drop editing a press inside the selection starts a new one.
    f.engine().SetOptions(f.engine().Options() & ~eoDragDropEditing);
    f.engine().PlaceCaretAndSelection({7, 1}, {2, 1}, {7, 1});
    // With drag-and-drop editing off, the press itself clears the selection.
    press(f.ed(), f.cellOrigin(4, 1));
    EXPECT_FALSE(f.ed().Mouse().waitingForDrag());
    EXPECT_FALSE(f.engine().SelAvail());
    release(f.ed(), f.cellOrigin(4, 1));
}

TEST(EditorMouse, RightClick)
{
    F f("abcdefgh\nabcdefgh");
    f.engine().PlaceCaretAndSelection({5, 1}, {2, 1}, {5, 1});
    click(f.ed(), f.cellOrigin(7, 2), {}, Qt::RightButton);
    EXPECT_EQ(selection(f.engine()), "(2,1)-(5,1) caret (5,1)");   // unchanged without the option

    f.engine().SetOptions(f.engine().Options() | eoRightMouseMovesCursor);
    // With the option on, a right click inside the selection keeps it as it is, while one outside
    // moves the caret there and collapses the selection.
    click(f.ed(), f.cellOrigin(3, 1), {}, Qt::RightButton);         // inside the selection
    EXPECT_EQ(selection(f.engine()), "(2,1)-(5,1) caret (5,1)");
    click(f.ed(), f.cellOrigin(7, 2), {}, Qt::RightButton);         // outside
    EXPECT_EQ(selection(f.engine()), "(7,2)-(7,2) caret (7,2)");

    int clicks = 0;
    f.ed().OnGutterClick = [&](TEditor*, Qt::MouseButton button, int, int, int line, TEditorMark*) {
        ++clicks;
        EXPECT_EQ(button, Qt::RightButton);
        EXPECT_EQ(line, 1);
    };
    // x = 3 falls in the gutter; a right button reports the gutter click on the press, and the
    // release adds none.
    press(f.ed(), QPoint(3, 2), {}, Qt::RightButton);   // raised at once, on the press
    EXPECT_EQ(clicks, 1);
    release(f.ed(), QPoint(3, 2), {}, Qt::RightButton);
    EXPECT_EQ(clicks, 1);
}

TEST(EditorMouse, GutterClickReportsTheLineAndTheMarkUnderThePointer)
{
    F f("a\nb\nc");
    f.engine().SetBookMark(4, 1, 2);
    f.engine().SetBookMark(7, 1, 2);
    struct Click {
        int line;
        TEditorMark* mark;
    };
    std::vector<Click> clicks;
    f.ed().OnGutterClick = [&](TEditor*, Qt::MouseButton, int, int, int line, TEditorMark* mark) {
        clicks.push_back({line, mark});
    };
    const int lh = f.ed().LineHeight();
    click(f.ed(), QPoint(5, lh + 2));      // the first slot (x 0..11)
    click(f.ed(), QPoint(13, lh + 2));     // the second (12..23)
    // Past the slots the line is still reported, but with a null mark.
    click(f.ed(), QPoint(25, lh + 2));     // beyond the last slot
    click(f.ed(), QPoint(5, 2));           // a line without marks
    // Row 6 lies below the three lines, so no event is raised and four clicks are recorded, not
    // five.
    click(f.ed(), QPoint(5, 5 * lh + 2));  // below the last line: nothing
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[0].line, 2);
    EXPECT_EQ(clicks[0].mark, f.engine().Marks().Bookmark(4));
    EXPECT_EQ(clicks[1].mark, f.engine().Marks().Bookmark(7));
    EXPECT_EQ(clicks[2].mark, nullptr);
    EXPECT_EQ(clicks[3].line, 1);
    EXPECT_EQ(clicks[3].mark, nullptr);

    // Dragging from the gutter to another line selects; it is not a click.
    press(f.ed(), QPoint(5, 2));
    drag(f.ed(), QPoint(5, 2 * lh + 2));
    release(f.ed(), QPoint(5, 2 * lh + 2));
    EXPECT_EQ(clicks.size(), 4u);
    EXPECT_EQ(f.engine().SelectionEnd().LineNumber, 3);
}

TEST(EditorMouse, AutoScrollRowsAndColumnsPerTick)
{
    QByteArray text;
    for (int i = 1; i <= 200; ++i) text += QByteArray(100, 'x') + "\n";
    F f(text);
    TEditor& ed = f.ed();
    TCustomEditor& e = f.engine();
    const int lh = ed.LineHeight();
    const QRect area = ed.TextRect();
    press(ed, f.cellOrigin(3, 2));

    // Two and a half line heights below the text area: 3 rows a tick.
    const QPoint below(f.cellOrigin(3, 1).x(), area.bottom() + 1 + lh * 5 / 2);
    // The step grows with the distance below the text area: two and a half line heights give 3
    // rows a tick.
    drag(ed, below);
    EXPECT_EQ(ed.Mouse().scrollDeltaY(), 3);
    EXPECT_EQ(ed.Mouse().scrollDeltaX(), 0);
    EXPECT_TRUE(ed.Mouse().scrollTimerActive());
    // One tick moves the top row from 1 to 4; the caret moves with the view, and the selection
    // keeps its anchor at the press point (3,2).
    ed.Mouse().scrollTimerTick();
    EXPECT_EQ(e.TopRow(), 4);
    EXPECT_EQ(e.CaretY(), 4 + e.VisibleRows() - 1);   // the caret row follows the last visible row
    EXPECT_EQ(e.SelectionEnd(), e.CaretXY());
    EXPECT_EQ(e.SelectionAnchor(), (TBufferCoord{3, 2}));

    drag(ed, below, Qt::ShiftModifier);                 // Shift: pages instead of rows
    // With Shift the same distance moves three pages: the top row goes from 4 to 4 + 3 ×
    // VisibleRows.
    ed.Mouse().scrollTimerTick();
    EXPECT_EQ(e.TopRow(), 4 + 3 * e.VisibleRows());

    // Left of the text: columns, with the caret at the new left column.
    e.SetLeftColumn(20);
    drag(ed, f.cellOrigin(25, e.TopRow() + 1));
    // One pixel left of the text area gives a horizontal step of -1, so a tick moves the left
    // column from 20 to 19 and takes the caret's display column there too.
    drag(ed, QPoint(area.left() - 1, area.top() + lh));
    EXPECT_EQ(ed.Mouse().scrollDeltaX(), -1);
    ed.Mouse().scrollTimerTick();
    EXPECT_EQ(e.LeftColumn(), 19);
    EXPECT_EQ(e.DisplayXY().Column, 19);

    drag(ed, f.cellOrigin(25, e.TopRow() + 1));          // back inside: the timer stops
    EXPECT_FALSE(ed.Mouse().scrollTimerActive());
    EXPECT_EQ(ed.Mouse().scrollDeltaY(), 0);
    release(ed, f.cellOrigin(25, e.TopRow() + 1));
}

TEST(EditorMouse, MouseCursorRules)
{
    F f("abcdefgh");
    f.engine().PlaceCaretAndSelection({6, 1}, {2, 1}, {6, 1});
    f.ed().Gutter().SetCursor(Qt::PointingHandCursor);
    auto cursorAt = [&](QPoint at) {
        QMouseEvent hover(QEvent::MouseMove, at, f.ed().viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(f.ed().viewport(), &hover);
        return f.ed().viewport()->cursor().shape();
    };
    // The gutter uses its own cursor, the selection shows an arrow as a drag source, and plain
    // text shows an I-beam.
    EXPECT_EQ(cursorAt(QPoint(3, 3)), Qt::PointingHandCursor);
    EXPECT_EQ(cursorAt(f.cellPoint(4, 1, 0.3)), Qt::ArrowCursor);
    EXPECT_EQ(cursorAt(f.cellPoint(8, 1, 0.3)), Qt::IBeamCursor);
    f.ed().OnMouseCursor = [](TEditor*, TBufferCoord p, Qt::CursorShape& cursor) {
        if (p.CharIndex == 8) cursor = Qt::CrossCursor;
    };
    EXPECT_EQ(cursorAt(f.cellPoint(8, 1, 0.3)), Qt::CrossCursor);
    // A handler in the keyboard handler's chain runs after OnMouseCursor, so its WaitCursor wins
    // over the CrossCursor.
    f.engine().KbdHandler().addMouseCursorHandler(
        [](TCustomEditor*, const TBufferCoord&, Qt::CursorShape& cursor, void*) { cursor = Qt::WaitCursor; });
    EXPECT_EQ(cursorAt(f.cellPoint(8, 1, 0.3)), Qt::WaitCursor);   // the chain runs after the event
}

// ---- drag and drop ------------------------------------------------------------------------------

// Sends the drag of the source's selection over target and drops it at a cell.
void dropAt(TEditor& source, TEditor& target, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    // One mime object built from the source's selection serves for the enter, move and drop
    // events; copy and move are both offered, so the modifiers decide.
    std::unique_ptr<QMimeData> data(source.Mouse().createDragData());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target.viewport(), &enter);
    QDragMoveEvent over(at, actions, data.get(), Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target.viewport(), &over);
    QDropEvent drop(at, actions, data.get(), Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target.viewport(), &drop);
}

// A drop point a little inside the cell, so that truncation lands on the cell itself.
QPoint dropPoint(const F& f, int column, int row)
{
    return f.cellOrigin(column, row) + QPoint(1, 1);
}

QByteArray lines(const TCustomEditor& e)
{
    return e.Text().replace("\r\n", "\n");
}

TEST(EditorMouse, DragMovesTextWithinOneEditor)
{
    F f("0123456789\nabcdefghij\nABCDEFGHIJ\nklmnopqrst");
    f.engine().PlaceCaretAndSelection({3, 4}, {5, 2}, {3, 4});
    ASSERT_EQ(f.engine().SelectedText(), "efghij\r\nABCDEFGHIJ\r\nkl");
    dropAt(f.ed(), f.ed(), dropPoint(f, 8, 4));   // in front of "r"
    EXPECT_EQ(lines(f.engine()), "0123456789\nabcdmnopqefghij\nABCDEFGHIJ\nklrst");
    // The dropped text is selected, anchor at its end and caret at the drop point (10, 2).
    EXPECT_EQ(selection(f.engine()), "(3,4)-(10,2) caret (10,2)");
    // Undo reverts the move in one step and Redo repeats it in one.
    f.engine().Undo();
    EXPECT_EQ(lines(f.engine()), "0123456789\nabcdefghij\nABCDEFGHIJ\nklmnopqrst");
    f.engine().Redo();
    EXPECT_EQ(lines(f.engine()), "0123456789\nabcdmnopqefghij\nABCDEFGHIJ\nklrst");
}

TEST(EditorMouse, DragCopiesWithCtrlAndDropsInsideTheSelectionDoNothing)
{
    F f("0123456789");
    f.engine().PlaceCaretAndSelection({6, 1}, {3, 1}, {6, 1});
    // The selection (3,1)-(6,1) is "234"; a move inside it, or onto its end, leaves the text
    // unchanged.
    dropAt(f.ed(), f.ed(), dropPoint(f, 4, 1));                       // inside: nothing
    EXPECT_EQ(lines(f.engine()), "0123456789");
    dropAt(f.ed(), f.ed(), dropPoint(f, 6, 1));                       // a move to the finish is inside
    EXPECT_EQ(lines(f.engine()), "0123456789");
    dropAt(f.ed(), f.ed(), dropPoint(f, 6, 1), Qt::ControlModifier);  // a copy there is not
    // A Ctrl copy inserts "234" before "5": "01234" + "234" + "56789".
    EXPECT_EQ(lines(f.engine()), "0123423456789");
}

TEST(EditorMouse, DragBetweenEditorsCopiesUnlessShiftIsHeld)
{
    F source("hello world");
    F target("[]");
    source.engine().PlaceCaretAndSelection({6, 1}, {1, 1}, {6, 1});
    dropAt(source.ed(), target.ed(), dropPoint(target, 2, 1));
    // Between two editors the default is a copy: the target gains "hello" before "]" and the
    // source is unchanged.
    EXPECT_EQ(lines(target.engine()), "[hello]");
    EXPECT_EQ(lines(source.engine()), "hello world");

    source.engine().PlaceCaretAndSelection({6, 1}, {1, 1}, {6, 1});
    // With Shift the text moves: it lands after "[hello]", and the source loses "hello", leaving "
    // world".
    dropAt(source.ed(), target.ed(), dropPoint(target, 8, 1), Qt::ShiftModifier);
    EXPECT_EQ(lines(target.engine()), "[hello]hello");
    EXPECT_EQ(lines(source.engine()), " world");
    source.engine().Undo();                                          // the source's own undo step
    EXPECT_EQ(lines(source.engine()), "hello world");

    // The drop into a read-only target is refused, so its text stays "[hello]hello".
    target.engine().SetReadOnly(true);                              // refused by a read-only target
    source.engine().PlaceCaretAndSelection({6, 1}, {1, 1}, {6, 1});
    dropAt(source.ed(), target.ed(), dropPoint(target, 1, 1));
    EXPECT_EQ(lines(target.engine()), "[hello]hello");
}

TEST(EditorMouse, DroppedFilesReachOnDropFilesOnlyWithTheOption)
{
    F f("text");
    QStringList received;
    f.ed().OnDropFiles = [&](TEditor*, int, int, const QStringList& files) { received = files; };
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b c.cpp")});
    auto send = [&] {
        const QPoint at = f.cellOrigin(2, 1);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(f.ed().viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(f.ed().viewport(), &drop);
        return enter.isAccepted();
    };
    // Without eoDropFiles the drag enter is not accepted and OnDropFiles is not called.
    EXPECT_FALSE(send());
    EXPECT_TRUE(received.isEmpty());
    f.engine().SetOptions(f.engine().Options() | eoDropFiles);
    EXPECT_TRUE(send());
    // With the option on, the local paths arrive in the URLs' order, and the text itself is not
    // changed.
    EXPECT_EQ(received, (QStringList{"/tmp/a.txt", "/tmp/b c.cpp"}));
    EXPECT_EQ(lines(f.engine()), "text");
}

} // namespace
