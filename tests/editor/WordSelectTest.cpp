// The word a double click selects: word characters, character types and the line end.
#include "EditorFixture.h"

#include "editor/TEditorWordSelect.h"

#include <gtest/gtest.h>

namespace {

struct WordCase {
    const char* name;
    const char* line;    // "|" marks the caret
    const char* word;    // what gets selected
};

class WordSelect : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordSelect, SelectsTheRunAroundTheCaret)
{
    const WordCase& c = GetParam();
    EditorFixture f(c.line);
    TEditorWordSelect::selectWordAtCaret(f.ed);
    EXPECT_EQ(str(f.ed.SelectedText()), c.word) << c.name;
    EXPECT_EQ(f.ed.CaretXY(), f.ed.SelectionFinish()) << c.name;   // the caret at the word's end
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordSelect,
    ::testing::Values(
        WordCase{"identifier", "int fo|o_bar2 = x;", "foo_bar2"},
        WordCase{"caret at the word start", "int |foo = x;", "foo"},
        WordCase{"caret at the line end takes the last word", "int foo|", "foo"},
        WordCase{"symbol under the caret", "foo|(bar)", "foo"},
        WordCase{"blank between symbols", "a =| b", ""},
        WordCase{"cyrillic letters are word characters", "при|вет мир", "привет"},
        WordCase{"ideographs stop at kana", "漢|字カタカナ", "漢字"},
        WordCase{"katakana stop at ideographs", "カタ|カナ漢字", "カタカナ"},
        WordCase{"a wide symbol is a boundary", "漢|字。かな", "漢字"},
        WordCase{"half-width letters stop at a wide character", "a|b漢字", "ab"},
        // Half-width word characters never break a word, so from an ideograph the
        // scan runs on through plain letters.
        WordCase{"ideographs run into plain letters", "abc漢|字def", "abc漢字def"},
        WordCase{"an invalid byte is a boundary", "ab\xFF" "c|d", "cd"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(WordSelectTest, CaretBeyondTheLineEndMovesToTheEndAndSelectsNothing)
{
    EditorFixture f("foo bar");
    f.ed.SetCaretXY({12, 1});
    ASSERT_EQ(f.ed.CaretX(), 12);
    TEditorWordSelect::selectWordAtCaret(f.ed);
    EXPECT_FALSE(f.ed.SelAvail());
    EXPECT_EQ(f.ed.CaretXY(), (TBufferCoord{8, 1}));
}

} // namespace
