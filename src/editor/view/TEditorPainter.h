// Paints one editor's gutter and text for a clip rectangle.
#pragma once

#include "editor/EditorTypes.h"
#include "highlight/ColorRef.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;
class TEditor;
class TEditorLineLayout;
class THighlighterAttributes;

// Lives for one paint. Text goes on a fixed grid: every character is placed at the x of
// its cell, whatever advance the font gives it. Backgrounds are filled row by row and the
// glyphs are collected by face and colour and drawn in one batch each at the end, so the
// number of drawing calls does not grow with the number of tokens.
class TEditorPainter {
public:
    TEditorPainter(TEditor& editor, QPainter& painter);

    // Paints what of the gutter and the text lies in clip; returns the buffer lines painted.
    void paint(const QRect& clip, int* firstLine, int* lastLine);

private:
    // A stretch of a line's cells drawn in one style and pair of colours.
    struct Run {
        int c0 = 0, c1 = 0;   // line cells [c0, c1)
        TColorRef fg = ClNone, bg = ClNone;
        TFontStyles style = 0;
    };
    struct GlyphBatch {
        int face;
        QRgb color;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    struct Fallback {
        QPointF position;
        QString text;
        TFontStyles style;
        QColor color;
    };
    struct Decoration {
        QRectF rect;
        QColor color;
    };

    void paintGutter(const QRect& clip, int firstRow, int lastRow);
    void paintMarks(int line, int y, int* offset);
    void paintText(const QRect& clip, int firstRow, int lastRow);
    // Prepares line for painting its cells [from, to) and sets its colours.
    void layoutLine(int line, int from, int to);
    void paintRow(int line, int row, int rowStart, int rowLength, bool lastRowOfLine);
    void drawRun(const Run& run, int y);
    void drawGlyphs(int c0, int c1, TColorRef fg, TFontStyles style, int y);
    void fill(int x0, int x1, int y, TColorRef color);
    int cellX(int cell) const { return textOffset_ + (cell - rowStart_) * cw_; }
    bool isTail(int cell) const;
    void addGlyph(TFontStyles style, const QColor& color, char32_t codePoint, qreal x, qreal baseline);
    // A cluster of several code points (a letter with marks, an emoji sequence), or a
    // character the editor font lacks, taking cells: shaped by Qt as one unit with its
    // font fallback, in a colour font where the system has one.
    void addCluster(TFontStyles style, const QColor& color, const QString& text, qreal x, qreal baseline, int cells);
    // A hollow box over cells: a character no font on the system draws.
    void addBox(const QColor& color, qreal x, qreal baseline, int cells);
    void flush();
    QColor color(TColorRef ref) const;

    TEditor& ed_;
    QPainter& p_;
    int cw_, lh_, gutterWidth_, textLeft_, textOffset_, baseline_;
    int firstCol_ = 1, lastCol_ = 1;   // display columns inside the clip
    int clipRightX_ = 0;               // x just right of the clip
    bool showSpecial_ = false;
    bool showSelection_ = false;
    DisplayCoord selStart_, selFinish_;
    int selStartLine_ = 0, selFinishLine_ = 0;

    // the line being painted
    TEditorLineLayout* layout_ = nullptr;
    QByteArrayView text_;          // expanded, tabs as TAB bytes
    int lineCells_ = 0;
    TColorRef lineFg_ = ClNone, lineBg_ = ClNone, selFg_ = ClNone, selBg_ = ClNone;
    bool special_ = false, caretLine_ = false;
    TColorRef normalBg_ = ClNone;
    // the row being painted
    int rowStart_ = 0;
    int selA_ = 0, selB_ = 0;      // selected line cells [selA_, selB_) of the row

    std::vector<GlyphBatch> batches_;
    std::vector<Fallback> fallbacks_;
    std::vector<Decoration> decorations_;
};
