// The macros of header and footer texts ($PAGENUM$, $PAGECOUNT$, $TITLE$, $DATE$, $TIME$, ...).
#include "printing/PrintMacros.h"

namespace {

// Names are matched whole and without regard to case, so "pagenum" counts but "PAGENUM2" does not;
// an unknown name returns false and leaves out untouched.
bool macroValue(QStringView name, const TPrintMacroValues& v, QString& out)
{
    auto is = [&](const char* macro) { return name.compare(QLatin1String(macro), Qt::CaseInsensitive) == 0; };
    if (is("PAGENUM")) out = QString::number(v.page);
    else if (is("PAGECOUNT")) out = QString::number(v.pageCount);
    else if (is("TITLE")) out = v.title;
    else if (is("DATE")) out = v.date;
    else if (is("TIME")) out = v.time;
    else if (is("DATETIME")) out = v.date + u' ' + v.time;
    else if (is("TIMEDATE")) out = v.time + u' ' + v.date;
    else return false;
    return true;
}

} // namespace

QString ExpandPrintMacros(const QString& text, const TPrintMacroValues& values)
{
    if (text.trimmed().isEmpty())
        return QString();
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'$', i);
        if (open < 0) {
            out += QStringView(text).sliced(i);
            break;
        }
        out += QStringView(text).sliced(i, open - i);
        const qsizetype close = text.indexOf(u'$', open + 1);
        // A lone "$" with no partner is copied, with the rest of the text, as it is.
        if (close < 0) {
            out += QStringView(text).sliced(open);
            break;
        }
        QString value;
        if (macroValue(QStringView(text).sliced(open + 1, close - open - 1), values, value)) {
            out += value;
            i = close + 1;
        } else {
            // Only the first "$" and the word are copied and i stays on the second "$", so "Page
            // $X$PAGENUM$" with page 1 gives "Page $X1".
            out += QStringView(text).sliced(open, close - open);
            i = close;
        }
    }
    return out;
}

bool UsesPageCount(const QString& text)
{
    return text.contains(QLatin1String("$PAGECOUNT$"), Qt::CaseInsensitive);
}
