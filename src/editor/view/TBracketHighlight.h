// Highlights the bracket at the caret and its partner, as the document window does.
#pragma once

#include "editor/EditorTypes.h"
#include "editor/TTransientType.h"
#include "highlight/ColorRef.h"

#include <functional>

class QPainter;
class TEditor;

// Hooks the editor's OnPaintTransient (calling a handler installed before it first) for
// its lifetime. Works only while the editor has a highlighter: the bracket token must be
// exactly one character long, so brackets inside strings, comments and longer symbols
// stay plain. The caret may stand before the bracket or just after it (not after one in
// column 1). Nothing is drawn while there is a selection or the bracket has no partner.
//
// Drawing happens at the end of a paint; the transient calls between paints remember the
// new pair and repaint the lines of the old and the new one, so a highlight never
// outlives the caret position it belongs to. The pair is looked for again only when the
// caret, the text or the selection changed, not at every paint.
//
// A highlighted bracket stays readable: its cell gets the bracket colour, translucent, and
// a frame in it, and the bracket is drawn over them in its token's own colour.
class TBracketHighlight {
public:
    explicit TBracketHighlight(TEditor& editor);
    ~TBracketHighlight();
    TBracketHighlight(const TBracketHighlight&) = delete;
    TBracketHighlight& operator=(const TBracketHighlight&) = delete;

    bool BracketHighlight() const { return enabled_; }
    void SetBracketHighlight(bool enabled);
    // The cell background; the bracket is drawn in 0xFFFFFF minus it. Default 0xC56A31.
    TColorRef BracketColor() const { return color_; }
    void SetBracketColor(TColorRef color);

    // The pair found at the last transient call, (0, 0) for none, and whether it was drawn.
    TBufferCoord Bracket() const { return bracket_; }
    TBufferCoord Match() const { return match_; }
    bool Shown() const { return shown_; }

private:
    void transient(QPainter* canvas, TTransientType type);
    void repaintPair();

    TEditor& ed_;
    std::function<void(TEditor*, QPainter*, TTransientType)> previous_;
    bool enabled_ = true;
    TColorRef color_ = 0xC56A31;
    TBufferCoord bracket_{0, 0};
    TBufferCoord match_{0, 0};
    bool shown_ = false;
    char character_ = 0;                   // the bracket at bracket_
    TColorRef textColor_ = ClNone;         // its token's colour, none for the font's
    TFontStyles style_ = 0;
    // What the pair above was found for.
    struct Key {
        TBufferCoord caret;
        quint64 stamp = 0;
        const void* highlighter = nullptr;
        bool selection = false;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    bool keyValid_ = false;
};
