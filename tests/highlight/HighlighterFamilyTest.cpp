// Checks every registered member at once: its sample against the reference listing, and
// the scanning contract on the sample, on edits and on hostile input.
#include "HighlightTestSupport.h"
#include "TestSupport.h"

#include "editor/TEditorStringList.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/HighlighterRegistry.h"
#include "highlight/HighlighterScan.h"
#include "highlight/TCustomHighlighter.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

// Names the member in gtest's messages instead of dumping its bytes.
void PrintTo(const HighlighterRegistry::Member& member, std::ostream* os)
{
    *os << member.className;
}

namespace {

// Attributes a member keeps for the user's colours although no rule of it produces them.

QString samplesFolder()
{
    return QStringLiteral(NORVEL_HIGHLIGHT_SAMPLES);
}

bool regenerating()
{
    return qEnvironmentVariableIsSet("NORVEL_REGENERATE_HIGHLIGHT_REFERENCES");
}

class FamilyMember : public ::testing::TestWithParam<HighlighterRegistry::Member> {
protected:
    void SetUp() override { highlighter = GetParam().create(); }

    QString className() const { return QString::fromLatin1(GetParam().className); }
    QList<QByteArray> sampleLines() const
    {
        return splitSampleLines(ReadFileBytes(samplesFolder() + '/' + className() + ".sample"));
    }
    void expectContract(const ScannedLine& line, const char* what) const
    {
        EXPECT_TRUE(line.contractFault.isEmpty()) << what << ": " << line.contractFault.toStdString();
    }
    // Every state some line of the sample ends in, the cleared one included.
    std::set<qint32> sampleStates()
    {
        std::set<qint32> states;
        highlighter->ClearScanState();
        states.insert(highlighter->ScanState());
        for (const ScannedLine& l : scanLines(*highlighter, sampleLines())) states.insert(l.endState);
        return states;
    }

    std::unique_ptr<TCustomHighlighter> highlighter;
};

std::string memberName(const ::testing::TestParamInfo<HighlighterRegistry::Member>& info)
{
    return info.param.className;
}

TEST_P(FamilyMember, SampleMatchesItsReferenceListing)
{
    const QString samplePath = samplesFolder() + '/' + className() + ".sample";
    const QString referencePath = samplesFolder() + '/' + className() + ".tokens";
    ASSERT_TRUE(QFileInfo::exists(samplePath)) << "every member needs a sample: " << samplePath.toStdString();
    const QList<QByteArray> lines = sampleLines();
    const std::vector<ScannedLine> scanned = scanLines(*highlighter, lines);
    for (const ScannedLine& l : scanned) expectContract(l, "sample");
    const QByteArray listing = referenceListing(highlighter->LanguageTitle(), lines, scanned);

    if (regenerating()) {
        WriteFileBytes(referencePath, listing);
        std::printf("regenerated %s\n", qPrintable(referencePath));
    }
    const QByteArray reference = ReadFileBytes(referencePath);
    ASSERT_FALSE(reference.isEmpty()) << "no reference listing; run scripts/regen-highlight-refs and review "
                                      << referencePath.toStdString();
    EXPECT_EQ(listing.toStdString(), reference.toStdString())
        << "the tokens differ from " << referencePath.toStdString()
        << "; after a deliberate change run scripts/regen-highlight-refs and review the difference";

    // The sample shows every attribute some rule produces.
    std::set<QString> seen;
    for (const ScannedLine& l : scanned)
        for (const Token& t : l.tokens) seen.insert(t.attribute);
    // <Class>.unproduced beside the sample lists, one per line, the attributes that no
    // rule of the language produces.
    QStringList exempt;
    QFile unproduced(samplesFolder() + "/" + className() + ".unproduced");
    if (unproduced.open(QIODevice::ReadOnly))
        exempt = QString::fromUtf8(unproduced.readAll()).split('\n', Qt::SkipEmptyParts);
    for (QString& name : exempt) name = name.trimmed();
    for (int i = 0; i < highlighter->AttributeCount(); ++i) {
        const QString name = highlighter->AttributeAt(i)->name();
        if (exempt.contains(name))
            continue;
        EXPECT_TRUE(seen.count(name)) << "the sample produces no \"" << name.toStdString() << "\" token";
    }
}

TEST_P(FamilyMember, DescribesItselfForTheCatalogue)
{
    EXPECT_NE(highlighter->LanguageTitle(), "<Unknown>");
    const QString filter = highlighter->DefaultFilter();
    EXPECT_TRUE(filter.isEmpty() || filter.contains('|')) << filter.toStdString();
    for (int role = 0; role < 6; ++role) {
        THighlighterAttributes* a = highlighter->DefaultAttribute(role);
        if (a) {
            EXPECT_EQ(highlighter->attributeByName(a->name()), a) << "role " << role;
        }
    }
    EXPECT_EQ(highlighter->DefaultAttribute(6), nullptr);
    // The options preview shows the sample text; it must scan within the contract.
    for (const ScannedLine& l : scanLines(*highlighter, highlighter->SampleText().split('\n')))
        expectContract(l, "SampleText");
}

// Lines scanned one at a time from the stored state of the line before, in a scrambled
// order and with other lines scanned in between, give exactly the tokens of a scan in
// sequence: the state word carries everything that crosses a line.
TEST_P(FamilyMember, ScanningFromStoredStatesEqualsScanningInSequence)
{
    std::mt19937 rng(7);
    QList<QByteArrayList> documents = {sampleLines()};
    // Shuffled and spliced sample lines put every construct at the start and end of lines.
    for (int d = 0; d < 4; ++d) {
        QByteArrayList doc;
        const QList<QByteArray> sample = sampleLines();
        for (int i = 0; i < 60 && !sample.isEmpty(); ++i) {
            const QByteArray& a = sample[int(rng() % sample.size())];
            const QByteArray& b = sample[int(rng() % sample.size())];
            doc << a.left(int(rng() % (a.size() + 1))) + b.mid(int(rng() % (b.size() + 1)));
        }
        documents << doc;
    }
    for (const QByteArrayList& doc : documents) {
        const std::vector<ScannedLine> sequential = scanLines(*highlighter, doc);
        std::vector<int> order(size_t(doc.size()));
        for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::shuffle(order.begin(), order.end(), rng);
        for (int i : order) {
            scanLine(*highlighter, doc[int(rng() % doc.size())], 0);   // leaves the object elsewhere
            if (i == 0) highlighter->ClearScanState();
            else highlighter->RestoreScanState(sequential[size_t(i - 1)].endState);
            const ScannedLine alone = scanLine(*highlighter, doc[i], i);
            expectContract(alone, "scrambled order");
            ASSERT_TRUE(alone.tokens == sequential[size_t(i)].tokens) << "line " << i + 1 << ": " << doc[i].toStdString();
            ASSERT_EQ(alone.endState, sequential[size_t(i)].endState) << "line " << i + 1;
        }
        // The buffer's stored states after RescanAllRanges are the same ones.
        TEditorStringList lines;
        lines.Assign(doc);
        RescanAllRanges(lines, *highlighter);
        for (int i = 0; i < lines.Count(); ++i)
            ASSERT_EQ(lines.LineRange(i), sequential[size_t(i)].endState) << "line " << i + 1;
    }
}

// Every prefix of every sample line, from every state the sample reaches: each construct
// cut off at every position, which is where unterminated forms break scanners. The lines
// sit against an inaccessible page on either side.
TEST_P(FamilyMember, CutOffConstructsStayWithinTheLine)
{
    const std::set<qint32> states = sampleStates();
    for (const QByteArray& line : sampleLines()) {
        for (int cut = 0; cut <= line.size(); ++cut) {
            for (GuardedBytes::Side side : {GuardedBytes::GuardAfter, GuardedBytes::GuardBefore}) {
                const GuardedBytes guarded(QByteArrayView(line).first(cut), side);
                for (qint32 state : states) {
                    highlighter->RestoreScanState(state);
                    const ScannedLine s = scanLine(*highlighter, guarded.view(), 0);
                    ASSERT_TRUE(s.contractFault.isEmpty())
                        << s.contractFault.toStdString() << " in \"" << line.left(cut).toStdString()
                        << "\" from state " << state;
                }
            }
        }
    }
}

TEST_P(FamilyMember, HostileBytesNeitherCrashNorReadPastTheLine)
{
    const std::set<qint32> states = sampleStates();
    std::mt19937 rng(99);
    QByteArrayList lines;
    for (int i = 0; i < 200; ++i) {
        QByteArray random(int(rng() % 120), Qt::Uninitialized);
        for (char& c : random) c = char(rng());
        lines << random;
    }
    // Printable noise, where the language's own punctuation meets itself.
    for (int i = 0; i < 200; ++i) {
        QByteArray noise(int(rng() % 80), Qt::Uninitialized);
        for (char& c : noise) c = char(0x20 + rng() % 0x5F);
        lines << noise;
    }
    lines << QByteArray(40, '\0') << QByteArray("a\0\"b\0'c\0/*\0", 12) << QByteArray("\0#\0", 3);
    lines << "\xC3" << "\xE2\x82" << "\xF0\x9F\x98" << "\xED\xA0\x80" << "\xC0\xAF" << "\xFF\xFE\xFD"
          << "x\x80y\xBFz" << "\"\xE9\xE8\"" << "'\xF4\x90\x80\x80'";
    for (const QByteArray& line : lines) {
        const GuardedBytes guarded(line, GuardedBytes::GuardAfter);
        for (qint32 state : states) {
            highlighter->RestoreScanState(state);
            const ScannedLine s = scanLine(*highlighter, guarded.view(), 0);
            ASSERT_TRUE(s.contractFault.isEmpty()) << s.contractFault.toStdString() << " from state " << state;
        }
    }
}

TEST_P(FamilyMember, MegabyteLinesScanToTheirEnd)
{
    constexpr int Size = 1 << 20;
    std::mt19937 rng(5);
    QByteArray random(Size, Qt::Uninitialized);
    for (char& c : random) c = char(rng());
    QByteArray sampleRun;
    const QByteArray sample = sampleLines().join(' ');
    while (!sample.isEmpty() && sampleRun.size() < Size) sampleRun += sample;
    const QByteArray lines[] = {
        random, sampleRun.left(Size), QByteArray(Size, 'a'), QByteArray(Size, '9'), QByteArray(Size, ' '),
        '"' + QByteArray(Size, 'x'), '\'' + QByteArray(Size, 'x'), QByteArray(Size, '/'), QByteArray(Size, '*'),
        QByteArray(Size, '#'), QByteArray(Size, '<'), QByteArray(Size, '{'), QByteArray(Size, '\\'),
        QByteArray(Size, '\0'), QByteArray(Size, char(0xE9)),
    };
    const std::set<qint32> states = sampleStates();
    for (const QByteArray& line : lines) {
        const GuardedBytes guarded(line, GuardedBytes::GuardAfter);
        for (qint32 state : states) {
            highlighter->RestoreScanState(state);
            const ScannedLine s = scanLine(*highlighter, guarded.view(), 0, false);
            ASSERT_TRUE(s.contractFault.isEmpty())
                << s.contractFault.toStdString() << " in a line of " << line.left(8).toHex().toStdString() << "...";
        }
    }
}

TEST_P(FamilyMember, EmptyLineHasOnlyTheEndOfLineToken)
{
    for (qint32 state : sampleStates()) {
        highlighter->RestoreScanState(state);
        const ScannedLine s = scanLine(*highlighter, QByteArrayView(), 0);
        expectContract(s, "empty line");
        EXPECT_EQ(s.tokens.size(), 1u) << "from state " << state;
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, FamilyMember, ::testing::ValuesIn(HighlighterRegistry::members().begin(),
                                                                      HighlighterRegistry::members().end()),
                         memberName);

TEST(HighlighterRegistry, EveryMemberHasItsOwnDisplayNameAndSample)
{
    std::set<QString> names;
    for (const auto& member : HighlighterRegistry::createAll()) {
        const QString name = highlighterDisplayName(*member);
        EXPECT_TRUE(names.insert(name).second) << "two members are called " << name.toStdString();
    }
    EXPECT_EQ(names.size(), HighlighterRegistry::members().size());
    // Samples and references of members that are no longer registered are stale.
    std::set<QString> classes;
    for (const auto& m : HighlighterRegistry::members()) classes.insert(QString::fromLatin1(m.className));
    for (const QFileInfo& f : QDir(samplesFolder()).entryInfoList(QDir::Files))
        EXPECT_TRUE(classes.count(f.completeBaseName())) << "no registered member for " << f.fileName().toStdString();
}

} // namespace
