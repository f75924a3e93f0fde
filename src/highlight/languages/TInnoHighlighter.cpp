// The Inno Setup script highlighter.
#include "highlight/languages/TInnoHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// These go into keywords_ with the Keyword kind, so a directive or entry parameter such as AppName
// or DestDir is colored as a reserved word.
constexpr std::string_view DirectivesAndParameters[] = {
    "AfterInstall", "AllowCancelDuringInstall", "AllowNoIcons", "AllowRootDirectory",
    "AlwaysRestart", "AlwaysShowComponentsList", "AlwaysShowDirOnReadyPage",
    "AlwaysUsePersonalGroup", "AppComments", "AppContact", "AppCopyright", "AppendDefaultDirName",
    "AppId", "AppModifyPath", "AppMutex", "AppName", "AppPublisher", "AppPublisherURL",
    "AppReadmeFile", "AppSupportURL", "AppUpdatesURL", "AppVerName", "AppVersion",
    "ArchitecturesAllowed", "ArchitecturesInstallIn64BitMode", "Attribs", "BackColor", "BackColor2",
    "BackSolid", "BeforeInstall", "ChangesAssociations", "ChangesEnvironment", "Check", "Comment",
    "Components", "Compression", "CreateAppDir", "CreateUninstallRegKey", "DefaultDirName",
    "DefaultGroupName", "Description", "DestDir", "DestName", "DirExistsWarning", "DisableDirPage",
    "DisableFinishedPage", "DisableProgramGroupPage", "DisableReadyMemo", "DisableReadyPage",
    "DisableStartupPrompt", "DiskSliceSize", "DiskSpanning", "EnableDirDoesntExistWarning",
    "Encryption", "Excludes", "ExternalSize", "ExtraDiskSpaceRequired", "Filename", "Flags",
    "FontInstall", "GroupDescription", "HotKey", "IconFilename", "IconIndex", "InfoAfterFile",
    "InfoBeforeFile", "InternalCompressLevel", "Key", "LanguageDetectionMethod", "Languages",
    "LicenseFile", "MessagesFile", "MinVersion", "Name", "OnlyBelowVersion", "OutputBaseFilename",
    "OutputDir", "Parameters", "Password", "Permissions", "PrivilegesRequired",
    "RestartIfNeededByRun", "Root", "RunOnceId", "Section", "SetupIconFile", "SetupLogging",
    "ShowLanguageDialog", "SolidCompression", "Source", "SourceDir", "StatusMsg", "String",
    "Subkey", "Tasks", "TimeStampsInUTC", "Type", "Types", "Uninstallable", "UninstallDisplayIcon",
    "UninstallDisplayName", "UninstallFilesDir", "UninstallLogMode", "UsePreviousAppDir",
    "UsePreviousGroup", "UsePreviousSetupType", "UsePreviousTasks", "UsePreviousUserInfo",
    "UserInfoPage", "ValueData", "ValueName", "ValueType", "Verb", "VersionInfoVersion",
    "WizardImageFile", "WizardSmallImageFile", "WorkingDir",
};
// These go into keywords_ with the Directive kind, the same kind braceRule gives a whole {app}
// constant, so bare flag words like ignoreversion share its color.
constexpr std::string_view ConstantsAndFlags[] = {
    "app", "cf", "cf32", "cf64", "cmd", "code", "commonappdata", "commondesktop", "commondocs",
    "commonprograms", "commonstartmenu", "commonstartup", "comparetimestamp", "computername",
    "confirmoverwrite", "createallsubdirs", "createvalueifdoesntexist", "dao", "deleteafterinstall",
    "dontcopy", "exclusive", "external", "fixed", "fonts", "group", "groupname", "hwnd",
    "ignoreversion", "ini", "iscustom", "isreadme", "language", "localappdata", "noerror", "nowait",
    "onlyifdoesntexist", "pf", "pf32", "pf64", "postinstall", "preservestringtype", "promptifolder",
    "quicklaunch", "recursesubdirs", "regserver", "replacesameversion", "restart", "restartreplace",
    "runhidden", "sd", "sendto", "sharedfile", "shellexec", "skipifsilent", "src", "srcexe", "sys",
    "syswow64", "tmp", "unchecked", "uninsdeletekey", "uninsdeletekeyifempty", "uninsdeletevalue",
    "uninsneveruninstall", "uninstallexe", "userappdata", "userdesktop", "userdocs", "username",
    "userprograms", "userstartmenu", "userstartup", "win",
};
// Only codeKeywords_ holds these, and it is used only while state_ is Code; a word such as begin
// outside [Code] is an identifier.
constexpr std::string_view CodeWords[] = {
    "and", "array", "as", "begin", "case", "class", "const", "div", "do", "downto", "else", "end",
    "except", "external", "finally", "for", "forward", "function", "if", "in", "is", "label", "mod",
    "nil", "not", "of", "or", "out", "procedure", "program", "record", "repeat", "set", "shl", "shr",
    "then", "to", "try", "type", "until", "uses", "var", "while", "with", "xor",
};
// These checks stop the build when a list loses its case-insensitive order or gains a duplicate,
// or when a word is added to or dropped from the two setup lists without updating the counts.
static_assert(isStrictlySortedIgnoringCase(CodeWords));
static_assert(std::size(DirectivesAndParameters) == 117);
static_assert(std::size(ConstantsAndFlags) == 73);
static_assert(isStrictlySortedIgnoringCase(DirectivesAndParameters));
static_assert(isStrictlySortedIgnoringCase(ConstantsAndFlags));

// Both keyword tables are built with this bucket count.
constexpr int BucketCount = 101;
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet Digits = ByteSet::range('0', '9');
// Bytes 1 to 32; byte 0 has its own invalidRule entry in both dispatch tables.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');

// The [Code] line switches the preview into Pascal Script, so its last five lines exercise
// codeRules_, the brace comment and the // comment.
constexpr char Sample[] =
    "; Installs the program and its read-me file\n"
    "#define AppVer \"1.5\"\n"
    "[Setup]\n"
    "AppName=Norvel\n"
    "AppVersion={#AppVer}\n"
    "DefaultDirName={pf}\\Norvel\n"
    "Compression=lzma\n"
    "\n"
    "[Files]\n"
    "Source: \"Norvel.exe\"; DestDir: \"{app}\"; Flags: ignoreversion\n"
    "Source: \"ReadMe.txt\"; DestDir: \"{app}\"; Flags: isreadme\n"
    "\n"
    "[Icons]\n"
    "Name: \"{group}\\Norvel\"; Filename: \"{app}\\Norvel.exe\"; IconIndex: 0\n"
    "\n"
    "[Code]\n"
    "{ runs before anything is installed }\n"
    "function InitializeSetup(): Boolean;\n"
    "begin\n"
    "  Result := MsgBox('Install Norvel?', mbConfirmation, MB_YESNO) = IDYES; // ask first\n"
    "end;\n";

} // namespace

// rules_ with keywords_ serve the setup sections, and codeRules_ with codeKeywords_ serve the
// [Code] section; both dispatch tables fall back to symbolRule.
TInnoHighlighter::TInnoHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TInnoHighlighter::symbolRule),
      codeRules_(&TInnoHighlighter::symbolRule),
      keywords_(BucketCount, &KeywordHashEntryList::foldedHash, WordChars, true),
      codeKeywords_(BucketCount, &KeywordHashEntryList::foldedHash, WordChars, true)
{
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Directive, addAttribute(QStringLiteral("Directive"), HtmlColor(0x008080), ClNone,
                                             fsBold | fsItalic));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Invalid, addAttribute(QStringLiteral("Illegal Char")));
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x800000)));
    setKindAttribute(Preprocessor, addAttribute(QStringLiteral("Preprocessor"), HtmlColor(0x808000), ClNone, fsBold));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    setKindAttribute(Section, addAttribute(QStringLiteral("Section"), HtmlColor(0xFF0000), ClNone, fsBold));
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x0000FF));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    finishAttributes();
    SetDefaultFilter(QStringLiteral("Inno Setup Scripts (*.iss)|*.iss"));

    // find returns the stored kind, so the two lists give Keyword and Directive from one table.
    for (std::string_view w : DirectivesAndParameters)
        keywords_.addWord(QByteArrayView(w.data(), qsizetype(w.size())), Keyword);
    for (std::string_view w : ConstantsAndFlags)
        keywords_.addWord(QByteArrayView(w.data(), qsizetype(w.size())), Directive);

    rules_.set(Blanks, &TInnoHighlighter::spaceRule);
    rules_.set(WordStart, &TInnoHighlighter::wordRule);
    // Bytes 0x80 to 0xFF start UTF-8 text or are illegal; highByteRule decides which.
    rules_.setRange(0x80, 0xFF, &TInnoHighlighter::highByteRule);
    rules_.set(Digits, &TInnoHighlighter::numberRule);
    rules_.set('"', &TInnoHighlighter::stringRule);
    // Semicolon, '[' and '#' depend on where they stand in the line, which their rules check.
    rules_.set(';', &TInnoHighlighter::semicolonRule);
    rules_.set('[', &TInnoHighlighter::sectionRule);
    rules_.set('#', &TInnoHighlighter::hashRule);
    rules_.set('{', &TInnoHighlighter::braceRule);
    rules_.set(uchar(0), &TInnoHighlighter::invalidRule);

    // The code table has no entry for ';' or '"', so in Pascal Script they are one-byte symbols.
    for (std::string_view w : CodeWords)
        codeKeywords_.addWord(QByteArrayView(w.data(), qsizetype(w.size())), Keyword);
    codeRules_.set(Blanks, &TInnoHighlighter::spaceRule);
    codeRules_.set(WordStart, &TInnoHighlighter::codeWordRule);
    codeRules_.setRange(0x80, 0xFF, &TInnoHighlighter::highByteRule);
    codeRules_.set(Digits, &TInnoHighlighter::codeNumberRule);
    codeRules_.set('$', &TInnoHighlighter::codeHexRule);
    codeRules_.set('\'', &TInnoHighlighter::codeStringRule);
    codeRules_.set('#', &TInnoHighlighter::codeHashRule);
    codeRules_.set('{', &TInnoHighlighter::codeBraceRule);
    codeRules_.set('(', &TInnoHighlighter::codeParenRule);
    codeRules_.set('/', &TInnoHighlighter::codeSlashRule);
    codeRules_.set('[', &TInnoHighlighter::codeSectionRule);
    codeRules_.set(uchar(0), &TInnoHighlighter::invalidRule);
}

std::span<const std::string_view> TInnoHighlighter::codeWords()
{
    return CodeWords;
}

std::span<const std::string_view> TInnoHighlighter::directivesAndParameters()
{
    return DirectivesAndParameters;
}

std::span<const std::string_view> TInnoHighlighter::constantsAndFlags()
{
    return ConstantsAndFlags;
}

THighlighterAttributes* TInnoHighlighter::DefaultAttribute(int role) const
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

ByteSet TInnoHighlighter::IdentifierCharSet() const
{
    return WordChars;
}

QByteArray TInnoHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// Only keywords_ is consulted, so Pascal words from CodeWords are not reported as keywords.
bool TInnoHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TInnoHighlighter::Advance()
{
    tokenStart_ = run_;
    // The line end is checked before the state, so Code and an open comment both carry over empty
    // lines unchanged.
    if (atEnd()) {
        endOfLine();
        return;
    }
    // Code stays set line after line until codeSectionRule meets another section header; any state
    // value other than these three is reset to Normal.
    switch (state_) {
    case Code:
        codeRules_.run(*this, uchar(line_[run_]));
        return;
    case BraceComment:
    case ParenComment:
        continueComment();
        return;
    default:
        state_ = Normal;
        rules_.run(*this, uchar(line_[run_]));
    }
}

void TInnoHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A word holding a character beyond ASCII (a UTF-8 sequence) is no keyword.
void TInnoHighlighter::wordRule()
{
    qsizetype end = run_;
    bool ascii = true;
    // end walks word bytes and whole multibyte characters; a lone high byte or any other byte ends
    // the word. AppName=Norvel stops at '=' and finds Keyword, while a word holding ö becomes an
    // Identifier without any lookup.
    while (end < length_) {
        const uchar c = uchar(line_[end]);
        if (WordChars.contains(c)) {
            ++end;
        } else if (c >= 0x80 && charLength(end) > 1) {
            end += charLength(end);
            ascii = false;
        } else {
            break;
        }
    }
    const int kind = ascii ? keywords_.find(line_ + run_, end - run_) : -1;
    tokenKind_ = kind >= 0 ? kind : Identifier;
    run_ = end;
}

// Text in UTF-8 is taken into words; a byte that starts no UTF-8 character is illegal.
void TInnoHighlighter::highByteRule()
{
    // A character longer than one byte starts a word; otherwise the one byte is an Invalid token.
    if (charLength(run_) > 1)
        wordRule();
    else
        invalidRule();
}

void TInnoHighlighter::numberRule()
{
    // Digits first, then fractionEnd extends from their end; a leading dot has no rule of its own
    // and is a symbol.
    run_ = fractionEnd(skip(run_, Digits));
    tokenKind_ = Number;
}

// A string ends at the next double quote that is not doubled, or at the line end.
void TInnoHighlighter::stringRule()
{
    doubledQuoteLiteral(String);
}

// ";" opens a comment only when nothing but blanks precedes it; elsewhere it separates
// the parameters of an entry.
void TInnoHighlighter::semicolonRule()
{
    // firstNonBlank decides: in "  ; note" the ';' is the first non-blank and opens a comment,
    // while the ';' between a Source: value and DestDir: is a symbol.
    if (run_ == firstNonBlank())
        toLineEnd(Comment);
    else
        symbolRule();
}

// A section header ("[Files]") begins its line; a "[" elsewhere is a symbol. [Code]
// switches to Pascal Script.
void TInnoHighlighter::sectionRule()
{
    if (run_ != firstNonBlank()) {
        symbolRule();
        return;
    }
    // The Code check is made before delimited moves run_, since it matches at the '['. Code is set
    // after the Section token, so the rest of this line and the following lines go through
    // codeRules_.
    const bool code = sectionIsCode();
    delimited(']', Section);
    if (code)
        state_ = Code;
}

bool TInnoHighlighter::sectionIsCode() const
{
    // The match includes the ']', so [Code] in any case is code, but [CodeX] is not.
    return matchAtIgnoringCase(run_, "[code]");
}

// A "#" that begins its line is a preprocessor line; elsewhere a symbol.
void TInnoHighlighter::hashRule()
{
    if (run_ == firstNonBlank())
        toLineEnd(Preprocessor);
    else
        symbolRule();
}

// A constant: "{" up to its matching "}", counting nested braces ({code:Get|{app}}), or
// to the line end; "{{" stands for a literal brace.
void TInnoHighlighter::braceRule()
{
    // A doubled brace is one two-byte Symbol token.
    if (at(run_ + 1) == '{') {
        run_ += 2;
        tokenKind_ = Symbol;
        return;
    }
    tokenKind_ = Directive;
    // depth is 1 after the opening brace. In {code:Get|{app}} it rises to 2 at the inner brace and
    // falls to 1 at the first '}', and the token ends after the second; with no matching brace it
    // runs to the line end.
    int depth = 0;
    while (run_ < length_) {
        const char c = line_[run_++];
        if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return;
        }
    }
}

// ---- the [Code] section ------------------------------------------------------------

void TInnoHighlighter::codeWordRule()
{
    wordOrKeyword(WordChars, codeKeywords_, Identifier);
}

// Digits with a fraction and an exponent.
void TInnoHighlighter::codeNumberRule()
{
    run_ = decimalEnd(run_);
    tokenKind_ = Number;
}

// "$" and hexadecimal digits; a "$" alone is a symbol.
void TInnoHighlighter::codeHexRule()
{
    // $1F is one Number token; when sigilRun reports false, the '$' is a symbol.
    if (!sigilRun(HexDigits, Number))
        symbolRule();
}

// Apostrophes, a doubled one standing for one, to the line end at most.
void TInnoHighlighter::codeStringRule()
{
    doubledQuoteLiteral(String);
}

// A "#" that begins its line is a preprocessor line, as in the other sections;
// elsewhere "#" and a decimal or "$" hexadecimal code is a character, part of a string.
void TInnoHighlighter::codeHashRule()
{
    if (run_ == firstNonBlank()) {
        toLineEnd(Preprocessor);
    } else if (at(run_ + 1) == '$' && HexDigits.contains(at(run_ + 2))) {
        run_ = skip(run_ + 2, HexDigits);
        tokenKind_ = String;
    } else if (!sigilRun(Digits, String)) {
        symbolRule();
    }
}

void TInnoHighlighter::codeBraceRule()
{
    // The opener is one byte; BraceComment tells continueComment to look for '}' on later lines.
    openSection(1, "}", Comment, BraceComment);
}

void TInnoHighlighter::codeParenRule()
{
    // Only "(*" opens a comment, two bytes long; '(' alone is a symbol.
    if (at(run_ + 1) == '*')
        openSection(2, "*)", Comment, ParenComment);
    else
        symbolRule();
}

void TInnoHighlighter::codeSlashRule()
{
    if (at(run_ + 1) == '/')
        toLineEnd(Comment);
    else
        symbolRule();
}

// A section header that begins its line ends the [Code] section; any other "[" is a
// symbol of the code (an index, a set).
void TInnoHighlighter::codeSectionRule()
{
    if (run_ != firstNonBlank()) {
        symbolRule();
        return;
    }
    const qsizetype close = find(run_ + 1, ']');
    // A header here needs a ']', nothing but blanks after it, only word bytes between the brackets
    // and at least one of them. So [Files] passes, while [1, 2] at the line start, [] and "[Setup]
    // ; note" stay symbols.
    if (close < 0 || skip(close + 1, Blanks) != length_
        || skip(run_ + 1, WordChars) != close || close == run_ + 1) {
        symbolRule();
        return;
    }
    const bool code = sectionIsCode();
    run_ = close + 1;
    tokenKind_ = Section;
    // A further [Code] header keeps Code; any other header returns to Normal, so later lines use
    // rules_.
    state_ = code ? Code : Normal;
}

// Inside a block comment of the [Code] section, through its end or to the line end.
void TInnoHighlighter::continueComment()
{
    // On the closer the state goes back to Code, not Normal, because these comments open only
    // inside [Code]; Advance has already handled the line end.
    if (sectionThrough(state_ == BraceComment ? std::string_view("}") : std::string_view("*)"), Comment))
        state_ = Code;
}

void TInnoHighlighter::symbolRule()
{
    // The default for every byte that neither table sets, in setup and code alike.
    oneByte(Symbol);
}

void TInnoHighlighter::invalidRule()
{
    // Used for byte 0, and by highByteRule for a high byte that starts no multibyte character.
    oneByte(Invalid);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TInnoHighlighter>()
{
    return std::make_unique<TInnoHighlighter>();
}
