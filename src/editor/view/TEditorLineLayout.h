// One buffer line as the painter needs it: its expanded text, its cells and its tokens.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

class CharacterSet;
class TCustomEditor;
class TCustomHighlighter;
class THighlighterAttributes;

// Works on the line's expanded text (tabs as runs of TAB bytes, one cell each). Cells
// are 0-based and counted from the line's start; a grapheme cluster covers its cells
// (one, two when wide), the cells after its first being tails.
//
// Everything is derived only as far as the paints ask: the cell map for the cells asked
// for (and a margin), the tokens from the line's start to the last cell asked for (never
// past ScannedLineBytes). So painting part of a line of megabytes costs what that part
// costs, and a layout kept between paints (TEditor keeps the last long line's) is
// extended rather than rebuilt while the line does not change.
class TEditorLineLayout {
public:
    struct Token {
        int c0, c1;                          // cells [c0, c1)
        THighlighterAttributes* attribute;   // none: the plain text colours
        bool blank;                          // spaces and tab cells only
    };

    // Makes cells [from, to) of line (1-based) ready, reusing what is still current.
    void prepare(const TCustomEditor& editor, int line, int from, int to);
    void clear() { line_ = 0; }

    QByteArrayView text() const { return text_; }
    // The line's width in cells.
    int cells() const { return cells_; }
    bool simple() const { return simple_; }
    // The first byte of the cluster covering cell (a prepared cell).
    int byteOf(int cell) const { return simple_ ? cell : mapped(cell) ? byteOfCell_[size_t(cell - mapFrom_)] : -1; }
    bool isTail(int cell) const { return !simple_ && mapped(cell) && tail_[size_t(cell - mapFrom_)]; }
    // The tokens, in order and without gaps, from cell 0 to at least the last cell
    // prepared (empty without a highlighter). Past the scanned part of a long line one
    // token without attribute covers the rest.
    const std::vector<Token>& tokens() const { return tokens_; }
    // The attribute of the line's last token, when the tokens reach the line's end.
    THighlighterAttributes* lastAttribute() const { return reachedEnd_ && !tokens_.empty() ? tokens_.back().attribute : nullptr; }

private:
    bool mapped(int cell) const { return cell >= mapFrom_ && cell < mapFrom_ + int(tail_.size()); }
    void mapCells(int from, int to);
    void tokenize(int to);
    // The cell at which byte starts, for bytes met in increasing order (tokenize).
    int cellOfByte(int byte);

    // what the layout was made from
    const TCustomEditor* editor_ = nullptr;
    int line_ = 0;
    quint64 stamp_ = 0;
    TCustomHighlighter* highlighter_ = nullptr;
    const CharacterSet* charset_ = nullptr;

    QByteArray owned_;            // the expanded text when it differs from the buffer's line
    QByteArrayView text_;
    const CharacterSet* utf8_ = nullptr;
    bool simple_ = true;          // one cell per byte: cell and byte offsets agree
    int cells_ = 0;
    int mapFrom_ = 0;
    std::vector<int> byteOfCell_;
    std::vector<bool> tail_;
    std::vector<Token> tokens_;
    int tokenizedTo_ = 0;         // the cell the tokens reach
    bool reachedEnd_ = false;     // the tokens cover the whole line
    int cursorByte_ = 0, cursorCell_ = 0;
};
