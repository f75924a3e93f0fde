// The NSIS installer script highlighter.
#include "highlight/languages/TNSISHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

namespace {

// The principal instructions: structure, flow and the common installer attributes.
constexpr std::string_view Instructions[] = {
    "Abort", "AddSize", "AutoCloseWindow", "BrandingText", "Call", "Caption", "ComponentText",
    "CRCCheck", "Delete", "DetailPrint", "DirText", "Exec", "ExecShell", "ExecWait", "File",
    "Function", "FunctionEnd", "Goto", "Icon", "IfErrors", "IfFileExists", "InstallDir",
    "InstallDirRegKey", "InstType", "IntCmp", "LicenseData", "LicenseText", "MessageBox", "Name",
    "OutFile", "Page", "PageCallbacks", "PageEx", "PageExEnd", "Quit", "RequestExecutionLevel",
    "ReserveFile", "Return", "RMDir", "Section", "SectionEnd", "SectionGroup", "SectionGroupEnd",
    "SectionIn", "SetCompressor", "SetOutPath", "SetOverwrite", "ShowInstDetails",
    "ShowUninstDetails", "SilentInstall", "SilentUnInstall", "StrCmp", "SubCaption", "SubSection",
    "SubSectionEnd", "UninstallIcon", "UninstPage", "Var", "WriteUninstaller", "XPStyle",};
// These instructions go into keywords_ with the Function kind, not Keyword, so they get the
// "Function" attribute.
constexpr std::string_view FurtherInstructions[] = {
    "AllowRootDirInstall", "AllowSkipFiles", "BringToFront", "CallInstDLL", "ChangeUI",
    "ClearErrors", "CompletedText", "CopyFiles", "CreateDirectory", "CreateFont", "CreateShortCut",
    "DeleteINISec", "DeleteINIStr", "DeleteRegKey", "DeleteRegValue", "DetailsButtonText", "DirVar",
    "DirVerify", "EnableWindow", "EnumRegKey", "EnumRegValue", "Exch", "ExpandEnvStrings",
    "FileClose", "FileErrorText", "FileOpen", "FileRead", "FileReadByte", "FileSeek", "FileWrite",
    "FileWriteByte", "FindClose", "FindFirst", "FindNext", "FindWindow", "FlushINI",
    "GetCurInstType", "GetDlgItem", "GetDLLVersion", "GetDLLVersionLocal", "GetErrorLevel",
    "GetFileTime", "GetFileTimeLocal", "GetFullPathName", "GetFunctionAddress", "GetInstDirError",
    "GetTempFileName", "HideWindow", "IfRebootFlag", "IfSilent", "InitPluginsDir",
    "InstallButtonText", "InstProgressFlags", "InstTypeGetText", "InstTypeSetText", "IntCmpU",
    "IntFmt", "IntOp", "IsWindow", "LicenseBkColor", "LicenseForceSelection", "LockWindow", "Pop",
    "Push", "ReadEnvStr", "ReadINIStr", "ReadRegDWORD", "ReadRegStr", "Reboot", "RegDLL", "Rename",
    "SearchPath", "SectionGetFlags", "SectionGetInstTypes", "SectionGetSize", "SectionGetText",
    "SectionSetFlags", "SectionSetInstTypes", "SectionSetSize", "SectionSetText", "SendMessage",
    "SetAutoClose", "SetCompressorDictSize", "SetCtlColors", "SetCurInstType", "SetDetailsPrint",
    "SetDetailsView", "SetErrorLevel", "SetErrors", "SetFileAttributes", "SetFont", "SetRebootFlag",
    "SetRegView", "SetShellVarContext", "SetSilent", "ShowWindow", "Sleep", "SpaceTexts", "StrCmpS",
    "StrCpy", "StrLen", "UninstallButtonText", "UninstallCaption", "UninstallSubCaption",
    "UninstallText", "UnRegDLL", "VIAddVersionKey", "VIProductVersion", "WindowIcon", "WriteINIStr",
    "WriteRegBin", "WriteRegDWORD", "WriteRegExpandStr", "WriteRegStr",};
// Bare argument words. They share the Parameter kind with Switches.
constexpr std::string_view Parameters[] = {
    "admin", "all", "alwaysoff", "ARCHIVE", "auto", "both", "bzip2", "colored", "components",
    "current", "custom", "directory", "false", "force", "HIDDEN", "hide", "highest", "HKCC", "HKCR",
    "HKCU", "HKDD", "HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER",
    "HKEY_DYN_DATA", "HKEY_LOCAL_MACHINE", "HKEY_PERFORMANCE_DATA", "HKEY_USERS", "HKLM", "HKPD",
    "HKU", "IDABORT", "IDCANCEL", "IDIGNORE", "IDNO", "IDOK", "IDRETRY", "IDYES", "ifdiff",
    "ifnewer", "instfiles", "lastused", "leave", "license", "listonly", "lzma", "manual",
    "MB_ABORTRETRYIGNORE", "MB_DEFBUTTON1", "MB_DEFBUTTON2", "MB_DEFBUTTON3", "MB_DEFBUTTON4",
    "MB_ICONEXCLAMATION", "MB_ICONINFORMATION", "MB_ICONQUESTION", "MB_ICONSTOP", "MB_OK",
    "MB_OKCANCEL", "MB_RETRYCANCEL", "MB_RIGHT", "MB_RTLREADING", "MB_SETFOREGROUND", "MB_TOPMOST",
    "MB_USERICON", "MB_YESNO", "MB_YESNOCANCEL", "nevershow", "none", "NORMAL", "off", "OFFLINE",
    "on", "READONLY", "SHCTX", "show", "smooth", "SW_HIDE", "SW_SHOWMAXIMIZED", "SW_SHOWMINIMIZED",
    "SW_SHOWNORMAL", "SYSTEM", "TEMPORARY", "textonly", "true", "try", "uninstConfirm", "user",
    "zlib",};
// Stored with their leading "/", because slashRule looks up the slash and the name together.
constexpr std::string_view Switches[] = {
    "/a", "/BOLD", "/COMPONENTSONLYONCUSTOM", "/CUSTOMSTRING", "/e", "/ENABLECANCEL", "/FILESONLY",
    "/ifempty", "/ITALIC", "/LANG", "/NOCANCEL", "/NOCUSTOM", "/nonfatal", "/NOUNLOAD", "/o",
    "/oname", "/r", "/REBOOTOK", "/SD", "/SHORT", "/SILENT", "/STRIKE", "/TIMEOUT", "/UNDERLINE",
    "/windows", "/x",};
// Stored with their "!", because directiveRule looks up the "!" and the name together.
constexpr std::string_view Directives[] = {
    "!addincludedir", "!addplugindir", "!define", "!echo", "!else", "!endif", "!error", "!execute",
    "!if", "!ifdef", "!ifndef", "!include", "!insertmacro", "!macro", "!macroend", "!system",
    "!undef", "!verbose", "!warning",};
// Entered with the Variable kind. variableRule marks any $NAME, ${...} or $(...) as a Variable
// without consulting this list.
constexpr std::string_view Variables[] = {
    "$0", "$1", "$2", "$3", "$4", "$5", "$6", "$7", "$8", "$9", "$APPDATA", "$CMDLINE",
    "$COMMONFILES", "$DESKTOP", "$EXEDIR", "$INSTDIR", "$LANGUAGE", "$OUTDIR", "$PROGRAMFILES",
    "$QUICKLAUNCH", "$R0", "$R1", "$R2", "$R3", "$R4", "$R5", "$R6", "$R7", "$R8", "$R9",
    "$SMPROGRAMS", "$SMSTARTUP", "$STARTMENU", "$SYSDIR", "$TEMP", "$WINDIR",};
// ".on" names reach the table through callbackRule. The "un." names start with a letter and reach
// it through wordRule, since WordChars hold the dot.
constexpr std::string_view Callbacks[] = {
    ".onGUIEnd", ".onGUIInit", ".onInit", ".onInstFailed", ".onInstSuccess", ".onMouseOverSection",
    ".onRebootFailed", ".onSelChange", ".onUserAbort", ".onVerifyInstDir", "un.onGUIInit",
    "un.onInit", "un.onUninstFailed", "un.onUninstSuccess", "un.onUserAbort",};
// Sorting is checked ignoring case, matching the foldedHash that keywords_ hashes with.
static_assert(isStrictlySortedIgnoringCase(Instructions) && isStrictlySortedIgnoringCase(FurtherInstructions)
              && isStrictlySortedIgnoringCase(Parameters) && isStrictlySortedIgnoringCase(Switches)
              && isStrictlySortedIgnoringCase(Directives) && isStrictlySortedIgnoringCase(Variables)
              && isStrictlySortedIgnoringCase(Callbacks));

// Word counts of the seven lists. A list edit must update its count here.
static_assert(std::size(Instructions) == 60 && std::size(FurtherInstructions) == 114 && std::size(Parameters) == 88
              && std::size(Switches) == 26 && std::size(Directives) == 19 && std::size(Variables) == 36
              && std::size(Callbacks) == 15);

// Bucket count handed to keywords_ together with foldedHash.
constexpr int BucketCount = 256;
constexpr ByteSet Letters = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z');
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet HexDigits = Digits | ByteSet::range('A', 'F') | ByteSet::range('a', 'f');
// NameChars lack the dot, so directive and switch names stop at a ".", while words go on through
// it.
constexpr ByteSet NameChars = ByteSet::asciiIdentifier();
// Words may hold dots (un.onInit, file.exe).
constexpr ByteSet WordChars = NameChars | ByteSet::of(".");
// Every byte from 1 to 32 is blank.
constexpr ByteSet Blanks = ByteSet::range(1, 32);
// The names of defines and language strings (${Name}, $(^Name), ${LogicLib::If}).
constexpr ByteSet ReferenceNameChars = NameChars | ByteSet::of(".:-^");
// The characters the keyword lists are split at: everything but these.
constexpr ByteSet KeywordChars = WordChars | ByteSet::of("$!/");

// Wraps a list entry as the QByteArrayView that addWord takes, with the same bytes and length.
QByteArrayView view(std::string_view word)
{
    return QByteArrayView(word.data(), qsizetype(word.size()));
}

// The preview text shows defines and variables inside strings, a plugin call, a switch, both
// comment forms, a callback and a hex number.
constexpr char Sample[] =
    "; Installs the viewer and its uninstaller\n"
    "!include \"MUI2.nsh\"\n"
    "!define VERSION \"1.0\"\n"
    "Name \"Viewer ${VERSION}\"\n"
    "OutFile \"viewer-setup.exe\"\n"
    "InstallDir \"$PROGRAMFILES\\Viewer\"\n"
    "\n"
    "Function .onInit\n"
    "  MessageBox MB_YESNO|MB_ICONQUESTION \"Install now?\" IDYES +2\n"
    "  Abort\n"
    "FunctionEnd\n"
    "\n"
    "Section \"Program\" /* the only section */\n"
    "  SetOutPath $INSTDIR\n"
    "  File /r \"bin\\*.*\"\n"
    "  nsExec::Exec '\"$INSTDIR\\viewer.exe\" /register'\n"
    "  WriteUninstaller \"$INSTDIR\\uninstall.exe\"  # 0x10 bytes\n"
    "SectionEnd\n";

} // namespace

// otherRule is the fallback for bytes with no rule. keywords_ hashes with foldedHash and takes
// KeywordChars as its word characters.
TNSISHighlighter::TNSISHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TNSISHighlighter::otherRule),
      keywords_(BucketCount, &KeywordHashEntryList::foldedHash, KeywordChars, true)
{
    setKindAttribute(Callback, addAttribute(QStringLiteral("Callback function"), ClWindowText));
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    setKindAttribute(Directive, addAttribute(QStringLiteral("Directive"), HtmlColor(0xFF0000)));
    setKindAttribute(Function, addAttribute(QStringLiteral("Function"), HtmlColor(0x000080)));
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"), ClWindowText);
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x008000)));
    setKindAttribute(Parameter, addAttribute(QStringLiteral("Parameter"), HtmlColor(0x008080)));
    setKindAttribute(PluginCall, addAttribute(QStringLiteral("Plugin call"), ClWindowText));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), ClNone, ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x808000));
    setKindAttribute(String, stringAttribute_);
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable"), HtmlColor(0x800080)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("NSIS Script Files (*.nsi)|*.nsi"));

    // Each list's kind is the token kind a lookup hit yields. Switches are Parameter too, and that
    // is the kind slashRule tests for.
    const std::pair<std::span<const std::string_view>, Kind> lists[] = {
        {Instructions, Keyword}, {FurtherInstructions, Function}, {Parameters, Parameter}, {Switches, Parameter},
        {Directives, Directive}, {Variables, Variable}, {Callbacks, Callback},
    };
    for (const auto& [words, kind] : lists)
        for (std::string_view w : words)
            keywords_.addWord(view(w), kind);

    rules_.set(Blanks, &TNSISHighlighter::spaceRule);
    // Digits do not start words, so "12ab" scans as the Number "12" followed by the word "ab".
    rules_.set(Letters | ByteSet::of("_"), &TNSISHighlighter::wordRule);
    rules_.set(Digits, &TNSISHighlighter::numberRule);
    rules_.set('$', &TNSISHighlighter::variableRule);
    rules_.set('.', &TNSISHighlighter::callbackRule);
    rules_.set('!', &TNSISHighlighter::directiveRule);
    rules_.set('/', &TNSISHighlighter::slashRule);
    // Both "#" and ";" open a line comment.
    rules_.set("#;", &TNSISHighlighter::commentRule);
    // Each of the three quotes opens a string with its own state, so only the same quote closes
    // it.
    rules_.set("\"'`", &TNSISHighlighter::stringRule);
}

// Only a real change calls AttributeChanged. It passes nullptr because no single attribute
// changed.
void TNSISHighlighter::SetHighlightVarsInsideStrings(bool on)
{
    if (on == varsInsideStrings_)
        return;
    varsInsideStrings_ = on;
    AttributeChanged(nullptr);
}

// There is no darSymbol case, so that role gets nullptr like any other unlisted role.
THighlighterAttributes* TNSISHighlighter::DefaultAttribute(int role) const
{
    switch (role) {
    case darComment: return commentAttribute_;
    case darIdentifier: return identifierAttribute_;
    case darKeyword: return keywordAttribute_;
    case darString: return stringAttribute_;
    case darWhitespace: return spaceAttribute_;
    default: return nullptr;
    }
}

// Returns KeywordChars, so "$", "!", "/" and "." count as word characters, the same set the
// keyword table is built with.
ByteSet TNSISHighlighter::IdentifierCharSet() const
{
    return KeywordChars;
}

QByteArray TNSISHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

// True for a word in any of the seven lists, whatever its kind.
bool TNSISHighlighter::isKeyword(QByteArrayView word) const
{
    return keywords_.find(word.data(), word.size()) >= 0;
}

void TNSISHighlighter::Advance()
{
    tokenStart_ = run_;
    if (atEnd()) {
        // Only a block comment outlives a line without a continuing backslash.
        if (state_ != BlockComment && (length_ == 0 || line_[length_ - 1] != '\\'))
            state_ = Normal;
        endOfLine();
        return;
    }
    // Continuation states are reached only with bytes left on the line, because the line-end case
    // returned above.
    switch (state_) {
    case BlockComment:
        continueBlockComment();
        return;
    case ContinuedComment:
        continueLineComment();
        return;
    case QuoteString:
    case ApostropheString:
    case BackQuoteString:
        stringBody();
        return;
    default:
        state_ = Normal;
    }
    rules_.run(*this, uchar(line_[run_]));
}

void TNSISHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// Looks up the bytes from run_ to end. A hit gives its list's kind and a miss gives Identifier;
// either way run_ moves to end.
void TNSISHighlighter::lookUp(qsizetype end)
{
    const int kind = keywords_.find(line_ + run_, end - run_);
    tokenKind_ = kind >= 0 ? kind : Identifier;
    run_ = end;
}

// A word followed by "::" and a name is a plugin call (nsDialogs::Create).
void TNSISHighlighter::wordRule()
{
    const qsizetype end = skip(run_, WordChars);
    // "nsExec::Exec" becomes one PluginCall token. A "::" followed by a blank or the line end does
    // not, so the word is looked up alone and the colons go to otherRule.
    if (matchAt(end, "::") && NameChars.contains(at(end + 2))) {
        run_ = skip(end + 2, WordChars);
        tokenKind_ = PluginCall;
        return;
    }
    lookUp(end);
}

// Decimal and 0x hexadecimal integers.
void TNSISHighlighter::numberRule()
{
    // "0x10" is one Number token. Without the prefix only decimal digits are taken.
    if (hexPrefixAt(run_))
        run_ = skip(run_ + 2, HexDigits);
    else
        run_ = skip(run_, Digits);
    tokenKind_ = Number;
}

// $NAME, ${NAME} (a define) and $(NAME) (a language string). The name inside braces or
// parentheses is looked at only as far as it can reach, so that a line full of unclosed
// openers scans in linear time.
qsizetype TNSISHighlighter::variableEnd(qsizetype from) const
{
    // from stands on the "$".
    const uchar next = at(from + 1);
    if (next == '{' || next == '(') {
        const qsizetype end = skip(from + 2, ReferenceNameChars);
        // Tracing "${VERSION}" from 0: the name runs 2..8, the "}" at 9 gives end 10. "${}", "${X"
        // or "${X)" return from, meaning no variable.
        return end > from + 2 && at(end) == (next == '{' ? '}' : ')') ? end + 1 : from;
    }
    // The plain form needs at least one NameChars byte. "$R0" ends after the "0", while "$ "
    // returns from.
    const qsizetype end = skip(from + 1, NameChars);
    return end > from + 1 ? end : from;
}

void TNSISHighlighter::variableRule()
{
    const qsizetype end = variableEnd(run_);
    if (end == run_) {
        // "$$" is an escaped dollar, "$\r" an escaped character.
        run_ += at(run_ + 1) == '$' ? 2 : at(run_ + 1) == '\\' && !atEnd(run_ + 2) ? 3 : 1;
        tokenKind_ = Identifier;
        return;
    }
    run_ = end;
    tokenKind_ = Variable;
}

void TNSISHighlighter::callbackRule()
{
    // ".onInit" is looked up whole. A "." not followed by a letter is one Identifier byte.
    if (Letters.contains(at(run_ + 1))) {
        lookUp(skip(run_ + 1, WordChars));
        return;
    }
    oneByte(Identifier);
}

void TNSISHighlighter::directiveRule()
{
    // "!include" is looked up with its "!". An unlisted "!foo" still goes through lookUp and
    // becomes Identifier.
    if (Letters.contains(at(run_ + 1))) {
        lookUp(skip(run_ + 1, NameChars));
        return;
    }
    oneByte(Identifier);
}

// "/*" opens a block comment, "/" and a listed name is a switch (/r, /REBOOTOK).
void TNSISHighlighter::slashRule()
{
    if (at(run_ + 1) == '*') {
        // The search for "*/" starts behind the opener, so that "/*/" does not close itself.
        state_ = sectionThrough("*/", Comment, run_ + 2) ? Normal : BlockComment;
        return;
    }
    if (Letters.contains(at(run_ + 1))) {
        const qsizetype end = skip(run_ + 1, NameChars);
        // Only a Parameter hit makes a switch. For an unlisted "/bin" just the "/" becomes an
        // Identifier byte, and "bin" is scanned next by wordRule.
        if (keywords_.find(line_ + run_, end - run_) == Parameter) {
            run_ = end;
            tokenKind_ = Parameter;
            return;
        }
    }
    oneByte(Identifier);
}

void TNSISHighlighter::commentRule()
{
    // A line comment opened here follows the same backslash rule as a continued one.
    continueLineComment();
}

void TNSISHighlighter::continueLineComment()
{
    toLineEnd(Comment);
    // The comment continues onto the next line when the line's last byte is "\".
    state_ = line_[length_ - 1] == '\\' ? ContinuedComment : Normal;
}

void TNSISHighlighter::continueBlockComment()
{
    if (sectionThrough("*/", Comment))
        state_ = Normal;
}

void TNSISHighlighter::stringRule()
{
    const char quote = line_[run_];
    // The quote picks the state, and stringBody maps the state back to its closing quote.
    state_ = quote == '"' ? QuoteString : quote == '\'' ? ApostropheString : BackQuoteString;
    ++run_;
    stringBody();
}

// Up to the closing quote. "$\" and a character is an escape ($\" does not close), "$$" a
// dollar sign. With HighlightVarsInsideStrings a variable ends the string token and is a
// token of its own, and the string goes on behind it in the same state. At the end of the
// line the string goes on in the next only when the line ends in a backslash.
void TNSISHighlighter::stringBody()
{
    const char quote = state_ == QuoteString ? '"' : state_ == ApostropheString ? '\'' : '`';
    if (varsInsideStrings_ && run_ == tokenStart_ && line_[run_] == '$') {
        const qsizetype end = variableEnd(run_);
        if (end > run_) {
            run_ = end;
            tokenKind_ = Variable;
            if (atEnd() && line_[length_ - 1] != '\\')
                state_ = Normal;
            return;
        }
    }
    tokenKind_ = String;
    // Runs until the closing quote or the line end.
    while (run_ < length_) {
        const char c = line_[run_];
        if (c == '$') {
            // The escape needs a byte after the backslash. At the line end the "$" is taken alone,
            // and the "\" stays the last byte that keeps the string open.
            if (at(run_ + 1) == '\\' && !atEnd(run_ + 2)) {
                run_ += 3;
                continue;
            }
            // "$$" is skipped whole, so the second "$" cannot start a variable.
            if (at(run_ + 1) == '$') {
                run_ += 2;
                continue;
            }
            // Stops before a variable so the String token ends there. In "\"Viewer ${VERSION}\""
            // the tokens are "\"Viewer ", then the Variable "${VERSION}", then the closing "\"".
            if (varsInsideStrings_ && run_ > tokenStart_ && variableEnd(run_) > run_)
                return;
        }
        ++run_;
        // The closing quote is part of the String token.
        if (c == quote) {
            state_ = Normal;
            return;
        }
    }
    // Reached only when the line ran out with the string still open.
    if (line_[length_ - 1] != '\\')
        state_ = Normal;
}

// Any byte without a rule is a single Identifier character.
void TNSISHighlighter::otherRule()
{
    oneChar(Identifier);
}

template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TNSISHighlighter>()
{
    // Every instance the registry makes highlights variables inside strings.
    auto highlighter = std::make_unique<TNSISHighlighter>();
    highlighter->SetHighlightVarsInsideStrings(true);
    return highlighter;
}
