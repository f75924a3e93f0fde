// The error raised by the regular expression engine, with its code and pattern offset.
#pragma once

#include "core/NorvelError.h"

// Error codes. Codes below 1000 come from compiling, and their message ends with the
// offset in the pattern where parsing stopped; codes from 1000 come from matching.
namespace RegexError {
enum : int {
    None = 0,
    NullArgument = 100,
    TooBig = 101,
    TooManyGroups = 102,
    UnmatchedOpen = 103,
    UnmatchedClose = 104,
    JunkOnEnd = 105,
    EmptyOperand = 106,
    NestedQuantifier = 107,
    BadHexDigit = 108,
    InvalidRange = 109,
    ClassTrailingBackslash = 110,
    NoHexCode = 111,
    HexCodeTooBig = 112,
    UnmatchedBracket = 113,
    InternalUrp = 114,
    QuantifierFollowsNothing = 115,
    TrailingBackslash = 116,
    InternalDisaster = 119,
    BracesArgumentTooBig = 122,
    BracesMinGreaterThanMax = 124,
    UnclosedComment = 125,
    ComplexBraces = 126,
    UnknownModifier = 127,
    BadPairedSeparator = 128,
    RepeatCalledInappropriately = 1000,
    MemoryCorruption = 1001,
    CorruptedPointers = 1002,
    NoExpression = 1003,
    CorruptedProgram = 1004,
    NoInput = 1005,
    OffsetBelowOne = 1006,
    ExecNextWithoutExec = 1007,
    InputWithoutInput = 1008,
    DumpCorruptedOpcode = 1011,
    UnknownModifierNumber = 1013,
    LoopStackExceeded = 1014,
    LoopWithoutEntry = 1015,
    // The matcher's work or memory for one search passed its bound (a catastrophic
    // pattern, or a very long line); the search is abandoned rather than answered wrongly.
    TooComplex = 1016,
    BadProgramImported = 2000,
};
}

class ERegex : public ENorvelError {
public:
    // offset: for compile errors the 0-based pattern offset; ignored otherwise.
    ERegex(int code, int offset = 0);

    int ErrorNumber() const { return code_; }
    int ErrorOffset() const { return offset_; }

    // The text of a code without the offset ("Unknown error" for a code it does not know).
    static QString MessageText(int code);

private:
    int code_;
    int offset_;
};
