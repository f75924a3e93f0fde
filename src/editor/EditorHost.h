// What the editor engine needs from the window that shows it and from the clipboard.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The view of an editor: told which rows to repaint and when scrolling, scroll bars and
// the caret changed. Rows are 1-based display rows. An editor without a view (tests,
// scripting) simply calls nothing.
class IEditorView {
public:
    virtual ~IEditorView() = default;
    virtual void invalidateRows(int firstRow, int lastRow) = 0;
    virtual void invalidateGutterRows(int firstRow, int lastRow) = 0;
    virtual void invalidateAll() = 0;
    // The first visible row or column moved by delta; the view moves the pixels that stay
    // visible and repaints the uncovered strip.
    virtual void scrolled(int rowDelta, int columnDelta) = 0;
    virtual void scrollBarsChanged() = 0;
    virtual void caretChanged() = 0;
    // Whether the view has the keyboard focus (selection hiding, caret visibility).
    virtual bool hasFocus() const = 0;
};

// The clipboard as the editor uses it: plain text as Unicode, and the editor's own block
// format (one selection-mode byte, the text bytes, a NUL) beside it.
class IEditorClipboard {
public:
    virtual ~IEditorClipboard() = default;
    // Returns false when the clipboard refused the data.
    virtual bool setContents(const QString& plainText, const QByteArray& block) = 0;
    // The same with the plain text produced only when someone asks for it (it may be
    // asked for from any thread, more than once): a large copy then costs the bytes'
    // copy, not their conversion to Unicode. The default asks at once.
    using PlainTextSource = std::function<QString()>;
    virtual bool setDeferredContents(PlainTextSource plainText, const QByteArray& block)
    {
        return setContents(plainText(), block);
    }
    virtual bool hasText() const = 0;
    virtual bool hasBlock() const = 0;
    virtual QString text() const = 0;
    // Empty when the block is missing or cannot be read.
    virtual QByteArray block() const = 0;
};

// A clipboard kept in memory: the default for editors without a desktop, and for tests.
class TMemoryClipboard : public IEditorClipboard {
public:
    bool setContents(const QString& plainText, const QByteArray& block) override
    {
        text_ = plainText;
        block_ = block;
        source_ = nullptr;
        hasText_ = true;
        return true;
    }
    bool setDeferredContents(PlainTextSource plainText, const QByteArray& block) override
    {
        text_.clear();
        source_ = std::move(plainText);
        block_ = block;
        hasText_ = true;
        return true;
    }
    bool hasText() const override { return hasText_; }
    bool hasBlock() const override { return !block_.isEmpty(); }
    QString text() const override
    {
        if (source_) {
            text_ = source_();
            source_ = nullptr;
        }
        return text_;
    }
    QByteArray block() const override { return block_; }
    // As if another program had put plain text on the clipboard.
    void setPlainText(const QString& text)
    {
        text_ = text;
        source_ = nullptr;
        block_.clear();
        hasText_ = true;
    }

private:
    mutable QString text_;
    mutable PlainTextSource source_;
    QByteArray block_;
    bool hasText_ = false;
};
