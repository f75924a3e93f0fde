// A headless editor with a readable notation for text, caret and selection in tests.
#pragma once

#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"

#include <QByteArray>
#include <QString>

#include <string>

// Text notation: lines separated by "\n"; "|" marks the caret, "[" the selection anchor
// when it differs from the caret. state() renders the editor the same way, with "~" for
// virtual space before a caret or anchor beyond the line end.
struct EditorFixture {
    TCustomEditor ed;
    TMemoryClipboard clipboard;

    explicit EditorFixture(const QByteArray& marked = {}, TEditorOptions options = DefaultEditorOptions)
    {
        ed.SetClipboard(&clipboard);
        ed.SetVisibleArea(80, 25);
        ed.SetOptions(options);
        if (!marked.isNull())
            load(marked);
    }

    void load(const QByteArray& marked)
    {
        TBufferCoord caret{1, 1}, anchor{0, 0};
        QByteArray text;
        int line = 1, ci = 1;
        for (char c : marked) {
            if (c == '|') { caret = {ci, line}; continue; }
            if (c == '[') { anchor = {ci, line}; continue; }
            text += c;
            if (c == '\n') { ++line; ci = 1; } else { ++ci; }
        }
        ed.SetText(text);
        ed.ClearUndo();
        ed.SetModified(false);
        if (anchor.LineNumber == 0)
            ed.SetCaretXY(caret);
        else
            ed.PlaceCaretAndSelection(caret, anchor, caret);
    }

    void cmd(TEditorCommand c, char32_t ch = 0, void* data = nullptr) { ed.RunCommand(c, ch, data); }
    void type(const QString& s)
    {
        for (char32_t ch : s.toUcs4()) cmd(ecChar, ch);
    }
    void repeat(TEditorCommand c, int times)
    {
        for (int i = 0; i < times; ++i) cmd(c);
    }

    // The text with LF breaks.
    QByteArray text() const
    {
        QByteArray out;
        for (int i = 0; i < ed.LineCount(); ++i) {
            if (i > 0) out += '\n';
            out += ed.Lines().Get(i);
        }
        return out;
    }

    QByteArray state() const
    {
        const TBufferCoord caret = ed.CaretXY();
        const bool selection = ed.SelAvail();
        const TBufferCoord anchor = ed.SelectionAnchor();
        QByteArray out;
        const int lines = qMax(ed.LineCount(), 1);
        for (int n = 1; n <= lines; ++n) {
            if (n > 1) out += '\n';
            const QByteArray line = ed.LineText(n);
            int longest = int(line.size()) + 1;
            if (caret.LineNumber == n) longest = qMax(longest, caret.CharIndex);
            if (selection && anchor.LineNumber == n) longest = qMax(longest, anchor.CharIndex);
            for (int ci = 1; ci <= longest; ++ci) {
                if (selection && anchor.LineNumber == n && anchor.CharIndex == ci) out += '[';
                if (caret.LineNumber == n && caret.CharIndex == ci) out += '|';
                if (ci <= line.size()) out += line[ci - 1];
                else if (ci < longest) out += '~';
            }
        }
        return out;
    }
};

inline std::string str(const QByteArray& b) { return b.toStdString(); }
