// Shared pieces of the editor widget tests: the application, a sized editor and pixel probes.
#pragma once

#include "editor/view/TEditor.h"

#include <QImage>

#include <memory>

// An editor of a fixed size with plain colours, so that pixels tell what was painted:
// white text area, grey gutter without line numbers, black text, red selection with
// yellow text, right edge switched off unless a test sets it.
struct ViewFixture {
    std::unique_ptr<TEditor> editor;

    static constexpr TColorRef White = 0xFFFFFF;
    static constexpr TColorRef Black = 0x000000;
    static constexpr TColorRef Grey = 0x808080;
    static constexpr TColorRef Red = 0x0000FF;      // colour references hold red in the low byte
    static constexpr TColorRef Yellow = 0x00FFFF;
    static constexpr TColorRef Green = 0x00FF00;
    static constexpr TColorRef Blue = 0xFF0000;

    explicit ViewFixture(const QByteArray& text = {}, QSize size = QSize(480, 240));
    TEditor& ed() { return *editor; }
    TCustomEditor& engine() { return editor->engine(); }

    QImage render() const;
    // The top-left pixel of a display cell, and a point inside it for the mouse.
    QPoint cellOrigin(int column, int row) const;
    QPoint cellPoint(int column, int row, double fraction = 0.5) const;
    // Whether any pixel of the cell differs from the colour (glyph ink on a background).
    static bool hasInk(const QImage& image, QRect cell, QColor background);
    QRect cellRect(int column, int row) const;
};

QColor rgb(TColorRef color);
