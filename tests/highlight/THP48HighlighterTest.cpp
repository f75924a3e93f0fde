// Tests of the HP48 highlighter: the base range a text begins in and the mode carried from line to line.
#include "HighlightTestSupport.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/languages/THP48Highlighter.h"

#include <gtest/gtest.h>

namespace {

using H = THP48Highlighter;

// "kind:text | ..." of a scanned line, without the end-of-line token.
std::string describe(const ScannedLine& line)
{
    std::string text;
    for (size_t i = 0; i + 1 < line.tokens.size(); ++i)
        text += std::to_string(line.tokens[i].kind) + ":" + line.tokens[i].text.toStdString() + " | ";
    return text;
}

// The base range decides how words are classed. "DUP" is an RPL key but an ordinary word in SASM
// and Asm, while "A=0" is a key only in the assemblers. Since the line holds no switching word, it
// ends in the state it started in. In the expected strings, the two-blank run is the kind-0 token.
TEST(THP48Highlighter, ATextBeginsInTheBaseRange)
{
    struct Row {
        const char* what;
        H::TRangeMode base;
        std::string tokens;
    } rows[] = {
        {"RPL keys and words", H::rsRpl,
         std::to_string(H::RplKey) + ":DUP | 0:   | " + std::to_string(H::Rpl) + ":A=0 | "},
        {"SASM words and keys", H::rsSAsm,
         std::to_string(H::SAsm) + ":DUP | 0:   | " + std::to_string(H::SAsmKey) + ":A=0 | "},
        {"Asm words and keys", H::rsAsm,
         std::to_string(H::Asm) + ":DUP | 0:   | " + std::to_string(H::AsmKey) + ":A=0 | "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        H h;
        h.SetBaseRange(r.base);
        // ClearScanState is called after SetBaseRange because the cleared state, state(base,
        // NoComment), depends on the base range.
        h.ClearScanState();
        EXPECT_EQ(h.ScanState(), H::state(r.base, H::NoComment));
        const ScannedLine line = scanLine(h, "DUP  A=0", 0);
        ASSERT_TRUE(line.contractFault.isEmpty()) << line.contractFault.toStdString();
        EXPECT_EQ(describe(line), r.tokens);
        EXPECT_EQ(line.endState, H::state(r.base, H::NoComment));
    }
    // A highlighter made for a frame starts in the RPL range.
    auto framed = createFrameHighlighter<THP48Highlighter>();
    EXPECT_EQ(static_cast<H&>(*framed).BaseRange(), H::rsRpl);
}

// Counts each change notification in the int passed as owner.
void countChange(void* owner, THighlighterAttributes*)
{
    ++*static_cast<int*>(owner);
}

// Notification fires only when the base range actually differs, so setting rsSAsm twice counts
// once.
TEST(THP48Highlighter, ChangingTheBaseRangeAsksEditorsToRescan)
{
    H h;
    int changes = 0;
    h.addChangeListener(&countChange, &changes);
    h.SetBaseRange(H::rsSAsm);
    EXPECT_EQ(changes, 1);
    h.SetBaseRange(H::rsSAsm);
    EXPECT_EQ(changes, 1) << "the same base range is no change";
    h.SetBaseRange(H::rsRpl);
    EXPECT_EQ(changes, 2);
}

// The mode each line leaves for the next: switching words take effect in the modes they
// belong to, and not inside comments.
TEST(THP48Highlighter, SwitchingWordsSetTheModeOfTheFollowingLines)
{
    // startState and endState pack the mode and the open comment kind through H::state.
    struct Row {
        const char* what;
        qint32 startState;
        QByteArray line;
        qint32 endState;
    } rows[] = {
        {"ASSEMBLE enters SASM", H::state(H::rsRpl, H::NoComment), "ASSEMBLE", H::state(H::rsSAsm, H::NoComment)},
        {"CODE enters SASM", H::state(H::rsRpl, H::NoComment), "  CODE  ", H::state(H::rsSAsm, H::NoComment)},
        {"ASSEMBLEM enters Asm", H::state(H::rsRpl, H::NoComment), "ASSEMBLEM", H::state(H::rsAsm, H::NoComment)},
        {"CODEM enters Asm", H::state(H::rsRpl, H::NoComment), "DUP CODEM", H::state(H::rsAsm, H::NoComment)},
        {"RPL leaves SASM", H::state(H::rsSAsm, H::NoComment), "RTN RPL", H::state(H::rsRpl, H::NoComment)},
        {"!RPL leaves Asm", H::state(H::rsAsm, H::NoComment), "!RPL", H::state(H::rsRpl, H::NoComment)},
        {"ENDCODE leaves SASM", H::state(H::rsSAsm, H::NoComment), "ENDCODE", H::state(H::rsRpl, H::NoComment)},
        {"the last switch of a line counts", H::state(H::rsRpl, H::NoComment), "CODE ENDCODE ASSEMBLEM",
         H::state(H::rsAsm, H::NoComment)},
        {"RPL in RPL is an ordinary word", H::state(H::rsRpl, H::NoComment), "RPL", H::state(H::rsRpl, H::NoComment)},
        {"CODE in SASM is an ordinary word", H::state(H::rsSAsm, H::NoComment), "CODE", H::state(H::rsSAsm, H::NoComment)},
        {"a switching word must be the whole word", H::state(H::rsRpl, H::NoComment), "CODEX xCODE",
         H::state(H::rsRpl, H::NoComment)},
        {"no switch inside an RPL comment", H::state(H::rsRpl, H::NoComment), "( CODE", H::state(H::rsRpl, H::ParenComment)},
        {"no switch inside an assembler comment", H::state(H::rsAsm, H::NoComment), "A=0 % RPL",
         H::state(H::rsAsm, H::NoComment)},
        {"a comment closes and the switch after it counts", H::state(H::rsSAsm, H::SlashComment), "*/ RPL",
         H::state(H::rsRpl, H::NoComment)},
        {"an RPL comment opens only standing alone", H::state(H::rsRpl, H::NoComment), "(x CODE",
         H::state(H::rsSAsm, H::NoComment)},
        {"(* opens an assembler comment only standing alone", H::state(H::rsAsm, H::NoComment), "(*x !RPL",
         H::state(H::rsRpl, H::NoComment)},
        {"an empty line keeps the open comment", H::state(H::rsAsm, H::StarComment), "", H::state(H::rsAsm, H::StarComment)},
    };
    // One highlighter serves every row. Restoring each row's start state keeps earlier rows from
    // affecting later ones.
    H h;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        h.RestoreScanState(r.startState);
        const ScannedLine line = scanLine(h, r.line, 0);
        ASSERT_TRUE(line.contractFault.isEmpty()) << line.contractFault.toStdString();
        // On a mismatch the message prints the tokens, so a word scanned as a comment is easy to
        // spot.
        EXPECT_EQ(line.endState, r.endState) << describe(line);
    }
}

} // namespace
