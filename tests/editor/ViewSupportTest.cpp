// What the engine offers its view: transient-paint phases and caret placement from a display cell.
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TransientPaint, LockCountRaisesOnceForACompoundOperation)
{
    EditorFixture f("abc");
    std::vector<TTransientType> raised;
    f.ed.OnPaintTransient = [&](TCustomEditor*, TTransientType type) { raised.push_back(type); };
    f.ed.DoOnPaintTransient(ttBefore, true);    // 0 -> 1: raised
    f.ed.DoOnPaintTransient(ttBefore, true);    // 1 -> 2: not
    f.ed.DoOnPaintTransient(ttAfter);           // unlocked while locked: not
    f.ed.DoOnPaintTransient(ttAfter, true);     // 2 -> 1: not
    f.ed.DoOnPaintTransient(ttAfter, true);     // 1 -> 0: raised
    f.ed.DoOnPaintTransient(ttAfter);           // unlocked at 0: raised
    f.ed.DoOnPaintTransient(ttAfter, true);     // never below 0
    EXPECT_EQ(raised, (std::vector<TTransientType>{ttBefore, ttAfter, ttAfter, ttAfter}));
}

TEST(TransientPaint, RaisedAroundCaretMovesDeletionsAndPastes)
{
    EditorFixture f("abc|");
    std::vector<TTransientType> raised;
    f.ed.OnPaintTransient = [&](TCustomEditor*, TTransientType type) { raised.push_back(type); };
    f.ed.SetCaretXY({1, 1});
    EXPECT_EQ(raised, (std::vector<TTransientType>{ttBefore, ttAfter}));
    for (TEditorCommand command : {ecDeleteChar, ecDeleteLastChar, ecPaste}) {
        raised.clear();
        f.cmd(command);
        ASSERT_GE(raised.size(), 2u) << command;
        EXPECT_EQ(raised.front(), ttBefore) << command;
        EXPECT_EQ(raised.back(), ttAfter) << command;
    }
    raised.clear();
    f.type("x");   // typing is not one of them, but it moves the caret
    EXPECT_EQ(raised, (std::vector<TTransientType>{ttBefore, ttAfter}));
}

TEST(CaretFromDisplay, ACellBeyondARowEndShowsTheCaretAtThatRowsEnd)
{
    EditorFixture f("aaaa bbbb cccc dddd eeee\nx");
    f.ed.SetVisibleArea(20, 10);
    f.ed.SetWordWrap(true);
    ASSERT_EQ(f.ed.RowCount(), 3);
    f.ed.SetCaretFromDisplay({30, 1});
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{21, 1}));   // the first position of the next row
    EXPECT_TRUE(f.ed.CaretAtRowEnd());
    EXPECT_EQ(f.ed.DisplayXY(), (DisplayCoord{21, 1}));
    f.type("x");
    EXPECT_EQ(str(f.text()), "aaaa bbbb cccc dddd xeeee\nx");

    f.ed.SetCaretFromDisplay({30, 2});                  // the last row: virtual space up to the width
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{41, 1}));
    EXPECT_FALSE(f.ed.CaretAtRowEnd());
    f.ed.SetCaretFromDisplay({3, 1});
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{3, 1}));
    EXPECT_FALSE(f.ed.CaretAtRowEnd());
}

TEST(CaretFromDisplay, WithoutWordWrapTheCellMapsThroughTabs)
{
    EditorFixture f("\tab", DefaultEditorOptions & ~eoScrollPastEol);
    f.ed.SetTabWidth(4);
    f.ed.SetCaretFromDisplay({3, 1});    // inside the tab: before it
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{1, 1}));
    f.ed.SetCaretFromDisplay({6, 1});
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{3, 1}));
    f.ed.SetCaretFromDisplay({40, 1});   // clamped to the line end
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{4, 1}));
    f.ed.SetCaretFromDisplay({1, 9});    // clamped to the last line
    EXPECT_EQ(f.ed.CaretY(), 1);
}

} // namespace
