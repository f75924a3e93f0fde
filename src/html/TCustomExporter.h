// The shared part of the exporters: the highlighted buffer written as a stand-alone document.
#pragma once

#include "highlight/ColorRef.h"
#include "html/StyledRunWalker.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <span>
#include <vector>

class CharacterSet;
class TCustomHighlighter;
class TEditorStringList;

// 0xRRGGBB for a colour reference: RGB colours as they are, system colours from the
// classic desktop scheme (window white, window text black, ...). ClNone has none.
bool ColorRefToRgb(TColorRef color, quint32& rgb);

// An exporter turns every line of a buffer, as its highlighter colours it, into one
// document of its format. Its output is always well-formed for the format whatever the
// text holds: every character that means something to the format is escaped, the output
// declares its encoding, and characters are taken from the document's encoding (an
// invalid byte becomes U+FFFD). Large buffers stream to the file in pieces.
class TCustomExporter {
public:
    // One resolved look; two attributes that look the same share one.
    struct Style {
        bool hasForeground = false;
        quint32 foreground = 0;      // 0xRRGGBB
        bool hasBackground = false;
        quint32 background = 0;
        TFontStyles fontStyle = 0;
        bool operator==(const Style&) const = default;
    };

    TCustomExporter();
    virtual ~TCustomExporter();

    // The settings every export uses; the program sets them before exporting.
    QString Title;
    TCustomHighlighter* Highlighter = nullptr;
    QString FontName = QStringLiteral("Courier New");
    int FontPixelHeight = 13;
    TColorRef Color = ClWindow;              // the page background
    TColorRef FontColor = ClWindowText;      // text without a colour of its own
    bool UseBackground = false;              // write the tokens' background colours
    int TabWidth = 8;
    // The document's encoding; UTF-8 when none is given.
    const CharacterSet* Charset = nullptr;
    // Turns colour references into 0xRRGGBB; ColorRefToRgb unless replaced (the program
    // gives the desktop's own colours for system colours).
    std::function<bool(TColorRef, quint32&)> ColorResolver;

    // "HTML Documents (*.htm;*.html)|*.htm;*.html" and the like.
    virtual QString DefaultFilter() const = 0;
    // Appended to a chosen name without an extension: ".html", ".rtf", ".tex".
    virtual QString DefaultExtension() const = 0;

    // The whole buffer as one document.
    QByteArray ExportAll(const TEditorStringList& lines);
    // The same, written to fileName atomically; throws EFileWriteError and leaves an
    // existing file as it was when the file cannot be written.
    void SaveToFile(const TEditorStringList& lines, const QString& fileName);

protected:
    // ASCII bytes whose mark is set are given to appendSpecial instead of being copied.
    void setSpecial(QByteArrayView bytes);
    virtual void writeHeader(QByteArray& out) = 0;
    // One line's runs; text is the whole line.
    virtual void writeLine(QByteArray& out, QByteArrayView text, std::span<const StyledRun> runs) = 0;
    virtual void writeFooter(QByteArray& out) = 0;
    virtual void appendSpecial(QByteArray& out, char c) = 0;
    // A character outside ASCII (U+FFFD for an invalid byte); UTF-8 unless overridden.
    virtual void appendCodePoint(QByteArray& out, char32_t codePoint);

    // Writes the text's characters, escaped, and counts display columns in column()
    // (a tab moves to the next multiple of TabWidth).
    void appendText(QByteArray& out, QByteArrayView text);
    int column() const { return column_; }
    void resetColumn() { column_ = 0; }

    // Index into styles() of the look of an attribute; 0 is the default look (no colours,
    // no font style). A run of blanks keeps the look current when that look shows
    // nothing on blanks (no background, underline or strike-out), so that indentation
    // does not break a stretch of one look.
    int styleOf(const StyledRun& run, QByteArrayView text, int current);
    const std::vector<Style>& styles() const { return styles_; }
    bool rgbOf(TColorRef color, quint32& rgb) const;

    static void appendUtf8(QByteArray& out, char32_t codePoint);
    static void appendHexColor(QByteArray& out, quint32 rgb);   // "#RRGGBB"

private:
    void prepareStyles();
    void run(const TEditorStringList& lines, const std::function<void(QByteArrayView)>& write);

    std::array<bool, 128> special_{};
    std::vector<Style> styles_;
    std::vector<std::pair<const THighlighterAttributes*, int>> styleOfAttribute_;
    int column_ = 0;
};
