// Tests of the general highlighter's configuration: comment styles, preprocessor lines, keywords, identifier characters, string quote.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TGeneralHighlighter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using G = TGeneralHighlighter;

// Renders the tokens as "kind:text | " pieces so a failed comparison shows the whole line at once.
// The last token is left out because it is the end-of-line token.
std::string describe(const ScannedLine& line)
{
    std::string text;
    // Written as i + 1 < size rather than i < size - 1, so an empty token list gives no iterations
    // instead of an unsigned underflow.
    for (size_t i = 0; i + 1 < line.tokens.size(); ++i)
        text += std::to_string(line.tokens[i].kind) + ":" + line.tokens[i].text.toStdString() + " | ";
    return text;
}

// One expected token: its kind and its text.
struct Expected {
    int kind;
    const char* text;
};

// Uses the same format as the ScannedLine overload, so the two strings are equal exactly when the
// kinds and texts match one for one, in order.
std::string describe(const std::vector<Expected>& tokens)
{
    std::string text;
    for (const Expected& e : tokens) text += std::to_string(e.kind) + ":" + e.text + " | ";
    return text;
}

// One line to scan. configure sets up a fresh highlighter before startState is restored and the
// line is scanned. tokens leave out the end-of-line token, matching describe.
struct Case {
    const char* what;
    std::function<void(G&)> configure;
    qint32 startState;
    QByteArray line;
    std::vector<Expected> tokens;   // without the end-of-line token
    qint32 endState;
};

// Each case gets its own highlighter, so no configuration carries into the next case.
void checkCases(const std::vector<Case>& cases)
{
    // If a case reports a contract fault, ASSERT_TRUE returns from this function, and the
    // remaining cases of the list are not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G h;
        c.configure(h);
        h.RestoreScanState(c.startState);
        const ScannedLine line = scanLine(h, c.line, 0);
        ASSERT_TRUE(line.contractFault.isEmpty()) << line.contractFault.toStdString();
        EXPECT_EQ(describe(line), describe(c.tokens));
        EXPECT_EQ(line.endState, c.endState);
    }
}

// A free function, so std::bind below can fix the style flags and leave the highlighter open.
void comments(G& h, int styles)
{
    h.SetComments(styles);
}

TEST(TGeneralHighlighter, CommentStylesOpenCommentsOnlyWhenChosen)
{
    using namespace std::placeholders;
    // with(styles) yields a callable taking only the highlighter, which fits Case::configure.
    const auto with = [](int styles) { return std::bind(comments, _1, styles); };
    const auto none = [](G&) {};
    checkCases({
        {"(* ... *) carries over", with(G::csAnsiStyle), G::Normal, "a (* b",
         {{G::Identifier, "a"}, {G::Space, " "}, {G::Comment, "(* b"}}, G::AnsiComment},
        {"(* ... *) closes on the next line", with(G::csAnsiStyle), G::AnsiComment, "c *) d",
         {{G::Comment, "c *)"}, {G::Space, " "}, {G::Identifier, "d"}}, G::Normal},
        {"a round bracket alone is a symbol", with(G::csAnsiStyle), G::Normal, "(a)",
         {{G::Symbol, "("}, {G::Identifier, "a"}, {G::Symbol, ")"}}, G::Normal},
        {"{ ... } on one line", with(G::csPasStyle), G::Normal, "{ x } y",
         {{G::Comment, "{ x }"}, {G::Space, " "}, {G::Identifier, "y"}}, G::Normal},
        {"{ ... } carries over", with(G::csPasStyle), G::Normal, "{ x",
         {{G::Comment, "{ x"}}, G::PasComment},
        {"/* ... */ carries over, /*/ does not close itself", with(G::csCStyle), G::Normal, "/*/ x",
         {{G::Comment, "/*/ x"}}, G::CComment},
        {"// needs its own style", with(G::csCStyle), G::Normal, "a // b",
         {{G::Identifier, "a"}, {G::Space, " "}, {G::Symbol, "/"}, {G::Symbol, "/"}, {G::Space, " "},
          {G::Identifier, "b"}}, G::Normal},
        {"// to the end of the line", with(G::csCPPStyle), G::Normal, "a // b",
         {{G::Identifier, "a"}, {G::Space, " "}, {G::Comment, "// b"}}, G::Normal},
        {"/* needs its own style", with(G::csCPPStyle), G::Normal, "/*",
         {{G::Symbol, "/"}, {G::Symbol, "*"}}, G::Normal},
        {"; to the end of the line", with(G::csAsmStyle), G::Normal, "mov ; b",
         {{G::Identifier, "mov"}, {G::Space, " "}, {G::Comment, "; b"}}, G::Normal},
        {"' to the end of the line, before strings", with(G::csBasStyle), G::Normal, "x 'y'",
         {{G::Identifier, "x"}, {G::Space, " "}, {G::Comment, "'y'"}}, G::Normal},
        {"without styles every opener is a symbol", none, G::Normal, "{(*;",
         {{G::Symbol, "{"}, {G::Symbol, "("}, {G::Symbol, "*"}, {G::Symbol, ";"}}, G::Normal},
        {"an empty line keeps the comment open", with(G::csPasStyle), G::PasComment, "", {}, G::PasComment},
    });
}

TEST(TGeneralHighlighter, PreprocessorKeywordsStringsAndIdentifiers)
{
    // The cases below show these rules. "#" starts a preprocessor line only as the first non-blank
    // and only when detection is on. Keywords match in any case but only as whole words, so
    // "ending" stays an identifier. The string delimiter not chosen is a plain symbol, and an
    // unclosed string ends with its line in Normal. With the identifier set 0x21..0xFF a word runs
    // to the next blank, yet a leading digit still splits "2x" into Number "2" and Identifier "x".
    checkCases({
        {"# begins a preprocessor line", [](G& h) { h.SetDetectPreprocessor(true); }, G::Normal, "  #define X 1",
         {{G::Space, "  "}, {G::Preprocessor, "#define X 1"}}, G::Normal},
        {"# inside a line is a symbol", [](G& h) { h.SetDetectPreprocessor(true); }, G::Normal, "a #b",
         {{G::Identifier, "a"}, {G::Space, " "}, {G::Symbol, "#"}, {G::Identifier, "b"}}, G::Normal},
        {"# without detection", [](G&) {}, G::Normal, "#x", {{G::Symbol, "#"}, {G::Identifier, "x"}}, G::Normal},
        {"keywords match in any case, whole words only", [](G& h) { h.SetKeyWords({"Begin", "END"}); }, G::Normal,
         "begin End ending", {{G::Keyword, "begin"}, {G::Space, " "}, {G::Keyword, "End"}, {G::Space, " "},
                              {G::Identifier, "ending"}}, G::Normal},
        {"apostrophes delimit strings by default", [](G&) {}, G::Normal, "'a b' \"c\"",
         {{G::String, "'a b'"}, {G::Space, " "}, {G::Symbol, "\""}, {G::Identifier, "c"}, {G::Symbol, "\""}}, G::Normal},
        {"double quotes when chosen; an open string ends with its line",
         [](G& h) { h.SetStringDelim(G::sdDoubleQuote); }, G::Normal, "\"a b\" 'c' \"d",
         {{G::String, "\"a b\""}, {G::Space, " "}, {G::Symbol, "'"}, {G::Identifier, "c"}, {G::Symbol, "'"},
          {G::Space, " "}, {G::String, "\"d"}}, G::Normal},
        {"identifiers take letters, digits and underscores by default", [](G&) {}, G::Normal, "a_1.b",
         {{G::Identifier, "a_1"}, {G::Symbol, "."}, {G::Identifier, "b"}}, G::Normal},
        {"the owner's identifier characters", [](G& h) { h.SetIdentifierChars(ByteSet::range(0x21, 0xFF)); },
         G::Normal, "a_1.b(c) 2x", {{G::Identifier, "a_1.b(c)"}, {G::Space, " "}, {G::Number, "2"}, {G::Identifier, "x"}},
         G::Normal},
    });
}

// The frame's highlighter must come out with the configuration named in the test, and its Comment
// attribute must be colored 0x0000FF.
TEST(TGeneralHighlighter, TheFrameConfiguresNoCommentsNoKeywordsAndWordsToTheNextBlank)
{
    auto framed = createFrameHighlighter<TGeneralHighlighter>();
    auto& h = static_cast<G&>(*framed);
    EXPECT_EQ(h.Comments(), 0);
    EXPECT_FALSE(h.DetectPreprocessor());
    EXPECT_TRUE(h.KeyWords().isEmpty());
    EXPECT_EQ(h.IdentifierCharSet(), ByteSet::range(0x21, 0xFF));
    EXPECT_EQ(h.StringDelim(), G::sdSingleQuote);
    EXPECT_TRUE(h.DefaultFilter().isEmpty()) << "chosen only by hand";
    EXPECT_EQ(h.attributeByName(QStringLiteral("Comment"))->Foreground(), HtmlColor(0x0000FF));
}

// Change listener: owner is the int counter given at registration. For configuration changes the
// sender must be null.
void countChange(void* owner, THighlighterAttributes* sender)
{
    EXPECT_EQ(sender, nullptr);
    ++*static_cast<int*>(owner);
}

// Each of the five setters must notify once when its value really changes.
TEST(TGeneralHighlighter, EachChangeOfTheConfigurationAsksEditorsToRescan)
{
    G h;
    int changes = 0;
    h.addChangeListener(&countChange, &changes);
    h.SetComments(G::csCStyle);
    h.SetDetectPreprocessor(true);
    h.SetKeyWords({"a", "b"});
    h.SetIdentifierChars(ByteSet::range(0x21, 0xFF));
    h.SetStringDelim(G::sdDoubleQuote);
    EXPECT_EQ(changes, 5);
    // The second round repeats the same settings. The keyword list {"b", "a", "A"} must count as
    // equal to {"a", "b"}, so the comparison ignores order, case and duplicates.
    h.SetComments(G::csCStyle);
    h.SetDetectPreprocessor(true);
    h.SetKeyWords({"b", "a", "A"});
    h.SetIdentifierChars(ByteSet::range(0x21, 0xFF));
    h.SetStringDelim(G::sdDoubleQuote);
    EXPECT_EQ(changes, 5) << "setting what is already set changes nothing";
}

} // namespace
