// The base of the members whose languages keep C preprocessor lines and C block comments.
#pragma once

#include "highlight/TTableHighlighter.h"

// A directive runs from its "#" to the end of the line, and a backslash at the end of the
// line continues it on the next; "//" and "/*" inside it begin comments, and a block
// comment begun on a directive line hands back to the directive when text follows its
// end. The member's rules decide where a directive begins (directiveBody) and call
// continueDirective and continueBlockComment for the states below; the member names the
// states and kinds, and its other states are its own. State 0 is the normal one.
class TCPreprocessorHighlighter : public TTableHighlighter {
public:
    void BeginLine(QByteArrayView text, int lineIndex) override;

protected:
    struct Setup {
        int directiveKind;
        int commentKind;
        TScanState blockComment;         // inside a "/*" comment
        TScanState directiveComment;     // inside a "/*" comment begun on a directive line
        TScanState continuedDirective;   // a directive whose line ended in a backslash, or whose comment ended mid-line
    };

    TCPreprocessorHighlighter(int endOfLineKind, const Setup& setup);

    // Scans a directive from run_ up to the end of the line or a comment; false when it
    // stopped at once, leaving an empty token.
    bool directiveBody();
    void continueDirective();
    // Inside a block comment (either state above); the end of the line is the
    // end-of-line token.
    void continueBlockComment();

private:
    const Setup setup_;
    // A directive on this line stopped in front of "/*": the comment that follows must
    // look for its end behind that opener, so that "/*/" does not close itself.
    bool openerAhead_ = false;
};
