// The error raised by the regular expression engine, with its code and pattern offset.
#include "search/ERegex.h"

namespace {

// Builds the text the base error carries. Codes from 1 to 999 are compile errors and get the
// pattern offset appended: code 109 at offset 4 gives the invalid range text followed by " (pos
// 4)". Code 0 and codes of 1000 or more get the plain text.
QString messageFor(int code, int offset)
{
    const QString text = ERegex::MessageText(code);
    if (code > 0 && code < 1000)
        return text + QStringLiteral(" (pos %1)").arg(offset);
    return text;
}

} // namespace

// A code of 1000 or more keeps offset 0 whatever the caller passes. This way ErrorOffset() and the
// message agree that a matching error has no pattern position. A compile offset is stored as
// given, with no check against the pattern's length.
ERegex::ERegex(int code, int offset)
    : ENorvelError(messageFor(code, code < 1000 ? offset : 0)), code_(code), offset_(code < 1000 ? offset : 0)
{
}

// Maps each known code to fixed text. The word in parentheses names the stage that raises it: comp
// for compiling, exec for matching. A code with no case of its own gets the default text, so any
// int may be passed.
QString ERegex::MessageText(int code)
{
    switch (code) {
    // None is 0, so messageFor never appends a position to it, although it is below 1000.
    case RegexError::None: return QStringLiteral("No errors");
    case RegexError::NullArgument: return QStringLiteral("TRegex(comp): Null Argument");
    case RegexError::TooBig: return QStringLiteral("TRegex(comp): Regexp Too Big");
    case RegexError::TooManyGroups: return QStringLiteral("TRegex(comp): ParseReg Too Many ()");
    case RegexError::UnmatchedOpen: return QStringLiteral("TRegex(comp): ParseReg Unmatched ()");
    // UnmatchedOpen and UnmatchedClose share one text; callers can tell them apart only through
    // ErrorNumber().
    case RegexError::UnmatchedClose: return QStringLiteral("TRegex(comp): ParseReg Unmatched ()");
    case RegexError::JunkOnEnd: return QStringLiteral("TRegex(comp): ParseReg Junk On End");
    case RegexError::EmptyOperand: return QStringLiteral("TRegex(comp): *+ Operand Could Be Empty");
    case RegexError::NestedQuantifier: return QStringLiteral("TRegex(comp): Nested *?+");
    case RegexError::BadHexDigit: return QStringLiteral("TRegex(comp): Bad Hex Digit");
    case RegexError::InvalidRange: return QStringLiteral("TRegex(comp): Invalid [] Range");
    case RegexError::ClassTrailingBackslash: return QStringLiteral("TRegex(comp): Parse Atom Trailing \\");
    case RegexError::NoHexCode: return QStringLiteral("TRegex(comp): No Hex Code After \\x");
    case RegexError::HexCodeTooBig: return QStringLiteral("TRegex(comp): Hex Code After \\x Is Too Big");
    case RegexError::UnmatchedBracket: return QStringLiteral("TRegex(comp): Unmatched []");
    case RegexError::InternalUrp: return QStringLiteral("TRegex(comp): Internal Urp");
    case RegexError::QuantifierFollowsNothing: return QStringLiteral("TRegex(comp): ?+*{ Follows Nothing");
    case RegexError::TrailingBackslash: return QStringLiteral("TRegex(comp): Trailing \\");
    case RegexError::InternalDisaster: return QStringLiteral("TRegex(comp): RarseAtom Internal Disaster");
    case RegexError::BracesArgumentTooBig: return QStringLiteral("TRegex(comp): BRACES Argument Too Big");
    case RegexError::BracesMinGreaterThanMax: return QStringLiteral("TRegex(comp): BRACE Min Param Greater then Max");
    case RegexError::UnclosedComment: return QStringLiteral("TRegex(comp): Unclosed (?#Comment)");
    case RegexError::ComplexBraces:
        return QStringLiteral("TRegex(comp): If you want take part in beta-testing BRACES '{min,max}' and "
                              "non-greedy ops '*?', '+?', '?\?' for complex cases - remove '.' from "
                              "{.$DEFINE ComplexBraces}");
    case RegexError::UnknownModifier: return QStringLiteral("TRegex(comp): Urecognized Modifier");
    case RegexError::BadPairedSeparator:
        return QStringLiteral("TRegex(comp): LinePairedSeparator must countain two different chars or no chars at all");
    case RegexError::RepeatCalledInappropriately: return QStringLiteral("TRegex(exec): RegRepeat Called Inappropriately");
    case RegexError::MemoryCorruption: return QStringLiteral("TRegex(exec): MatchPrim Memory Corruption");
    case RegexError::CorruptedPointers: return QStringLiteral("TRegex(exec): MatchPrim Corrupted Pointers");
    case RegexError::NoExpression: return QStringLiteral("TRegex(exec): Not Assigned Expression Property");
    case RegexError::CorruptedProgram: return QStringLiteral("TRegex(exec): Corrupted Program");
    case RegexError::NoInput: return QStringLiteral("TRegex(exec): No Input String Specified");
    case RegexError::OffsetBelowOne: return QStringLiteral("TRegex(exec): Offset Must Be Greater Then 0");
    case RegexError::ExecNextWithoutExec: return QStringLiteral("TRegex(exec): ExecNext Without Exec[Pos]");
    case RegexError::InputWithoutInput: return QStringLiteral("TRegex(exec): GetInputString Without InputString");
    case RegexError::DumpCorruptedOpcode: return QStringLiteral("TRegex(dump): Corrupted Opcode");
    case RegexError::LoopStackExceeded:
        return QStringLiteral("TRegex(exec): Loop Stack Exceeded (counted or lazy groups nest at most 10 deep)");
    case RegexError::LoopWithoutEntry: return QStringLiteral("TRegex(exec): Loop Without LoopEntry !");
    // TooComplex is 1016, a matching code, so its message never carries a pattern offset.
    case RegexError::TooComplex: return QStringLiteral("Regular expression is too complex for this line");
    case RegexError::BadProgramImported: return QStringLiteral("TRegex(misc): Bad p-code imported");
    // Reached by every code without a case above, including unused numbers between the listed
    // ones.
    default: return QStringLiteral("Unknown error");
    }
}
