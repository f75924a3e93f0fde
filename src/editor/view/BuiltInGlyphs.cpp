// The gutter's built-in pictures: ten numbered bookmark glyphs and the word-wrap glyph.
#include "editor/view/BuiltInGlyphs.h"

#include <QImage>
#include <QPainter>

#include <array>

namespace {

// Digits 0-9 as 5 x 7 pixel patterns, one row per byte (bit 4 is the left column).
constexpr std::array<std::array<quint8, 7>, 10> Digits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

QPixmap drawBookmark(int number)
{
    QImage image(BuiltInGlyphs::BookmarkWidth, BuiltInGlyphs::BookmarkHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QColor frame(0x20, 0x40, 0x90), paper(0xFF, 0xF4, 0xC0), ink(0x10, 0x10, 0x60);
    // A page with a folded lower edge: the frame, the paper, then the digit.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 11; ++x)
            image.setPixelColor(x, y, (x == 0 || x == 10 || y == 0 || y == 11) ? frame : paper);
    for (int x = 1; x < 10; ++x) image.setPixelColor(x, 12, frame);
    for (int x = 2; x < 9; ++x) image.setPixelColor(x, 13, frame);
    const auto& rows = Digits[size_t(number)];
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (rows[size_t(y)] & (0x10 >> x)) image.setPixelColor(3 + x, 2 + y, ink);
    return QPixmap::fromImage(image);
}

QPixmap drawWordWrap()
{
    QImage image(BuiltInGlyphs::WordWrapWidth, BuiltInGlyphs::WordWrapHeight, QImage::Format_RGB32);
    image.fill(QColor(0, 0xFF, 0));   // the mask colour
    const QColor ink(0x20, 0x40, 0x90);
    // Down the right side, along the bottom to the left, an arrow head pointing left.
    for (int y = 2; y <= 9; ++y) { image.setPixelColor(11, y, ink); image.setPixelColor(12, y, ink); }
    for (int x = 3; x <= 12; ++x) { image.setPixelColor(x, 9, ink); image.setPixelColor(x, 10, ink); }
    for (int d = 1; d <= 3; ++d) {
        image.setPixelColor(2 + d, 9 - d, ink);
        image.setPixelColor(2 + d, 10 + d, ink);
    }
    image.setPixelColor(2, 9, ink);
    image.setPixelColor(2, 10, ink);
    return QPixmap::fromImage(image);
}

} // namespace

const QPixmap& BuiltInGlyphs::bookmark(int number)
{
    static const std::array<QPixmap, 10> glyphs = [] {
        std::array<QPixmap, 10> all;
        for (int i = 0; i < 10; ++i) all[size_t(i)] = drawBookmark(i);
        return all;
    }();
    static const QPixmap none;
    return number >= 0 && number < 10 ? glyphs[size_t(number)] : none;
}

const QPixmap& BuiltInGlyphs::wordWrap()
{
    static const QPixmap glyph = drawWordWrap();
    return glyph;
}
