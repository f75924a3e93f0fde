/*
 * Table-driven checks of the HTML tag commands on an editor whose text, caret and selection are
 * written in EditorFixture notation. Each case builds a fixture from its before state and runs its
 * command. It then compares the resulting state and undoes until the starting text returns. Two
 * further tests cover a read-only editor and the string helpers for colours and image tags.
 */
#include "editor/CharacterSet.h"
#include "html/HtmlTags.h"

#include "../editor/EditorFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One case: name becomes the generated test name, command runs on the fixture's editor, and after
// is the expected state in the same notation.
struct TagCase {
    const char* name;
    QByteArray before;   // EditorFixture notation: "|" caret, "[" anchor
    std::function<void(TCustomEditor&)> command;
    QByteArray after;
};

// With reselect true the wrapped text is selected again between the tags; with false the caret
// ends after it and nothing is selected, as the WithoutSelTagText case shows.
void wrap(TCustomEditor& e, const char* open, const char* close, bool reselect = true)
{
    HtmlTags::Wrap(e, open, close, reselect);
}

class HtmlTagsTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(HtmlTagsTest, EditsTheTextAndPlacesCaretAndSelection)
{
    const TagCase& c = GetParam();
    EditorFixture f(c.before);
    const QByteArray original = f.text();
    c.command(f.ed);
    EXPECT_EQ(str(f.state()), str(c.after));
    // One undo step gives the text back (the table is several steps).
    while (f.ed.CanUndo() && f.text() != original) f.ed.Undo();
    // The loop stops either on the original text or when no undo step is left, so a command whose
    // edits cannot all be undone fails here.
    EXPECT_EQ(str(f.text()), str(original));
}

// With no selection the caret lands between the two tags, or after the tag when the close is
// empty. PreFormat puts no blanks before the closing tag at column 1 and three at column 5. The
// list and the table indent their inner lines two columns past the caret's column.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlTagsTest,
    ::testing::Values(
        TagCase{"BoldSelectsTheWrappedWordAgain", "x [abc| y", [](auto& e) { wrap(e, "<B>", "</B>"); },
                "x <B>[abc|</B> y"},
        TagCase{"BackwardSelectionIsWrappedTheSame", "x |abc[ y", [](auto& e) { wrap(e, "<B>", "</B>"); },
                "x <B>[abc|</B> y"},
        TagCase{"WithoutSelTagTextNothingIsSelected", "[abc|", [](auto& e) { wrap(e, "<I>", "</I>", false); },
                "<I>abc|</I>"},
        TagCase{"BreakWithoutSelectionLeavesTheCaretAfterIt", "a|b", [](auto& e) { wrap(e, "<BR>", ""); },
                "a<BR>|b"},
        TagCase{"EmptyWrapPutsTheCaretBetweenTheTags", "|", [](auto& e) { wrap(e, "<A HREF=\"\">", "</A>"); },
                "<A HREF=\"\">|</A>"},
        TagCase{"AMultiLineSelectionIsSelectedWhole", "[ab\ncd|", [](auto& e) { wrap(e, "<P>", "</P>"); },
                "<P>[ab\ncd|</P>"},
        TagCase{"ReselectionCountsBytesOfUtf8Text", "\xC3\xA9[\xC3\xA9t\xC3\xA9|!",
                [](auto& e) { wrap(e, "<U>", "</U>"); }, "\xC3\xA9<U>[\xC3\xA9t\xC3\xA9|</U>!"},
        TagCase{"PreFormatInColumnOneClosesWithoutBlanks", "[abc|", [](auto& e) { HtmlTags::PreFormat(e, true); },
                "<PRE>\n[abc|</PRE>"},
        TagCase{"PreFormatInColumnFiveClosesAfterThreeBlanks", "    |",
                [](auto& e) { HtmlTags::PreFormat(e, true); }, "    <PRE>\n|   </PRE>"},
        TagCase{"PreFormatCountsTabsAsColumns", "\t|", [](auto& e) {
                    // The tab width is set first, so the single tab puts the caret in column 5,
                    // the same column four spaces reach.
                    e.SetTabWidth(4);
                    HtmlTags::PreFormat(e, true);
                }, "\t<PRE>\n|   </PRE>"},
        TagCase{"UnorderedListInColumnThreeIndentsByTwo", "  |", [](auto& e) { HtmlTags::UnorderedList(e); },
                "  <UL>\n    <LI></LI>\n    <LI></LI>\n  </UL>|"},
        TagCase{"UnorderedListReplacesTheSelectionIndentedToItsStart", "  [gone|",
                [](auto& e) { HtmlTags::UnorderedList(e); }, "  <UL>\n    <LI></LI>\n    <LI></LI>\n  </UL>|"},
        TagCase{"TableInColumnTwo", " |", [](auto& e) { HtmlTags::Table(e, true); },
                " <TABLE border=\"1\" cellpadding=\"0\" cellspacing=\"0\">\n"
                " <TR>\n   <TD></TD>\n   <TD></TD>\n </TR>\n"
                " <TR>\n   <TD></TD>\n   <TD></TD>\n </TR>\n"
                " </TABLE>\n|"}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST(HtmlTagsEdgeTest, AReadOnlyDocumentIsLeftAlone)
{
    EditorFixture f("[abc|");
    f.ed.SetReadOnly(true);
    HtmlTags::Wrap(f.ed, "<B>", "</B>", true);
    HtmlTags::UnorderedList(f.ed);
    HtmlTags::Table(f.ed, true);
    // None of the three commands may change the text, caret or selection of a read-only document.
    EXPECT_EQ(str(f.state()), "[abc|");
}

TEST(HtmlTagsEdgeTest, ColorValuesAndPictureTags)
{
    // Each channel becomes two uppercase hex digits: 255, 128 and 0 give FF, 80 and 00, and 10
    // gives 0A with its leading zero.
    EXPECT_EQ(HtmlTags::ColorValue(255, 128, 0), "#FF8000");
    EXPECT_EQ(HtmlTags::ColorValue(0, 0, 10), "#00000A");
    // The path's quote, ampersand and angle brackets are written as entities, and ALT stays empty.
    EXPECT_EQ(HtmlTags::ImageTag(QStringLiteral("/p/a\"b&c <d>.png"), 16, 9, CharacterSet::utf8()),
              "<img src=\"/p/a&quot;b&amp;c &lt;d&gt;.png\" ALT=\"\" WIDTH=\"16\" HEIGHT=\"9\">");
    // With a single-byte character set, the two-byte UTF-8 sequence in the path comes out as one
    // byte.
    EXPECT_EQ(HtmlTags::ImageTag(QString::fromUtf8("/\xC3\xA9.png"), 1, 2, CharacterSet::singleByte("windows-1252")),
              "<img src=\"/\xE9.png\" ALT=\"\" WIDTH=\"1\" HEIGHT=\"2\">");
}

} // namespace
