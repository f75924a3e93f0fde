// The gutter's built-in pictures: ten numbered bookmark glyphs and the word-wrap glyph.
#pragma once

#include <QPixmap>

namespace BuiltInGlyphs {

inline constexpr int BookmarkWidth = 11;
inline constexpr int BookmarkHeight = 14;
inline constexpr int WordWrapWidth = 15;
inline constexpr int WordWrapHeight = 14;

// Bookmark number 0..9 (transparent outside the flag); a null pixmap for other numbers.
const QPixmap& bookmark(int number);
// The bent arrow of continuation rows, on the lime mask colour.
const QPixmap& wordWrap();

} // namespace BuiltInGlyphs
