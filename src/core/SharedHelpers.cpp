/*
 * Small stateless conversions: trailing slashes, blanks, human-readable file sizes, the program's
 * own version facts, file type names from an extension, and escape resolution in replacement
 * texts. The only value kept between calls is FileTypeName's MIME database, which is built on
 * first use.
 */
#include "core/SharedHelpers.h"

#include "NorvelVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>

#include <cmath>

QString StripAmpersands(const QString& text)
{
    QString result = text;
    result.remove(u'&');
    return result;
}

QString ExcludeTrailingSlash(const QString& text)
{
    return text.endsWith(u'/') ? text.chopped(1) : text;
}

QString IncludeTrailingSlash(const QString& text)
{
    return text.endsWith(u'/') ? text : text + u'/';
}

QString Blanks(int n)
{
    return n <= 1 ? QString() : QString(n - 1, u' ');
}

namespace {

// One decimal with halves rounded away from zero (binary ties such as 1.25 would
// otherwise round to even).
QString oneDecimal(double value, const QLocale& locale)
{
    // Example: 1.25, which is stored exactly, gives floor(12.5 + 0.5) / 10 = 1.3, where plain
    // formatting could print 1.2.
    return locale.toString(std::floor(value * 10.0 + 0.5) / 10.0, 'f', 1);
}

// Rounds halves to the even neighbour.
double roundHalfEven(double value)
{
    return std::nearbyint(value);   // default rounding mode is to nearest, ties to even
}

} // namespace

QString FormatFileSize(qint64 size, const QLocale& locale)
{
    if (size < 0)
        return QStringLiteral("n.a.");
    if (size == 0)
        return QStringLiteral("0 Byte");
    QString text;
    if (size < 1048576) {
        // Everything below one MiB is shown in KB with one decimal: 1536 bytes gives 1.5 KB, and a
        // single byte gives 0.0 KB.
        text = oneDecimal(size / 1024.0, locale) + QStringLiteral(" KB");
    } else if (size < 1073741824) {
        const double m = size / 1048576.0;
        const double rounded = roundHalfEven(m);
        // Sizes of ten MB and up lose the decimal. 9.6 MB rounds to 10, so it shows as 10 MB
        // rather than 9.6 MB, while 5 MB shows as 5.0 MB.
        text = (rounded >= 10 ? locale.toString(rounded, 'f', 0) : oneDecimal(m, locale))
               + QStringLiteral(" MB");
    } else {
        // Gigabytes are always whole numbers, with halves going to the even neighbour: 2.5 GB
        // shows as 2 GB, and 3.5 GB as 4 GB.
        text = locale.toString(roundHalfEven(size / 1073741824.0), 'f', 0) + QStringLiteral(" GB");
    }
    const qsizetype n = text.size();
    // The text ends in a blank and a two-letter unit, so positions n-4 and n-5 are the decimal
    // digit and the separator. Example: 5,0 KB has n = 6, and removing positions 1 and 2 leaves 5
    // KB.
    if (n >= 5 && text[n - 4] == u'0' && text[n - 5] == u',')
        text.remove(n - 5, 2);
    return text;
}

QString VersionInfoString(const QString& programFile, const QString& name)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // An empty programFile means this program. Otherwise both paths are resolved through links
    // before comparing, so a link to the executable still counts as this program.
    if (!programFile.isEmpty() && QFileInfo(programFile).canonicalFilePath() != self)
        return QString();
    if (name.compare(QLatin1String("FileVersion"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(NORVEL_FILE_VERSION);
    if (name.compare(QLatin1String("Comments"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(NORVEL_DESCRIPTION);
    return QString();
}

QString FileTypeName(const QString& fileName, bool isFolder)
{
    if (isFolder)
        return QStringLiteral("Folder");
    static const QMimeDatabase mimeDatabase;
    const QMimeType type = mimeDatabase.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault() && !type.comment().isEmpty())
        return type.comment();
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return QStringLiteral("Unknown File");
    return suffix.toUpper() + QStringLiteral("-File");
}

QString UnescapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c != u'\\' || i == n - 1) {
            out += c;
            ++i;
            continue;
        }
        const QChar next = text[i + 1];
        auto isDigit = [](QChar d) { return d >= u'0' && d <= u'9'; };
        if (isDigit(next)) {
            qsizetype j = i + 1;
            int value = 0;
            // At most three digits are read, because j stops before i + 4. Example: \9x gives a
            // tab then x, \0651 gives A then 1, and \300 gives the text 300 because 300 is not
            // below 256.
            while (j < n && j < i + 4 && isDigit(text[j]))
                value = value * 10 + (text[j++].unicode() - '0');
            if (value < 256)
                out += QChar(value);
            else
                out += text.mid(i + 1, j - i - 1);
            i = j;
            continue;
        }
        switch (next.unicode()) {
        case '\\': out += u'\\'; break;
        case 'n': out += QStringLiteral("\r\n"); break;
        case 'r': out += QChar(13); break;
        case 'f': out += QChar(10); break;
        case 't': out += QChar(9); break;
        case 's': out += u' '; break;
        case 'a': out += QChar(7); break;
        case 'b': out += QChar(8); break;
        case 'v': out += QChar(11); break;
        default: out += next; break;
        }
        i += 2;
    }
    return out;
}
