// Tests of the catalogue: display names, order, the choice by extension, filter strings, settings files.
#include "HighlightTestSupport.h"
#include "TestSupport.h"

#include "core/SettingsFile.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/TCppHighlighter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stand-ins for members: a title and a filter are all the catalogue looks at.
struct Members {
    // Keeps ownership in owned and plain pointers, in the same order, in components, which is the
    // form the catalogue and the settings functions take.
    std::vector<std::unique_ptr<TCustomHighlighter>> owned;
    std::vector<TCustomHighlighter*> components;

    TCustomHighlighter* add(const QString& title, const QString& filter)
    {
        owned.push_back(std::make_unique<TBraceCommentHighlighter>(title, filter));
        components.push_back(owned.back().get());
        return components.back();
    }
    TCustomHighlighter* add(std::unique_ptr<TCustomHighlighter> member)
    {
        owned.push_back(std::move(member));
        components.push_back(owned.back().get());
        return components.back();
    }
};

TEST(HighlighterCatalogue, DisplayNamesReplaceSlashesAndBackslashes)
{
    // The display name replaces every "/" and "\" with "-". The C++ member's title gives "C-C++".
    EXPECT_EQ(highlighterDisplayName(TCppHighlighter()), "C-C++");
    EXPECT_EQ(highlighterDisplayName(TBraceCommentHighlighter("Tcl/Tk")), "Tcl-Tk");
    EXPECT_EQ(highlighterDisplayName(TBraceCommentHighlighter("a\\b/c")), "a-b-c");
}

TEST(HighlighterCatalogue, LastComponentOfANameWinsAndNamesSortWithoutRegardToCase)
{
    Members m;
    TCustomHighlighter* lowerBeta = m.add("beta", "");
    m.add("HTML", "");
    m.add("Haskell", "");
    TCustomHighlighter* upperBeta = m.add("BETA", "");
    m.add("HP48", "");
    m.add("C/C++", "");
    // Display names sort without regard to case, so "HP48" lands between "Haskell" and "HTML". Of
    // "beta" and "BETA", only the one added later is listed and becomes entry 0.
    const HighlighterCatalogue catalogue(m.components);
    EXPECT_EQ(catalogue.displayNames(), QStringList({"BETA", "C-C++", "Haskell", "HP48", "HTML"}));
    EXPECT_EQ(catalogue.entries()[0].highlighter, upperBeta);

    // HighlighterByName searches the plain member list by exact display name. It still finds both
    // betas and finds the "C/C++" member by "C-C++", but not by its raw title.
    EXPECT_EQ(HighlighterByName(m.components, "beta"), lowerBeta) << "by name compares exactly";
    EXPECT_EQ(HighlighterByName(m.components, "BETA"), upperBeta);
    EXPECT_EQ(HighlighterByName(m.components, "C-C++"), m.components[5]);
    EXPECT_EQ(HighlighterByName(m.components, "C/C++"), nullptr) << "the title is not the display name";
    EXPECT_EQ(HighlighterByName(m.components, "None"), nullptr);
    EXPECT_EQ(HighlighterByName(m.components, ""), nullptr);
}

TEST(HighlighterCatalogue, FileExtensionIsFromTheLastDotOfTheNamePart)
{
    // Only the part after the last "/" is searched. The extension runs from its last dot to the
    // end, dot included, so a dot in a directory never counts. A leading dot makes the whole name
    // the extension, and a trailing dot gives ".".
    const std::pair<const char*, const char*> cases[] = {
        {"report.C", ".C"}, {"notes", ""}, {"archive.tar.c", ".c"}, {"/home/a.b/notes", ""},
        {"/home/a.b/x.hpp", ".hpp"}, {".bashrc", ".bashrc"}, {"trailing.", "."},
    };
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(fileExtension(name), ext) << name;
}

// The members whose filters compete for extensions, with their filters before any user
// setting; C-C++ is the real member.
class ExtensionChoice : public ::testing::Test {
protected:
    Members m;
    std::map<QString, TCustomHighlighter*> byName;

    // Several members share extensions (.inc, .asm, .prg, .pas, .c), and Haskell and Unreal carry
    // a C/C++ filter, so the chosen member depends on catalogue order. General has an empty
    // filter.
    void SetUp() override
    {
        const std::pair<const char*, const char*> members[] = {
            {"68HC11 Assembler", "68HC11 Assembler Files (*.hc11;*.asm;*.asc)|*.hc11;*.asm;*.asc"},
            {"x86 Assembly", "x86 Assembly Files (*.asm)|*.asm"},
            {"ADSP21xx", "DSP Files (*.dsp;*.inc)|*.dsp;*.inc"},
            {"CA-Clipper", "CA-Clipper Files (*.prg;*.ch;*.inc)|*.prg;*.ch;*.inc"},
            {"Cache Object Script", "Cache Files (*.mac;*.inc;*.int)|*.mac;*.inc;*.int"},
            {"Foxpro", "Foxpro Files (*.prg)|*.prg"},
            {"General", ""},
            {"Haskell", "C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp"},
            {"HTML", "HTML Documents (*.htm;*.html)|*.htm;*.html"},
            {"Object Pascal", "Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc"},
            {"PHP", "PHP Files (*.php;*.php3;*.phtml;*.inc)|*.php;*.php3;*.phtml;*.inc"},
            {"Progress", "Progress Files (*.w;*.p;*.i)|*.w;*.p;*.i"},
            {"Structured Text", "Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc"},
            {"Unreal", "C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp"},
            {"URI", "Text Files (*.txt)|*.txt"},
        };
        for (const auto& [title, filter] : members)
            byName[title] = m.add(title, filter);
        // The one real member is built the way the frame builds it.
        byName["C-C++"] = m.add(createFrameHighlighter<TCppHighlighter>());
    }
    QString chosen(const HighlighterCatalogue& c, const QString& fileName) const
    {
        // Reports "none" when no member claims the extension.
        TCustomHighlighter* h = HighlighterForExtension(&c, fileExtension(fileName));
        return h ? highlighterDisplayName(*h) : QStringLiteral("none");
    }
};

TEST_F(ExtensionChoice, TheFirstEntryInCatalogueOrderWhoseMasksEndWithTheExtension)
{
    const HighlighterCatalogue catalogue(m.components);
    // .inc is claimed by five members, and ADSP21xx sorts first among them. ".p" first occurs in
    // Progress's "*.p" followed by ";", while in other filters it first occurs inside "*.pas" or
    // "*.prg". Extensions match without regard to case, as "report.C" and "x.PP" show.
    const std::pair<const char*, const char*> cases[] = {
        {"x.inc", "ADSP21xx"},
        {"x.prg", "CA-Clipper"},
        {"x.asm", "68HC11 Assembler"},
        {"x.p", "Progress"},
        {"report.C", "C-C++"},
        {"archive.tar.c", "C-C++"},
        {"x.h", "C-C++"},
        {"x.hpp", "C-C++"},
        {"readme.txt", "URI"},
        {"x.htm", "HTML"},
        {"x.html", "HTML"},
        {"x.PP", "Object Pascal"},
        {"notes", "none"},
        {"a.xyz", "none"},
        {"x.", "none"},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(chosen(catalogue, file), expected) << file;
    // With no catalogue there is no choice.
    EXPECT_EQ(HighlighterForExtension(nullptr, ".c"), nullptr);
}

TEST_F(ExtensionChoice, UserFiltersCountAtOnceAndOnlyTheirFirstOccurrence)
{
    const HighlighterCatalogue catalogue(m.components);
    // A filter changed after the catalogue was built applies at once, so filters are read at
    // lookup time.
    byName["HTML"]->SetDefaultFilter("HTML Documents (*.htm;*.html;*.shtml)|*.htm;*.html;*.shtml");
    EXPECT_EQ(chosen(catalogue, "page.shtml"), "HTML");

    byName["ADSP21xx"]->SetDefaultFilter("*.dsp;*.inc");
    // ADSP21xx's new filter lacks "|", so .inc moves on to the next member in order.
    EXPECT_EQ(chosen(catalogue, "x.inc"), "CA-Clipper") << "a filter without \"|\" is never matched";

    // Only the first occurrence of ".h" is tested, and here it is followed by "c".
    byName["C-C++"]->SetDefaultFilter("C|*.hc;*.h");
    byName["Haskell"]->SetDefaultFilter("");
    byName["Unreal"]->SetDefaultFilter("");
    // Haskell and Unreal no longer claim .h, and C-C++'s first ".h" is followed by "c", so nothing
    // matches "x.h".
    EXPECT_EQ(chosen(catalogue, "x.h"), "none");
    EXPECT_EQ(chosen(catalogue, "x.hc"), "C-C++");
}

TEST_F(ExtensionChoice, FilterStringListsEveryNonEmptyFilterInCatalogueOrder)
{
    Members few;
    few.add("b", "B Files|*.b|");
    few.add("a", "A Files|*.a");
    few.add("c", "");
    const HighlighterCatalogue catalogue(few.components);
    // Filters appear in sorted order and empty ones are skipped. Each filter ends with a "|" in
    // the result, and a filter that already ends with one does not get a second.
    EXPECT_EQ(CatalogueFilterString(&catalogue), "A Files|*.a|B Files|*.b|");
    EXPECT_EQ(CatalogueFilterString(nullptr), "");

    const HighlighterCatalogue full(m.components);
    const QString all = CatalogueFilterString(&full);
    EXPECT_TRUE(all.startsWith("68HC11 Assembler Files (*.hc11;*.asm;*.asc)|*.hc11;*.asm;*.asc|DSP Files"));
    // 15 members have filters, each with one "|" inside and one "|" ending it, which gives 30.
    EXPECT_EQ(all.count('|'), 2 * 15) << "every member but General, each with two bars";
}

TEST(HighlighterChoice, FileNamesThatChooseAHighlighter)
{
    // Only the name part of the path counts, and the match is case-sensitive ("MAKEFILE" gives
    // nothing). "Makefile.am" and "Dockerfile.*" are also recognised. An empty result means the
    // name chooses nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"/src/Makefile", "Makefile"}, {"makefile", "Makefile"}, {"GNUmakefile", "Makefile"},
        {"Makefile.am", "Makefile"}, {"/p/CMakeLists.txt", "CMake"}, {"Dockerfile", "Dockerfile"},
        {"Dockerfile.dev", "Dockerfile"}, {"Containerfile", "Dockerfile"}, {"/home/u/.bashrc", "UNIX Shell Script"},
        {".profile", "UNIX Shell Script"},
        {"cmakelists.txt", ""}, {"MAKEFILE", ""}, {"Makefile/notes", ""}, {"my.Makefile", ""}, {"notes", ""},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(highlighterNameForFileName(file), expected) << file;
}

TEST(HighlighterChoice, InterpretersNamedOnTheFirstLine)
{
    // "#!" must be the very first bytes, with only a UTF-8 byte-order mark allowed before it and
    // one optional blank after it. env's options and VAR=value words are skipped, version suffixes
    // such as "3.11" or "8.6" are dropped, and a trailing CR is ignored. env with no command, or
    // an unknown interpreter, gives "".
    const std::pair<const char*, const char*> cases[] = {
        {"#!/bin/sh", "UNIX Shell Script"},
        {"#! /bin/bash -e", "UNIX Shell Script"},
        {"#!/usr/bin/env python3", "Python"},
        {"#!/usr/bin/env -S python3.11 -u", "Python"},
        {"#!/usr/bin/env LANG=C perl -w", "Perl"},
        {"#!/usr/bin/ruby\r", "Ruby"},
        {"#!/usr/bin/tclsh8.6", "Tcl-Tk"},
        {"#!/usr/bin/wish", "Tcl-Tk"},
        {"#!/usr/bin/env node", "JavaScript"},
        {"#!/usr/bin/make -f", "Makefile"},
        {"#!/usr/bin/gawk -f", "AWK"},
        {"\xEF\xBB\xBF#!/bin/zsh", "UNIX Shell Script"},
        {"#!/usr/bin/env", ""},
        {"#!/usr/bin/lua", ""},
        {"# !/bin/sh", ""},
        {" #!/bin/sh", ""},
        {"", ""},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(highlighterNameForInterpreterLine(line), expected) << line;
}

// The whole family, as the frame builds its catalogue.
class FamilyCatalogue : public ::testing::Test {
protected:
    // Builds every registered member, as the frame builds its catalogue, and keeps plain pointers
    // in the same order.
    FamilyCatalogue() : all(HighlighterRegistry::createAll())
    {
        for (const auto& h : all) components.push_back(h.get());
    }
    QString chosen(const HighlighterCatalogue& catalogue, const QString& file, QByteArrayView firstLine = {}) const
    {
        TCustomHighlighter* h = HighlighterForFile(&catalogue, file, firstLine);
        return h ? highlighterDisplayName(*h) : QStringLiteral("none");
    }
    std::vector<std::unique_ptr<TCustomHighlighter>> all;
    std::vector<TCustomHighlighter*> components;
};

// These cases fix the order of precedence. A file name wins over the first line, so Makefile beats
// "#!/bin/sh". An extension wins over the first line, so tool.py is Python. An extension nobody
// claims still blocks the first line, so tool.xyz gives "none". Only files with no extension, like
// debian/rules, fall back to the interpreter line.
TEST_F(FamilyCatalogue, NamesExtensionsAndFirstLinesChoose)
{
    const HighlighterCatalogue catalogue(components);
    const struct {
        const char* file;
        const char* firstLine;
        const char* expected;
    } cases[] = {
        // The extensions the family has always claimed keep their highlighters.
        {"x.inc", "", "ADSP21xx"}, {"x.prg", "", "CA-Clipper"}, {"x.asm", "", "68HC11 Assembler"},
        {"x.p", "", "Progress"}, {"x.C", "", "C-C++"}, {"x.h", "", "C-C++"}, {"readme.txt", "", "URI"},
        {"x.js", "", "JavaScript"}, {"x.pas", "", "Object Pascal"}, {"x.r", "", "R"},
        // The new members' extensions.
        {"x.mk", "", "Makefile"}, {"x.mak", "", "Makefile"}, {"x.cmake", "", "CMake"}, {"README.md", "", "Markdown"},
        {"x.markdown", "", "Markdown"}, {"x.json", "", "JSON"}, {"x.yaml", "", "YAML"}, {"x.yml", "", "YAML"},
        {"Cargo.toml", "", "TOML"}, {"x.diff", "", "Diff"}, {"x.patch", "", "Diff"}, {"app.dockerfile", "", "Dockerfile"},
        {"main.go", "", "Go"}, {"lib.rs", "", "Rust"},
        // Names, then extensions, then the first line of a file without an extension.
        {"/src/Makefile", "#!/bin/sh", "Makefile"}, {"/src/CMakeLists.txt", "", "CMake"},
        {"/bin/tool", "#!/usr/bin/env python3", "Python"}, {"/bin/tool", "#!/bin/bash", "UNIX Shell Script"},
        {"/bin/tool", "#!/usr/bin/perl", "Perl"}, {"/bin/tool", "#!/usr/bin/ruby", "Ruby"},
        {"/bin/tool", "#!/usr/bin/tclsh", "Tcl-Tk"}, {"/bin/tool", "#!/usr/bin/env node", "JavaScript"},
        {"debian/rules", "#!/usr/bin/make -f", "Makefile"},
        {"tool.xyz", "#!/bin/sh", "none"}, {"tool.py", "#!/bin/sh", "Python"}, {"notes", "hello", "none"},
        {"notes", "", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosen(catalogue, c.file, c.firstLine), c.expected) << c.file << " " << c.firstLine;
    // Without a catalogue, even a recognised file name chooses nothing.
    EXPECT_EQ(HighlighterForFile(nullptr, "Makefile", {}), nullptr);
}

TEST_F(FamilyCatalogue, FilterStringListsEveryMemberButGeneral)
{
    const HighlighterCatalogue catalogue(components);
    EXPECT_EQ(catalogue.count(), int(HighlighterRegistry::members().size()));
    // Every member has a filter of its own except General, and each filter contributes two bars.
    EXPECT_EQ(CatalogueFilterString(&catalogue).count('|'), 2 * (catalogue.count() - 1));
}

TEST(HighlighterSettings, FilesAreNamedAfterTheSettingsFileAndTheDisplayName)
{
    // The settings file's suffix is replaced by ".Hl." and the display name. A path without a
    // suffix gets the part appended, and the dot in "cfg.d" is not taken as a suffix.
    EXPECT_EQ(highlighterSettingsFilePath("/cfg/Norvel/Norvel.ini", "C-C++"), "/cfg/Norvel/Norvel.Hl.C-C++");
    EXPECT_EQ(highlighterSettingsFilePath("/cfg/Norvel/Norvel.ini", "Object Pascal"),
              "/cfg/Norvel/Norvel.Hl.Object Pascal");
    EXPECT_EQ(highlighterSettingsFilePath("/cfg.d/Norvel", "C-C++"), "/cfg.d/Norvel.Hl.C-C++");
}

TEST(HighlighterSettings, SavedColoursAndFiltersComeBackOnLoad)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("Norvel.ini");
    Members saved;
    saved.add(createFrameHighlighter<TCppHighlighter>());
    saved.add("Brace/Test", "Brace Files (*.brc)|*.brc");
    // Changes one colour and the filter of the C++ member, and one style of the test member, so
    // the load below can show that each kind of value comes back.
    saved.components[0]->attributeByName(u"String")->SetForeground(HtmlColor(0x112233));
    saved.components[0]->SetDefaultFilter("C/C++ Files (*.c;*.cc)|*.c;*.cc");
    saved.components[1]->attributeByName(u"Symbol")->SetStyle(fsStrikeOut);
    SaveHighlighterSettings(saved.components, settings);

    // Saving writes one file per member, named with the display name ("Brace/Test" becomes
    // "Brace-Test"). The C++ file holds one section per attribute plus "Filter".
    EXPECT_FALSE(QFile::exists(settings)) << "the main settings file holds nothing about highlighters";
    const SettingsFile cpp(dir.filePath("Norvel.Hl.C-C++"));
    EXPECT_EQ(cpp.readString("Filter", "String", {}), "C/C++ Files (*.c;*.cc)|*.c;*.cc");
    EXPECT_EQ(cpp.sectionNames().size(), saved.components[0]->AttributeCount() + 1);
    ASSERT_TRUE(QFile::exists(dir.filePath("Norvel.Hl.Brace-Test")));

    Members loaded;
    loaded.add(createFrameHighlighter<TCppHighlighter>());
    loaded.add("Brace/Test", "Brace Files (*.brc)|*.brc");
    LoadHighlighterSettings(loaded.components, settings);
    EXPECT_EQ(loaded.components[0]->attributeByName(u"String")->Foreground(), HtmlColor(0x112233));
    EXPECT_EQ(loaded.components[0]->DefaultFilter(), "C/C++ Files (*.c;*.cc)|*.c;*.cc");
    EXPECT_EQ(loaded.components[1]->attributeByName(u"Symbol")->Style(), fsStrikeOut)
        << "a strike-out bit read from a file survives";
}

TEST(HighlighterSettings, LiveBesideTheUsersSettingsFile)
{
    // With no path given, saving and loading use the user's configuration home, redirected here
    // for the test.
    const ScopedConfigHome home;
    Members m;
    m.add(createFrameHighlighter<TCppHighlighter>());
    m.components[0]->SetDefaultFilter("Mine|*.cc");
    SaveHighlighterSettings(m.components);
    EXPECT_TRUE(QFile::exists(home.path() + "/Norvel/Norvel.Hl.C-C++"));
    m.components[0]->SetDefaultFilter("Edited|*.c");
    // Loading replaces the in-memory edit with the saved filter.
    LoadHighlighterSettings(m.components);
    EXPECT_EQ(m.components[0]->DefaultFilter(), "Mine|*.cc");
}

TEST(HighlighterSettings, WithoutFilesLoadingKeepsTheCurrentValues)
{
    QTemporaryDir dir;
    Members m;
    m.add(createFrameHighlighter<TCppHighlighter>());
    m.components[0]->attributeByName(u"Comment")->SetForeground(HtmlColor(0xABCDEF));
    m.components[0]->SetDefaultFilter("Edited|*.c");
    // When no member files exist, loading changes nothing.
    LoadHighlighterSettings(m.components, dir.filePath("Norvel.ini"));
    EXPECT_EQ(m.components[0]->attributeByName(u"Comment")->Foreground(), HtmlColor(0xABCDEF));
    EXPECT_EQ(m.components[0]->DefaultFilter(), "Edited|*.c");

    // A file without a "Filter" section keeps the filter too.
    WriteFileBytes(dir.filePath("Norvel.Hl.C-C++"), "[Comment]\nForeground=1\n");
    LoadHighlighterSettings(m.components, dir.filePath("Norvel.ini"));
    EXPECT_EQ(m.components[0]->attributeByName(u"Comment")->Foreground(), 1u);
    EXPECT_EQ(m.components[0]->DefaultFilter(), "Edited|*.c");
}

} // namespace
