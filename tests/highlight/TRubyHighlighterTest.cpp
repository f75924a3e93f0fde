// Tests of the Ruby highlighter: here-documents across lines, keywords and the second word list.
#include "HighlightTestSupport.h"

#include "highlight/languages/TRubyHighlighter.h"

#include <gtest/gtest.h>

namespace {

using R = TRubyHighlighter;

// The kinds of a line's tokens before its end, as "kind:text" joined by " | ".
struct HereDocumentCase {
    const char* what;
    QList<QByteArray> lines;
    std::vector<bool> inside;   // per line: whether the next line begins inside the here-document
};

TEST(TRubyHighlighter, HereDocumentsRunToTheirTerminatorLine)
{
    // The plain form ends only at an unindented name, while "-" and "~" allow indent and trailing
    // blanks. A quoted name may hold blanks and may use apostrophes or back quotes. The terminator
    // must be the whole line. "<<" opens nothing right after a name or a value, after "self" or
    // "class", before a blank, in a comment or with an empty quoted name. After "puts", "f(" or
    // "return" it does open one.
    const HereDocumentCase cases[] = {
        {"plain: only an unindented terminator ends it", {"x = <<EOS", "  EOS", "EOS", "y"}, {true, true, false, false}},
        {"dash: the terminator may be indented, trailing blanks allowed", {"x = <<-EOS", "text", "   EOS  ", "z"},
         {true, true, false, false}},
        {"tilde like dash", {"<<~EOS", "\tEOS"}, {true, false}},
        {"a quoted name may hold blanks", {"sql = <<\"END IT\"", "END", "END IT"}, {true, true, false}},
        {"apostrophes and back quotes quote too", {"<<'A'", "A", "<<`B`", "B"}, {true, false, true, false}},
        {"an empty line keeps it open", {"<<EOS", "", "EOS"}, {true, true, false}},
        {"the name must stand alone", {"<<EOS", "EOS.", "EOS x", "EOSX", "EOS"}, {true, true, true, true, false}},
        {"an append is no opener", {"list<<item << 2", "a << B"}, {false, false}},
        {"nor is the singleton class of a constant", {"class <<Foo = Object.new", "  def x; end", "end"},
         {false, false, false}},
        {"nor an append to a value", {"list<<Item", "[1]<<Two", "x = 1 <<Three", "self <<Four"},
         {false, false, false, false}},
        {"a call with a here-document argument", {"puts <<~TEXT", "  TEXT"}, {true, false}},
        {"after a keyword that takes an expression", {"return <<EOS if x", "EOS"}, {true, false}},
        {"an empty quoted name opens nothing", {"x = <<\"\"", "y"}, {false, false}},
        {"an opener in a comment opens nothing", {"# <<EOS", "y"}, {false, false}},
        {"the rest of the opener's line scans as code", {"f(<<-EOS) # note", "  EOS"}, {true, false}},
    };
    TRubyHighlighter h;
    for (const HereDocumentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ScannedLine> scanned = scanLines(h, c.lines);
        for (size_t i = 0; i < scanned.size(); ++i) {
            // A line whose contractFault is set fails here before its state or tokens are checked.
            ASSERT_TRUE(scanned[i].contractFault.isEmpty());
            EXPECT_EQ((scanned[i].endState & R::HereDocument) != 0, c.inside[i]) << "line " << i + 1;
            // A line after one that ended inside is a body or terminator line. If it is not empty
            // it must give two tokens, the first a String.
            const bool opened = i > 0 && c.inside[i - 1];
            if (opened && !c.lines[int(i)].isEmpty()) {
                ASSERT_EQ(scanned[i].tokens.size(), 2u) << "line " << i + 1 << " is one string token";
                EXPECT_EQ(scanned[i].tokens[0].kind, R::String);
            }
        }
    }
}

TEST(TRubyHighlighter, HereDocumentOpenerLine)
{
    TRubyHighlighter h;
    h.ClearScanState();
    const ScannedLine line = scanLine(h, "f(<<-EOS) # note", 0);
    // Tokens are written as kind number and text. The opener "<<-EOS" is one token of kind 6, the
    // same kind as the quoted strings in a later test, and the code around it scans as usual.
    EXPECT_EQ(joinedTokens(line), "1:f | 7:( | 6:<<-EOS | 7:) | 5:  | 0:# note");
    // The end state is made from the name and a flag, which is true here for the "<<-" form. Both
    // the name and the flag must change the state.
    EXPECT_EQ(line.endState, R::hereDocumentState("EOS", true));
    // Two terminators with different names give different states.
    EXPECT_NE(R::hereDocumentState("EOS", false), R::hereDocumentState("EOT", false));
    EXPECT_NE(R::hereDocumentState("EOS", false), R::hereDocumentState("EOS", true));
}

TEST(TRubyHighlighter, KeywordsIgnoreCaseAndMethodNamesKeepTheirMarks)
{
    TRubyHighlighter h;
    h.ClearScanState();
    // Keywords match in any case, and "defined?" keeps its "?". After "." a method name keeps its
    // "?" or "!", but in "a!=b" the "!" and "=" are separate symbols.
    EXPECT_EQ(joinedTokens(scanLine(h, "BEGIN End defined?(x) x.nil? y.save! a!=b", 0)),
              "3:BEGIN | 5:  | 3:End | 5:  | 3:defined? | 7:( | 1:x | 7:) | 5:  | 1:x | 7:. | 1:nil? | 5:  | 1:y | "
              "7:. | 1:save! | 5:  | 1:a | 7:! | 7:= | 1:b");
    // "@a", "@@b", "$c" and "$0" are all kind 1, like plain names. A lone "@" is a symbol, and an
    // escaped quote stays inside its string.
    EXPECT_EQ(joinedTokens(scanLine(h, "@a @@b $c $0 @ 'it\\'s' \"a\\\"b\"", 0)),
              "1:@a | 5:  | 1:@@b | 5:  | 1:$c | 5:  | 1:$0 | 5:  | 7:@ | 5:  | 6:'it\\'s' | 5:  | 6:\"a\\\"b\"");
}

TEST(TRubyHighlighter, SecondWordListIsEmptyUntilSet)
{
    TRubyHighlighter h;
    EXPECT_TRUE(h.SecondKeyWords().isEmpty());
    h.ClearScanState();
    EXPECT_EQ(joinedTokens(scanLine(h, "puts", 0)), "1:puts");
    // The list keeps its duplicate, so it holds four entries. Its words match in any case, "print"
    // from "Print" included. "end" stays a keyword of kind 3, and "printf" matches nothing.
    h.SetSecondKeyWords({"puts", "Print", "end", "puts"});
    EXPECT_EQ(h.SecondKeyWords().size(), 4);
    EXPECT_EQ(joinedTokens(scanLine(h, "PUTS print end printf", 0)), "4:PUTS | 5:  | 4:print | 5:  | 3:end | 5:  | 1:printf");
    // An empty list turns "puts" back into a plain name.
    h.SetSecondKeyWords({});
    EXPECT_EQ(joinedTokens(scanLine(h, "puts", 0)), "1:puts");
}

} // namespace
