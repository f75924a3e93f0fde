// What the page setup dialog shows and edits, and how it reaches the settings file and the engine.
#include "printing/TPageSetupForm.h"

#include "core/SettingsFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Every key that is read or written below lives in this one section.
const QString Section = QStringLiteral("Print");

// The longest length a margin may have, in millimetres (twice the longest paper side
// there is): anything beyond is a typing error.
constexpr double LongestMarginMm = 2400;

// Maps a TMarginField to its member. Any value past mfRightHFTextIndent lands on hfInternalMargin,
// so a loop over 0..MarginFieldCount-1 reaches each member once.
double& marginOf(TPrintMargins& m, int field)
{
    switch (field) {
    case mfLeft: return m.left;
    case mfRight: return m.right;
    case mfTop: return m.top;
    case mfBottom: return m.bottom;
    case mfGutter: return m.gutter;
    case mfHeader: return m.header;
    case mfFooter: return m.footer;
    case mfLeftHFTextIndent: return m.leftHFTextIndent;
    case mfRightHFTextIndent: return m.rightHFTextIndent;
    default: return m.hfInternalMargin;
    }
}

const THeaderFooter& partOwner(const TPageSetup& setup, int part)
{
    // The three header parts come before ppFooterLeft; the rest belong to the footer.
    return part < ppFooterLeft ? setup.header : setup.footer;
}

THeaderFooterAlignment partAlignment(int part)
{
    // Within each triple the parts run Left, Center, Right, as hfaLeft..hfaRight do: ppFooterRight
    // (5) gives 5 % 3 = 2, hfaRight.
    return THeaderFooterAlignment(part % 3);
}

void readFrame(const SettingsFile& s, const QString& prefix, const char* lineKey, TPageSetupForm::Frame& f)
{
    // The defaults equal a default-constructed Frame, so a missing key reads as the default frame
    // (16777215 is the same value as 0xFFFFFF).
    f.line = s.readBool(Section, prefix + QLatin1String(lineKey), false);
    f.box = s.readBool(Section, prefix + QStringLiteral("Box"), false);
    f.shadow = s.readBool(Section, prefix + QStringLiteral("Shadow"), false);
    f.lineColor = TColorRef(s.readInteger(Section, prefix + QStringLiteral("LineColor"), 0));
    f.shadedColor = TColorRef(s.readInteger(Section, prefix + QStringLiteral("ShadedColor"), 16777215));
    f.mirrorPosition = s.readBool(Section, prefix + QStringLiteral("MirrorPosition"), false);
}

void writeFrame(SettingsFile& s, const QString& prefix, const char* lineKey, const TPageSetupForm::Frame& f)
{
    s.writeBool(Section, prefix + QLatin1String(lineKey), f.line);
    s.writeBool(Section, prefix + QStringLiteral("Box"), f.box);
    s.writeBool(Section, prefix + QStringLiteral("Shadow"), f.shadow);
    // Colours are written as signed 32-bit integers; readFrame casts them back to TColorRef.
    s.writeInteger(Section, prefix + QStringLiteral("LineColor"), qint32(f.lineColor));
    s.writeInteger(Section, prefix + QStringLiteral("ShadedColor"), qint32(f.shadedColor));
    s.writeBool(Section, prefix + QStringLiteral("MirrorPosition"), f.mirrorPosition);
}

TPageSetupForm::Frame frameOf(const THeaderFooter& hf)
{
    TPageSetupForm::Frame f;
    f.line = hf.frameTypes & hffLine;
    f.box = hf.frameTypes & hffBox;
    f.shadow = hf.frameTypes & hffShaded;
    f.lineColor = hf.lineColor;
    f.shadedColor = hf.shadedColor;
    f.mirrorPosition = hf.mirrorPosition;
    return f;
}

void applyFrame(const TPageSetupForm::Frame& f, THeaderFooter& hf)
{
    // The inverse of frameOf: the three switches become bits of frameTypes. The fonts and items of
    // hf are not touched.
    hf.frameTypes = (f.line ? hffLine : 0) | (f.box ? hffBox : 0) | (f.shadow ? hffShaded : 0);
    hf.lineColor = f.lineColor;
    hf.shadedColor = f.shadedColor;
    hf.mirrorPosition = f.mirrorPosition;
}

// A value the settings file would change on reading (blanks or quotes at its ends) is
// written inside quotes, which reading removes.
QString protectedValue(const QString& value)
{
    if (value.isEmpty())
        return value;
    auto fragile = [](QChar c) { return c.isSpace() || c == u'"' || c == u'\''; };
    // For example " 25" becomes "\" 25\"", while "25" and "a b" stay as they are.
    return fragile(value.front()) || fragile(value.back()) ? u'"' + value + u'"' : value;
}

} // namespace

// ---- numbers and part texts ------------------------------------------------------------------

bool ParseMargin(const QString& text, double& value)
{
    QString t = text.trimmed();
    // A comma becomes a dot, so "2,5" and " 2.5 " both give 2.5; "1,000.5" turns into "1.000.5"
    // and is refused for its two dots.
    t.replace(u',', u'.');
    if (t.isEmpty() || t.count(u'.') > 1)
        return false;
    // Only digits and one dot remain, so "-1" and "1e3" fail here; that is what keeps margins from
    // being negative.
    for (QChar c : t)
        if (!c.isDigit() && c != u'.')
            return false;   // no signs, exponents or group separators
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A lone "." fails to convert, and a value that is not a finite double is refused too.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString FormatMargin(double value, const QLocale& locale)
{
    // Six decimals hide the noise of unit conversions (25.4 * 0.1 / 2.54 ...).
    const double rounded = std::round(value * 1e6) / 1e6;
    // The zeros are trimmed only while a dot remains: 2.5 gives "2.500000" and then "2.5", 25
    // gives "25." and then "25", while 2500 keeps its zeros.
    QString text = QString::number(rounded, 'f', 6);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000", which trims to "-0".
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text.replace(u'.', locale.decimalPoint());
}

QString JoinPartLines(const QStringList& lines)
{
    QStringList escaped;
    for (QString line : lines) {
        // Backslashes are doubled before joining, so lines {"C:\x", "p"} give "C:\\x\np" and a
        // literal backslash-n in a line is not read back as a break.
        line.replace(u'\\', QLatin1String("\\\\"));
        escaped << line;
    }
    return escaped.join(QLatin1String("\\n"));
}

QStringList SplitPartLines(const QString& value)
{
    // An empty value gives no lines at all, not one empty line, so a missing key leaves the part
    // empty.
    if (value.isEmpty())
        return {};
    QStringList lines{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size() && (value[i + 1] == u'n' || value[i + 1] == u'\\')) {
            // ++i consumes the escape's second character, so "\\n" reads as a backslash followed
            // by a plain "n".
            if (value[++i] == u'n') lines << QString();
            else lines.last() += u'\\';
        } else {
            lines.last() += c;
        }
    }
    return lines;
}

// ---- the form ----------------------------------------------------------------------------------

const char* TPageSetupForm::marginKey(int field)
{
    // Indexed by TMarginField, so the order must match that enum; field must lie in
    // 0..MarginFieldCount-1.
    static const char* const keys[MarginFieldCount] = {
        "EditLeft", "EditRight", "EditTop", "EditBottom", "EditGutter", "EditHeader", "EditFooter",
        "EditLeftHFTextIndent", "EditRightHFTextIndent", "EditHFInternalMargin"};
    return keys[field];
}

const char* TPageSetupForm::partKey(int part)
{
    static const char* const keys[PagePartCount] = {"HeaderLeft", "HeaderCenter", "HeaderRight",
                                                    "FooterLeft", "FooterCenter", "FooterRight"};
    return keys[part];
}

QString TPageSetupForm::marginDefault(int field)
{
    // In millimetres and in field order; applyAtStart converts them into the form's units.
    static const char* const defaults[MarginFieldCount] = {"25", "15", "25", "25", "0", "15", "15", "0.5", "2", "0.5"};
    return QString::fromLatin1(defaults[field]);
}

TPageSetupForm TPageSetupForm::fromSettings(const SettingsFile& s)
{
    TPageSetupForm f;
    f.units = s.readInteger(Section, QStringLiteral("Units"), 0);
    // Units outside the four known values fall back to millimetres.
    if (f.units < puMillimetres || f.units > puThousandthsOfInches) f.units = puMillimetres;
    // Margins stay as raw text here; they are checked only in applyTo and applyAtStart.
    for (int i = 0; i < MarginFieldCount; ++i)
        f.margins[i] = s.readString(Section, QLatin1String(marginKey(i)), marginDefault(i));
    f.mirrorMargins = s.readBool(Section, QStringLiteral("CBMirrorMargins"), false);
    f.lineNumbers = s.readBool(Section, QStringLiteral("CBLineNumbers"), false);
    f.lineNumbersInMargin = s.readBool(Section, QStringLiteral("CBLineNumbersInMargin"), false);
    f.highlight = s.readBool(Section, QStringLiteral("CBHighlight"), true);
    f.colors = s.readBool(Section, QStringLiteral("CBColors"), true);
    f.wrap = s.readBool(Section, QStringLiteral("CBWrap"), true);
    readFrame(s, QStringLiteral("Header"), "Line", f.header);
    readFrame(s, QStringLiteral("Footer"), "Line", f.footer);
    // Fonts are not stored, since saveTo writes only each line's text, so every line read takes a
    // default TPrintFont.
    const TPrintFont font;
    for (int p = 0; p < PagePartCount; ++p)
        for (const QString& line : SplitPartLines(s.readString(Section, QLatin1String(partKey(p)), QString())))
            f.parts[p].append({line, font});
    return f;
}

void TPageSetupForm::saveTo(SettingsFile& s) const
{
    s.writeInteger(Section, QStringLiteral("Units"), units);
    for (int i = 0; i < MarginFieldCount; ++i) {
        double value = 0;
        // A number is rewritten with the C locale, so "2,5" is stored as "2.5"; text that does not
        // parse, such as "abc", is stored as typed.
        const QString text = ParseMargin(margins[i], value) ? FormatMargin(value, QLocale::c()) : margins[i];
        s.writeString(Section, QLatin1String(marginKey(i)), protectedValue(text));
    }
    s.writeBool(Section, QStringLiteral("CBMirrorMargins"), mirrorMargins);
    s.writeBool(Section, QStringLiteral("CBLineNumbers"), lineNumbers);
    s.writeBool(Section, QStringLiteral("CBLineNumbersInMargin"), lineNumbersInMargin);
    s.writeBool(Section, QStringLiteral("CBHighlight"), highlight);
    s.writeBool(Section, QStringLiteral("CBColors"), colors);
    s.writeBool(Section, QStringLiteral("CBWrap"), wrap);
    writeFrame(s, QStringLiteral("Header"), "Line", header);
    writeFrame(s, QStringLiteral("Footer"), "Line", footer);
    for (int p = 0; p < PagePartCount; ++p) {
        QStringList lines;
        for (const PartLine& line : parts[p]) lines << line.text;
        s.writeString(Section, QLatin1String(partKey(p)), protectedValue(JoinPartLines(lines)));
    }
}

TPageSetupForm TPageSetupForm::fromEngine(const TPageSetup& setup, const QLocale& locale)
{
    TPageSetupForm f;
    // A copy, because marginOf needs a non-const reference.
    TPrintMargins m = setup.margins;
    f.units = m.units;
    for (int i = 0; i < MarginFieldCount; ++i)
        f.margins[i] = FormatMargin(marginOf(m, i), locale);
    f.mirrorMargins = m.mirrorMargins;
    f.lineNumbers = setup.lineNumbers;
    f.lineNumbersInMargin = setup.lineNumbersInMargin;
    f.highlight = setup.highlight;
    f.colors = setup.colors;
    f.wrap = setup.wrap;
    f.header = frameOf(setup.header);
    f.footer = frameOf(setup.footer);
    for (int p = 0; p < PagePartCount; ++p) {
        const THeaderFooter& owner = partOwner(setup, p);
        QList<THeaderFooterItem> items;
        for (const THeaderFooterItem& item : owner.items)
            if (item.alignment == partAlignment(p))
                items.append(item);
        // A stable sort, so items with equal line numbers keep their order in the list and become
        // consecutive lines.
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.lineNumber < b.lineNumber; });
        for (const THeaderFooterItem& item : items) {
            QList<PartLine>& lines = f.parts[p];
            // Line numbers may leave gaps: they become empty lines.
            while (lines.size() < item.lineNumber - 1) lines.append({QString(), owner.defaultFont});
            lines.append({item.text, item.font});
        }
    }
    return f;
}

int TPageSetupForm::applyTo(TPageSetup& setup) const
{
    setup.margins.units = units;
    int invalid = -1;
    // The loop stops at the first bad field. The limit is in millimetres: 100 inches is 2540 mm
    // and is refused.
    for (int i = 0; i < MarginFieldCount && invalid < 0; ++i) {
        double value = 0;
        if (ParseMargin(margins[i], value) && value * MillimetresPerUnit(units) <= LongestMarginMm)
            marginOf(setup.margins, i) = value;
        else
            invalid = i;
    }
    setup.margins.mirrorMargins = mirrorMargins;
    setup.lineNumbers = lineNumbers;
    setup.lineNumbersInMargin = lineNumbersInMargin;
    setup.highlight = highlight;
    setup.colors = colors;
    setup.wrap = wrap;
    applyFrame(header, setup.header);
    applyFrame(footer, setup.footer);
    // Items are rebuilt from the parts and numbered 1..n, so gaps kept as empty lines become real
    // empty items.
    setup.header.items.clear();
    setup.footer.items.clear();
    for (int p = 0; p < PagePartCount; ++p) {
        THeaderFooter& owner = p < ppFooterLeft ? setup.header : setup.footer;
        for (int i = 0; i < parts[p].size(); ++i)
            owner.items.append({parts[p][i].text, parts[p][i].font, partAlignment(p), i + 1});
    }
    return invalid;
}

void TPageSetupForm::applyAtStart(TPageSetup& setup) const
{
    // A copy, so the form itself keeps the user's bad text.
    TPageSetupForm checked = *this;
    for (int i = 0; i < MarginFieldCount; ++i) {
        double value = 0;
        if (!ParseMargin(checked.margins[i], value) || value * MillimetresPerUnit(units) > LongestMarginMm) {
            // With inches, the default "25" becomes 25 / 25.4 and is shown as "0.984252"; applyTo
            // parses it again below.
            ParseMargin(marginDefault(i), value);   // the defaults are millimetres
            checked.margins[i] = FormatMargin(value / MillimetresPerUnit(units), QLocale::c());
        }
    }
    checked.applyTo(setup);
}

void TPageSetupForm::convertUnits(int newUnits, const QLocale& locale)
{
    // From centimetres to millimetres the factor is 10 / 1, so "2,5" becomes "25". The units
    // change even when no field is a number.
    const double factor = MillimetresPerUnit(units) / MillimetresPerUnit(newUnits);
    for (QString& text : margins) {
        double value = 0;
        if (ParseMargin(text, value))
            text = FormatMargin(value * factor, locale);
    }
    units = newUnits;
}
