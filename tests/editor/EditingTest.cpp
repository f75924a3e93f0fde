/*
 * Tests editing through EditorFixture. A parameterized table covers single edits: each case loads
 * a marked text, applies one edit and compares the editor's rendered state with the expected
 * marked text. Separate tests cover selection modes with the clipboard, undo grouping, read-only
 * mode, failing clipboards, bookmarks and bracket matching. Further tests cover the order in which
 * command events and hooks fire, and keyboard and input-method entry. Every test builds its own
 * fixture, so nothing is shared between tests, and the fixture's in-memory clipboard lets a test
 * read or set what a copy leaves.
 */
#include "EditorFixture.h"
#include "editor/VirtualKeys.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An edit from a starting state, the state it leaves, and (with undoAll) that one undo
// step restores the start.
struct EditCase {
    // Used both by PrintTo and as the gtest instance name, so it must be unique and made only of
    // letters, digits and underscores.
    const char* name;
    // Text, caret and selection in the fixture's marked notation; loading it leaves an empty undo
    // history and an unmodified document.
    QByteArray start;
    // Applied by the fixture before the text is loaded.
    TEditorOptions options;
    // The action under test; besides running commands it may first set the caret, tab width or
    // mode.
    std::function<void(EditorFixture&)> edit;
    // Compared with state(), so a "~" stands for each column of virtual space before a caret
    // beyond the line end.
    QByteArray expected;
};

constexpr TEditorOptions Defaults = DefaultEditorOptions;
// Keeps trailing spaces, so a case can see spaces that the default options would trim away.
constexpr TEditorOptions NoTrim = DefaultEditorOptions & ~eoTrimTrailingSpaces;
// With tabs kept as tab characters, auto-indent writes a tab where the indent reaches a tab stop.
// In EnterSplitsWithAutoIndentTabs, four spaces at tab width 4 become one tab.
constexpr TEditorOptions RealTabs = DefaultEditorOptions & ~eoTabsToSpaces;

// The lambda copies c and ch, so the edit it returns stays valid after run returns.
auto run(TEditorCommand c, char32_t ch = 0) { return [=](EditorFixture& f) { f.cmd(c, ch); }; }
// The lambda keeps only the pointer s, which the string literals in the table outlive; the text is
// decoded as UTF-8 and typed one code point at a time as ecChar commands.
auto typing(const char* s) { return [=](EditorFixture& f) { f.type(QString::fromUtf8(s)); }; }

// gtest calls this to print a failing parameter, so the report shows the case name instead of the
// raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTest, ChangesTextCaretAndSelection)
{
    const EditCase& c = GetParam();
    // Loading clears undo and the modified flag, so the edit is the only change this editor has
    // seen.
    EditorFixture f(c.start, c.options);
    c.edit(f);
    // Comparing std::string copies makes gtest print both states as readable text on a mismatch.
    EXPECT_EQ(str(f.state()), str(c.expected));
}

// In TypingInVirtualSpacePadsTheLine the caret is at column 5 of the one-character line "a", so
// typing pads columns 2 to 4 with spaces before "x". In
// TypedSpaceAtLineEndIsTrimmedButTheCaretMoves the space is trimmed, yet the caret reaches column
// 4 of a two-character line, which state() renders as one "~". In
// BlockUnindentMovesTheEndByWhatItsLineLost the second line loses four spaces at tab width 4, so
// the caret moves from column 7 to 3. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditTest,
    ::testing::Values(
        // Typing
        EditCase{"TypingInVirtualSpacePadsTheLine", "a", Defaults,
                 [](EditorFixture& f) { f.ed.SetCaretXY({5, 1}); f.type("x"); }, "a   x|"},
        EditCase{"TypingOverASelectionReplacesIt", "a[bc|d", Defaults, typing("X"), "aX|d"},
        EditCase{"OverwriteReplacesAWholeUtf8Character", "|\xC3\xA9z", Defaults,
                 [](EditorFixture& f) { f.cmd(ecToggleMode); f.type("o"); }, "o|z"},
        EditCase{"ControlCharactersAreIgnored", "a|b", Defaults, run(ecChar, 7), "a|b"},
        EditCase{"TypedSpaceAtLineEndIsTrimmedButTheCaretMoves", "ab|", Defaults, typing(" "), "ab~|"},
        // Line breaks
        EditCase{"EnterSplitsWithAutoIndentSpaces", "    a|bc", Defaults, run(ecLineBreak), "    a\n    |bc"},
        EditCase{"EnterSplitsWithAutoIndentTabs", "    a|bc", RealTabs,
                 [](EditorFixture& f) { f.ed.SetTabWidth(4); f.cmd(ecLineBreak); }, "    a\n\t|bc"},
        EditCase{"EnterOnEmptyLineWithoutPastEolGoesToColumnOne", "  x\n|\nz", Defaults & ~eoScrollPastEol,
                 run(ecLineBreak), "  x\n\n|\nz"},
        EditCase{"EnterOnEmptyLineAimsAtTheIndentAbove", "  x\n|\nz", Defaults, run(ecLineBreak), "  x\n\n~~|\nz"},
        EditCase{"EnterAtColumnOneInsertsALineBefore", "a\n|bc", Defaults, run(ecLineBreak), "a\n\n|bc"},
        EditCase{"EnterAtLineEndCopiesTheIndent", "  ab|", NoTrim, run(ecLineBreak), "  ab\n  |"},
        EditCase{"InsertLineLeavesTheCaret", "ab|cd", Defaults, run(ecInsertLine), "ab|\ncd"},
        // Backspace and Delete
        EditCase{"BackspaceAtColumnOneJoinsTrimmed", "1\n2\n3\nab  \n|cd  ", NoTrim & ~eoTrimTrailingSpaces,
                 run(ecDeleteLastChar), "1\n2\n3\nab  |cd  "},
        EditCase{"BackspaceJoinTrimsTheJoinedText", "ab\n|cd", Defaults,
                 [](EditorFixture& f) { f.ed.Lines().Put(1, "cd  "); f.ed.SetCaretXY({1, 2}); f.cmd(ecDeleteLastChar); },
                 "ab|cd"},
        EditCase{"BackspaceDeletesAWholeUtf8Character", "x\xE6\xBC\xA2|y", Defaults, run(ecDeleteLastChar), "x|y"},
        EditCase{"BackspaceDeletesALetterWithItsMarks", "xe\xCC\x81\xCC\xA3|y", Defaults, run(ecDeleteLastChar), "x|y"},
        EditCase{"BackspaceDeletesAnEmojiWithItsSkinTone", "x\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD|y", Defaults,
                 run(ecDeleteLastChar), "x|y"},
        EditCase{"DeleteRemovesAWholeFlag", "|\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", Defaults,
                 run(ecDeleteChar), "|\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"},
        EditCase{"OverwriteReplacesALetterWithItsMark", "|e\xCC\x81z", Defaults,
                 [](EditorFixture& f) { f.cmd(ecToggleMode); f.type("o"); }, "o|z"},
        EditCase{"BackspaceInVirtualSpaceJumpsToLineEnd", "ab", Defaults,
                 [](EditorFixture& f) { f.ed.SetCaretXY({6, 1}); f.cmd(ecDeleteLastChar); }, "ab|"},
        EditCase{"BackspaceUnindentsToTheIndentAbove", "  a\n      |b", Defaults, run(ecDeleteLastChar), "  a\n  |b"},
        EditCase{"BackspaceUnindentsToTheTabStopWithoutSmartDelete", "x\n      |b", Defaults & ~eoSmartTabDelete,
                 [](EditorFixture& f) { f.ed.SetTabWidth(4); f.cmd(ecDeleteLastChar); }, "x\n    |b"},
        EditCase{"DeleteJoinsAtLineEndFillingVirtualSpace", "ab\ncd", NoTrim,
                 [](EditorFixture& f) { f.ed.SetCaretXY({4, 1}); f.cmd(ecDeleteChar); }, "ab |cd"},
        EditCase{"DeleteAtTheLastLineEndDoesNothing", "ab|", Defaults, run(ecDeleteChar), "ab|"},
        // Words and lines
        EditCase{"CtrlTDeletesTheWordAndFollowingSpaces", "|foo   bar", Defaults, run(ecDeleteWord), "|bar"},
        EditCase{"CtrlTAtTheLastLineEndDoesNothing", "ab|", Defaults, run(ecDeleteWord), "ab|"},
        EditCase{"CtrlTAtALineEndJoinsTheNextLine", "ab|\ncd", Defaults, run(ecDeleteWord), "ab|cd"},
        EditCase{"CtrlShiftYDeletesToLineEnd", "ab|cd\nx", Defaults, run(ecDeleteEOL), "ab|\nx"},
        EditCase{"CtrlBackspaceDeletesTheLastWord", "foo bar|", Defaults, run(ecDeleteLastWord), "foo~|"},
        EditCase{"CtrlYOnTheOnlyLineClearsIt", "ab|c", Defaults, run(ecDeleteLine), "|"},
        EditCase{"CtrlYDeletesTheCaretLine", "a\nb|b\nc", Defaults, run(ecDeleteLine), "a\n|c"},
        // Tabs
        EditCase{"TabInsertsSpacesToTheNextStop", "ab|", NoTrim & ~eoSmartTabs, run(ecTab), "ab      |"},
        EditCase{"SmartTabAlignsWithTheWordAbove", "int     x;\n|\nz", Defaults, run(ecTab), "int     x;\n~~~~~~~~|\nz"},
        EditCase{"SmartTabMidLineInsertsSpaces", "int     x;\nab|c", Defaults, run(ecTab), "int     x;\nab      |c"},
        EditCase{"ShiftTabAtLineEndRemovesBackToTheStop", "abcdef|", Defaults & ~eoSmartTabs,
                 [](EditorFixture& f) { f.ed.SetTabWidth(4); f.cmd(ecShiftTab); }, "abcd|"},
        EditCase{"ShiftTabAfterFourSpacesRemovesThem", "    |abc", Defaults & ~eoSmartTabs,
                 [](EditorFixture& f) { f.ed.SetTabWidth(4); f.cmd(ecShiftTab); }, "|abc"},
        // Block indent
        EditCase{"BlockIndentLeavesALineSelectedAtColumnOneAlone", "a\nb\n[c\nd\ne\n|f", Defaults,
                 [](EditorFixture& f) { f.ed.SetTabWidth(2); f.cmd(ecBlockIndent); }, "a\nb\n  [c\n  d\n  e\n|f"},
        EditCase{"BlockUnindentMovesTheEndByWhatItsLineLost", "ab[cd\n    ef|", Defaults,
                 [](EditorFixture& f) { f.ed.SetTabWidth(4); f.cmd(ecBlockUnindent); }, "ab[cd\nef|"},
        EditCase{"BlockUnindentRemovesSpacesAndATabAfterThem", "[  \tx\n\ty|", Defaults,
                 [](EditorFixture& f) { f.ed.SetTabWidth(4); f.cmd(ecBlockUnindent); }, "[x\ny|"},
        // Case
        EditCase{"UpperCaseActsOnTheWordAndKeepsTheCaret", "foo ba|r", Defaults, run(ecUpperCase), "foo BA|R"},
        EditCase{"TitleCase", "|hELLO", Defaults, run(ecTitleCase), "|Hello"},
        EditCase{"ToggleCaseBlockWalksAlongTheLine", "|aBc", Defaults,
                 [](EditorFixture& f) { f.repeat(ecToggleCaseBlock, 2); }, "Ab|c"},
        EditCase{"UpperCaseBlockKeepsTheSelection", "x[\xC3\xA4" "b|y", Defaults, run(ecUpperCaseBlock), "x[\xC3\x84" "B|y"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- selection modes and the clipboard ---------------------------------------------

TEST(Editing, ColumnBlockCopiedAndPastedStaysAColumnBlock)
{
    // The empty lines at the end receive the block pasted below, each piece padded out to column
    // 3.
    EditorFixture f("abcd\nefgh\nijkl\n\n");
    f.ed.SetSelectionMode(smColumn);
    f.ed.PlaceCaretAndSelection({4, 2}, {2, 1}, {4, 2});
    f.cmd(ecCopy);
    // The plain text joins the rows of the column block with LF.
    EXPECT_EQ(f.clipboard.text(), "bc\nfg");
    // Back in normal mode, so the column shape of the paste comes from what the copy stored, not
    // from the current selection mode.
    f.ed.SetSelectionMode(smNormal);
    f.ed.SetCaretXY({3, 4});
    f.cmd(ecPaste);
    EXPECT_EQ(str(f.text()), "abcd\nefgh\nijkl\n  bc\n  fg");

    // Only plain text is set, without the stored block, so the paste below inserts it as ordinary
    // text and "fg" joins the start of the old first line.
    f.clipboard.setPlainText("bc\nfg");   // the same text from another program
    f.ed.SetCaretXY({1, 1});
    f.cmd(ecPaste);
    EXPECT_EQ(str(f.text()), "bc\nfgabcd\nefgh\nijkl\n  bc\n  fg");
}

TEST(Editing, PastingLoneLfTextInColumnModeFillsOneLinePerPiece)
{
    EditorFixture f("1234\n1234\n1234");
    f.ed.SetSelectionMode(smColumn);
    f.clipboard.setPlainText("a\nb\nc\nd");
    f.ed.SetCaretXY({3, 1});
    // Four pieces against three lines at column 3: rows 1 to 3 get a, b and c between "12" and
    // "34", and the fourth piece goes onto a new line padded to column 3.
    f.cmd(ecPaste);
    EXPECT_EQ(str(f.text()), "12a34\n12b34\n12c34\n  d");
    // A single undo removes all inserted pieces and the added line together.
    f.cmd(ecUndo);
    EXPECT_EQ(str(f.text()), "1234\n1234\n1234");
}

TEST(Editing, LineModeDeletionKeepsOneLineAndInsertionGoesBeforeTheCaretLine)
{
    EditorFixture f("a\nb\nc");
    f.ed.SetSelectionMode(smLine);
    f.ed.PlaceCaretAndSelection({1, 3}, {1, 2}, {1, 3});
    f.cmd(ecCut);
    // The cut keeps an empty line after "a" rather than leaving "a" without its line break.
    EXPECT_EQ(str(f.text()), "a\n");
    EXPECT_EQ(f.clipboard.text(), "b\nc");
    f.ed.SetCaretXY({1, 1});
    f.cmd(ecPaste);
    EXPECT_EQ(str(f.text()), "b\nca\n") << "a line block without a final break joins the caret line";
    // One undo step takes the whole pasted block out again.
    f.cmd(ecUndo);
    EXPECT_EQ(str(f.text()), "a\n");
}

TEST(Editing, LargeCopyGivesOtherProgramsLfTextAndKeepsTheBlock)
{
    // Above a megabyte the plain text is converted on a thread of its own.
    QByteArray text, expected;
    // At up to 14 bytes per line, 90000 lines pass one megabyte. The multibyte UTF-8 sequence in
    // each line makes the comparison below depend on the text being decoded as UTF-8.
    for (int i = 0; i < 90000; ++i) {
        const QByteArray line = "line \xC3\xA4 " + QByteArray::number(i);
        text += line + "\n";
        expected += line + (i < 89999 ? "\n" : "");
    }
    // Drops the final LF so the document ends with the last numbered line, as expected does.
    text.chop(1);
    EditorFixture f;
    f.ed.SetText(text);
    f.cmd(ecSelectAll);
    f.cmd(ecCopy);
    // Guards the test itself: the expected text must exceed 1 << 20, that is 1048576 bytes.
    ASSERT_GT(expected.size(), 1 << 20);
    EXPECT_EQ(f.clipboard.text(), QString::fromUtf8(expected));
    EXPECT_EQ(f.clipboard.text(), QString::fromUtf8(expected)) << "asked for twice";
    // The stored block has one leading byte holding the selection mode and one byte after the
    // selected text; sliced(1, size - 2) takes just the text between them.
    const QByteArray block = f.clipboard.block();
    ASSERT_FALSE(block.isEmpty());
    EXPECT_EQ(block.front(), char(smNormal));
    EXPECT_EQ(block.sliced(1, block.size() - 2), f.ed.SelectedText());
    f.ed.SetCaretXY({1, 1});
    f.cmd(ecPaste);
    // Pasting the whole 90000-line text at the start adds 89999 line breaks, and its last line
    // joins the old first line: 2 * 90000 - 1 = 179999 lines.
    EXPECT_EQ(f.ed.LineCount(), 2 * 90000 - 1);
}

TEST(Editing, SelectedTextSetterIsOneUndoStep)
{
    EditorFixture f("hello world");
    // Selects "world", columns 7 to 11, with the caret at column 12.
    f.ed.PlaceCaretAndSelection({12, 1}, {7, 1}, {12, 1});
    f.ed.SetSelectedText("there\r\nfriend");
    EXPECT_EQ(str(f.text()), "hello there\nfriend");
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{7, 2}));
    // Undo and Redo each apply the whole replacement, deleting and inserting together.
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "hello world");
    f.ed.Redo();
    EXPECT_EQ(str(f.text()), "hello there\nfriend");
}

TEST(Editing, ReadOnlyIgnoresEditingButCopies)
{
    EditorFixture f("ab[cd|");
    f.ed.SetReadOnly(true);
    // Typing, cutting and deleting a line are all ignored while read-only; copying only reads the
    // text, so it still fills the clipboard.
    f.type("x");
    f.cmd(ecCut);
    f.cmd(ecDeleteLine);
    EXPECT_EQ(str(f.text()), "abcd");
    f.cmd(ecCopy);
    EXPECT_EQ(f.clipboard.text(), "cd");
}

TEST(Editing, FailingClipboardReportsAndKeepsTheText)
{
    // Refuses both the immediate and the deferred way of setting contents, so a copy fails on
    // either path, whatever the text's size.
    struct Refusing : TMemoryClipboard {
        bool setContents(const QString&, const QByteArray&) override { return false; }
        bool setDeferredContents(PlainTextSource, const QByteArray&) override { return false; }
    } refusing;
    EditorFixture f("ab[cd|");
    f.ed.SetClipboard(&refusing);
    try {
        // Cut reports the refused clipboard by throwing ENorvelError; FAIL() is reached only if
        // nothing is thrown.
        f.cmd(ecCut);
        FAIL();
    } catch (const ENorvelError& e) {
        EXPECT_EQ(e.message(), "Clipboard copy operation failed");
    }
    EXPECT_EQ(str(f.text()), "abcd");
}

TEST(Editing, BookmarksFollowTheirLines)
{
    EditorFixture f("a\nb\nc\nd");
    f.ed.SetBookMark(1, 1, 3);
    f.ed.SetCaretXY({1, 1});
    f.cmd(ecLineBreak);
    int ch, line;
    ASSERT_TRUE(f.ed.GetBookMark(1, &ch, &line));
    EXPECT_EQ(line, 4);
    f.ed.SetCaretXY({1, 2});
    f.cmd(ecDeleteLine);
    f.ed.GetBookMark(1, &ch, &line);
    EXPECT_EQ(line, 3);
    f.ed.SetCaretXY({1, 1});
    f.cmd(ecGotoMarker1);
    EXPECT_EQ(f.ed.CaretY(), 3);
    TBufferCoord at{1, 3};
    f.cmd(ecSetMarker1, 0, &at);   // the same line: the bookmark goes
    EXPECT_FALSE(f.ed.GetBookMark(1, &ch, &line));
}

TEST(Editing, MatchingBracketSkipsNestedPairs)
{
    EditorFixture f("f(a{1}, (b)\n)");   // "[" would mark the anchor
    EXPECT_EQ(f.ed.GetMatchingBracket({2, 1}), (TBufferCoord{1, 2}));
    EXPECT_EQ(f.ed.GetMatchingBracket({1, 2}), (TBufferCoord{2, 1}));
    EXPECT_EQ(f.ed.GetMatchingBracket({4, 1}), (TBufferCoord{6, 1}));
    // A position that holds no bracket, like the "f" at column 1, gives {0, 0}.
    EXPECT_EQ(f.ed.GetMatchingBracket({1, 1}), (TBufferCoord{0, 0}));
    f.load("(]");
    // A "]" does not pair with a "(", so brackets match only their own kind.
    EXPECT_EQ(f.ed.GetMatchingBracket({2, 1}), (TBufferCoord{0, 0})) << "a closing bracket without partner";
    f.ed.SetCaretXY({1, 1});
    f.load("x (y) z");
    f.ed.SetCaretXY({3, 1});
    // ecMatchBracket moves the caret from "(" at column 3 to ")" at column 5.
    f.cmd(ecMatchBracket);
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{5, 1}));
}

TEST(Commands, CancelledCommandReachesOnlyCommandProcessed)
{
    EditorFixture f("ab|");
    QStringList seen;
    // Setting c to ecNone cancels the typed character before the editor handles it.
    f.ed.OnProcessCommand = [&](TCustomEditor*, TEditorCommand& c, char32_t&, void*) {
        seen << "process";
        c = ecNone;
    };
    f.ed.RegisterCommandHandler([&](TCustomEditor*, bool, bool&, TEditorCommand&, char32_t&, void*, void*) { seen << "hook"; },
                                nullptr, &seen);
    f.ed.OnCommandProcessed = [&](TCustomEditor*, TEditorCommand& c, char32_t&, void*) {
        seen << QString("processed %1").arg(c);
    };
    // The registered hook never runs for the cancelled command, and the text stays "ab".
    // OnCommandProcessed still fires, and it receives the cancelled code, which prints as 0.
    f.type("x");
    EXPECT_EQ(str(f.text()), "ab");
    EXPECT_EQ(seen, QStringList({"process", "processed 0"}));
}

TEST(Commands, HookedHandlersRunBeforeAndAfterAndMayCancel)
{
    EditorFixture f("|");
    QStringList seen;
    f.ed.RegisterCommandHandler(
        [&](TCustomEditor*, bool after, bool& handled, TEditorCommand&, char32_t& ch, void*, void*) {
            // The handler is called before and after each command; marking a command handled in
            // the before call stops it and also skips its after call.
            seen << (after ? "after" : "before");
            if (!after && ch == U'q') handled = true;
        },
        nullptr, &seen);
    f.type("aq");
    EXPECT_EQ(str(f.text()), "a");
    // So "a" yields before and after, while "q" yields only before.
    EXPECT_EQ(seen, QStringList({"before", "after", "before"}));
}

TEST(Commands, DocumentWindowTabWidthHookGivesOneColumnBlockIndent)
{
    EditorFixture f("[ab\ncd|", RealTabs);
    int saved = 0;
    // Block indent shifts lines by the tab width. This hook sets the width to 1 for these two
    // commands, and OnCommandProcessed restores the saved value, which is 8 here.
    f.ed.OnProcessCommand = [&](TCustomEditor* e, TEditorCommand& c, char32_t&, void*) {
        if (c == ecBlockIndent || c == ecBlockUnindent) {
            saved = e->TabWidth();
            e->SetTabWidth(1);
        }
    };
    f.ed.OnCommandProcessed = [&](TCustomEditor* e, TEditorCommand& c, char32_t&, void*) {
        if (c == ecBlockIndent || c == ecBlockUnindent) e->SetTabWidth(saved);
    };
    // Switching eoTabsToSpaces back on after construction makes the one-column indent a space
    // rather than a tab character.
    f.ed.SetOptions(f.ed.Options() | eoTabsToSpaces);
    f.cmd(ecBlockIndent);
    EXPECT_EQ(str(f.text()), " ab\n cd");
    EXPECT_EQ(f.ed.TabWidth(), 8);
}

} // namespace

namespace {

TEST(KeyboardInput, KeysAndCharactersReachTheCommandsThroughTheTable)
{
    EditorFixture f("ab|c");
    // KeyDown returns true when the key table binds the key to a command.
    EXPECT_TRUE(f.ed.KeyDown(VkA, ssCtrl));   // Ctrl+A: select all
    EXPECT_EQ(f.ed.SelectedText(), "abc");
    EXPECT_TRUE(f.ed.KeyPress(U'a')) << "the character that follows a translated key is swallowed";
    EXPECT_EQ(str(f.text()), "abc");
    EXPECT_FALSE(f.ed.KeyDown(VkX, 0)) << "a key without a binding goes on to the platform";
    // With no binding the character arrives through KeyPress, is typed, and replaces the selected
    // "abc".
    EXPECT_TRUE(f.ed.KeyPress(U'x'));
    EXPECT_EQ(str(f.text()), "x");

    QList<char32_t> seen;
    // OnKeyPress sees each character before it is typed and may change it; setting it to 0 means
    // nothing is typed.
    f.ed.OnKeyPress = [&](TCustomEditor*, char32_t& ch) {
        seen << ch;
        if (ch == U'q') ch = 0;   // the owner swallows it
    };
    f.ed.KeyDown(VkQ, 0);
    f.ed.KeyPress(U'q');
    EXPECT_EQ(str(f.text()), "x");
    EXPECT_EQ(seen, QList<char32_t>{U'q'});
    EXPECT_TRUE(f.ed.SystemKeyPress(U'\b')) << "Alt+Backspace never reaches a menu";
}

TEST(KeyboardInput, InputMethodStringsAndFocusCommands)
{
    EditorFixture f("|");
    // ImeResult inserts the composed string at the caret without going through key presses.
    f.ed.ImeResult(QString::fromUtf8("日本"));
    EXPECT_EQ(str(f.text()), "日本");
    EXPECT_TRUE(f.ed.KeyPress(U'x')) << "Qt sends no echo of the composed characters";
    QList<TEditorCommand> commands;
    // Focus changes reach OnCommandProcessed as ecGotFocus and ecLostFocus, in the order they
    // happen.
    f.ed.OnCommandProcessed = [&](TCustomEditor*, TEditorCommand& c, char32_t&, void*) { commands << c; };
    f.ed.FocusChanged(true);
    f.ed.FocusChanged(false);
    EXPECT_EQ(commands, QList<TEditorCommand>({ecGotFocus, ecLostFocus}));
}

} // namespace
