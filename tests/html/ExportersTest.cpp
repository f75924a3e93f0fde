/*
 * Exports one fixture document through the HTML, RTF and TeX exporters and reads each result back
 * with a small parser of its own. The checks are that the recovered text equals the input plus a
 * final line break, and that a keyword's blue bold look shows in the markup. Exported holds the
 * lines and a C++ highlighter whose reserved words are set to blue bold, and run fills in title,
 * highlighter and tab width before ExportAll. parseHtml uses an XML reader, so the HTML must also
 * be well-formed XML. rtfText and texText return a message starting with "!" instead of text on
 * anything they do not accept.
 */
#include "core/AtomicFile.h"
#include "editor/CharacterSet.h"
#include "editor/TEditorStringList.h"
#include "highlight/TCustomHighlighter.h"
#include "highlight/languages/TCppHighlighter.h"
#include "html/THtmlExporter.h"
#include "html/TRtfExporter.h"
#include "html/TTexExporter.h"

#include "TestSupport.h"

#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// Markup, every character the three formats treat specially, UTF-8 text (one character
// beyond 16 bits), an invalid byte, tabs and an empty line.
const QByteArray Fixture = "int main() { return 0; } // <script>alert(\"x\")</script>\n"
                           "const char* s = \"<&>{}\\\\$%\\\"#_^~|'`--\";\n"
                           "\tx\t= 1;\n"
                           "\n"
                           "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 bad \xFF byte";

QString expectedText()
{
    QString text = QString::fromUtf8(Fixture);   // the invalid byte becomes U+FFFD as well
    // The exporters end the last line with a break as well, so the expected text gains one '\n'.
    return text + u'\n';
}

struct Exported {
    TEditorStringList lines;
    TCppHighlighter cpp;
    // The default argument gives the shared fixture, while tests of one detail pass a short text
    // of their own. Giving reserved words a fixed colour and bold style lets every format be
    // checked for the same known look.
    Exported(const QByteArray& text = Fixture)
    {
        lines.SetText(text);
        THighlighterAttributes* keyword = cpp.attributeByName(u"Reserved Word");
        keyword->SetForeground(HtmlColor(0x0000FF));
        keyword->SetStyle(fsBold);
    }
    // Tab width defaults to 4. The title set here is the one every format is expected to carry.
    QByteArray run(TCustomExporter& exporter, int tabWidth = 4)
    {
        exporter.Title = QStringLiteral("Norvel Export");
        exporter.Highlighter = &cpp;
        exporter.TabWidth = tabWidth;
        return exporter.ExportAll(lines);
    }
};

// ---- HTML -------------------------------------------------------------------------------

struct ParsedHtml {
    QString error;
    QSet<QString> elements;
    QString title;
    QString preText;
    QString css;
    QString classOf(const QString& word) const { return spanClasses.value(word); }
    // classOf returns an empty string for text that never sat in a span.
    QHash<QString, QString> spanClasses;   // text of a span -> its class
};

// Walks the page as XML while keeping a stack of open element names. Text counts toward preText
// while any pre is open and toward the current span while any span is open. It counts toward title
// or css only when that element is innermost. A span's text is stored under its class at the
// span's end tag, so a later span with the same text replaces the earlier entry. A parse error
// stops the walk and is returned in error.
ParsedHtml parseHtml(const QByteArray& page)
{
    ParsedHtml p;
    QXmlStreamReader xml(page);
    QStringList open;
    QString spanClass, spanText;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            p.elements << xml.name().toString();
            open << xml.name().toString();
            if (xml.name() == u"span") {
                spanClass = xml.attributes().value(QLatin1String("class")).toString();
                spanText.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == u"span") p.spanClasses.insert(spanText, spanClass);
            // Well-formed input always closes the innermost open element, so dropping the last
            // name keeps the stack matched.
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (open.contains(u"pre")) p.preText += xml.text();
            if (open.contains(u"span")) spanText += xml.text();
            if (!open.isEmpty() && open.last() == u"title") p.title += xml.text();
            if (!open.isEmpty() && open.last() == u"style") p.css += xml.text();
            break;
        default: break;
        }
    }
    if (xml.hasError()) p.error = xml.errorString();
    return p;
}

TEST(ExportersTest, HtmlIsWellFormedShowsTheTextAsTextAndDeclaresUtf8)
{
    Exported e;
    THtmlExporter html;
    const QByteArray page = e.run(html);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.contains("<meta charset=\"utf-8\"/>"));
    const ParsedHtml p = parseHtml(page);
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    EXPECT_EQ(p.preText, expectedText());
    EXPECT_EQ(p.title, "Norvel Export");
    // The exported script is text, not an element.
    EXPECT_EQ(p.elements, QSet<QString>({"html", "head", "meta", "title", "style", "body", "pre", "code", "span"}));
    // A keyword carries the highlighter's colour and style.
    const QString keywordClass = p.classOf(QStringLiteral("int "));
    ASSERT_FALSE(keywordClass.isEmpty());
    EXPECT_TRUE(p.css.contains(QStringLiteral(".%1 { color: #0000FF; font-weight: bold; }").arg(keywordClass)))
        << p.css.toStdString();
    EXPECT_TRUE(p.css.contains(u"font-family: 'Courier New', monospace; font-size: 13px; tab-size: 4;"));
    EXPECT_TRUE(p.css.contains(u"body { background-color: #FFFFFF; color: #000000; }"));
}

TEST(ExportersTest, HtmlTakesCharactersFromASingleByteDocument)
{
    // The bytes 0xE9 and 0x80 must be read through windows-1252. The expected form of 0x80 is
    // three UTF-8 bytes, so reading the bytes as Latin-1 would not pass.
    Exported e("caf\xE9 \x80");
    THtmlExporter html;
    html.Charset = &CharacterSet::singleByte("windows-1252");
    const ParsedHtml p = parseHtml(e.run(html));
    EXPECT_EQ(p.preText, QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC\n"));
}

TEST(ExportersTest, HtmlWithoutHighlighterHasNoSpansAndATitleIsEscaped)
{
    Exported e("a < b");
    THtmlExporter html;
    // The title contains a closing title tag and a script tag. It reads back unchanged only if it
    // was escaped, and the element set stays free of script.
    html.Title = QStringLiteral("</title><script>");
    // ExportAll is called directly rather than through run, so no highlighter is given and the
    // text must appear without any span.
    const QByteArray page = html.ExportAll(e.lines);
    const ParsedHtml p = parseHtml(page);
    ASSERT_TRUE(p.error.isEmpty());
    EXPECT_EQ(p.title, "</title><script>");
    EXPECT_EQ(p.preText, "a < b\n");
    EXPECT_FALSE(p.elements.contains("span"));
}

// ---- RTF --------------------------------------------------------------------------------

// The text of an RTF document's body, as a reader shows it; "!" and a reason when the
// groups do not balance or an escape is unknown.
QString rtfText(const QByteArray& rtf)
{
    // The scan stops as soon as the outermost group closes. For "{\rtf1 a}": "{" pushes the stack
    // to {false,false}, "\rtf1 " is an unknown word and is ignored, "a" is put, and "}" shrinks
    // the stack back to size 1, so "a" is returned.
    QString text;
    // skipping[0] stands for the outside of the document; the document is one group.
    QList<bool> skipping{false};
    int skipFallback = 0;
    for (qsizetype i = 0; i < rtf.size();) {
        const char c = rtf[i];
        // Any byte at 128 or above fails, because the exported document has to be 7-bit.
        if (uchar(c) >= 128) return QStringLiteral("! 8-bit byte");
        // A new group starts out skipped exactly when its parent is skipped.
        if (c == '{') { skipping << skipping.last(); ++i; continue; }
        if (c == '}') {
            if (skipping.size() < 2) return QStringLiteral("! unbalanced groups");
            skipping.removeLast();
            // Only whitespace may follow the closing brace of the document.
            if (skipping.size() == 1) return rtf.mid(i + 1).trimmed().isEmpty() ? text : QStringLiteral("! text after the end");
            ++i;
            continue;
        }
        // With only the outer entry left on the stack, no group is open yet.
        if (skipping.size() < 2) return QStringLiteral("! text outside the document");
        // Raw line breaks are not text in RTF; only \par adds one.
        if (c == '\r' || c == '\n') { ++i; continue; }
        auto put = [&](QChar ch) {
            if (skipFallback > 0) { --skipFallback; return; }
            if (!skipping.last()) text += ch;
        };
        if (c != '\\') { put(QChar::fromLatin1(c)); ++i; continue; }
        const char n = i + 1 < rtf.size() ? rtf[i + 1] : 0;
        if (n == '\\' || n == '{' || n == '}') { put(QChar::fromLatin1(n)); i += 2; continue; }
        if (n == '\'') { put(QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16))); i += 4; continue; }
        // \* marks the rest of the current group, and groups nested in it, as skipped.
        if (n == '*') { skipping.last() = true; i += 2; continue; }
        // A control word is read as letters, then an optional '-' and digits as its parameter. One
        // space after it is a delimiter and is consumed.
        qsizetype j = i + 1;
        while (j < rtf.size() && QChar::isLetter(uchar(rtf[j]))) ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < rtf.size() && rtf[k] == '-') ++k;
        while (k < rtf.size() && QChar::isDigit(uchar(rtf[k]))) ++k;
        const QByteArray number = rtf.mid(j, k - j);
        if (k < rtf.size() && rtf[k] == ' ') ++k;
        i = k;
        // A backslash followed by anything other than a letter or the three escapes is not
        // accepted.
        if (word.isEmpty()) return QStringLiteral("! unknown escape");
        // The font table, colour table and info groups are skipped so their contents, such as the
        // font name, are not read as text.
        if (word == "fonttbl" || word == "colortbl" || word == "info") skipping.last() = true;
        else if (word == "par") put(u'\n');
        else if (word == "tab") put(u'\t');
        else if (word == "u") {
            if (!skipping.last()) text += QChar(ushort(number.toShort()));
            skipFallback = 1;
        }
    }
    // The input ran out before the outermost group closed.
    return QStringLiteral("! unbalanced groups");
}

TEST(ExportersTest, RtfIsSevenBitBalancedAndReadsBackAsTheText)
{
    Exported e;
    TRtfExporter rtf;
    const QByteArray doc = e.run(rtf);
    EXPECT_TRUE(doc.startsWith("{\\rtf1\\ansi"));
    EXPECT_EQ(rtfText(doc), expectedText());
    EXPECT_TRUE(doc.contains("{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}"));
    EXPECT_TRUE(doc.contains("{\\info{\\title Norvel Export}}"));
    // \fs counts half-points, so 20 means 10 points.
    EXPECT_TRUE(doc.contains("\\fs20"));   // 13 pixels is about 10 points
    // The keyword look: its colour in the table and a bold group around the word.
    EXPECT_TRUE(doc.contains("\\red0\\green0\\blue255;"));
    // \b switches bold on for the keyword's group.
    EXPECT_TRUE(doc.contains("\\b int"));
    EXPECT_TRUE(doc.contains("\\u-10179?\\u-8704?"));   // U+1F600 as a surrogate pair
}

TEST(ExportersTest, RtfTakesCharactersFromASingleByteDocument)
{
    Exported e("caf\xE9");
    TRtfExporter rtf;
    rtf.Charset = &CharacterSet::singleByte("windows-1252");
    const QByteArray doc = e.run(rtf);
    EXPECT_TRUE(doc.contains("caf\\u233?"));
    EXPECT_EQ(rtfText(doc), QString::fromUtf8("caf\xC3\xA9\n"));
}

// ---- TeX --------------------------------------------------------------------------------

// The text a TeX document's body lines print; "!" and a reason for a character TeX
// would take as markup or a command this exporter does not write.
QString texText(const QByteArray& tex)
{
    // Only text between the document markers is checked, so the preamble's commands never reach
    // the scanner.
    const qsizetype begin = tex.indexOf("\\begin{document}\n"), end = tex.indexOf("\\end{document}");
    if (begin < 0 || end < 0) return QStringLiteral("! no document");
    static const QHash<QByteArray, QChar> printing = {
        {"textbackslash", u'\\'}, {"textasciicircum", u'^'}, {"textasciitilde", u'~'}, {"textless", u'<'},
        {"textgreater", u'>'}, {"textbar", u'|'}, {"textquotedbl", u'"'}, {"textquotesingle", u'\''},
        {"textasciigrave", u'`'}};
    QString text;
    // Only lines starting with \mbox{} count as printed lines. Each of them must end with \par.
    for (const QByteArray& line : tex.mid(begin, end - begin).split('\n')) {
        if (!line.startsWith("\\mbox{}")) continue;
        if (!line.endsWith("\\par")) return QStringLiteral("! unterminated line");
        // Strips the 7 characters of "\mbox{}" and the 4 of "\par".
        const QByteArray body = line.mid(7, line.size() - 7 - 4);
        QByteArray bytes;
        int depth = 0;
        for (qsizetype i = 0; i < body.size();) {
            const char c = body[i];
            // An empty "{}" only ends a command name and prints nothing.
            if (c == '{' && i + 1 < body.size() && body[i + 1] == '}') { i += 2; continue; }
            // depth counts the argument groups opened below. Closing more than were opened fails.
            if (c == '}') { if (--depth < 0) return QStringLiteral("! unbalanced"); ++i; continue; }
            // These characters are markup in TeX. A lone "{" is accepted only as "{}" or as an
            // argument opened by a known command.
            if (QByteArrayView("$&#^_%~{").contains(c)) return QStringLiteral("! raw special ") + QChar::fromLatin1(c);
            if (c != '\\') { bytes += c; ++i; continue; }
            qsizetype j = i + 1;
            while (j < body.size() && QChar::isLetter(uchar(body[j]))) ++j;
            const QByteArray name = body.mid(i + 1, j - i - 1);
            if (name.isEmpty()) {
                const char n = body[i + 1];
                if (!QByteArrayView("{}$&#_% ").contains(n)) return QStringLiteral("! escape ") + QChar::fromLatin1(n);
                bytes += n;
                i += 2;
                continue;
            }
            i = j;
            if (printing.contains(name)) {
                bytes += QString(printing[name]).toUtf8();
            } else if (name == "textcolor" || name == "colorbox") {
                i = body.indexOf('}', i) + 1;   // the colour's name
                if (body[i] != '{') return QStringLiteral("! argument");
                ++i;
                ++depth;
            } else if (name == "textbf" || name == "textit" || name == "underline") {
                if (body[i] != '{') return QStringLiteral("! argument");
                ++i;
                ++depth;
            } else {
                // Any other command is one this scanner does not accept.
                return QStringLiteral("! command ") + QString::fromLatin1(name);
            }
        }
        if (depth != 0) return QStringLiteral("! unbalanced line");
        // The bytes are decoded as UTF-8, matching the inputenc option checked in the test.
        text += QString::fromUtf8(bytes) + u'\n';
    }
    return text;
}

TEST(ExportersTest, TexEscapesEverySpecialCharacterAndReadsBackAsTheText)
{
    Exported e;
    TTexExporter tex;
    const QByteArray doc = e.run(tex, 4);
    EXPECT_TRUE(doc.contains("\\usepackage[utf8]{inputenc}"));
    QString expected = expectedText();
    // Tabs expand to the next multiple of 4. The first tab fills columns 0-3. The second sits at
    // column 5 after "x" at 4, so it becomes 3 spaces up to column 8.
    expected.replace(QStringLiteral("\tx\t= 1;"), QStringLiteral("    x   = 1;"));   // tabs at width 4
    EXPECT_EQ(texText(doc), expected);
    EXPECT_TRUE(doc.contains("}{\\textbf{int\\ }}")) << "the keyword's colour and style";
}

// ---- files ------------------------------------------------------------------------------

TEST(ExportersTest, SavingReplacesTheFileAtomicallyAndAFailureKeepsTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    Exported e;
    THtmlExporter html;
    // SaveToFile must write exactly what ExportAll returns.
    html.SaveToFile(e.lines, path);
    EXPECT_EQ(ReadFileBytes(path), html.ExportAll(e.lines));

    WriteFileBytes(path, "old");
    {
        // Inside this scope the save is expected to throw EFileWriteError, and afterwards the file
        // must still hold "old".
        ScopedFileSizeLimit full(100);
        EXPECT_THROW(html.SaveToFile(e.lines, path), EFileWriteError);
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    // A target whose folder does not exist also throws rather than creating the folder.
    EXPECT_THROW(html.SaveToFile(e.lines, dir.filePath("missing/page.html")), EFileWriteError);
}

} // namespace
