// Export of the highlighted text as an HTML page.
#include "html/THtmlExporter.h"

namespace {

// A font family name as a CSS string: only characters that cannot end the string or
// the declaration are kept.
QByteArray cssFontName(const QString& name)
{
    // Quotes, backslashes and semicolons are dropped, so the name cannot close the quoted string
    // or the rule. "Courier New" passes through unchanged.
    QByteArray out;
    for (QChar c : name)
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            out += QString(c).toUtf8();
    return out;
}

} // namespace

THtmlExporter::THtmlExporter()
{
    // The length 5 is explicit so that the trailing NUL is included; the view would otherwise stop
    // at the NUL.
    setSpecial(QByteArrayView("&<>\"\0", 5));
}

QString THtmlExporter::DefaultFilter() const
{
    return QStringLiteral("HTML Documents (*.htm;*.html)|*.htm;*.html");
}

// Unlike appendSpecial, this copies NUL and non-ASCII bytes unchanged; callers pass bytes that are
// already encoded.
QByteArray THtmlExporter::escaped(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

void THtmlExporter::appendSpecial(QByteArray& out, char c)
{
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    // Writes the UTF-8 bytes of U+FFFD.
    default: out += "\xEF\xBF\xBD"; break;   // NUL, which a page may not hold
    }
}

void THtmlExporter::writeHeader(QByteArray& out)
{
    // Resetting here means a second export by the same object never starts inside a span left over
    // from before.
    current_ = 0;
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n"
           "<meta name=\"generator\" content=\"Norvel\"/>\n<title>";
    out += escaped(Title.toUtf8());
    out += "</title>\n<style type=\"text/css\">\nbody { ";
    quint32 rgb = 0;
    if (rgbOf(Color, rgb)) {
        out += "background-color: ";
        appendHexColor(out, rgb);
        out += "; ";
    }
    if (rgbOf(FontColor, rgb)) {
        out += "color: ";
        appendHexColor(out, rgb);
        out += "; ";
    }
    out += "}\npre { font-family: '" + cssFontName(FontName) + "', monospace; font-size: " +
           QByteArray::number(FontPixelHeight) + "px; tab-size: " + QByteArray::number(TabWidth) +
           "; -moz-tab-size: " + QByteArray::number(TabWidth) + "; }\n";
    // Classes start at 1 because look 0 is the default and gets no class; class "sN" is exactly
    // style index N, which writeLine relies on.
    for (size_t i = 1; i < styles().size(); ++i) {
        const Style& s = styles()[i];
        out += ".s" + QByteArray::number(qulonglong(i)) + " { ";
        if (s.hasForeground) {
            out += "color: ";
            appendHexColor(out, s.foreground);
            out += "; ";
        }
        if (s.hasBackground) {
            out += "background-color: ";
            appendHexColor(out, s.background);
            out += "; ";
        }
        if (s.fontStyle & fsBold) out += "font-weight: bold; ";
        if (s.fontStyle & fsItalic) out += "font-style: italic; ";
        if (s.fontStyle & (fsUnderline | fsStrikeOut)) {
            out += "text-decoration:";
            if (s.fontStyle & fsUnderline) out += " underline";
            if (s.fontStyle & fsStrikeOut) out += " line-through";
            out += "; ";
        }
        out += "}\n";
    }
    out += "</style>\n</head>\n<body>\n<pre><code>";
}

void THtmlExporter::writeLine(QByteArray& out, QByteArrayView text, std::span<const StyledRun> runs)
{
    for (const StyledRun& run : runs) {
        const int style = styleOf(run, text, current_);
        // A span is closed or opened only when the look changes; styleOf may keep the current look
        // across blanks.
        if (style != current_) {
            if (current_) out += "</span>";
            if (style) out += "<span class=\"s" + QByteArray::number(style) + "\">";
            current_ = style;
        }
        appendText(out, text.sliced(run.start, run.length));
    }
    // A span stays open across the line break, so a look that continues onto the next line needs
    // no new tag.
    out += '\n';
}

void THtmlExporter::writeFooter(QByteArray& out)
{
    // A span still open after the last line is closed here, keeping the page well-formed.
    if (current_) out += "</span>";
    current_ = 0;
    out += "</code></pre>\n</body>\n</html>\n";
}
