// Command codes and their names in both directions.
#include "editor/EditorCommands.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Each named code must map to its name and back, and must report that it has a name; the sample
// takes codes from every range, including ecUserFirst.
TEST(EditorCommandNames, NamedCodesRoundTrip)
{
    const struct {
        TEditorCommand code;
        const char* name;
    } cases[] = {
        {0, "ecNone"},           {1, "ecLeft"},            {17, "ecGotoXY"},         {101, "ecSelLeft"},
        {105, "ecSelWordLeft"},  {117, "ecSelGotoXY"},     {199, "ecSelectAll"},     {214, "ecScrollRight"},
        {223, "ecToggleMode"},   {233, "ecLineSelect"},    {251, "ecCommentBlock"},  {301, "ecGotoMarker0"},
        {310, "ecGotoMarker9"},  {351, "ecSetMarker0"},    {360, "ecSetMarker9"},    {490, "ecContextHelp"},
        {505, "ecDeleteBOL"},    {511, "ecChar"},          {550, "ecImeStr"},        {613, "ecShiftTab"},
        {623, "ecTitleCase"},    {625, "ecUpperCaseBlock"}, {627, "ecToggleCaseBlock"}, {630, "ecString"},
        {650, "ecAutoCompletion"}, {1001, "ecUserFirst"},
    };
    for (const auto& c : cases) {
        // Adds the name to any failure raised in this pass of the loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editorCommandName(c.code), QString::fromLatin1(c.name));
        EXPECT_EQ(editorCommandFromName(QString::fromLatin1(c.name)), std::optional<TEditorCommand>(c.code));
        EXPECT_TRUE(editorCommandHasName(c.code));
    }
}

// Codes without a name, whether focus codes, gaps like 18 and 224 or the highest value 65535,
// print as decimal numbers that parse back to the same code.
TEST(EditorCommandNames, UnnamedCodesShowAsNumbersAndParseBack)
{
    // The focus codes reach the owner's events but are never shown by name.
    for (TEditorCommand code : {ecGotFocus, ecLostFocus, TEditorCommand(18), TEditorCommand(224),
                                TEditorCommand(624), TEditorCommand(1002), TEditorCommand(65535)}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(editorCommandHasName(code));
        EXPECT_EQ(editorCommandName(code), QString::number(code));
        EXPECT_EQ(editorCommandFromName(editorCommandName(code)), std::optional<TEditorCommand>(code));
    }
    // ecGotFocus has no name, so its identifier is not accepted as one.
    EXPECT_EQ(editorCommandFromName(u"ecGotFocus"), std::nullopt);
}

TEST(EditorCommandNames, ParsingIsLenientOnlyWhereHarmless)
{
    // Case is ignored and surrounding spaces are trimmed; a plain decimal number is taken as the
    // code itself, as "501" is.
    EXPECT_EQ(editorCommandFromName(u"ECSELECTALL"), std::optional<TEditorCommand>(ecSelectAll));
    EXPECT_EQ(editorCommandFromName(u"  ecCopy "), std::optional<TEditorCommand>(ecCopy));
    EXPECT_EQ(editorCommandFromName(u"0"), std::optional<TEditorCommand>(ecNone));
    EXPECT_EQ(editorCommandFromName(u"501"), std::optional<TEditorCommand>(ecDeleteLastChar));
    // Rejected here: empty or blank text, a bare or unknown "ec" name, a name without the prefix,
    // a number above 65535, any sign, trailing letters and hexadecimal.
    for (const char16_t* bad : {u"", u"  ", u"ec", u"ecFoo", u"Left", u"65536", u"-1", u"+5", u"12a", u"0x10"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_EQ(editorCommandFromName(bad), std::nullopt);
    }
}

TEST(EditorCommandNames, ListHoldsEveryNamedCommandInCodeOrder)
{
    const QList<TEditorCommand>& list = namedEditorCommands();
    // 0, 1-17, 101-117, 15 other view commands, 20 marker commands, 29 editing commands
    // and ecUserFirst.
    ASSERT_EQ(list.size(), 100);
    EXPECT_EQ(list.front(), ecNone);
    EXPECT_EQ(list.back(), ecUserFirst);
    QSet<QString> names;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(list[i - 1], list[i]);
        }
        const QString name = editorCommandName(list[i]);
        EXPECT_TRUE(name.startsWith(u"ec")) << name.toStdString();
        EXPECT_EQ(editorCommandFromName(name), std::optional<TEditorCommand>(list[i]));
        // Lowercased names must be distinct because parsing ignores case; two names equal but for
        // case could not both parse back to their own codes.
        names.insert(name.toLower());
    }
    EXPECT_EQ(names.size(), list.size()) << "names must differ even without case";
    // Each navigation command has its selecting twin 100 above it.
    for (TEditorCommand c = ecLeft; c <= ecGotoXY; ++c) {
        // With ecSelection as the offset, ecLeft (1) pairs with ecSelLeft (101): putting "ecSel"
        // in place of the "ec" prefix of "ecLeft" gives the twin's name.
        EXPECT_EQ(editorCommandName(TEditorCommand(c + ecSelection)),
                  editorCommandName(c).replace(0, 2, QStringLiteral("ecSel")));
    }
}

} // namespace
