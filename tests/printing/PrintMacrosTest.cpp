/*
 * Checks that ExpandPrintMacros replaces $NAME$ words, in any case, with values from
 * TPrintMacroValues. Unknown words and lone dollar signs stay as written, and text of blanks alone
 * becomes empty. UsesPageCount reports whether a text names the page count.
 */
#include "printing/PrintMacros.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintMacrosTest, ExpandsEveryMacroWithoutRegardToCase)
{
    TPrintMacroValues v;
    v.page = 3;
    v.pageCount = 7;
    v.title = QStringLiteral("a.txt");
    v.date = QStringLiteral("1/2/24");
    v.time = QStringLiteral("10:11:12");
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"Page $pagenum$ of $PAGECOUNT$", "Page 3 of 7"},
        {"$Title$", "a.txt"},
        {"$DATE$ $TIME$", "1/2/24 10:11:12"},
        {"$DATETIME$|$TIMEDATE$", "1/2/24 10:11:12|10:11:12 1/2/24"},
        {"cost $UNKNOWN$ here", "cost $UNKNOWN$ here"},
        // The second "$" of an unknown word may open a macro.
        {"$FOO$PAGENUM$", "$FOO3"},
        {"100$ and $", "100$ and $"},
        {"$$PAGENUM$", "$3"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandPrintMacros(QString::fromLatin1(c.text), v).toStdString(), c.printed) << c.text;
    EXPECT_TRUE(UsesPageCount(QStringLiteral("of $pagecount$")));
    EXPECT_FALSE(UsesPageCount(QStringLiteral("$PAGENUM$")));
}

} // namespace
