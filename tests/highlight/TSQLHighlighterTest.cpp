// Tests of the SQL highlighter: the dialects' vocabularies and token rules, table names and strings across lines.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TSQLHighlighter.h"

#include <gtest/gtest.h>

namespace {

using S = TSQLHighlighter;

TEST(TSQLHighlighter, EachDialectHasItsOwnWords)
{
    // kind holds the kind wordKind must report for word in that dialect.
    struct Row {
        TSQLDialect dialect;
        const char* word;
        int kind;   // -1: an identifier
    } rows[] = {
        {sqlStandard, "select", S::Keyword}, {sqlStandard, "VARCHAR", S::Keyword}, {sqlStandard, "VARCHAR2", -1},
        {sqlStandard, "nvl", -1}, {sqlStandard, "AUTO_INCREMENT", -1},
        {sqlOracle, "VARCHAR2", S::DataType}, {sqlOracle, "varchar", S::DataType}, {sqlOracle, "NVL", S::Function},
        {sqlOracle, "no_data_found", S::Exception}, {sqlOracle, "DBMS_OUTPUT", S::DefaultPackage},
        {sqlOracle, "spool", S::SqlPlusCommand}, {sqlOracle, "ELSIF", S::PlsqlKeyword}, {sqlOracle, "SELECT", S::Keyword},
        {sqlMySQL, "AUTO_INCREMENT", S::Keyword}, {sqlMySQL, "tinyint", S::DataType}, {sqlMySQL, "NOW", S::Function},
        {sqlMSSQL7, "NVARCHAR", S::DataType}, {sqlMSSQL7, "GETDATE", S::Function}, {sqlMSSQL7, "BIGINT", -1},
        {sqlMSSQL2K, "BIGINT", S::DataType}, {sqlMSSQL2K, "NVARCHAR", S::DataType},
        {sqlMSSQL2K, "SCOPE_IDENTITY", S::Function}, {sqlMSSQL2K, "RAISERROR", S::Keyword},
        {sqlSybase, "SYSNAME", S::DataType}, {sqlSybase, "DB_NAME", S::Function},
        {sqlInterbase6, "GEN_ID", S::Function}, {sqlInterbase6, "GENERATOR", S::Keyword},
        {sqlIngres, "INTEGER4", S::DataType}, {sqlIngres, "SQUEEZE", S::Function},
    };
    // The highlighter starts in the standard dialect with 306 words.
    TSQLHighlighter h;
    EXPECT_EQ(h.SQLDialect(), sqlStandard);
    EXPECT_EQ(h.wordCount(), 306);
    // Each row switches dialect before asking, so a word can be classed differently per dialect.
    // For example, "VARCHAR2" and "nvl" are plain in the standard dialect but typed in Oracle.
    // "BIGINT" is a DataType in sqlMSSQL2K and no word in sqlMSSQL7.
    for (const Row& r : rows) {
        h.SetSQLDialect(r.dialect);   // building every dialect's lists must not meet a repeated word
        EXPECT_EQ(h.wordKind(r.word), r.kind) << "dialect " << r.dialect << ": " << r.word;
    }
    h.SetSQLDialect(sqlStandard);
    // Returning to the standard dialect after every other dialect gives 306 again, so words of the
    // earlier dialects do not remain in the lists.
    EXPECT_EQ(h.wordCount(), 306);
}

// The same line scans differently per dialect. In MySQL, "#" comments out the rest of the line. In
// the standard dialect, "\\'" does not escape, so "'a\\'" closes the string, "b" becomes an
// identifier, and the last quote opens a string left as QuotedString. Backticks quote a name only
// in MySQL, where "`my table`" is one identifier.
TEST(TSQLHighlighter, MySqlCommentsEscapesAndQuotedNames)
{
    struct Row {
        TSQLDialect dialect;
        QByteArray line;
        std::string tokens;
        qint32 endState;
    } rows[] = {
        {sqlStandard, "a # b", "5:a | 9:  | 12:# | 9:  | 5:b", S::Normal},
        {sqlMySQL, "a # b", "5:a | 9:  | 0:# b", S::Normal},
        {sqlStandard, "'a\\'b'", "11:'a\\' | 5:b | 11:'", S::QuotedString},
        {sqlMySQL, "'a\\'b'", "11:'a\\'b'", S::Normal},
        {sqlMySQL, "'ends in a backslash\\", "11:'ends in a backslash\\", S::QuotedString},
        {sqlStandard, "`t`", "12:` | 5:t | 12:`", S::Normal},
        {sqlMySQL, "`my table`.x", "5:`my table` | 12:. | 5:x", S::Normal},
        {sqlStandard, "\"a\\\"b\" x", "11:\"a\\\"b\" | 9:  | 5:x", S::Normal},
    };
    TSQLHighlighter h;
    for (const Row& r : rows) {
        h.SetSQLDialect(r.dialect);
        // The state is cleared after the dialect change so that a string left open by one row,
        // such as the QuotedString rows, does not carry into the next.
        h.ClearScanState();
        const ScannedLine scanned = scanLine(h, r.line, 0);
        ASSERT_TRUE(scanned.contractFault.isEmpty());
        EXPECT_EQ(joinedTokens(scanned), r.tokens) << r.line.toStdString() << " in dialect " << r.dialect;
        EXPECT_EQ(scanned.endState, r.endState) << r.line.toStdString();
    }
}

TEST(TSQLHighlighter, TableNamesSurviveADialectChange)
{
    TSQLHighlighter h;
    // Table names match without case, so "Customers" marks "CUSTOMERS". "select" stays a keyword
    // because the keyword kind wins over the table name. "parts" is not listed and keeps the kind
    // of "a" and "b" in the rows above.
    h.SetTableNames({"Customers", "select", "orders"});
    h.ClearScanState();
    EXPECT_EQ(joinedTokens(scanLine(h, "SELECT * FROM CUSTOMERS, orders, parts", 0)),
              "8:SELECT | 9:  | 12:* | 9:  | 8:FROM | 9:  | 13:CUSTOMERS | 12:, | 9:  | 13:orders | 12:, | 9:  | 5:parts");
    // The table names survive the switch to Oracle, and setting an empty list removes them, so
    // "customers" goes back to -1.
    h.SetSQLDialect(sqlOracle);
    EXPECT_EQ(h.wordKind("customers"), S::TableName);
    EXPECT_EQ(h.wordKind("select"), S::Keyword);
    h.SetTableNames({});
    EXPECT_EQ(h.wordKind("customers"), -1);
}

TEST(TSQLHighlighter, StringsAndCommentsAcrossLines)
{
    TSQLHighlighter h;
    const std::vector<ScannedLine> scanned = scanLines(h, {"x = 'it''s", "", "still'' open' /* c", "*/ y -- z"});
    ASSERT_EQ(scanned.size(), 4u);
    EXPECT_EQ(joinedTokens(scanned[0]), "5:x | 9:  | 12:= | 9:  | 11:'it''s");
    EXPECT_EQ(scanned[0].endState, S::QuotedString);
    EXPECT_EQ(scanned[1].endState, S::QuotedString);
    EXPECT_EQ(joinedTokens(scanned[2]), "11:still'' open' | 9:  | 0:/* c");
    EXPECT_EQ(scanned[2].endState, S::BlockComment);
    EXPECT_EQ(joinedTokens(scanned[3]), "0:*/ | 9:  | 5:y | 9:  | 0:-- z");
    EXPECT_EQ(scanned[3].endState, S::Normal);
    h.ClearScanState();
    // ":new", "@v" and "@@rowcount" share one kind. A lone "@" and ":=" take the kind of "*" and
    // ",", and "1" after ":=" is a separate token.
    EXPECT_EQ(joinedTokens(scanLine(h, ":new @v @@rowcount @ :=1", 0)),
              "14::new | 9:  | 14:@v | 9:  | 14:@@rowcount | 9:  | 12:@ | 9:  | 12::= | 6:1");
}

TEST(TSQLHighlighter, TheFrameKeepsTheStandardDialect)
{
    // A highlighter built for the frame keeps the standard dialect, and the frame sets the colours
    // and styles of the Function, Variable and Exception attributes.
    auto framed = createFrameHighlighter<TSQLHighlighter>();
    auto* sql = dynamic_cast<TSQLHighlighter*>(framed.get());
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(sql->SQLDialect(), sqlStandard);
    EXPECT_EQ(framed->attributeByName(u"Function")->Foreground(), HtmlColor(0x000080));
    EXPECT_EQ(framed->attributeByName(u"Function")->Style(), fsBold);
    EXPECT_EQ(framed->attributeByName(u"Variable")->Foreground(), HtmlColor(0x800080));
    EXPECT_EQ(framed->attributeByName(u"Exception")->Style(), fsItalic);
}

} // namespace
