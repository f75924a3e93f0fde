/*
 * Unit tests for the spelling pieces without a frame: finding words in a line, the words a
 * highlighter marks as comments or strings, the dictionary with its personal list, the interactive
 * check run, case copying, and the autocorrect and completion lists with their files. The
 * dictionary tests build the small fixture dictionary in a fresh temporary folder for each test,
 * with personal.dic beside it and not yet written.
 */
#include "core/SettingsFile.h"
#include "editor/CharacterSet.h"
#include "editor/TCustomEditor.h"
#include "highlight/HighlighterRegistry.h"
#include "highlight/TCustomHighlighter.h"
#include "spelling/AutoCorrectList.h"
#include "spelling/CompletionList.h"
#include "spelling/SpellCheckRun.h"
#include "spelling/SpellDictionary.h"
#include "spelling/SpellWords.h"

#include "SpellFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reduces found words to their text, for comparing with expected lists.
QStringList texts(const std::vector<SpellWord>& words)
{
    QStringList out;
    for (const SpellWord& w : words) out << w.text;
    return out;
}

TEST(SpellWords, WordsOfAnyScriptWithApostrophesAndTheOptions)
{
    const CharacterSet& utf8 = CharacterSet::utf8();
    // Each case gives a line, the options and the words expected in order.
    const struct {
        const char* name;
        QByteArray line;
        TSpellCheckOptions options;
        QStringList words;
    } cases[] = {
        {"plain", "Hello, world!", 0, {"Hello", "world"}},
        {"scripts", "café Москва 東京 naïve", 0, {"café", "Москва", "東京", "naïve"}},
        {"apostrophes inside stay, outside go", "don't 'quoted' it`s", 0, {"don't", "quoted", "it`s"}},
        {"identifiers and numbers are no words", "snake_case 1234 x_1", 0, {}},
        {"words with digits", "mp3 h2o abc", 0, {"mp3", "h2o", "abc"}},
        {"words with digits ignored", "mp3 h2o abc", sscoIgnoreWordsWithNumbers, {"abc"}},
        {"single characters ignored", "a I é ok", sscoIgnoreSingleChars, {"ok"}},
        {"combining marks stay on their letter", "cafe\xcc\x81s", 0, {"cafe\u0301s"}},
    };
    for (const auto& c : cases) {
        // Searches the whole line, from byte 0 to the line's byte length.
        const auto words = FindSpellWords(c.line, 0, c.line.size(), utf8, c.options);
        EXPECT_EQ(texts(words), c.words) << c.name;
        // Each word's start and length are byte offsets into the line, so the bytes they cover
        // must decode to the word's text.
        for (const SpellWord& w : words)
            EXPECT_EQ(QString::fromUtf8(c.line.mid(w.start, w.length)), w.text) << c.name;
    }
    // A single-byte document's letters come from its code page.
    const CharacterSet& cp1251 = CharacterSet::singleByte("windows-1251");
    // The character set decides both which bytes count as letters and how they decode into the
    // word's text.
    EXPECT_EQ(texts(FindSpellWords("\xcc\xee\xf1\xea\xe2\xe0 ok", 0, 11, cp1251, 0)), QStringList({"Москва", "ok"}));
}

TEST(SpellWords, OnlyCommentsAndStringsAreCheckedInHighlightedSource)
{
    // createAll builds every highlighter; the C/C++ one is picked by its title.
    auto highlighters = HighlighterRegistry::createAll();
    TCustomHighlighter* cpp = nullptr;
    for (auto& h : highlighters)
        if (h->LanguageTitle() == "C/C++") cpp = h.get();
    ASSERT_NE(cpp, nullptr);
    TCustomEditor e;
    // Four lines: code with a line comment, the start of a block comment, the block's end followed
    // by code, and code with a string.
    e.SetText("int helo = 1; // a comment with helo\n/* start\nblock wurd */ int wurd;\nchar* s = \"string wrd\";");
    e.SetHighlighter(cpp);
    EXPECT_EQ(texts(CheckableWords(e, 0, 0)), QStringList({"a", "comment", "with", "helo"}));
    EXPECT_EQ(texts(CheckableWords(e, 2, 0)), QStringList({"block", "wurd"}));
    EXPECT_EQ(texts(CheckableWords(e, 3, 0)), QStringList({"string", "wrd"}));
    e.SetHighlighter(nullptr);
    // Without a highlighter the whole line counts, code included.
    EXPECT_EQ(texts(CheckableWords(e, 2, 0)), QStringList({"block", "wurd", "int", "wurd"}));
}

// dir is declared first, so it already exists when dic and personal are built from its path.
class DictionaryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString dic = WriteTestDictionary(dir.path());
    QString personal = dir.path() + "/personal.dic";
};

TEST_F(DictionaryTest, ChecksSuggestsAndLoadsAPairOnlyOnce)
{
    SpellDictionary d;
    // Before any load, check answers true for every word.
    EXPECT_TRUE(d.check("anything"));   // nothing loaded: nothing is unknown
    d.load(dic, personal);
    // Loading the same pair again is skipped, so loads stays at 1.
    d.load(dic, personal);
    EXPECT_EQ(d.loads(), 1);
    EXPECT_TRUE(d.check("hello"));
    // A dictionary word with a leading capital is accepted.
    EXPECT_TRUE(d.check("Hello"));
    EXPECT_TRUE(d.check("café"));
    EXPECT_FALSE(d.check("helo"));
    EXPECT_TRUE(d.suggest("helo").contains("hello"));
    EXPECT_TRUE(d.suggest("qqqqqqqq").isEmpty());

    // Another path, even one that differs only in case, is another dictionary.
    const QString other = WriteTestDictionary(dir.path(), "Test");
    // Test.dic differs from test.dic only in case, and load treats it as a new path.
    d.load(other, personal);
    EXPECT_EQ(d.loads(), 2);
    EXPECT_EQ(d.path(), other);
}

TEST_F(DictionaryTest, AddedWordsAreKeptInThePersonalListAndIgnoredOnesAreNot)
{
    {
        SpellDictionary d;
        d.load(dic, personal);
        d.addWord("norvel");
        d.ignoreAll("wurd");
        EXPECT_TRUE(d.check("norvel"));
        EXPECT_TRUE(d.check("wurd"));
    }
    // The personal file holds only the added word, one per line; words ignored with ignoreAll are
    // not saved.
    EXPECT_EQ(ReadFileBytes(personal), QByteArray("norvel\n"));
    SpellDictionary d;
    d.load(dic, personal);
    // A fresh dictionary reads the personal list back, but the ignored word is unknown again.
    EXPECT_TRUE(d.check("norvel"));
    EXPECT_FALSE(d.check("wurd"));
}

TEST_F(DictionaryTest, MissingDictionaryOrAffixFileIsReportedAndKeepsWhatWasLoaded)
{
    SpellDictionary d;
    d.load(dic, personal);
    // lonely.dic has no .aff beside it, and missing.dic does not exist at all; both throw
    // ESpellError with the same message.
    QFile::copy(dic, dir.path() + "/lonely.dic");
    for (const QString& path : {dir.path() + "/lonely.dic", dir.path() + "/missing.dic"}) {
        try {
            d.load(path, personal);
            ADD_FAILURE() << qPrintable(path);
        } catch (const ESpellError& e) {
            EXPECT_EQ(e.message(), "Dictonary is not exists!");
        }
    }
    // A failed load keeps the previous dictionary: the path is unchanged and helo is still
    // unknown.
    EXPECT_EQ(d.path(), dic);
    EXPECT_FALSE(d.check("helo"));
}

TEST_F(DictionaryTest, ACheckAsksAboutEachUnknownWordAndChangesAsOneUndoStepEach)
{
    SpellDictionary d;
    d.load(dic, personal);
    TCustomEditor e;
    e.SetText("Helo world wurd\nthe wurd helo");
    QStringList asked;
    // One answer per question, in order: change Helo, ignore wurd everywhere, change helo.
    const SpellAnswer answers[] = {{SpellAnswer::Change, "hello"}, {SpellAnswer::IgnoreAll, {}},
                                   {SpellAnswer::Change, "hello"}};
    int next = 0;
    // sscoMaintainCase carries the capital of Helo over to hello; the return value counts the
    // words changed.
    const int changed = RunSpellCheck(e, d, sscoSuggestWords | sscoMaintainCase | sscoSelectWord,
                                      [&](const QString& word, const QStringList&) {
                                          asked << word;
                                          return answers[next++];
                                      });
    EXPECT_EQ(asked, QStringList({"Helo", "wurd", "helo"}));   // the second "wurd" is ignored
    EXPECT_EQ(changed, 2);
    // The lines set with LF come back from Text() joined by CR LF.
    EXPECT_EQ(e.Text(), "Hello world wurd\r\nthe wurd hello");
    // One Undo reverts only the last change, so each change is its own undo step.
    e.Undo();
    EXPECT_EQ(e.Text(), "Hello world wurd\r\nthe wurd helo");

    // From the caret (the word under it included), and Close ends the walk.
    e.SetText("helo\nhelo wurd helo");
    // The caret is inside wurd, but wurd is still ignored on this dictionary from the IgnoreAll
    // above, so the first word asked about is the helo after it; Close stops the walk with that
    // word selected from column 11 to 15.
    e.SetCaretXY({7, 2});
    asked.clear();
    RunSpellCheck(e, d, sscoStartFromCursor | sscoSelectWord, [&](const QString& word, const QStringList&) {
        asked << word;
        return SpellAnswer{SpellAnswer::Close, {}};
    });
    EXPECT_EQ(asked, QStringList({"helo"}));
    EXPECT_EQ(e.SelectionStart(), TBufferCoord(11, 2));
    EXPECT_EQ(e.SelectionFinish(), TBufferCoord(15, 2));
}

// Only .dic files that have a matching .aff count, so noaff.dic is left out and the missing folder
// is skipped; results follow the folder order given and are sorted by name within a folder.
TEST_F(DictionaryTest, AvailableDictionariesAreThePairsOfEachPlace)
{
    WriteTestDictionary(dir.path(), "b");
    QFile::copy(dic, dir.path() + "/noaff.dic");
    const QString system = dir.path() + "/system";
    WriteTestDictionary(system, "en_US");
    EXPECT_EQ(AvailableDictionaries({dir.path(), system, dir.path() + "/missing"}),
              QStringList({dir.path() + "/b.dic", dic, system + "/en_US.dic"}));
}

TEST(KeepCase, CapitalsPassToTheReplacement)
{
    EXPECT_EQ(KeepCase("HELO", "hello"), "HELLO");
    EXPECT_EQ(KeepCase("Helo", "hello"), "Hello");
    EXPECT_EQ(KeepCase("helo", "Hello"), "Hello");
    EXPECT_EQ(KeepCase("I", "me"), "Me");
}

TEST(AutoCorrectList, PairsRoundTripSkipEmptyWordsAndMatchByTheSwitches)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Norvel.ini";
    // Count says four, but pairs 1 and 2 have empty originals and are dropped, which leaves two.
    WriteFileBytes(ini, "[AutoCorrList]\nCount=4\nOriginal0=teh\nCorrection0=the\nOriginal1=\nCorrection1=x\n"
                        "Original2=\nCorrection2=\nOriginal3=adn\nCorrection3=and\n");
    AutoCorrectList list;
    list.load(SettingsFile(ini));
    ASSERT_EQ(list.pairs().size(), 2);
    // add refuses an empty or all-space original and returns false.
    EXPECT_FALSE(list.add("", "nothing"));
    EXPECT_FALSE(list.add("  ", "nothing"));
    EXPECT_TRUE(list.add("recieve", "receive"));
    SettingsFile out(ini);
    list.save(out);
    // list.save writes into the SettingsFile, and out.save() then puts it on disk.
    out.save();
    AutoCorrectList again;
    again.load(SettingsFile(ini));
    ASSERT_EQ(again.pairs().size(), 3);
    EXPECT_EQ(again.pairs()[2].correction, "receive");

    AutoCorrectSwitches s;
    s.ignoreCase = false;
    s.maintainCase = true;
    EXPECT_EQ(again.correctionFor("teh", s), "the");
    // Without ignoreCase only an exact match is corrected.
    EXPECT_EQ(again.correctionFor("Teh", s), "");
    s.ignoreCase = true;
    // With maintainCase the correction takes the typed word's case: Teh gives The and TEH gives
    // THE.
    EXPECT_EQ(again.correctionFor("Teh", s), "The");
    EXPECT_EQ(again.correctionFor("TEH", s), "THE");
    s.maintainCase = false;
    // Without maintainCase the stored correction comes back as written.
    EXPECT_EQ(again.correctionFor("TEH", s), "the");
    // Only whole words match, so tehx gets nothing.
    EXPECT_EQ(again.correctionFor("tehx", s), "");
}

TEST(CompletionList, FiltersByPrefixAndRoundTrips)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/lcomplete.dat";
    // The file mixes CRLF and LF endings and has an empty line; the CR is stripped and the empty
    // line skipped, giving four words in file order.
    WriteFileBytes(path, "length\r\nLeft\n\nlabel\nwidth\n");
    CompletionList list;
    list.load(path);
    EXPECT_EQ(list.words(), QStringList({"length", "Left", "label", "width"}));
    // Prefix matching ignores case, so "le" matches both length and Left, and an empty prefix
    // matches every word.
    EXPECT_EQ(list.matching("le"), QStringList({"length", "Left"}));
    EXPECT_EQ(list.matching("").size(), 4);
    EXPECT_EQ(list.matching("z"), QStringList());
    list.save(path);
    CompletionList again;
    again.load(path);
    EXPECT_EQ(again.words(), list.words());
    // isEndOfToken is true for punctuation such as ( and . and false for letters.
    EXPECT_TRUE(CompletionList::isEndOfToken('('));
    EXPECT_TRUE(CompletionList::isEndOfToken('.'));
    EXPECT_FALSE(CompletionList::isEndOfToken('a'));
}

} // namespace
