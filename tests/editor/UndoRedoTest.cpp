/*
 * Each test drives an EditorFixture with typed text and editor commands, then checks the text,
 * selection, caret and Modified flag after Undo and Redo. In the fixture's strings "|" marks the
 * caret and "[" the other end of the selection. The tests cover how keystrokes group into undo
 * steps, when the redo list empties, the saved point, the undo maximum, and where the caret and
 * selection land after an undo. A final test replays 100 seeded random edit sequences and checks
 * that undoing everything restores the starting bytes.
 */
#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(UndoRedo, GroupUndoTakesAWordBackInOneStep)
{
    EditorFixture f("|");
    f.type("abc");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "");

    f.load("|");
    f.type("ab");
    f.cmd(ecLeft);
    f.cmd(ecRight);
    f.type("c");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "ab") << "a caret move separates the steps";
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "");
}

TEST(UndoRedo, WithoutGroupUndoEachCharacterIsAStepButAPasteIsOne)
{
    // With eoGroupUndo cleared, each typed character is its own record, so one undo of "abc"
    // removes only the "c".
    EditorFixture f("|", DefaultEditorOptions & ~eoGroupUndo);
    f.type("abc");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "ab");
    f.load("x[yz|w");
    f.clipboard.setPlainText("PASTED\nTEXT");
    // The paste replaces the selected "yz" with two lines, and one undo restores both the text and
    // the selection.
    f.cmd(ecPaste);
    EXPECT_EQ(str(f.text()), "xPASTED\nTEXTw");
    f.ed.Undo();
    EXPECT_EQ(str(f.state()), "x[yz|w");
}

TEST(UndoRedo, TypingEmptiesTheRedoListButCaretMovesDoNot)
{
    EditorFixture f("|");
    f.type("ab");
    f.ed.Undo();
    f.cmd(ecRight);
    EXPECT_TRUE(f.ed.CanRedo());
    f.type("x");
    EXPECT_FALSE(f.ed.CanRedo());
}

TEST(UndoRedo, ModifiedFollowsTheSavedPoint)
{
    EditorFixture f("|");
    f.type("ab");
    f.ed.SetModified(false);   // saved
    f.type("c");
    EXPECT_TRUE(f.ed.Modified());
    f.ed.Undo();
    EXPECT_FALSE(f.ed.Modified());
    f.ed.Undo();   // into changes made before the save
    EXPECT_TRUE(f.ed.Modified());
    f.ed.Redo();
    EXPECT_FALSE(f.ed.Modified());
    EXPECT_EQ(str(f.text()), "ab");
}

TEST(UndoRedo, TheMaximumKeepsOnlyTheNewestChanges)
{
    EditorFixture f("|", DefaultEditorOptions & ~eoGroupUndo);
    // Without group undo, "abc" makes three records, and a maximum of 2 drops the oldest. Undoing
    // all the others therefore leaves "a".
    f.ed.SetMaxUndo(2);
    f.type("abc");
    while (f.ed.CanUndo()) f.ed.Undo();
    EXPECT_EQ(str(f.text()), "a");
}

TEST(UndoRedo, UndoOfADeletedSelectionSelectsItAgain)
{
    for (const bool backwards : {false, true}) {
        // The backwards case puts the caret before the anchor. Both cases expect the caret at
        // column 4 after the undo, just past the restored "bc".
        EditorFixture f(backwards ? "a|bc[d" : "a[bc|d");
        f.cmd(ecDeleteChar);
        EXPECT_EQ(str(f.text()), "ad");
        f.ed.Undo();
        EXPECT_EQ(f.ed.SelectedText(), "bc") << backwards;
        EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{4, 1})) << "the caret after the restored text";
    }
}

TEST(UndoRedo, UndoOfDeleteAndBackspacePlacesTheCaretAsTheKeyDid)
{
    // ecDeleteChar removes the "c" ahead of the caret and ecDeleteLastChar removes the "b" behind
    // it. Each undo must put the caret back at column 3.
    EditorFixture f("ab|cd");
    f.cmd(ecDeleteChar);
    f.ed.Undo();
    EXPECT_EQ(str(f.state()), "ab|cd");
    f.cmd(ecDeleteLastChar);
    f.ed.Undo();
    EXPECT_EQ(str(f.state()), "ab|cd");
}

TEST(UndoRedo, LoadingEmptiesBothLists)
{
    EditorFixture f("|");
    f.type("ab");
    f.ed.Undo();
    // SetText clears the redo list, which holds the undone "ab", as well as the undo list.
    f.ed.SetText("new");
    EXPECT_FALSE(f.ed.CanUndo());
    EXPECT_FALSE(f.ed.CanRedo());
}

TEST(UndoRedo, TrimmedSplitComesBackWithItsBlanks)
{
    // The default options trim trailing blanks, so "ab  " loses its two spaces on the split. The
    // undo must bring back all four blanks.
    EditorFixture f("ab  |  cd");
    f.cmd(ecLineBreak);
    EXPECT_EQ(str(f.text()), "ab\n  cd");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "ab    cd");
    f.ed.Redo();
    EXPECT_EQ(str(f.text()), "ab\n  cd");
}

TEST(UndoRedo, BlockIndentAndUnindentRoundTrip)
{
    EditorFixture f("[ab\n  cd\nef|");
    // With a tab width of 2, each indent or unindent moves a line by two spaces. The second
    // unindent changes only "cd", and each block command undoes as one step.
    f.ed.SetTabWidth(2);
    f.cmd(ecBlockIndent);
    EXPECT_EQ(str(f.text()), "  ab\n    cd\n  ef");
    f.cmd(ecBlockUnindent);
    f.cmd(ecBlockUnindent);
    EXPECT_EQ(str(f.text()), "ab\ncd\nef");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "ab\n  cd\nef");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "  ab\n    cd\n  ef");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "ab\n  cd\nef");
    f.ed.Redo();
    f.ed.Redo();
    f.ed.Redo();
    EXPECT_EQ(str(f.text()), "ab\ncd\nef");
}

// Long seeded sequences of edits, undos and redos: undoing everything must give the
// original bytes back and redoing everything the final bytes.
TEST(UndoRedo, RandomEditSequencesRoundTrip)
{
    // ecChar appears three times so that typing is drawn more often. ecUndo and ecRedo are part of
    // the random sequence itself.
    const TEditorCommand commands[] = {
        ecChar, ecChar, ecChar, ecLineBreak, ecInsertLine, ecDeleteLastChar, ecDeleteChar, ecDeleteWord,
        ecDeleteLastWord, ecDeleteBOL, ecDeleteEOL, ecDeleteLine, ecTab, ecShiftTab, ecBlockIndent,
        ecBlockUnindent, ecUpperCase, ecToggleCaseBlock, ecPaste, ecCut, ecLeft, ecRight, ecUp, ecDown,
        ecWordRight, ecLineEnd, ecSelRight, ecSelDown, ecSelWordLeft, ecToggleMode, ecUndo, ecRedo};
    const char32_t letters[] = {U'a', U'b', U' ', U'x', U'é', U'漢', U'(', U'Z'};
    for (int seed = 1; seed <= 100; ++seed) {
        std::mt19937 rng(seed);
        TEditorOptions options = DefaultEditorOptions;
        // The divisibility tests vary the options across seeds. Seed 15, for example, runs without
        // group undo or trimming and with eoTabIndent.
        if (seed % 2) options &= ~eoGroupUndo;
        if (seed % 3 == 0) options &= ~eoTrimTrailingSpaces;
        if (seed % 4 == 0) options &= ~eoTabsToSpaces;
        if (seed % 5 == 0) options |= eoTabIndent;
        const QByteArray original = "first line\n\tsecond\n  third one\n\nlast";
        EditorFixture f(original, options);
        // The maximum is raised so that no record is dropped during 1000 steps; otherwise undoing
        // everything could not reach the original.
        f.ed.SetMaxUndo(100000);
        f.clipboard.setPlainText("clip\nboard");
        for (int step = 0; step < 1000; ++step) {
            const TEditorCommand c = commands[rng() % std::size(commands)];
            if (c == ecChar) {
                f.cmd(ecChar, letters[rng() % std::size(letters)]);
            } else if (c == ecToggleMode && rng() % 3 == 0) {
                // On a third of the ecToggleMode draws, the selection mode is set directly to one
                // of three values instead.
                f.ed.SetSelectionMode(TSelectionMode(rng() % 3));
            } else {
                f.cmd(c);
            }
        }
        // Whatever the sequence left undone is redone first, so that the redo list
        // holds exactly what undoing everything puts there.
        for (int redos = 0; f.ed.CanRedo() && redos < 100000; ++redos) f.ed.Redo();
        const QByteArray final = f.text();
        int undos = 0;
        // The 100000 cap stops the loop if CanUndo never turns false.
        while (f.ed.CanUndo() && undos < 100000) {
            f.ed.Undo();
            ++undos;
        }
        ASSERT_EQ(str(f.text()), str(original)) << "seed " << seed;
        int redos = 0;
        while (f.ed.CanRedo() && redos < 100000) {
            f.ed.Redo();
            ++redos;
        }
        ASSERT_EQ(str(f.text()), str(final)) << "seed " << seed;
    }
}

} // namespace
