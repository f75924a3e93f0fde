/*
 * Tests small shared helpers through tables of inputs and expected outputs. The helpers cover file
 * sizes formatted for two locales, ampersand, slash and blank helpers, and file type names. They
 * also cover version strings of the running test program and backslash escape decoding.
 */
#include "core/SharedHelpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    qint64 size;
    const char* english;
    const char* german;
};

TEST(FormatFileSize, PointAndCommaLocales)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // 1 byte is 1/1024 KB and shows as 0.0 KB, and 1536 bytes is 1.5 KB. 1048575 bytes is one byte
    // short of 1 MB, so it stays in KB as 1,024.0. The German forms drop a zero decimal that the
    // English forms keep, and -1 gives n.a.
    const SizeCase cases[] = {
        {0, "0 Byte", "0 Byte"},
        {1, "0.0 KB", "0 KB"},
        {1536, "1.5 KB", "1,5 KB"},
        {12288, "12.0 KB", "12 KB"},
        {1048575, "1,024.0 KB", "1.024 KB"},
        {1310720, "1.3 MB", "1,3 MB"},          // 1.25 MB: a binary tie rounds up
        {5242880, "5.0 MB", "5 MB"},
        {qint64(9.96 * 1048576), "10 MB", "10 MB"},     // rounds to 10, so no decimal
        {20 * 1048576LL, "20 MB", "20 MB"},
        {2147483647, "2 GB", "2 GB"},
        {5368709120LL, "5 GB", "5 GB"},         // 64-bit sizes no longer wrap negative
        {-1, "n.a.", "n.a."},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(FormatFileSize(c.size, english), QString::fromUtf8(c.english)) << c.size;
        EXPECT_EQ(FormatFileSize(c.size, german), QString::fromUtf8(c.german)) << c.size;
    }
}

TEST(SmallTextHelpers, AmpersandsSlashesAndBlanks)
{
    // A single ampersand is dropped and a doubled one is removed entirely, leaving the two blanks
    // around it.
    EXPECT_EQ(StripAmpersands("Sav&e As && more"), "Save As  more");
    EXPECT_EQ(ExcludeTrailingSlash("/pub/"), "/pub");
    EXPECT_EQ(ExcludeTrailingSlash("/pub"), "/pub");
    EXPECT_EQ(ExcludeTrailingSlash("//"), "/");
    EXPECT_EQ(IncludeTrailingSlash(""), "/");
    EXPECT_EQ(IncludeTrailingSlash("/pub"), "/pub/");
    EXPECT_EQ(IncludeTrailingSlash("/pub/"), "/pub/");
    // Blanks(n) gives n - 1 blanks, and none for n of 1 or below.
    EXPECT_EQ(Blanks(-3), "");
    EXPECT_EQ(Blanks(1), "");
    EXPECT_EQ(Blanks(4), "   ");
}

TEST(FileTypeName, FoldersExtensionsAndUnknowns)
{
    EXPECT_EQ(FileTypeName("/tmp/anything.txt", true), "Folder");
    // An unknown extension is named from its upper-cased text; a name with no dot gives Unknown
    // File.
    EXPECT_EQ(FileTypeName("/nowhere/file.zqxw", false), "ZQXW-File");
    EXPECT_EQ(FileTypeName("/nowhere/Makefile-without-dot", false), "Unknown File");
    const QString cpp = FileTypeName("/nowhere/main.cpp", false);
    EXPECT_FALSE(cpp.isEmpty());
    EXPECT_NE(cpp, "Unknown File");
}

TEST(VersionInfoString, KnowsThisProgramOnly)
{
    // The running test executable, found through /proc/self/exe, is the only program whose version
    // data is expected.
    const QString self = QFileInfo("/proc/self/exe").canonicalFilePath();
    EXPECT_TRUE(VersionInfoString(self, "FileVersion").contains(QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+$)")));
    EXPECT_FALSE(VersionInfoString(self, "Comments").isEmpty());
    EXPECT_EQ(VersionInfoString(self, "CompanyName"), "");
    EXPECT_EQ(VersionInfoString("/bin/sh", "FileVersion"), "");
}

TEST(UnescapeText, SequencesCodesAndTheEdges)
{
    // \n expands to CR LF, while \r, \f, \t and \s give CR, LF, tab and space. Up to three decimal
    // digits after a backslash give that character code, so \065 is A and \0655 is A then 5. \300,
    // beyond a byte, keeps the digits and loses the backslash. An unknown letter loses its
    // backslash, and a trailing backslash is kept.
    const struct {
        const char* in;
        QString out;
    } cases[] = {
        {"a\\nb", QStringLiteral("a\r\nb")},
        {"\\r\\f\\t\\s", QString(QChar(13)) + QChar(10) + QChar(9) + u' '},
        {"\\a\\b\\v", QString(QChar(7)) + QChar(8) + QChar(11)},
        {"x\\\\n", QStringLiteral("x\\n")},
        {"\\065BC", QStringLiteral("ABC")},
        {"\\0655", QStringLiteral("A5")},
        {"\\9x", QString(QChar(9)) + u'x'},
        {"\\300", QStringLiteral("300")},
        {"\\q", QStringLiteral("q")},
        {"end\\", QStringLiteral("end\\")},
        {"\\", QStringLiteral("\\")},
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnescapeText(QString::fromLatin1(c.in)), c.out) << c.in;
}

} // namespace
