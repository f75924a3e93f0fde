// Dropping dragged text: moves and copies within one editor and between two, and their undo.
#include "EditorFixture.h"

#include "editor/TEditorDragDrop.h"

#include <gtest/gtest.h>

namespace {

// The newest record that is not a group break.
UndoReason lastRecord(TCustomEditor& e)
{
    for (int i = e.UndoList().ItemCount() - 1; i >= 0; --i)
        if (e.UndoList().Item(i).Reason != urGroupBreak) return e.UndoList().Item(i).Reason;
    return urNothing;
}

TEST(DragDrop, MoveCorrectsADropPointAfterTheSelection)
{
    EditorFixture f("0123456789\nabcd[efghij\nABCDEFGHIJ\nkl|mnopqrst");
    ASSERT_TRUE(TEditorDragDrop::dropText(f.ed, f.ed, {8, 4}, true));
    // The text lands in front of the "r" that stood at (8, 4), now at (10, 2).
    EXPECT_EQ(str(f.state()), "0123456789\nabcdmnopq|efghij\nABCDEFGHIJ\nkl[rst");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "0123456789\nabcdefghij\nABCDEFGHIJ\nklmnopqrst");
    EXPECT_FALSE(f.ed.CanUndo());   // one undo step
    f.ed.Redo();
    EXPECT_EQ(str(f.text()), "0123456789\nabcdmnopqefghij\nABCDEFGHIJ\nklrst");
    EXPECT_EQ(lastRecord(f.ed), urDragDropInsert);
}

TEST(DragDrop, MoveBeforeTheSelectionNeedsNoCorrection)
{
    EditorFixture f("one two [three|");
    ASSERT_TRUE(TEditorDragDrop::dropText(f.ed, f.ed, {1, 1}, true));
    EXPECT_EQ(str(f.text()), "threeone two");   // the blank left behind at the end is trimmed
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "one two three");
}

TEST(DragDrop, DropsInsideTheSelectionDoNothing)
{
    struct Case {
        TBufferCoord drop;
        bool move;
        bool changes;
    };
    const Case cases[] = {
        {{4, 1}, true, false},  {{4, 1}, false, false},   // strictly inside
        {{3, 1}, true, false},  {{6, 1}, true, false},    // the ends count for a move
        {{3, 1}, false, true},  {{6, 1}, false, true},    // but not for a copy
    };
    for (const Case& c : cases) {
        EditorFixture f("01[234|56789");
        EXPECT_EQ(TEditorDragDrop::dropText(f.ed, f.ed, c.drop, c.move), c.changes) << c.drop.CharIndex << c.move;
        if (!c.changes) {
            EXPECT_EQ(str(f.state()), "01[234|56789");
        }
    }
    EditorFixture copy("01[234|56789");
    TEditorDragDrop::dropText(copy.ed, copy.ed, {6, 1}, false);
    EXPECT_EQ(str(copy.text()), "0123423456789");
}

TEST(DragDrop, DropBeyondTheLineEndUndoesExactly)
{
    EditorFixture f("ab\n[xy|z");
    ASSERT_TRUE(TEditorDragDrop::dropText(f.ed, f.ed, {6, 1}, false));
    EXPECT_EQ(str(f.state()), "ab   |xy[\nxyz");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "ab\nxyz");   // the filling spaces go as well

    // Without eoScrollPastEol the option is on only while the text goes in.
    EditorFixture g("ab\n[xy|z", DefaultEditorOptions & ~eoScrollPastEol);
    ASSERT_TRUE(TEditorDragDrop::dropText(g.ed, g.ed, {6, 1}, false));
    EXPECT_EQ(str(g.text()), "ab   xy\nxyz");
    EXPECT_FALSE(g.ed.HasOption(eoScrollPastEol));
}

TEST(DragDrop, BlanksLeftAtALineEndAreTrimmedAndRestoredByUndo)
{
    EditorFixture f("abc [def|\nxyz");
    ASSERT_TRUE(TEditorDragDrop::dropText(f.ed, f.ed, {1, 2}, true));
    EXPECT_EQ(str(f.text()), "abc\ndefxyz");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "abc def\nxyz");
    f.ed.Redo();
    EXPECT_EQ(str(f.text()), "abc\ndefxyz");
}

TEST(DragDrop, BetweenEditorsTheTargetRecordsAnInsertAndAMoveDeletesFromTheSource)
{
    EditorFixture source("[hello| world");
    EditorFixture target("<>");
    ASSERT_TRUE(TEditorDragDrop::dropText(target.ed, source.ed, {2, 1}, false));
    EXPECT_EQ(str(target.state()), "<|hello[>");
    EXPECT_EQ(str(source.text()), "hello world");
    EXPECT_EQ(lastRecord(target.ed), urInsert);

    source.ed.PlaceCaretAndSelection({6, 1}, {1, 1}, {6, 1});
    ASSERT_TRUE(TEditorDragDrop::dropText(target.ed, source.ed, {1, 1}, true));
    EXPECT_EQ(str(target.text()), "hello<hello>");
    EXPECT_EQ(str(source.text()), " world");
    source.ed.Undo();
    EXPECT_EQ(str(source.text()), "hello world");
    target.ed.Undo();
    EXPECT_EQ(str(target.text()), "<hello>");

    // A read-only target refuses; a read-only source is copied from.
    target.ed.SetReadOnly(true);
    EXPECT_FALSE(TEditorDragDrop::dropText(target.ed, source.ed, {1, 1}, true));
    target.ed.SetReadOnly(false);
    source.ed.SetReadOnly(true);
    source.ed.PlaceCaretAndSelection({6, 1}, {1, 1}, {6, 1});
    ASSERT_TRUE(TEditorDragDrop::dropText(target.ed, source.ed, {1, 1}, true));
    EXPECT_EQ(str(source.text()), "hello world");
    EXPECT_EQ(str(target.text()), "hello<hello>");
}

} // namespace
