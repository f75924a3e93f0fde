/*
 * Tests the settings store: where the settings folder and file live, single-key reads and writes
 * through the free functions, and the buffered SettingsFile. Each test gets its own config home
 * from ScopedConfigHome and mostly works on an ini file written straight into it. Reads are
 * table-driven through SettingsReadTest, one named instance per ReadCase. Write tests compare
 * whole file bytes, so layout, line endings, damaged lines and permissions are checked exactly.
 */
#include "core/AtomicFile.h"
#include "core/SettingsFile.h"
#include "core/SettingsStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    ScopedConfigHome home;
    // ini() sits directly in the config home, not in the settings folder, so it is a different
    // file from SettingsFilePath().
    QString ini() const { return home.path() + "/Norvel.ini"; }
    void writeIni(const QByteArray& text) { WriteFileBytes(ini(), text); }
};

TEST_F(SettingsStoreTest, FirstWriteCreatesTheSettingsFolderAndFile)
{
    const QString folder = SettingsFolder();
    EXPECT_EQ(folder, home.path() + "/Norvel");
    // Merely asking for SettingsFolder() creates the folder; the settings file appears only on the
    // first write.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(SettingsFilePath(), folder + "/Norvel.ini");
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));

    WriteSettingInteger(SettingsFilePath(), "Position", "MainWidth", 630);
    // The first write creates the section header and the key, with LF line endings.
    EXPECT_EQ(ReadFileBytes(SettingsFilePath()), "[Position]\nMainWidth=630\n");
}

TEST_F(SettingsStoreTest, SettingsFolderFollowsXdgConfigHomeWithNestedMissingParents)
{
    const QString nested = home.path() + "/a/b";
    // The config home variable is changed within the test, and both missing parents a and b must
    // be created.
    qputenv("XDG_CONFIG_HOME", nested.toLocal8Bit());
    EXPECT_TRUE(QFileInfo(SettingsFolder()).isDir());
    EXPECT_EQ(SettingsFolder(), nested + "/Norvel");
}

struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    // kind picks which reader the test calls. Bool cases use defaultInt and expectInt as zero or
    // non-zero.
    enum { String, Integer, Bool } kind;
    QString defaultString;
    qint32 defaultInt;
    QString expectString;
    qint32 expectInt;
};

class SettingsReadTest : public SettingsStoreTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsAsTheProfileFunctionsDo)
{
    const ReadCase& c = GetParam();
    writeIni(c.file);
    switch (c.kind) {
    case ReadCase::String:
        EXPECT_EQ(ReadSettingString(ini(), c.section, c.key, c.defaultString), c.expectString);
        break;
    case ReadCase::Integer:
        EXPECT_EQ(ReadSettingInteger(ini(), c.section, c.key, c.defaultInt), c.expectInt);
        break;
    case ReadCase::Bool:
        // Bool reads are compared through != 0, so the table's 1 and 0 mean true and false.
        EXPECT_EQ(ReadSettingBool(ini(), c.section, c.key, c.defaultInt != 0), c.expectInt != 0);
        break;
    }
}

// A 3000-character value lets the ValueCutAt2047 row expect exactly its first 2047 characters.
const QString Long3000(3000, u'x');

// "0x300" reads as 768 and "$1F" as 31, while "0xFFFFFFFF" wraps to -1 in 32 bits. "yes" is not a
// number, so bool reads return the default, and any non-zero number is true. Overflow, trailing
// letters, a bare prefix or an empty value give the default. A value is unquoted only when it
// starts and ends with the same quote kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReadTest,
    ::testing::Values(
        ReadCase{"BoolYesReadsAsDefaultTrue", "[View]\nStatusBar=yes\n", "View", "StatusBar", ReadCase::Bool, {}, 1, {}, 1},
        ReadCase{"BoolYesReadsAsDefaultFalse", "[View]\nSpecialChars=yes\n", "View", "SpecialChars", ReadCase::Bool, {}, 0, {}, 0},
        ReadCase{"BoolZeroIsFalse", "[View]\nStatusBar=0\n", "View", "StatusBar", ReadCase::Bool, {}, 1, {}, 0},
        ReadCase{"BoolTwoIsTrue", "[View]\nStatusBar=2\n", "View", "StatusBar", ReadCase::Bool, {}, 0, {}, 1},
        ReadCase{"HexWith0x", "[Position]\nMainWidth=0x300\n", "Position", "MainWidth", ReadCase::Integer, {}, 630, {}, 768},
        ReadCase{"HexWithDollar", "[Position]\nMainWidth=$1F\n", "Position", "MainWidth", ReadCase::Integer, {}, 0, {}, 31},
        ReadCase{"HexEightDigitsWrap", "[G]\nC=0xFFFFFFFF\n", "G", "C", ReadCase::Integer, {}, 0, {}, -1},
        ReadCase{"NegativeColour", "[G]\nC=-16777201\n", "G", "C", ReadCase::Integer, {}, 0, {}, -16777201},
        ReadCase{"NotAnIntegerGivesDefault", "[G]\nC=12abc\n", "G", "C", ReadCase::Integer, {}, 7, {}, 7},
        ReadCase{"OverflowGivesDefault", "[G]\nC=99999999999\n", "G", "C", ReadCase::Integer, {}, 7, {}, 7},
        ReadCase{"BarePrefixGivesDefault", "[G]\nC=0x\n", "G", "C", ReadCase::Integer, {}, 7, {}, 7},
        ReadCase{"EmptyIntegerGivesDefault", "[G]\nC=\n", "G", "C", ReadCase::Integer, {}, 7, {}, 7},
        ReadCase{"SectionAndKeyIgnoreCase", "[tabscolors]\nTABSCOLORS.OR2=5\n", "TabsColors", "TabsColors.or2", ReadCase::Integer, {}, 0, {}, 5},
        ReadCase{"BlanksAroundNamesAndValues", "  [ S ]  \n  k  =  v w  \n", "S", "k", ReadCase::String, "d", 0, "v w", 0},
        ReadCase{"DoubleQuotesStripped", "[S]\nk=\"  quoted  \"\n", "S", "k", ReadCase::String, {}, 0, "  quoted  ", 0},
        ReadCase{"SingleQuotesStripped", "[S]\nk='x'\n", "S", "k", ReadCase::String, {}, 0, "x", 0},
        ReadCase{"MismatchedQuotesKept", "[S]\nk=\"x'\n", "S", "k", ReadCase::String, {}, 0, "\"x'", 0},
        ReadCase{"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", ReadCase::String, {}, 0, "\"", 0},
        ReadCase{"ValueCutAt2047", "[S]\nk=" + Long3000.toUtf8() + "\n", "S", "k", ReadCase::String, {}, 0, Long3000.left(2047), 0},
        ReadCase{"MissingKeyGivesDefault", "[S]\nother=1\n", "S", "k", ReadCase::String, "dflt", 0, "dflt", 0},
        ReadCase{"KeyOfAnotherSectionIgnored", "[A]\nk=1\n[B]\n", "B", "k", ReadCase::String, "dflt", 0, "dflt", 0},
        ReadCase{"CrLfFile", "[S]\r\nk=v\r\n", "S", "k", ReadCase::String, {}, 0, "v", 0},
        ReadCase{"CommentLineIsNoKey", "[S]\n;k=1\n", "S", ";k", ReadCase::String, "dflt", 0, "dflt", 0},
        ReadCase{"ValueWithEqualsSign", "[S]\nk=a=b\n", "S", "k", ReadCase::String, {}, 0, "a=b", 0},
        ReadCase{"Utf8Value", "[S]\nk=Grüße\n", "S", "k", ReadCase::String, {}, 0, QString::fromUtf8("Grüße"), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, WritesKeepTheFileLayout)
{
    writeIni("; my notes\n[A]\nx=1\n\n[B]\ny=2\n");
    WriteSettingString(ini(), "a", "z", "new");        // appended after A's last key
    WriteSettingInteger(ini(), "B", "Y", -3);          // replaced in place, case ignored
    WriteSettingBool(ini(), "C", "flag", true);        // a new section at the end
    // z goes in before the blank line that ends section A. The replaced key takes the writer's
    // spelling, and C is appended after a new blank line. The leading comment line is kept as it
    // was.
    EXPECT_EQ(ReadFileBytes(ini()), "; my notes\n[A]\nx=1\nz=new\n\n[B]\nY=-3\n\n[C]\nflag=1\n");
    EXPECT_TRUE(SettingExists(ini(), "c", "FLAG"));
    EXPECT_FALSE(SettingExists(ini(), "C", "other"));

    EraseSettingSection(ini(), "b");
    // Erasing removes the header, its keys and the blank line after them.
    EXPECT_EQ(ReadFileBytes(ini()), "; my notes\n[A]\nx=1\nz=new\n\n[C]\nflag=1\n");
    EXPECT_EQ(ReadSettingInteger(ini(), "B", "Y", 99), 99);
}

TEST_F(SettingsStoreTest, WritingKeepsCrLfFilesCrLf)
{
    writeIni("[A]\r\nx=1\r\n");
    WriteSettingString(ini(), "A", "y", "2");
    // The new line gets the CR LF ending that the file already uses.
    EXPECT_EQ(ReadFileBytes(ini()), "[A]\r\nx=1\r\ny=2\r\n");
}

TEST_F(SettingsStoreTest, LineBreaksInValuesCannotInjectKeys)
{
    WriteSettingString(ini(), "S", "k", "one\n[Evil]\nk=2");
    // Each line break becomes one space, so the value stays on one line and the injected header
    // never becomes a section.
    EXPECT_EQ(ReadSettingString(ini(), "S", "k", {}), "one [Evil] k=2");
    EXPECT_FALSE(SettingExists(ini(), "Evil", "k"));
}

TEST_F(SettingsStoreTest, BatchFileSeesItsOwnWritesBeforeSaving)
{
    // SettingsFile holds changes in memory, and its reads see them at once. The file is not
    // created until save().
    SettingsFile file(ini());
    file.writeInteger("Options", "A", 1);
    file.writeString("Options", "B", "two");
    EXPECT_EQ(file.readInteger("Options", "A", 0), 1);
    EXPECT_FALSE(QFileInfo::exists(ini()));
    file.save();
    EXPECT_EQ(ReadSettingString(ini(), "Options", "B", {}), "two");
    // keyNames matches the section regardless of case and returns keys in the order they were
    // written.
    EXPECT_EQ(file.keyNames("options"), QStringList({"A", "B"}));
    EXPECT_EQ(file.sectionNames(), QStringList({"Options"}));
}

TEST_F(SettingsStoreTest, DamagedFileReadsWhatItCanAndKeepsTheRestOnWrite)
{
    QByteArray garbage;
    // Fills 4096 bytes with many different values, including control bytes and sequences that are
    // not valid UTF-8, none meant to form a valid line.
    for (int i = 0; i < 4096; ++i) garbage += char((i * 7919) & 0xFF);
    // The sections after this 10 MB line with no break must still be read.
    const QByteArray hugeLine(10 * 1024 * 1024, 'q');
    const QByteArray damaged = "[Good]\nkey=1\nno equals sign here\n" + garbage +
                               "\n[Broken\nhidden=1\n" + hugeLine + "\n[Utf]\nbad=\xC3\x28\xFF\n[Tail]\nlast=ok";
    writeIni(damaged);

    EXPECT_EQ(ReadSettingInteger(ini(), "Good", "key", 0), 1);
    // "[Broken" has no closing bracket, so it opens no section and hidden is not found.
    EXPECT_EQ(ReadSettingInteger(ini(), "Broken", "hidden", 5), 5);  // unclosed header
    // Invalid UTF-8 still yields a non-empty value rather than being dropped.
    EXPECT_FALSE(ReadSettingString(ini(), "Utf", "bad", {}).isEmpty());
    EXPECT_EQ(ReadSettingString(ini(), "Tail", "last", {}), "ok");

    WriteSettingString(ini(), "Tail", "more", "x");
    const QByteArray after = ReadFileBytes(ini());
    EXPECT_TRUE(after.startsWith(damaged)) << "damaged lines must survive byte for byte";
    // The file did not end with a line break, so the write adds one before the new key.
    EXPECT_TRUE(after.endsWith("last=ok\nmore=x\n"));
}

TEST_F(SettingsStoreTest, RefusedWriteRaisesUnableToWrite)
{
    WriteFileBytes(home.path() + "/plainfile", "x");
    // A path under a plain file can never be created.
    const QString impossible = home.path() + "/plainfile/Norvel.ini";
    try {
        WriteSettingString(impossible, "S", "k", "v");
        FAIL() << "expected an error";
    } catch (const EFileWriteError& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + impossible);
    }
}

TEST_F(SettingsStoreTest, FullDiskLeavesTheOldSettingsFileWhole)
{
    const QByteArray original = "[S]\nk=old\n";
    writeIni(original);
    {
        // The limit holds only within this block. The write needs far more than 64 bytes, so it
        // must throw.
        ScopedFileSizeLimit limit(64);
        EXPECT_THROW(WriteSettingString(ini(), "S", "big", QString(4096, u'z')), EFileWriteError);
    }
    EXPECT_EQ(ReadFileBytes(ini()), original);
    // Only the ini file may remain in the config home after the failed write.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file may be left behind";
}

} // namespace

namespace {

TEST_F(SettingsStoreTest, SettingsFilesAreReadableByTheirOwnerOnly)
{
    // A settings file that an older version left readable by everybody is tightened too.
    writeIni("[Old]\nkey=1\n");
    // Owner read and write, plus read for group and others.
    QFile::setPermissions(ini(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The first path is created by this write, while ini() already exists with wider permissions.
    // Both must end up readable and writable by the owner only.
    for (const QString& path : {SettingsFilePath(), ini()}) {
        WriteSettingString(path, "FTP", "Site_Pass", "secret");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << qPrintable(path);
    }
}

TEST_F(SettingsStoreTest, ListsCapTheirCountAndStopAtTheFirstMissingEntry)
{
    // MRU claims ten million entries but has no key 2, so reading stops after /b. Few has a third
    // key beyond its Count of 2, and that key is ignored.
    writeIni("[MRU]\nCount=10000000\n0=/a\n1=/b\n3=/d\n[Few]\nCount=2\n0=x\n1=y\n2=z\n");
    const SettingsFile settings(ini());
    EXPECT_EQ(settings.readList("MRU"), QStringList({"/a", "/b"}));
    EXPECT_EQ(settings.readList("Few"), QStringList({"x", "y"}));
    EXPECT_EQ(settings.readList("Missing"), QStringList());

    QByteArray many = "[Big]\nCount=10000000\n";
    // MaxListCount + 10 keys under a huge Count leave the cap as the only limit.
    for (int i = 0; i < SettingsFile::MaxListCount + 10; ++i) many += QByteArray::number(i) + "=v\n";
    writeIni(many);
    EXPECT_EQ(SettingsFile(ini()).readList("Big").size(), SettingsFile::MaxListCount);
}

} // namespace
