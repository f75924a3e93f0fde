// Highlights the bracket at the caret and its partner, as the document window does.
#include "editor/view/TBracketHighlight.h"

#include "editor/view/EditorColors.h"
#include "editor/view/TEditor.h"
#include "highlight/HighlighterScan.h"
#include "highlight/TCustomHighlighter.h"

#include <QPainter>

#include <cstring>

namespace {

// Pairs holds each opener followed by its closer, so an even index is an opener whose partner
// comes next and an odd index is a closer whose partner comes before. For example, ']' sits at
// index 5 and gives Pairs[4], '['. The bracket == 0 test is needed because strchr also finds the
// terminating NUL. Any character that is not a bracket gives 0.
char partnerOf(char bracket)
{
    static constexpr char Pairs[] = "(){}[]<>";
    const char* at = std::strchr(Pairs, bracket);
    if (!at || bracket == 0) return 0;
    const auto k = at - Pairs;
    return Pairs[k % 2 == 0 ? k + 1 : k - 1];
}

} // namespace

TBracketHighlight::TBracketHighlight(TEditor& editor) : ed_(editor)
{
    // Keeps the handler installed before and chains to it; the destructor puts it back.
    previous_ = ed_.OnPaintTransient;
    ed_.OnPaintTransient = [this](TEditor*, QPainter* canvas, TTransientType type) { transient(canvas, type); };
}

TBracketHighlight::~TBracketHighlight()
{
    // Erases the last drawn pair before unhooking, so no highlight stays on screen.
    repaintPair();
    ed_.OnPaintTransient = previous_;
}

void TBracketHighlight::SetBracketHighlight(bool enabled)
{
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Repaints the old pair's lines and then the whole viewport, so the highlight appears or
    // vanishes at once.
    repaintPair();
    ed_.viewport()->update();
}

void TBracketHighlight::SetBracketColor(TColorRef color)
{
    if (color == color_) return;
    color_ = color;
    repaintPair();
}

void TBracketHighlight::repaintPair()
{
    // LineNumber 0 means there is no bracket or partner, so there is nothing to repaint.
    if (bracket_.LineNumber > 0) ed_.InvalidateLine(bracket_.LineNumber);
    if (match_.LineNumber > 0) ed_.InvalidateLine(match_.LineNumber);
}

void TBracketHighlight::transient(QPainter* canvas, TTransientType type)
{
    // The earlier handler draws first, so this highlight ends up on top of whatever it paints.
    if (previous_) previous_(&ed_, canvas, type);
    TCustomEditor& e = ed_.engine();
    TCustomHighlighter* hl = e.Highlighter();
    if (!hl || !enabled_) {
        // Erases a pair that is on screen. Clearing keyValid_ makes re-enabling search again even
        // if nothing else changed.
        if (shown_) repaintPair();
        shown_ = false;
        keyValid_ = false;
        return;
    }
    const Key key{e.CaretXY(), e.Lines().ChangeStamp(), hl, e.SelAvail()};
    if (!keyValid_ || !(key == key_)) {
        key_ = key;
        keyValid_ = true;
        TBufferCoord p = e.CaretXY();
        TBufferCoord q = e.GetMatchingBracket(p);
        // When the caret is not on a bracket, the character before it is tried. For example, a
        // caret at CharIndex 5 after ')' at 4 moves p to 4. The check > 2 leaves column 1 out.
        if (q.LineNumber == 0 && p.CharIndex > 2) {
            --p.CharIndex;
            q = e.GetMatchingBracket(p);
        }
        bool show = false;
        if (q.LineNumber > 0 && !key.selection) {
            const TTokenAtPosition token = AttributeAtPosition(e.Lines(), hl, p.LineNumber, p.CharIndex);
            const QByteArrayView line = e.Lines().LineView(p.LineNumber - 1);
            // Only a one-character token counts, so a bracket inside a longer token leaves
            // character_ 0 and nothing is shown.
            if (token.found && token.text.size() == 1) {
                character_ = token.text[0];
                textColor_ = token.attribute ? token.attribute->Foreground() : ClNone;
                style_ = token.attribute ? token.attribute->Style() : 0;
            } else if (!token.found && p.CharIndex - 1 >= ScannedLineBytes && p.CharIndex - 1 < line.size()) {
                // Past the scanned part of a long line the text is plain, brackets included.
                character_ = line[p.CharIndex - 1];
                textColor_ = ClNone;
                style_ = 0;
            } else {
                // Clearing character_ makes partnerOf return 0, so show stays false.
                character_ = 0;
            }
            show = partnerOf(character_) != 0;
        }
        // The old pair's lines are repainted before it is replaced, and the new lines only if the
        // pair will show. The highlight itself is drawn at the next paint.
        if (p != bracket_ || q != match_ || show != shown_) {
            repaintPair();
            bracket_ = p;
            match_ = q;
            shown_ = show;
            if (show) repaintPair();
        }
    }
    // A null canvas is a call between paints, so only the bookkeeping above runs.
    if (!shown_ || !canvas)
        return;
    canvas->save();
    canvas->setFont(ed_.Fonts().font(style_));
    canvas->setPen(EditorColor(textColor_ != ClNone ? textColor_ : ed_.FontColor(), ed_.palette()));
    QColor fill = EditorColor(color_, ed_.palette());
    const QColor frame = fill;
    // Alpha 96 of 255 keeps the text behind readable. The frame keeps the opaque colour.
    fill.setAlpha(96);
    // The clip starts past the gutter and its 2-pixel margin, so a bracket scrolled left of the
    // text never paints over the gutter.
    const QRect text(ed_.GutterWidth() + 2, 0, ed_.viewport()->width(), ed_.viewport()->height());
    canvas->setClipRect(text, Qt::IntersectClip);
    // The partner cell draws the character partnerOf gives rather than reading it from the text.
    const std::pair<TBufferCoord, char> cells[] = {{bracket_, character_}, {match_, partnerOf(character_)}};
    for (const auto& [at, ch] : cells) {
        const QPoint px = ed_.RowColumnToPixels(e.BufferToDisplayPos(at));
        const QRect cell(px, QSize(ed_.CharWidth(), ed_.LineHeight()));
        canvas->fillRect(cell, fill);
        canvas->drawText(px.x(), px.y() + ed_.TextBaseline(), QString(QLatin1Char(ch)));
        canvas->save();
        canvas->setPen(frame);
        canvas->setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the frame's right and bottom edges inside the cell.
        canvas->drawRect(cell.adjusted(0, 0, -1, -1));
        canvas->restore();
    }
    canvas->restore();
}
