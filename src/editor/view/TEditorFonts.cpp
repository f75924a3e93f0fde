// The editor font in each style with the measurements and glyph tables painting needs.
#include "editor/view/TEditorFonts.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QMap>
#include <QString>
#include <QTextLayout>


// Builds a font for each of the 16 style bit combinations. The raw fonts, metrics and ASCII glyph
// tables are built only for indices 0 to 3, the bold and italic combinations that faceOf selects.
TEditorFonts::TEditorFonts(const QFont& base)
{
    for (int style = 0; style < 16; ++style) {
        QFont f = base;
        f.setBold(style & fsBold);
        f.setItalic(style & fsItalic);
        f.setUnderline(style & fsUnderline);
        f.setStrikeOut(style & fsStrikeOut);
        fonts_[size_t(style)] = f;
    }
    for (int face = 0; face < 4; ++face) {
        const QFont& f = fonts_[size_t(face)];
        raw_[size_t(face)] = QRawFont::fromFont(f);
        const QFontMetrics fm(f);
        Metrics& m = metrics_[size_t(face)];
        // Width, height, underline position and line width are kept at 1 pixel or more, so
        // painting code never gets a zero from them.
        m.width = qMax(1, fm.horizontalAdvance(QLatin1Char('M')));
        m.height = qMax(1, fm.height());
        m.ascent = fm.ascent();
        m.underlinePos = qMax(1, fm.underlinePos());
        m.strikeOutPos = fm.strikeOutPos();
        m.lineWidth = qMax(1, fm.lineWidth());
        QString chars;
        // Codes below 32 become spaces, so the string has exactly one character per code 0–127 and
        // glyphs[c] lines up with code c. Entries 0–31 of ascii_ stay 0.
        for (int c = 0; c < 128; ++c) chars += QChar(c < 32 ? u' ' : char16_t(c));
        const QList<quint32> glyphs = raw_[size_t(face)].glyphIndexesForString(chars);
        // The size check guards against a shaping result shorter than the 128 characters passed
        // in.
        for (int c = 32; c < 128 && c < glyphs.size(); ++c) ascii_[size_t(face)][size_t(c)] = glyphs[c];
    }
}

quint32 TEditorFonts::otherGlyph(int face, char32_t cp) const
{
    auto& cache = other_[size_t(face)];
    const auto it = cache.constFind(cp);
    if (it != cache.cend())
        return *it;
    const QList<quint32> glyphs = raw_[size_t(face)].glyphIndexesForString(QString::fromUcs4(&cp, 1));
    // A code point that maps to no glyph or to several glyphs is recorded as 0, the same as a
    // missing glyph. Hits and misses are both cached, so each code point is shaped once per face.
    const quint32 glyph = glyphs.size() == 1 ? glyphs[0] : 0;
    cache.insert(cp, glyph);
    return glyph;
}

bool TEditorFonts::drawable(TFontStyles style, const QString& text) const
{
    auto& cache = drawable_[size_t(faceOf(style))];
    const auto it = cache.constFind(text);
    if (it != cache.cend())
        return *it;
    // Laid out as painting would, with Qt's font fallback: a glyph 0 is the font's
    // "missing" glyph.
    QTextLayout layout(text, fonts_[size_t(faceOf(style))]);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool drawn = true;
    // A single glyph 0 in any run marks the whole text as not drawable. The answer is cached per
    // face and text.
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
            if (glyph == 0) drawn = false;
    cache.insert(text, drawn);
    return drawn;
}

std::shared_ptr<const TEditorFonts> TEditorFonts::forFont(const QFont& font)
{
    // The registry holds only weak pointers, so a font set is freed with its last user. A later
    // request for the same key then builds a new instance.
    static QMap<QString, std::weak_ptr<const TEditorFonts>> shared;
    const QString key = font.key();
    if (auto existing = shared.value(key).lock())
        return existing;
    auto made = std::make_shared<const TEditorFonts>(font);
    shared.insert(key, made);
    return made;
}
