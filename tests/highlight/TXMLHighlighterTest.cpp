// Tests of the XML highlighter: tag, value and section states across lines, namespaces, entities and braces.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TXMLHighlighter.h"

#include <gtest/gtest.h>

namespace {

using X = TXMLHighlighter;

// The lines are scanned in sequence. tokens and endStates hold one entry per line, and each needs
// at least as many entries as lines, since the loop indexes them by line.
struct DocumentCase {
    const char* what;
    QList<QByteArray> lines;
    std::vector<std::string> tokens;   // per line
    std::vector<qint32> endStates;     // per line
};

TEST(TXMLHighlighter, ConstructsCarryOverLineEnds)
{
    const DocumentCase cases[] = {
        {"a namespace declaration split before its value",
         {"<a xmlns:p=", "\"urn:x\" b='1'>"},
         {"10:< | 5:a | 12:  | 7:xmlns:p | 10:=", "8:\"urn:x\" | 12:  | 0:b | 10:= | 1:'1' | 10:>"},
         {X::InTagNamespace, X::TextState}},
        {"a value split by the line end, with an entity on each side",
         {"<a t=\"x &amp;", "y &lt; z\"/>"},
         {"10:< | 5:a | 12:  | 0:t | 10:= | 1:\"x  | 6:&amp;", "1:y  | 6:&lt; | 1: z\" | 10:/>"},
         {X::ValueDouble, X::TextState}},
        {"a namespace value in apostrophes across lines",
         {"<a xmlns='urn:", "x'>"},
         {"10:< | 5:a | 12:  | 7:xmlns | 10:= | 8:'urn:", "8:x' | 10:>"},
         {X::NamespaceValueSingle, X::TextState}},
        {"the element name on the line after \"<\"",
         {"text <", "  name attr>"},
         {"11:text | 12:  | 10:<", "12:   | 5:name | 12:  | 0:attr | 10:>"},
         {X::TagOpen, X::TextState}},
        {"a DOCTYPE whose internal subset holds \">\"",
         {"<!DOCTYPE r [", "<!ELEMENT r (#PCDATA)>", "]> <r/>"},
         {"4:<!DOCTYPE r [", "4:<!ELEMENT r (#PCDATA)>", "4:]> | 12:  | 10:< | 5:r | 10:/>"},
         {X::DoctypeSubset, X::DoctypeSubset, X::TextState}},
        {"quoted literals of the internal subset may hold \"]\" and \">\"",
         {"<!DOCTYPE r [<!ENTITY a \"]\">", "<!ENTITY b '>]", "'>", "]><r/>"},
         {"4:<!DOCTYPE r [<!ENTITY a \"]\">", "4:<!ENTITY b '>]", "4:'>", "4:]> | 10:< | 5:r | 10:/>"},
         {X::DoctypeSubset, X::SubsetSingle, X::DoctypeSubset, X::TextState}},
        {"a literal of the declaration may hold \">\"",
         {"<!DOCTYPE r SYSTEM \"a>b\"> <r/>"},
         {"4:<!DOCTYPE r SYSTEM \"a>b\"> | 12:  | 10:< | 5:r | 10:/>"}, {X::TextState}},
        {"comments of the internal subset are comments",
         {"<!DOCTYPE r [ <!-- a ] > ' -->", "<!-- b", "c --> <!ELEMENT r ANY>", "]>"},
         {"4:<!DOCTYPE r [  | 3:<!-- a ] > ' -->", "3:<!-- b", "3:c --> | 4: <!ELEMENT r ANY>", "4:]>"},
         {X::DoctypeSubset, X::SubsetComment, X::DoctypeSubset, X::TextState}},
        {"CDATA does not end at \"]]\" alone", {"<![CDATA[a]]", "]]>b"}, {"2:<![CDATA[a]]", "2:]]> | 11:b"},
         {X::CDataState, X::TextState}},
        {"a processing instruction and a comment", {"<?pi a?><!-- c", "-- still -->"},
         {"9:<?pi a?> | 3:<!-- c", "3:-- still -->"}, {X::CommentState, X::TextState}},
        {"entity references in text", {"a&amp;b & c &#x26;&#38"},
         {"11:a | 6:&amp; | 11:b | 12:  | 6:& | 12:  | 11:c | 12:  | 6:&#x26; | 6:&#38"}, {X::TextState}},
        {"a name containing xmlns anywhere declares a namespace", {"<a my.xmlns.b=\"v\" c=\"w\">"},
         {"10:< | 5:a | 12:  | 7:my.xmlns.b | 10:= | 8:\"v\" | 12:  | 0:c | 10:= | 1:\"w\" | 10:>"}, {X::TextState}},
        {"a closing tag", {"</a >"}, {"10:</ | 5:a | 12:  | 10:>"}, {X::TextState}},
    };
    // The framed highlighter is used, and SCOPED_TRACE labels every failure with the case's
    // description.
    auto h = createFrameHighlighter<TXMLHighlighter>();
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ScannedLine> scanned = scanLines(*h, c.lines);
        for (size_t i = 0; i < scanned.size(); ++i) {
            // Each line's contract is checked before its tokens and end state.
            ASSERT_TRUE(scanned[i].contractFault.isEmpty());
            EXPECT_EQ(joinedTokens(scanned[i]), c.tokens[i]) << "line " << i + 1;
            EXPECT_EQ(scanned[i].endState, c.endStates[i]) << "line " << i + 1;
        }
    }
}

TEST(TXMLHighlighter, BracesAreSymbolsOnlyWhenParsed)
{
    TXMLHighlighter h;
    // Braces are parsed by default, so "{" and "}" split both text and attribute values into
    // separate tokens of the kind "<" has.
    EXPECT_TRUE(h.WantBracesParsed());
    h.ClearScanState();
    EXPECT_EQ(joinedTokens(scanLine(h, "a{b}c <x v=\"{@id}\"/>", 0)),
              "11:a | 10:{ | 11:b | 10:} | 11:c | 12:  | 10:< | 5:x | 12:  | 0:v | 10:= | 1:\" | 10:{ | 1:@id | 10:} | "
              "1:\" | 10:/>");
    // With parsing off, the braces stay inside the text and value tokens. The state is cleared
    // again so the second scan starts like the first.
    h.SetWantBracesParsed(false);
    h.ClearScanState();
    EXPECT_EQ(joinedTokens(scanLine(h, "a{b}c <x v=\"{@id}\"/>", 0)),
              "11:a{b}c | 12:  | 10:< | 5:x | 12:  | 0:v | 10:= | 1:\"{@id}\" | 10:/>");
    auto framed = createFrameHighlighter<TXMLHighlighter>();
    // The frame highlighter turns brace parsing off and gives Comment a foreground, a background
    // and bold italic.
    EXPECT_FALSE(dynamic_cast<TXMLHighlighter&>(*framed).WantBracesParsed());
    EXPECT_EQ(framed->attributeByName(u"Comment")->Foreground(), HtmlColor(0x008080));
    EXPECT_EQ(framed->attributeByName(u"Comment")->Background(), HtmlColor(0xC0C0C0));
    EXPECT_EQ(framed->attributeByName(u"Comment")->Style(), fsBold | fsItalic);
}

} // namespace
