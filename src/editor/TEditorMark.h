// A gutter mark of one editor; a mark with a number 0-9 is a bookmark.
#pragma once

class TEditorMark {
public:
    int Line = 1;
    int Char = 1;
    int ImageIndex = 0;
    int BookmarkNumber = -1;   // -1 for a plain mark
    bool Visible = true;
    bool InternalImage = false;

    bool IsBookmark() const { return BookmarkNumber >= 0; }
};
