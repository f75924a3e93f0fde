// The x86 assembly language highlighter.
#include "highlight/languages/TAsmHighlighter.h"

#include "highlight/HighlighterRegistry.h"

namespace {

// The general, segment, control and debug registers, and the x87, MMX and SSE ones.
constexpr char Registers[] =
    "ah al ax bh bl bp bx ch cl cr0 cr2 cr3 cs cx dh di dl dr0 dr1 dr2 dr3 ds dx eax ebp ebx ecx "
    "edi edx es esi esp fs gs mm0 mm1 mm2 mm3 mm4 mm5 mm6 mm7 si sp ss st xmm0 xmm1 xmm2 xmm3 xmm4 "
    "xmm5 xmm6 xmm7";
// The instructions of the 8086 up to the Pentium II: the x87, MMX and the fast system calls included.
constexpr char Instructions[] =
    "aaa aad aam aas adc add and bound bsf bsr bswap bt btc btr bts call cbw cdq clc cld cli cmc "
    "cmova cmovae cmovb cmovbe cmove cmovg cmovge cmovl cmovle cmovne cmp cmps cmpsb cmpsd cmpsw "
    "cmpxchg cmpxchg8b cpuid cwd cwde daa das dec div emms enter f2xm1 fabs fadd faddp fbld fbstp "
    "fchs fclex fcom fcomp fcompp fcos fdiv fdivp fdivr fdivrp fiadd ficom ficomp fidiv fidivr fild "
    "fimul finit fist fistp fisub fisubr fld fld1 fldcw fldpi fldz fmul fmulp fnclex fninit fnop "
    "fnstcw fnstsw fpatan fprem fptan frndint fscale fsin fsincos fsqrt fst fstcw fstp fstsw fsub "
    "fsubp fsubr fsubrp ftst fucom fucomp fucompp fwait fxam fxch fyl2x hlt idiv imul in inc ins "
    "insb insd insw int into invd invlpg iret iretd ja jae jb jbe jc jcxz je jecxz jg jge jl jle "
    "jmp jne jno jnp jns jnz jo jp js jz lahf lar lds lea leave les lfs lgdt lgs lidt lldt lmsw "
    "lock lods lodsb lodsd lodsw loop loope loopne loopnz loopz lsl lss ltr mov movd movq movs "
    "movsb movsd movsw movsx movzx mul neg nop not or out outs outsb outsd outsw packssdw packsswb "
    "packuswb paddb paddd paddsb paddsw paddusb paddusw paddw pand pandn pcmpeqb pcmpeqd pcmpeqw "
    "pcmpgtb pcmpgtd pcmpgtw pmaddwd pmulhw pmullw pop popa popad popf popfd por pslld psllq psllw "
    "psrad psraw psrld psrlq psrlw psubb psubd psubsb psubsw psubusb psubusw psubw punpckhbw "
    "punpckhdq punpckhwd punpcklbw punpckldq punpcklwd push pusha pushad pushf pushfd pxor rcl rcr "
    "rdmsr rdpmc rdtsc rep repe repne repnz repz ret retf retn rol ror sahf sal sar sbb scas scasb "
    "scasd scasw seta setae setb setbe setc sete setg setge setl setle setne setno setnp setns "
    "setnz seto setp sets setz sgdt shl shld shr shrd sidt sldt smsw stc std sti stos stosb stosd "
    "stosw str sub sysenter sysexit test verr verw wait wbinvd wrmsr xadd xchg xlat xlatb xor";

// Handed to the keyword table's constructor together with the folding hash and WordChars.
constexpr int BucketCount = 251;
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Names may use "_", "@", "$" and "?" besides letters and digits (@@loop, size?).
constexpr ByteSet WordChars = Letters | Digits | ByteSet::of("_@$?");
// numberRule scans these even without a prefix, so "0FFh" and "1010b" stay whole.
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// Covers the space and the control bytes from 1 upward.
constexpr ByteSet Blanks = ByteSet::range(1, 32);

// Returned by SampleText; it shows a procedure, an "@@" label, a radix-suffixed number and both
// kinds of quotes.
constexpr char Sample[] =
    "; Copies a zero-terminated string\n"
    "        .model  small\n"
    "        .code\n"
    "strcpy  proc    near\n"
    "        push    si                  ; keep the caller's registers\n"
    "        push    di\n"
    "        cld\n"
    "@@next: lodsb\n"
    "        stosb\n"
    "        test    al, 0FFh\n"
    "        jnz     @@next\n"
    "        pop     di\n"
    "        pop     si\n"
    "        ret\n"
    "strcpy  endp\n"
    "message db      'Done', 13, 10, \"$\"\n";

} // namespace

// Any byte not given a rule below, 0 and 0x7F to 0xFF included, becomes a symbol through
// symbolRule, the default passed to rules_.
TAsmHighlighter::TAsmHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TAsmHighlighter::symbolRule),
      keywords_(BucketCount, &KeywordHashEntryList::foldedHash, WordChars, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), ClNone, ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number")));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("x86 Assembly Files (*.asm)|*.asm"));

    // Registers and instructions share the Keyword kind, so both get the same colour.
    keywords_.addWords(Registers, Keyword);
    keywords_.addWords(Instructions, Keyword);

    rules_.set(Blanks, &TAsmHighlighter::spaceRule);
    // Digits are left out of the start set, so "0FFh" goes to numberRule; the lists hold no dotted
    // words, so a directive such as ".model" comes out as an identifier.
    rules_.set(Letters | ByteSet::of("_@$?."), &TAsmHighlighter::wordRule);
    rules_.set(Digits, &TAsmHighlighter::numberRule);
    rules_.set("\"'", &TAsmHighlighter::stringRule);
    // ";" and "#" both start a comment that runs to the line's end.
    rules_.set(";#", &TAsmHighlighter::commentRule);
    rules_.set('/', &TAsmHighlighter::slashRule);
}

THighlighterAttributes* TAsmHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    case darSymbol: return symbolAttribute_;
    default: return nullptr;
    }
}

ByteSet TAsmHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TAsmHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// True for any register or instruction.
bool TAsmHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TAsmHighlighter::Advance()
{
    // No state is kept, so each line is scanned on its own.
    tokenStart_ = run_;
    if (atEnd())
        endOfLine();
    else
        rules_.run(*this, current());
}

void TAsmHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A name, or a directive such as .model when it starts with "."; a "." before
// anything but a letter is a symbol.
void TAsmHighlighter::wordRule()
{
    // For ".5" the dot is a symbol and the "5" is scanned next as a number.
    if (current() == '.' && !Letters.contains(at(run_ + 1))) {
        symbolRule();
        return;
    }
    // The scan starts after the first byte, so a leading "." is kept in the token even though
    // WordChars lacks it; "@@next:" stops at ":", which then becomes a symbol.
    const qsizetype end = skip(run_ + 1, WordChars);
    tokenKind_ = keywords_.find(line_ + run_, end - run_) >= 0 ? Keyword : Identifier;
    run_ = end;
}

// Decimal numbers, 0x1F, and numbers with a radix suffix: 0FFh, 1010b, 17o, 17q.
// Hexadecimal digits are taken throughout, so that the suffix decides.
void TAsmHighlighter::numberRule()
{
    // The kind is set first, so every path out of this rule yields a number.
    tokenKind_ = Number;
    if (hexPrefixAt(run_)) {
        run_ = skip(run_ + 2, HexDigits);
        return;
    }
    // For "0FFh" the scan takes "0FF" and then the "h"; for "1010b" the "b" is itself a
    // hexadecimal digit and is already taken, as is the "d" of "12d".
    run_ = skip(run_, HexDigits);
    const uchar suffix = current();
    // "17o" and "17q" end after the suffix, and any other byte ends the number without being
    // taken.
    if (suffix == 'h' || suffix == 'H' || suffix == 'o' || suffix == 'O' || suffix == 'q' || suffix == 'Q')
        ++run_;
}

void TAsmHighlighter::stringRule()
{
    // The opening quote is the delimiter, so a "..." string and a '...' string each close only on
    // their own quote.
    delimited(line_[run_], String);
}

void TAsmHighlighter::commentRule()
{
    toLineEnd(Comment);
}

void TAsmHighlighter::slashRule()
{
    // "//" starts a comment to the line's end, and a lone "/" is a symbol.
    if (at(run_ + 1) == '/')
        toLineEnd(Comment);
    else
        symbolRule();
}

void TAsmHighlighter::symbolRule()
{
    // Also the default rule for every byte not given a rule in the constructor.
    oneChar(Symbol);
}

// Builds the highlighter with no further defaults applied.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TAsmHighlighter>()
{
    return std::make_unique<TAsmHighlighter>();
}
