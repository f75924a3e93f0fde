// The CMake highlighter.
#include "highlight/languages/TCMakeHighlighter.h"

#include "highlight/HighlighterRegistry.h"
#include "highlight/KeywordArray.h"

#include <algorithm>

namespace {

// Built-in command names; wordRule marks one as a Keyword only when "(" follows it.
constexpr std::string_view Commands[] = {
    "add_compile_definitions", "add_compile_options", "add_custom_command", "add_custom_target",
    "add_definitions", "add_dependencies", "add_executable", "add_library", "add_link_options",
    "add_subdirectory", "add_test", "block", "break", "cmake_host_system_information", "cmake_language",
    "cmake_minimum_required", "cmake_parse_arguments", "cmake_path", "cmake_policy", "configure_file",
    "continue", "create_test_sourcelist", "define_property", "else", "elseif", "enable_language",
    "enable_testing", "endblock", "endforeach", "endfunction", "endif", "endmacro", "endwhile",
    "execute_process", "export", "file", "find_file", "find_library", "find_package", "find_path",
    "find_program", "foreach", "function", "get_cmake_property", "get_directory_property",
    "get_filename_component", "get_property", "get_source_file_property", "get_target_property",
    "get_test_property", "if", "include", "include_directories", "include_guard", "install",
    "link_directories", "link_libraries", "list", "load_cache", "macro", "mark_as_advanced", "math",
    "message", "option", "project", "return", "separate_arguments", "set", "set_directory_properties",
    "set_property", "set_source_files_properties", "set_target_properties", "set_tests_properties",
    "site_name", "source_group", "string", "target_compile_definitions", "target_compile_features",
    "target_compile_options", "target_include_directories", "target_link_directories",
    "target_link_libraries", "target_link_options", "target_precompile_headers", "target_sources",
    "try_compile", "try_run", "unset", "variable_watch", "while",
};
static_assert(isStrictlySortedIgnoringCase(Commands));

constexpr KeywordHashTable::Weights HashWeights = KeywordHashTable::caseInsensitiveWeights();
constexpr int SlotCount = 420;
// Fails the build if the commands' hashes do not fit in SlotCount slots.
static_assert(hashesFit(Commands, HashWeights, SlotCount));

constexpr ByteSet Blanks = ByteSet::range(1, 32);
constexpr ByteSet Digits = ByteSet::range('0', '9');
constexpr ByteSet WordStart = ByteSet::range('A', 'Z') | ByteSet::range('a', 'z') | ByteSet::of("_");
constexpr ByteSet WordChars = ByteSet::asciiIdentifier();
// Bytes that end an unquoted argument.
constexpr ByteSet ArgumentStops = Blanks | ByteSet::of("()\"#$\\;[");

// Covers a command keyword, quoted strings, a ${...} reference inside a string, unquoted arguments
// and the Number 3.25.
constexpr char Sample[] =
    "# Builds the editor\n"
    "cmake_minimum_required(VERSION 3.25)\n"
    "project(Norvel VERSION 0.1 LANGUAGES CXX)\n"
    "\n"
    "find_package(Qt6 REQUIRED COMPONENTS Widgets)\n"
    "add_executable(norvel src/main.cpp)\n"
    "target_link_libraries(norvel PRIVATE Qt6::Widgets)\n"
    "if(CMAKE_BUILD_TYPE STREQUAL \"Debug\")\n"
    "  message(STATUS \"Building ${PROJECT_NAME} for debugging\")\n"
    "endif()\n";

} // namespace

// wordRule is the default rule, so letters, "_" and every byte no set call claims start an
// unquoted argument.
TCMakeHighlighter::TCMakeHighlighter()
    : TTableHighlighter(EndOfLine), rules_(&TCMakeHighlighter::wordRule), commands_(SlotCount, HashWeights, true)
{
    // Number and Variable are reached only through their kinds; the other attributes are also kept
    // in fields for DefaultAttribute.
    commentAttribute_ = addAttribute(QStringLiteral("Comment"), HtmlColor(0x808080), ClNone, fsItalic);
    setKindAttribute(Comment, commentAttribute_);
    identifierAttribute_ = addAttribute(QStringLiteral("Identifier"));
    setKindAttribute(Identifier, identifierAttribute_);
    setKindAttribute(Number, addAttribute(QStringLiteral("Number"), HtmlColor(0x0000FF)));
    keywordAttribute_ = addAttribute(QStringLiteral("Reserved Word"), HtmlColor(0x000080), ClNone, fsBold);
    setKindAttribute(Keyword, keywordAttribute_);
    spaceAttribute_ = addAttribute(QStringLiteral("Space"));
    setKindAttribute(Space, spaceAttribute_);
    stringAttribute_ = addAttribute(QStringLiteral("String"), HtmlColor(0x008000));
    setKindAttribute(String, stringAttribute_);
    symbolAttribute_ = addAttribute(QStringLiteral("Symbol"));
    setKindAttribute(Symbol, symbolAttribute_);
    setKindAttribute(Variable, addAttribute(QStringLiteral("Variable"), HtmlColor(0x800080)));
    finishAttributes();
    SetDefaultFilter(QStringLiteral("CMake Files (*.cmake)|*.cmake"));

    commands_.add(Commands, Keyword);

    rules_.set(Blanks, &TCMakeHighlighter::spaceRule);
    rules_.set(Digits, &TCMakeHighlighter::numberRule);
    rules_.set('"', &TCMakeHighlighter::quoteRule);
    rules_.set('#', &TCMakeHighlighter::hashRule);
    rules_.set('[', &TCMakeHighlighter::bracketRule);
    rules_.set('$', &TCMakeHighlighter::dollarRule);
    // The backslash shares the symbol rule, which treats it as an escape when a byte follows it.
    rules_.set("();\\", &TCMakeHighlighter::symbolRule);
}

std::span<const std::string_view> TCMakeHighlighter::commands()
{
    return Commands;
}

THighlighterAttributes* TCMakeHighlighter::DefaultAttribute(int role) const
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

ByteSet TCMakeHighlighter::IdentifierCharSet() const
{
    return WordChars | ByteSet::of("-.");
}

QByteArray TCMakeHighlighter::SampleText() const
{
    return QByteArray(Sample);
}

bool TCMakeHighlighter::isKeyword(QByteArrayView word) const
{
    return commands_.find(word.data(), word.size()) >= 0;
}

void TCMakeHighlighter::Advance()
{
    tokenStart_ = run_;
    // The line end is checked first and state_ is not touched here, so an open quote or bracket
    // carries into the next line.
    if (atEnd()) {
        endOfLine();
        return;
    }
    // Inside a quoted argument, a "$" reference becomes its own Variable token, and the string
    // resumes on the next call.
    if (state_ == QuotedArgument) {
        if (current() == '$' && reference())
            return;
        quotedBody();
        return;
    }
    // A bracket state holds a flag bit plus the count of "=" signs, which is taken out with
    // MaxEquals; the comment flag is tested before the argument flag.
    if (state_ & BracketComment) {
        bracketBody(state_ & MaxEquals, Comment, state_);
        return;
    }
    if (state_ & BracketArgument) {
        bracketBody(state_ & MaxEquals, String, state_);
        return;
    }
    rules_.run(*this, current());
}

void TCMakeHighlighter::spaceRule()
{
    runOf(Blanks, Space);
}

// A word that a "(" follows is a command (a reserved word when it is built in); other
// unquoted arguments are identifiers.
void TCMakeHighlighter::wordRule()
{
    // Only a word starting with a letter or "_" can be a command; any other byte goes straight to
    // the unquoted-argument scan.
    if (WordStart.contains(current())) {
        const qsizetype end = skip(run_, WordChars);
        // Blanks may sit between the name and "(", as in "if (X)", but they stay out of the token.
        // A built-in name without "(" after it, such as "set" used as an argument, is an
        // Identifier.
        if (at(skip(end, Blanks)) == '(' && commands_.find(line_ + run_, end - run_) >= 0) {
            run_ = end;
            tokenKind_ = Keyword;
            return;
        }
    }
    tokenKind_ = Identifier;
    // The first character is always taken, even a stop byte such as "[" or "$" handed over by
    // bracketRule or dollarRule, so the token is never empty. The rest runs until a blank, quote,
    // "#", "$", backslash, ";", "(", ")" or "[".
    run_ += charLength(run_);
    while (run_ < length_ && !ArgumentStops.contains(uchar(line_[run_]))) ++run_;
}

void TCMakeHighlighter::numberRule()
{
    // Digits and dots form a Number only when a stop byte or the line end follows. "3.25"
    // qualifies, while "64bit" is handed to wordRule as an Identifier.
    const qsizetype end = skip(run_, Digits | ByteSet::of("."));
    if (!atEnd(end) && !ArgumentStops.contains(at(end))) {
        wordRule();
        return;
    }
    run_ = end;
    tokenKind_ = Number;
}

void TCMakeHighlighter::quoteRule()
{
    // The opening quote is consumed and the state set before scanning, so a quote left open runs
    // into the next line.
    ++run_;
    state_ = QuotedArgument;
    quotedBody();
}

void TCMakeHighlighter::quotedBody()
{
    // A string token may also end at a reference without a closing quote; QuotedArgument stays set
    // in that case.
    tokenKind_ = String;
    while (run_ < length_) {
        const char c = line_[run_];
        if (c == '\\') {
            // A backslash takes the next byte with it, so an escaped quote does not close the
            // string; min keeps run_ inside the line when the backslash is the last byte.
            run_ = std::min(run_ + 2, length_);
            continue;
        }
        if (c == '"') {
            ++run_;
            state_ = Normal;
            return;
        }
        // A reference ends the string token before it, leaving the "$" for Advance. "Building
        // ${PROJECT_NAME} for debugging" therefore yields a String, then a Variable, then a
        // String.
        if (c == '$' && run_ > tokenStart_ && (at(run_ + 1) == '{' || at(run_ + 1) == '<'
                                               || matchAt(run_, "$ENV{") || matchAt(run_, "$CACHE{")))
            return;
        ++run_;
    }
}

// "#[[" and "#[=*[" open a bracket comment; "#" alone a comment to the line end.
void TCMakeHighlighter::hashRule()
{
    // bracketOpener gives the count of "=" between the two "[", or -1 if there is no bracket
    // opener.
    const int equals = bracketOpener(run_ + 1);
    if (equals < 0) {
        toLineEnd(Comment);
        return;
    }
    // Skips the "#", both "[" and the "=" signs; for "#[==[", run_ moves by 5.
    run_ += 3 + equals;
    // The open state keeps the comment flag and the count, capped at MaxEquals.
    bracketBody(equals, Comment, BracketComment | std::min(equals, MaxEquals));
}

void TCMakeHighlighter::bracketRule()
{
    const int equals = bracketOpener(run_);
    if (equals < 0) {
        // A "[" that opens no bracket argument is unquoted text.
        wordRule();
        return;
    }
    // Skips both "[" and the "=" signs; for "[=[", run_ moves by 3.
    run_ += 2 + equals;
    bracketBody(equals, String, BracketArgument | std::min(equals, MaxEquals));
}

// Returns -1 unless i holds "[" followed by any run of "=" and another "[". At "[=[x" it returns
// 1, computed as k - i - 1 with k at the second "[".
int TCMakeHighlighter::bracketOpener(qsizetype i) const
{
    if (at(i) != '[')
        return -1;
    qsizetype k = i + 1;
    while (at(k) == '=' && !atEnd(k)) ++k;
    return at(k) == '[' && !atEnd(k) ? int(std::min<qsizetype>(k - i - 1, MaxEquals)) : -1;
}

void TCMakeHighlighter::bracketBody(int equals, int kind, TScanState open)
{
    tokenKind_ = kind;
    // Tries each "]" in turn. It closes only when exactly equals "=" signs and another "]" follow,
    // so "]=]" closes "[=[" but "]]" does not.
    for (qsizetype close = find(run_, ']'); close >= 0; close = find(close + 1, ']')) {
        qsizetype k = close + 1;
        while (at(k) == '=' && !atEnd(k)) ++k;
        if (k - close - 1 == equals && at(k) == ']' && !atEnd(k)) {
            run_ = k + 1;
            state_ = Normal;
            return;
        }
    }
    // With no closing bracket on this line, the rest of the line is taken and the open state is
    // stored for the next line.
    run_ = length_;
    state_ = open;
}

bool TCMakeHighlighter::reference()
{
    qsizetype open = -1;
    char closer = '}';
    // Recognises "${", "$<", "$ENV{" and "$CACHE{"; open is the index of the opening brace or
    // angle bracket.
    if (at(run_ + 1) == '{') {
        open = run_ + 1;
    } else if (at(run_ + 1) == '<') {
        open = run_ + 1;
        closer = '>';
    } else if (matchAt(run_, "$ENV{")) {
        open = run_ + 4;
    } else if (matchAt(run_, "$CACHE{")) {
        open = run_ + 6;
    }
    if (open < 0)
        return false;
    const char opener = line_[open];
    // depth counts nested openers of the same kind, so "${a_${b}}" ends after its outer "}". An
    // unclosed reference runs to the line end.
    int depth = 0;
    qsizetype i = open;
    for (; i < length_; ++i) {
        if (line_[i] == opener) {
            ++depth;
        } else if (line_[i] == closer && --depth == 0) {
            ++i;
            break;
        }
    }
    run_ = std::min(i, length_);
    tokenKind_ = Variable;
    return true;
}

void TCMakeHighlighter::dollarRule()
{
    // A "$" that starts no reference is read as unquoted text by wordRule.
    if (!reference())
        wordRule();
}

void TCMakeHighlighter::symbolRule()
{
    // A backslash with a byte after it is an escape, taken as a two-byte Identifier. A trailing
    // backslash, "(", ")" and ";" are one-byte symbols.
    if (current() == '\\' && !atEnd(run_ + 1)) {
        // An escape sequence in an unquoted argument.
        run_ += 2;
        tokenKind_ = Identifier;
        return;
    }
    oneByte(Symbol);
}

// Registers how a frame builds this highlighter, with no frame defaults applied.
template <>
std::unique_ptr<TCustomHighlighter> createFrameHighlighter<TCMakeHighlighter>()
{
    return std::make_unique<TCMakeHighlighter>();
}
