// Tests of the COBOL highlighter: the fixed column layout, its settings and literals that span lines.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TCobolHighlighter.h"

#include <gtest/gtest.h>

namespace {

using C = TCobolHighlighter;

// A fixed-format line: sequence number, indicator, then the code from column 8.
QByteArray fixed(char indicator, const QByteArray& code)
{
    // Puts the six-byte sequence number and the indicator in front of the code, so the code starts
    // at index 7, the eighth column, which is where area A starts by default.
    return QByteArray("000100") + indicator + code;
}

// Tokens shared by most fixed-format cases: the sequence area and a blank indicator.
const ExpectedToken Sequence{C::SequenceNumberArea, "000100"};
const ExpectedToken BlankIndicator{C::IndicatorArea, " "};

TEST(TCobolHighlighter, ColumnLayoutOfFixedFormat)
{
    TCobolHighlighter h;
    // A word starting in area A is an AreaAIdentifier unless it is a keyword. An indicator of "*"
    // or "/" makes the rest of the line a comment, and "d" or "D" makes it a debugging line. In
    // the tag case 7 + 16 + 49 puts "TAG00001" at index 72, just past the code end at 71. The
    // comment case reaches index 72 with 7 + 65. A name may start with digits, and a number may
    // carry a sign, a leading dot or an exponent.
    expectLineCases(h, {
        {"a name in area A, a name in area B", 0, fixed(' ', "PARA-1.  MOVE-IT"),
         {Sequence, BlankIndicator, {C::AreaAIdentifier, "PARA-1"}, {C::Symbol, "."}, {C::Space, "  "},
          {C::Identifier, "MOVE-IT"}}, 0},
        {"a keyword in area A stays a keyword", 0, fixed(' ', "PROCEDURE DIVISION."),
         {Sequence, BlankIndicator, {C::Keyword, "PROCEDURE"}, {C::Space, " "}, {C::Keyword, "DIVISION"},
          {C::Symbol, "."}}, 0},
        {"a star makes a comment line", 0, fixed('*', " MOVE 1 TO X"),
         {Sequence, {C::IndicatorArea, "*"}, {C::Comment, " MOVE 1 TO X"}}, 0},
        {"a slash makes a comment line", 0, fixed('/', "X"), {Sequence, {C::IndicatorArea, "/"}, {C::Comment, "X"}}, 0},
        {"D makes a debugging line, in either case", 0, fixed('d', "    DISPLAY X"),
         {Sequence, {C::IndicatorArea, "d"}, {C::DebuggingLines, "    DISPLAY X"}}, 0},
        {"a line ending inside the sequence area", 0, "0001", {{C::SequenceNumberArea, "0001"}}, 0},
        {"a line ending at the indicator", 0, "000100*", {Sequence, {C::IndicatorArea, "*"}}, 0},
        {"text behind column 72 is the tag area", 0, fixed(' ', "    MOVE 1 TO X." + QByteArray(49, ' ') + "TAG00001"),
         {Sequence, BlankIndicator, {C::Space, "    "}, {C::Keyword, "MOVE"}, {C::Space, " "}, {C::Number, "1"},
          {C::Space, " "}, {C::Keyword, "TO"}, {C::Space, " "}, {C::Identifier, "X"}, {C::Symbol, "."},
          {C::Space, QByteArray(49, ' ')}, {C::TagArea, "TAG00001"}}, 0},
        {"a comment line ends at the tag area too", 0, fixed('*', QByteArray(65, 'c') + "TAG"),
         {Sequence, {C::IndicatorArea, "*"}, {C::Comment, QByteArray(65, 'c')}, {C::TagArea, "TAG"}}, 0},
        {"digits running into a name, signed and decimal numbers", 0, fixed(' ', "1ST-ITEM -1.25 .5 2E+3"),
         {Sequence, BlankIndicator, {C::AreaAIdentifier, "1ST-ITEM"}, {C::Space, " "}, {C::Number, "-1.25"},
          {C::Space, " "}, {C::Number, ".5"}, {C::Space, " "}, {C::Number, "2E+3"}}, 0},
    });
}

TEST(TCobolHighlighter, LiteralsAndPseudoTextAcrossLines)
{
    TCobolHighlighter h;
    // The literal opens at index 11 and its 60 letters fill indices 12 to 71, so the code ends
    // inside it and the next state is ContinuedQuote. A line with a "-" indicator resumes it at
    // its own quote. Empty lines and comment lines keep the state, while a code line without the
    // matching quote drops it. A doubled quote stays inside the literal, so "'ab''" still ends
    // open, and "==" pseudo-text spans lines through PseudoText.
    expectLineCases(h, {
        {"a literal cut off at column 72 is carried over", 0, fixed(' ', "    \"" + QByteArray(60, 'a') + "TAG"),
         {Sequence, BlankIndicator, {C::Space, "    "}, {C::String, "\"" + QByteArray(60, 'a')}, {C::TagArea, "TAG"}},
         C::ContinuedQuote},
        {"the continuation line resumes it at its quote", C::ContinuedQuote, fixed('-', "    \"bb\" X"),
         {Sequence, {C::IndicatorArea, "-"}, {C::Space, "    "}, {C::String, "\"bb\""}, {C::Space, " "},
          {C::Identifier, "X"}}, 0},
        {"an empty line keeps it open", C::ContinuedApostrophe, "", {}, C::ContinuedApostrophe},
        {"a comment line in between keeps it open", C::ContinuedApostrophe, fixed('*', " note"),
         {Sequence, {C::IndicatorArea, "*"}, {C::Comment, " note"}}, C::ContinuedApostrophe},
        {"a code line that does not resume it drops it", C::ContinuedApostrophe, fixed(' ', "    MOVE"),
         {Sequence, BlankIndicator, {C::Space, "    "}, {C::Keyword, "MOVE"}}, 0},
        {"the other quote does not resume it", C::ContinuedApostrophe, fixed('-', "\"x\""),
         {Sequence, {C::IndicatorArea, "-"}, {C::String, "\"x\""}}, 0},
        {"doubled quotes stay inside", 0, fixed(' ', "'it''s'"), {Sequence, BlankIndicator, {C::String, "'it''s'"}}, 0},
        {"a doubled quote at the end keeps the literal open", 0, fixed(' ', "'ab''"),
         {Sequence, BlankIndicator, {C::String, "'ab''"}}, C::ContinuedApostrophe},
        {"a hexadecimal literal takes its prefix", 0, fixed(' ', "X'41'"),
         {Sequence, BlankIndicator, {C::String, "X'41'"}}, 0},
        {"pseudo-text left open", 0, fixed(' ', "REPLACING ==A"),
         {Sequence, BlankIndicator, {C::Keyword, "REPLACING"}, {C::Space, " "}, {C::String, "==A"}}, C::PseudoText},
        {"pseudo-text closed on the next line", C::PseudoText, fixed(' ', " B== BY"),
         {Sequence, BlankIndicator, {C::String, " B=="}, {C::Space, " "}, {C::Keyword, "BY"}}, 0},
    });
}

TEST(TCobolHighlighter, ChangedLayoutMovesTheAreasAndNotifies)
{
    TCobolHighlighter h;
    int notifications = 0;
    // The listener receives the pointer registered with it, here the counter, and adds one for
    // each notification.
    h.addChangeListener([](void* owner, THighlighterAttributes*) { ++*static_cast<int*>(owner); }, &notifications);
    h.SetAreaAStartPos(7);
    EXPECT_EQ(notifications, 0) << "the same value is no change";
    // With area A at 1, area B at 5 and the code end at 14, the line " PARA MOVE-IT  TAG" below
    // puts the indicator at index 0, PARA at 1 to 4, MOVE-IT from 6 and TAG from 15, just past the
    // code end.
    h.SetAreaAStartPos(1);
    h.SetAreaBStartPos(5);
    h.SetCodeEndPos(14);
    EXPECT_EQ(notifications, 3);
    // No sequence area: the indicator is the first column and area A follows at once.
    expectLineCases(h, {
        {"without line numbers", 0, "*X", {{C::IndicatorArea, "*"}, {C::Comment, "X"}}, 0},
        {"area A ends at position 5, the code at position 14", 0, " PARA MOVE-IT  TAG",
         {{C::IndicatorArea, " "}, {C::AreaAIdentifier, "PARA"}, {C::Space, " "}, {C::Identifier, "MOVE-IT"},
          {C::Space, "  "}, {C::TagArea, "TAG"}}, 0},
    });
    // With area A at column 0 there is no indicator, so "*" is an ordinary symbol and "X" is the
    // first word in area A.
    h.SetAreaAStartPos(0);
    expectLineCases(h, {{"no indicator at all", 0, "*X", {{C::Symbol, "*"}, {C::AreaAIdentifier, "X"}}, 0}});
}

TEST(TCobolHighlighter, FrameSettingsAndColours)
{
    auto created = createFrameHighlighter<TCobolHighlighter>();
    auto* h = dynamic_cast<TCobolHighlighter*>(created.get());
    ASSERT_NE(h, nullptr);
    // The frame settings count columns from zero: area A at 7, area B at 11, and the code ending
    // at 71.
    EXPECT_EQ(h->AreaAStartPos(), 7);
    EXPECT_EQ(h->AreaBStartPos(), 11);
    EXPECT_EQ(h->CodeEndPos(), 71);
    EXPECT_EQ(h->attributeByName(u"Comment")->Foreground(), 0xFF0000u) << "blue, red in the low byte";
    EXPECT_EQ(h->attributeByName(u"Comment")->Style(), fsItalic);
    EXPECT_EQ(h->attributeByName(u"Indicator Area")->Foreground(), 0x0000FFu);
}

} // namespace
