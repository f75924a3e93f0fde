// Find and replace through the editor: the range, the order, replacing, prompts and undo.
#include "EditorFixture.h"

#include "search/ERegex.h"
#include "search/TEditorRegexSearch.h"
#include "search/TEditorSearch.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using O = SearchOption;

// Adds both search engines and a scripted prompt to the editor fixture; the plain engine is active
// until a test sets another.
struct FindFixture : EditorFixture {
    TEditorSearch plain;
    TEditorRegexSearch regex;
    // Must hold one answer for each prompt a test expects, since each prompt takes the front one.
    std::deque<ReplaceAction> answers;   // what the prompt answers, in turn
    QStringList asked;                   // "line:column" of each prompt

    explicit FindFixture(const QByteArray& marked) : EditorFixture(marked)
    {
        ed.SetSearchEngine(&plain);
        // Answers each replace prompt with the next scripted action and records where it was
        // asked, so tests can check both the places and the number of prompts.
        ed.OnReplaceText = [this](TCustomEditor*, const QByteArray&, const QByteArray&, int line, int column) {
            asked << QStringLiteral("%1:%2").arg(line).arg(column);
            const ReplaceAction a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    // A find is FindAndReplace with an empty replacement and no Replace flag; it returns how many
    // occurrences it found.
    int find(const char* what, SearchOptions options = {}) { return ed.FindAndReplace(what, {}, options); }
    int replaceAll(const char* what, const char* with, SearchOptions extra = {})
    {
        // Replace together with ReplaceAll goes through every occurrence; extra adds direction,
        // scope, selection or prompting.
        return ed.FindAndReplace(what, with, extra | O::Replace | O::ReplaceAll);
    }
    // Undoes everything and returns how many steps that took, which shows how the replacements
    // were grouped.
    int undoSteps()
    {
        int steps = 0;
        while (ed.CanUndo()) { ed.Undo(); ++steps; }
        return steps;
    }
};

TEST(FindAndReplace, FindsFromTheCaretInTheChosenDirectionWithoutWrappingAround)
{
    FindFixture f("ab ab |ab\nab");
    EXPECT_EQ(f.find("ab"), 1);
    EXPECT_EQ(str(f.state()), "ab ab [ab|\nab");
    EXPECT_EQ(f.find("ab"), 1);
    EXPECT_EQ(str(f.state()), "ab ab ab\n[ab|");
    EXPECT_EQ(f.find("ab"), 0) << "no wrap-around at the end";
    EXPECT_EQ(str(f.state()), "ab ab ab\n[ab|");

    f.load("ab a|b ab");
    // Searching backwards from column 4 passes over the "ab" at columns 4 and 5 and selects the
    // first one, with the caret at its start.
    EXPECT_EQ(f.find("ab", O::Backwards), 1) << "the occurrence under the caret ends right of it";
    EXPECT_EQ(str(f.state()), "|ab[ ab ab");
    // EntireScope searches from the start of the document instead of from the caret, so it finds
    // the first "ab" again, now with the caret after it.
    EXPECT_EQ(f.find("ab", O::EntireScope), 1);
    EXPECT_EQ(str(f.state()), "[ab| ab ab");
    EXPECT_EQ(f.find("AB"), 1) << "case folded without MatchCase";
    EXPECT_EQ(f.find("AB", O::MatchCase), 0);
}

TEST(FindAndReplace, SelectedTextOnlyKeepsToTheSelectionInItsShape)
{
    FindFixture f("x [x x x| x");
    // The selection runs from column 3 to column 8, so the "x" at each end of the line lies
    // outside and three are replaced.
    EXPECT_EQ(f.replaceAll("x", "y", O::SelectedOnly | O::EntireScope), 3);
    EXPECT_EQ(str(f.text()), "x y y y x");

    f.load("ab ab\nab ab\nab ab");
    f.ed.SetSelectionMode(smColumn);
    f.ed.PlaceCaretAndSelection({6, 3}, {4, 1}, {6, 3});
    EXPECT_EQ(f.replaceAll("ab", "Z", O::SelectedOnly | O::EntireScope), 3);
    EXPECT_EQ(str(f.text()), "ab Z\nab Z\nab Z");

    f.load("ab ab\nab [ab\nab |ab");
    f.ed.SetSelectionMode(smLine);
    EXPECT_EQ(f.replaceAll("ab", "Z", O::SelectedOnly | O::EntireScope), 4) << "whole lines";
    EXPECT_EQ(str(f.text()), "ab ab\nZ Z\nZ Z");
}

TEST(FindAndReplace, ReplaceAllIsOneUndoStepAndPromptsSplitIt)
{
    FindFixture f("|a a a");
    EXPECT_EQ(f.replaceAll("a", "bb"), 3);
    EXPECT_EQ(str(f.text()), "bb bb bb");
    EXPECT_EQ(f.undoSteps(), 1);
    EXPECT_EQ(str(f.text()), "a a a");

    f.load("|a a a");
    f.answers = {ReplaceAction::ReplaceAll};
    // The ReplaceAll answer replaces the rest without asking again, and all replacements stay in
    // one undo step.
    EXPECT_EQ(f.replaceAll("a", "bb", O::Prompt), 3);
    EXPECT_EQ(f.asked, QStringList{"1:1"}) << "Yes to all asks no more";
    EXPECT_EQ(str(f.text()), "bb bb bb");
    EXPECT_EQ(f.undoSteps(), 1);

    f.load("|a a a");
    f.asked.clear();
    // Once the "a" at column 1 becomes "bb", the next occurrence moves from column 3 to column 4.
    // The answered Replace is its own undo step and the rest form a second step.
    f.answers = {ReplaceAction::Replace, ReplaceAction::ReplaceAll};
    EXPECT_EQ(f.replaceAll("a", "bb", O::Prompt), 3);
    EXPECT_EQ(f.asked, QStringList({"1:1", "1:4"})) << "the second occurrence after the first grew";
    EXPECT_EQ(str(f.text()), "bb bb bb");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "bb a a");
    f.ed.Undo();
    EXPECT_EQ(str(f.text()), "a a a");
}

TEST(FindAndReplace, SkippedOccurrencesCountAndCancelStopsWithTheOccurrenceSelected)
{
    FindFixture f("|a a a");
    f.answers = {ReplaceAction::Skip, ReplaceAction::Replace, ReplaceAction::Cancel};
    // The count includes the skipped occurrence and the one at which Cancel stopped, and that last
    // one is left selected.
    EXPECT_EQ(f.replaceAll("a", "bb", O::Prompt), 3);
    EXPECT_EQ(str(f.state()), "a bb [a|");
    EXPECT_EQ(f.ed.PaintLock(), 0);

    f.load("|a a");
    f.answers = {ReplaceAction::Skip, ReplaceAction::Skip};
    // Skipping every occurrence still counts both of them but changes nothing and records no undo
    // step.
    EXPECT_EQ(f.replaceAll("a", "bb", O::Prompt), 2);
    EXPECT_EQ(str(f.text()), "a a");
    EXPECT_FALSE(f.ed.CanUndo());
}

TEST(FindAndReplace, AReplacementWithLineBreaksSplitsEachLineAndGoesOn)
{
    FindFixture f("|x,y,z\n1,2");
    // CR LF in the replacement splits the line, and the search goes on in the new line; all three
    // splits form one undo step.
    EXPECT_EQ(f.replaceAll(",", "\r\n"), 3);
    EXPECT_EQ(str(f.text()), "x\ny\nz\n1\n2");
    EXPECT_EQ(f.undoSteps(), 1);
    EXPECT_EQ(str(f.text()), "x,y,z\n1,2");

    f.load("|a,b\nc,d");
    // Searching backwards with EntireScope, the same splitting works from the last line upwards.
    EXPECT_EQ(f.replaceAll(",", "\r\n", O::Backwards | O::EntireScope), 2);
    EXPECT_EQ(str(f.text()), "a\nb\nc\nd");

    f.load("[a,b,c\nd,e|,f");
    EXPECT_EQ(f.replaceAll(",", "\r\n", O::SelectedOnly | O::EntireScope), 3)
        << "the end of the selection moves with the text";
    EXPECT_EQ(str(f.text()), "a\nb\nc\nd\ne,f");
}

TEST(FindAndReplace, BackwardReplaceTakesALineFromTheRight)
{
    FindFixture f("ab ab ab|");
    f.answers = {ReplaceAction::Replace, ReplaceAction::Skip, ReplaceAction::Replace};
    EXPECT_EQ(f.replaceAll("ab", "long", O::Prompt | O::Backwards), 3);
    // Working from the right, no replacement has yet moved the occurrences further left, so the
    // prompts come at columns 7, 4 and 1.
    EXPECT_EQ(f.asked, QStringList({"1:7", "1:4", "1:1"}));
    EXPECT_EQ(str(f.text()), "long ab long");
}

TEST(FindAndReplace, RegularExpressionsReplaceEachOccurrenceWithItsOwnGroups)
{
    FindFixture f("|a=1, bb=22");
    f.ed.SetSearchEngine(&f.regex);
    // Each match uses its own groups: "a=1" becomes "1=a" and "bb=22" becomes "22=bb".
    EXPECT_EQ(f.replaceAll("(\\w+)=(\\w+)", "$2=$1"), 2);
    EXPECT_EQ(str(f.text()), "1=a, 22=bb");

    f.load("|keep (this");
    // An unbalanced "(" is not a valid pattern, so the regex engine throws and nothing is
    // replaced.
    EXPECT_THROW(f.replaceAll("(", "x"), ERegex);
    EXPECT_EQ(str(f.text()), "keep (this");
    EXPECT_EQ(f.ed.PaintLock(), 0) << "the paint lock is released on the way out";
    EXPECT_FALSE(f.ed.CanUndo());
}

TEST(FindAndReplace, ShapesOfSelectionAndReadOnlyDocumentsNeverLoseText)
{
    // In line mode a found occurrence is still only the occurrence: replacing it must not
    // take its whole line, and find next must not stop at it again.
    FindFixture f("|one two\nthree two");
    f.ed.SetSelectionMode(smLine);
    EXPECT_EQ(f.find("two"), 1);
    EXPECT_EQ(f.find("two"), 1);
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{10, 2}));
    f.ed.SetCaretXY({1, 1});
    // Only the occurrences are replaced, not their whole lines, even in line mode.
    EXPECT_EQ(f.replaceAll("two", "2"), 2);
    EXPECT_EQ(str(f.text()), "one 2\nthree 2");

    f.load("|a a");
    f.ed.SetReadOnly(true);
    // In a read-only document the replace stops once the first occurrence is found and selected.
    EXPECT_EQ(f.replaceAll("a", "b"), 1) << "found and selected, not replaced";
    EXPECT_EQ(str(f.text()), "a a");

    f.ed.SetSearchEngine(nullptr);
    // Without a search engine a find throws ENorvelError; an empty search text finds nothing.
    EXPECT_THROW(f.find("a"), ENorvelError);
    f.ed.SetSearchEngine(&f.plain);
    EXPECT_EQ(f.find(""), 0);
}

} // namespace
