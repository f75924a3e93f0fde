// The editor font in each style with the measurements and glyph tables painting needs.
#pragma once

#include "highlight/ColorRef.h"

#include <QFont>
#include <QHash>
#include <QRawFont>

#include <array>
#include <memory>

// One instance per font (by QFont::key), shared by every editor that uses the font and
// freed with the last of them. Styles are the four TFontStyles bits; glyphs and
// measurements depend on bold and italic only (underline and strike-out are lines the
// painter draws itself).
class TEditorFonts {
public:
    struct Metrics {
        int width = 0;    // the advance of "M"
        int height = 0;
        int ascent = 0;
        int underlinePos = 1;
        int strikeOutPos = 3;
        int lineWidth = 1;
    };

    static std::shared_ptr<const TEditorFonts> forFont(const QFont& font);

    const QFont& font(TFontStyles style) const { return fonts_[style & AllFontStyles]; }
    const QRawFont& rawFont(TFontStyles style) const { return raw_[faceOf(style)]; }
    const Metrics& metrics(TFontStyles style) const { return metrics_[faceOf(style)]; }
    // The glyph of a code point in the style's face; 0 when the face lacks it (the
    // painter then lets Qt find a font that has it).
    quint32 glyph(TFontStyles style, char32_t codePoint) const
    {
        const int face = faceOf(style);
        if (codePoint < 128)
            return ascii_[face][codePoint];
        return otherGlyph(face, codePoint);
    }

    // Whether Qt finds a font on this system that draws text (one character or one
    // grapheme cluster) in the style's face, its own or a fallback. Remembered per text.
    bool drawable(TFontStyles style, const QString& text) const;

    explicit TEditorFonts(const QFont& font);

private:
    static int faceOf(TFontStyles style) { return style & (fsBold | fsItalic); }
    quint32 otherGlyph(int face, char32_t codePoint) const;

    std::array<QFont, 16> fonts_;
    std::array<QRawFont, 4> raw_;
    std::array<Metrics, 4> metrics_;
    std::array<std::array<quint32, 128>, 4> ascii_{};
    mutable std::array<QHash<char32_t, quint32>, 4> other_;
    mutable std::array<QHash<QString, bool>, 4> drawable_;
};
