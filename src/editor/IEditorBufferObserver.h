// Follows every change of a buffer's text as it happens, for a copy of it kept elsewhere.
#pragma once

#include <QByteArrayView>

// A buffer reports to at most one observer (the document's crash journal). Calls come on
// the thread that edits the buffer, inside the change, so they must be cheap and must
// not change the buffer.
//
// A replaced line is reported before it changes, with its old and its new text, so that
// only the difference needs keeping; every other change is reported right after it is
// made, when inserted lines can be read. Replaying the reports in order on a copy of the
// text as it was gives the text as it is. Loading (a file, a stream, given bytes) is not
// an edit: it is reported as textLoaded alone, however many lines it replaced.
class IEditorBufferObserver {
public:
    virtual ~IEditorBufferObserver() = default;
    virtual void linePutting(int index, QByteArrayView oldText, QByteArrayView newText) = 0;
    virtual void linesInserted(int index, int count) = 0;
    virtual void linesDeleted(int index, int count) = 0;
    virtual void linesExchanged(int first, int second) = 0;
    virtual void linesCleared() = 0;
    virtual void textLoaded() = 0;
};
