// How a document falls into printed rows and pages, laid out only as far as asked.
#pragma once

#include <QByteArrayView>

#include <utility>
#include <vector>

class CharacterSet;
class TEditorStringList;

// One printed row: bytes start .. start + length - 1 of a line.
struct TPrintRow {
    int line = 0;   // 0-based
    int start = 0;
    int length = 0;
    bool firstOfLine = true;
    bool operator==(const TPrintRow&) const = default;
};

// Rows are measured in character cells of a fixed-pitch font: a character takes one
// cell (two when it is wide), a tab runs to the next multiple of the tab width counted
// from the start of its row. Pages are found one after the other from the first, and
// only as far as a question needs: showing the first page of a long document lays out
// one page, the page count lays out all of them. The buffer must not change meanwhile.
class TPrintLayout {
public:
    // columns and rowsPerPage are raised to at least 1.
    TPrintLayout(const TEditorStringList& lines, const CharacterSet& charset, int tabWidth, int columns,
                 int rowsPerPage, bool wrap);

    // The rows of one line as (start, length): without wrap the whole line; with wrap
    // rows of at most `columns` cells, each broken after the last blank that fits when
    // there is one, else after the last character that fits (a character wider than a
    // row gets a row of its own). An empty line is one empty row.
    static void splitLine(QByteArrayView line, const CharacterSet& charset, int tabWidth, int columns, bool wrap,
                          std::vector<std::pair<int, int>>& rows);

    int columns() const { return columns_; }
    int rowsPerPage() const { return rowsPerPage_; }

    // At least 1 (an empty document prints one empty page).
    int pageCount();
    // Whether a 1-based page exists.
    bool hasPage(int page);
    // The rows printed on a page, top to bottom; none for a page that does not exist.
    std::vector<TPrintRow> rowsOfPage(int page);
    // Pages found so far.
    int pagesLaidOut() const { return int(starts_.size()); }

private:
    struct Position {
        int line = 0;
        int row = 0;   // row within the line
    };
    bool layOutNextPage();
    int rowCount(int line);

    const TEditorStringList& lines_;
    const CharacterSet& charset_;
    int tabWidth_;
    int columns_;
    int rowsPerPage_;
    bool wrap_;
    std::vector<Position> starts_;   // the first row of each page found
    Position next_;                  // the first row after the last page found
    bool complete_ = false;
    std::vector<std::pair<int, int>> scratch_;
};
