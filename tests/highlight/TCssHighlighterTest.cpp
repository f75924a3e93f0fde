// Tests of the Cascading Style Sheet highlighter: the parts of a rule, comments inside them and group rules.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TCssHighlighter.h"

#include <gtest/gtest.h>

namespace {

using C = TCssHighlighter;

// Each case lists a name, the state the line starts in, the line itself, the tokens expected from
// it and the state expected after it. A new highlighter is built on each call, so the cases share
// nothing but what their states carry.
void checkCases(const std::vector<LineCase>& cases)
{
    TCssHighlighter h;
    expectLineCases(h, cases);
}

// One level of group nesting is counted in the bits from GroupDepthShift upward, so depth two is 2
// * InGroup, which equals 1 << (GroupDepthShift + 1). The part flags such as PropertyPart and
// InComment sit beside it in the same state value.
constexpr qint32 InGroup = 1 << C::GroupDepthShift;

TEST(TCssHighlighter, CommentsResumeThePartAroundThem)
{
    checkCases({
        {"between a selector and its brace", 0, "a:hover /* only links",
         {{C::Text, "a:hover"}, {C::Space, " "}, {C::Comment, "/* only links"}}, C::SelectorPart | C::InComment},
        {"the brace after the comment still opens declarations", C::SelectorPart | C::InComment, "*/ { color: red }",
         {{C::Comment, "*/"}, {C::Space, " "}, {C::Symbol, "{"}, {C::Space, " "}, {C::Property, "color"},
          {C::Symbol, ":"}, {C::Space, " "}, {C::Value, "red"}, {C::Space, " "}, {C::Symbol, "}"}}, C::SelectorPart},
        {"inside a value, closed on the line", C::ValuePart, "red /* x */ blue;",
         {{C::Value, "red"}, {C::Space, " "}, {C::Comment, "/* x */"}, {C::Space, " "}, {C::Value, "blue"},
          {C::Symbol, ";"}}, C::PropertyPart},
        {"among declarations, left open", C::PropertyPart, "/* note",
         {{C::Comment, "/* note"}}, C::PropertyPart | C::InComment},
        {"an empty line inside keeps everything", C::ValuePart | C::InComment | InGroup, "", {},
         C::ValuePart | C::InComment | InGroup},
        {"a quote inside a comment opens no string", C::SelectorPart | C::InComment, "\" */ p",
         {{C::Comment, "\" */"}, {C::Space, " "}, {C::Text, "p"}}, C::SelectorPart},
    });
}

TEST(TCssHighlighter, SelectorsDeclarationsAndValues)
{
    // The same character is read by the part it appears in. "#" starts an id name (Text) in a
    // selector and a ColorValue in a value. An unknown property is marked UndefinedProperty, but
    // the colon and value after it scan as usual. "! IMPORTANT" comes out as one Keyword token,
    // blank included. The case starting from state 3 shows that a stored state whose part bits
    // name no known part falls back to the selector part.
    checkCases({
        {"a hash in a selector names an id, in a value a colour", 0, "#main{color:#FFF}",
         {{C::Text, "#main"}, {C::Symbol, "{"}, {C::Property, "color"}, {C::Symbol, ":"}, {C::ColorValue, "#FFF"},
          {C::Symbol, "}"}}, 0},
        {"property names ignore case; unknown ones stand out", C::PropertyPart, "COLOR:red;colour:red",
         {{C::Property, "COLOR"}, {C::Symbol, ":"}, {C::Value, "red"}, {C::Symbol, ";"},
          {C::UndefinedProperty, "colour"}, {C::Symbol, ":"}, {C::Value, "red"}}, C::ValuePart},
        {"numbers keep sign and unit", C::ValuePart, "-1.5em +2px 50% .5",
         {{C::Number, "-1.5em"}, {C::Space, " "}, {C::Number, "+2px"}, {C::Space, " "}, {C::Number, "50%"},
          {C::Space, " "}, {C::Number, ".5"}}, C::ValuePart},
        {"important, with or without a blank", C::ValuePart, "red !important;x:y ! IMPORTANT",
         {{C::Value, "red"}, {C::Space, " "}, {C::Keyword, "!important"}, {C::Symbol, ";"},
          {C::UndefinedProperty, "x"}, {C::Symbol, ":"}, {C::Value, "y"}, {C::Space, " "},
          {C::Keyword, "! IMPORTANT"}}, C::ValuePart},
        {"a declaration block spans lines", C::ValuePart, "sans-serif }",
         {{C::Value, "sans-serif"}, {C::Space, " "}, {C::Symbol, "}"}}, C::SelectorPart},
        {"an at-rule with declarations", 0, "@page { margin: 1cm }",
         {{C::Keyword, "@page"}, {C::Space, " "}, {C::Symbol, "{"}, {C::Space, " "}, {C::Property, "margin"},
          {C::Symbol, ":"}, {C::Space, " "}, {C::Number, "1cm"}, {C::Space, " "}, {C::Symbol, "}"}}, 0},
        {"a stored state with an unknown part reads as a selector", 3, "p",
         {{C::Text, "p"}}, 0},
    });
}

TEST(TCssHighlighter, GroupRulesHoldWholeRules)
{
    // "@media" leaves GroupPending set across lines until its "{". That brace raises the group
    // depth instead of entering declarations. A whole rule inside a group returns to the same
    // depth. Each "}" at a depth above zero lowers it by one, and a "}" at depth zero leaves the
    // state at 0. A ";" clears GroupPending, so the later "p {" opens ordinary declarations
    // (PropertyPart).
    checkCases({
        {"@media waits for its brace across lines", 0, "@media print",
         {{C::Keyword, "@media"}, {C::Space, " "}, {C::Text, "print"}}, C::GroupPending},
        {"its brace opens a group, not declarations", C::GroupPending, "{", {{C::Symbol, "{"}}, InGroup},
        {"a rule inside the group", InGroup, "p { margin: 0 }",
         {{C::Text, "p"}, {C::Space, " "}, {C::Symbol, "{"}, {C::Space, " "}, {C::Property, "margin"},
          {C::Symbol, ":"}, {C::Space, " "}, {C::Number, "0"}, {C::Space, " "}, {C::Symbol, "}"}}, InGroup},
        {"a vendor group nests", InGroup, "@-webkit-keyframes spin {",
         {{C::Keyword, "@-webkit-keyframes"}, {C::Space, " "}, {C::Text, "spin"}, {C::Space, " "}, {C::Symbol, "{"}},
         2 * InGroup},
        {"closing both groups", 2 * InGroup, "}}", {{C::Symbol, "}"}, {C::Symbol, "}"}}, 0},
        {"a stray brace between rules stays at depth 0", 0, "}", {{C::Symbol, "}"}}, 0},
        {"a semicolon ends an at-rule without a block", C::GroupPending, "; p {",
         {{C::Symbol, ";"}, {C::Space, " "}, {C::Text, "p"}, {C::Space, " "}, {C::Symbol, "{"}}, C::PropertyPart},
    });
}

TEST(TCssHighlighter, FrameColours)
{
    // createFrameHighlighter lays the frame's colours over the language's attributes. Attributes
    // are found by their display names, so "Reserved Word" must match the name the CSS highlighter
    // gives to its keyword attribute.
    auto h = createFrameHighlighter<TCssHighlighter>();
    EXPECT_EQ(h->attributeByName(u"Comment")->Foreground(), 0x808000u) << "teal, red in the low byte";
    EXPECT_EQ(h->attributeByName(u"Value")->Foreground(), 0xFF8000u);
    EXPECT_EQ(h->attributeByName(u"Reserved Word")->Style(), fsBold);
}

} // namespace
