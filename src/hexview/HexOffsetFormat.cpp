/*
 * Reads the offset column's format text into four values: a fit-to-file flag, a radix, a prefix
 * and a suffix. It then writes offsets zero-padded to a width that follows from the file size.
 * parse changes no member until every check has passed, so a text that fails leaves the values as
 * they were, and the constructor then parses the default. ParseHexOffset is separate: it reads an
 * offset the user typed, with base markers and an overflow check.
 */
#include "hexview/HexOffsetFormat.h"

#include <limits>

namespace {

int digitsOf(quint64 value, int radix)
{
    // Counts divisions until the value is below the radix. 255 in radix 16 takes one division and
    // so 2 digits; 0 takes 1 digit.
    int digits = 1;
    while (value >= quint64(radix)) {
        value /= quint64(radix);
        ++digits;
    }
    return digits;
}

} // namespace

HexOffsetFormat::HexOffsetFormat(const QString& text)
{
    if (!parse(text))
        parse(QString::fromLatin1(DefaultText));
}

bool HexOffsetFormat::parse(const QString& text)
{
    QStringView rest(text);
    bool fit = false;
    if (rest.startsWith(u'-')) {
        fit = true;
        rest = rest.mid(1);
    }
    if (!rest.startsWith(u'!'))
        return false;
    const qsizetype colon = rest.indexOf(u':');
    const qsizetype bar = rest.indexOf(u'|');
    // A missing "|" gives -1, and a "|" before the ":" also fails this test.
    if (colon < 0 || bar < colon)
        return false;
    bool ok = false;
    // The radix digits sit between "!" and ":" and are read as hexadecimal, so "10" gives 16.
    const int radix = rest.mid(1, colon - 1).toInt(&ok, 16);
    if (!ok || radix < 2 || radix > 36)
        return false;
    fitToFile_ = fit;
    radix_ = radix;
    prefix_ = rest.mid(colon + 1, bar - colon - 1).toString();
    suffix_ = rest.mid(bar + 1).toString();
    return true;
}

int HexOffsetFormat::digitsFor(qint64 fileSize) const
{
    // The largest offset is size - 1, and an empty file counts as offset 0. Example: size 0x10000
    // has largest offset 0xFFFF, which is 4 digits; that gives 4 with fit and 8 without.
    const int needed = digitsOf(quint64(qMax<qint64>(fileSize - 1, 0)), radix_);
    return qMax(needed, fitToFile_ ? 2 : 8);
}

int HexOffsetFormat::widthFor(qint64 fileSize) const
{
    return int(prefix_.size() + suffix_.size()) + digitsFor(fileSize);
}

QString HexOffsetFormat::format(qint64 offset, qint64 fileSize) const
{
    const QString number = QString::number(quint64(offset), radix_).toUpper();
    // rightJustified only pads. A number longer than digitsFor is kept whole.
    return prefix_ + number.rightJustified(digitsFor(fileSize), u'0') + suffix_;
}

bool ParseHexOffset(const QString& text, qint64* offset)
{
    QString t = text.trimmed();
    int base = 16;
    // The markers are tried in this order, and only one is stripped. "#0x10" then fails because
    // "x" is not a digit.
    if (t.startsWith(u'#')) {
        base = 10;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        t = t.mid(2);
    } else if (t.endsWith(u'h', Qt::CaseInsensitive)) {
        t.chop(1);
    }
    if (t.isEmpty())
        return false;
    quint64 value = 0;
    for (const QChar c : t) {
        const int digit = c >= u'0' && c <= u'9' ? c.unicode() - u'0'
                        : c.toLower() >= u'a' && c.toLower() <= u'f' ? c.toLower().unicode() - u'a' + 10
                                                                     : 99;
        // A character that is not a hex digit gets 99, which no base accepts. The second test
        // rejects a value * base + digit that would pass the qint64 maximum.
        if (digit >= base || value > (quint64(std::numeric_limits<qint64>::max()) - quint64(digit)) / quint64(base))
            return false;
        value = value * quint64(base) + quint64(digit);
    }
    *offset = qint64(value);
    return true;
}
