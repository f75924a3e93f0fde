// Tests of the Object Pascal highlighter: the language version, asm blocks and nested comment states.
#include "HighlightTestSupport.h"

#include "highlight/languages/TPasHighlighter.h"

#include <gtest/gtest.h>

namespace {

using P = TPasHighlighter;

// Scans the lines in sequence from the cleared state, each from the state the line
// before ended in.
TEST(TPasHighlighter, WordsBecomeKeywordsAtTheStepThatIntroducedThem)
{
    // Each row gives a word and the first version at which it must be a keyword. "ASM" and "Try"
    // check that the lookup ignores case.
    struct Row {
        const char* word;
        TPasVersion introduced;
    } rows[] = {
        {"begin", pvVersion1}, {"ASM", pvVersion1}, {"class", pvVersion2}, {"Try", pvVersion2},
        {"resourcestring", pvVersion3}, {"threadvar", pvVersion3}, {"overload", pvVersion4},
        {"reintroduce", pvVersion4}, {"varargs", pvVersion5}, {"deprecated", pvVersion6}, {"platform", pvVersion6},
    };
    TPasHighlighter h;
    EXPECT_EQ(h.PasVersion(), pvVersion6) << "the newest step enables every word";
    for (const Row& r : rows) {
        for (int v = pvVersion1; v <= pvVersion6; ++v) {
            h.SetPasVersion(TPasVersion(v));
            // Every version is tried for each word, so the word must be no keyword before its
            // version and a keyword from that version on.
            EXPECT_EQ(h.isKeyword(r.word), v >= r.introduced) << r.word << " at step " << v + 1;
        }
    }
    int words = 0;
    // The keyword lists of the six versions must hold 107 entries together, so adding or dropping
    // a word in any list makes this check fail.
    for (int v = pvVersion1; v <= pvVersion6; ++v) words += int(P::keywordsOf(TPasVersion(v)).size());
    EXPECT_EQ(words, 107);
}

TEST(TPasHighlighter, TheOldestVersionHasNoLineComments)
{
    TPasHighlighter h;
    int notified = 0;
    // The listener counts notifications through the owner pointer, so moving from the default
    // pvVersion6 to pvVersion1 must fire exactly one.
    h.addChangeListener([](void* owner, THighlighterAttributes*) { ++*static_cast<int*>(owner); }, &notified);
    h.SetPasVersion(pvVersion1);
    EXPECT_EQ(notified, 1) << "the editors must re-scan";
    // At pvVersion1 "//" is two Symbol tokens. From pvVersion2 on it starts a Comment that runs to
    // the end of the line.
    expectDocument(h, "oldest", {
        {"a // b", {{P::Identifier, "a"}, {P::Space, " "}, {P::Symbol, "/"}, {P::Symbol, "/"}, {P::Space, " "},
                    {P::Identifier, "b"}}, P::Normal},
    });
    h.SetPasVersion(pvVersion2);
    expectDocument(h, "second", {
        {"a // b", {{P::Identifier, "a"}, {P::Space, " "}, {P::Comment, "// b"}}, P::Normal},
    });
}

TEST(TPasHighlighter, AsmBlocksRunToTheirEndAcrossComments)
{
    TPasHighlighter h;
    // After "asm", words are Assembler until "END" in any case. A brace or paren comment inside
    // the block adds its bit to InAsm, so an "end" inside the comment closes nothing and the block
    // resumes once the comment ends. A "//" comment ends with its line.
    expectDocument(h, "an asm block", {
        {"asm mov eax,1", {{P::Keyword, "asm"}, {P::Space, " "}, {P::Assembler, "mov"}, {P::Space, " "},
                           {P::Assembler, "eax"}, {P::Assembler, ",1"}}, P::InAsm},
        {"  { end", {{P::Space, "  "}, {P::Comment, "{ end"}}, P::InAsm | P::BraceComment},
        {"  } (* end", {{P::Comment, "  }"}, {P::Space, " "}, {P::Comment, "(* end"}}, P::InAsm | P::ParenComment},
        {"*) // end", {{P::Comment, "*)"}, {P::Space, " "}, {P::Comment, "// end"}}, P::InAsm},
        {"", {}, P::InAsm},
        {"  END; x", {{P::Space, "  "}, {P::Keyword, "END"}, {P::Symbol, ";"}, {P::Space, " "}, {P::Identifier, "x"}},
         P::Normal},
    });
    // "{$" opens a Directive that carries over as BraceDirective until "}". "(*)" opens a comment
    // without closing it, and "''" is a quote inside a string. "#13" and "#$0A" are Character
    // tokens and "$FF" is Hexadecimal.
    expectDocument(h, "directives and comments", {
        {"{$IFDEF X", {{P::Directive, "{$IFDEF X"}}, P::BraceDirective},
        {"} (*) x *) 'it''s' #13#$0A $FF", {{P::Directive, "}"}, {P::Space, " "}, {P::Comment, "(*) x *)"},
                                            {P::Space, " "}, {P::String, "'it''s'"}, {P::Space, " "},
                                            {P::Character, "#13"}, {P::Character, "#$0A"}, {P::Space, " "},
                                            {P::Hexadecimal, "$FF"}}, P::Normal},
    });
}

} // namespace
