// The base of the members whose languages keep C preprocessor lines and C block comments.
#include "highlight/TCPreprocessorHighlighter.h"

TCPreprocessorHighlighter::TCPreprocessorHighlighter(int endOfLineKind, const Setup& setup)
    : TTableHighlighter(endOfLineKind), setup_(setup)
{
}

void TCPreprocessorHighlighter::BeginLine(QByteArrayView text, int lineIndex)
{
    openerAhead_ = false;
    TTableHighlighter::BeginLine(text, lineIndex);
}

bool TCPreprocessorHighlighter::directiveBody()
{
    tokenKind_ = setup_.directiveKind;
    while (run_ < length_) {
        if (line_[run_] == '/') {
            const char next = at(run_ + 1);
            if (next == '/') {
                state_ = 0;
                return run_ > tokenStart_;
            }
            if (next == '*') {
                state_ = setup_.directiveComment;
                openerAhead_ = true;
                return run_ > tokenStart_;
            }
        }
        ++run_;
    }
    state_ = line_[length_ - 1] == '\\' ? setup_.continuedDirective : 0;
    return true;
}

// A backslash continues a directive onto the next line only; an empty line after it
// does not end in one, so the directive ends there. At the end of the line that set the
// state, the state stays for the next line.
void TCPreprocessorHighlighter::continueDirective()
{
    if (atEnd()) {
        if (length_ == 0)
            state_ = 0;
        endOfLine();
        return;
    }
    state_ = 0;
    if (directiveBody())
        return;
    // Nothing of the directive before its next comment: the comment is the token.
    if (state_ == setup_.directiveComment)
        continueBlockComment();
    else
        toLineEnd(setup_.commentKind);
}

void TCPreprocessorHighlighter::continueBlockComment()
{
    if (atEnd()) {
        endOfLine();
        return;
    }
    const qsizetype searchFrom = openerAhead_ ? run_ + 2 : run_;
    openerAhead_ = false;
    if (sectionThrough("*/", setup_.commentKind, searchFrom))
        state_ = state_ == setup_.directiveComment && !atEnd() ? setup_.continuedDirective : 0;
}
