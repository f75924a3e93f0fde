/*
 * Turns a pattern into text for one date, time and locale by scanning it left to right. Quoted
 * runs are copied, am/pm markers are matched next, and then each run of one letter, case ignored,
 * is measured and mapped to a field; any other character is copied. The helpers count runs, look
 * ahead for a marker and copy letter case. One piece of state lives across steps: whether the last
 * field was an hour, so that a following "m" or "mm" means minutes rather than the month.
 */
#include "core/DateTimePattern.h"

namespace {

// The width is a minimum, so 7 gives "07" while 123 keeps all three digits.
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The locale's long time format without its time-zone name, which a text meant for a
// document or a file name does not want.
QString longTimeFormat(const QLocale& locale)
{
    // Each apostrophe flips the quoted state and is itself kept, so Qt still sees the quoting and
    // a quoted "t" survives; an unquoted "t" is dropped together with the blanks just before it,
    // e.g. "HH:mm:ss t" becomes "HH:mm:ss".
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') {
            while (!result.isEmpty() && result.back().isSpace()) result.chop(1);
            continue;
        }
        result += c;
    }
    return result.trimmed();
}

// The caller passes the lowered letter of p[i] itself, so the result is always at least 1.
int countRun(QStringView p, qsizetype i, QChar letter)
{
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == letter) ++n;
    return n;
}

bool startsWithAt(QStringView p, qsizetype i, QStringView what)
{
    return p.mid(i).startsWith(what, Qt::CaseInsensitive);
}

// Looks at every position from i to the end of the pattern, so a marker anywhere later puts the
// hour on a 12-hour clock.
bool hasMarkerAfter(QStringView p, qsizetype i)
{
    for (; i < p.size(); ++i)
        if (startsWithAt(p, i, u"am/pm") || startsWithAt(p, i, u"a/p") || startsWithAt(p, i, u"ampm"))
            return true;
    return false;
}

// "am"/"pm" (or "a"/"p") in the letter case the pattern used for the marker.
QString caseLike(QStringView marker, const QString& text)
{
    // Copies the case position by position: marker "Am" with text "pm" gives "Pm", and "AM" gives
    // "PM".
    QString out = text;
    for (qsizetype i = 0; i < out.size() && i < marker.size(); ++i)
        out[i] = marker[i].isUpper() ? out[i].toUpper() : out[i].toLower();
    return out;
}

} // namespace

QString FormatDateTimePattern(const QString& pattern, const QDateTime& when, const QLocale& locale)
{
    const QStringView p(pattern);
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        // Copies up to the next quote of the same kind; an unclosed quote copies the rest of the
        // pattern and sets i past the end, which ends the loop.
        if (c == u'"' || c == u'\'') {
            const qsizetype close = p.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? p.size() : close;
            out += p.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // Markers are matched before the letter switch; otherwise the "m" of "am" would be read as
        // a month.
        if (startsWithAt(p, i, u"am/pm")) {
            out += caseLike(p.mid(i, 2), time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
            i += 5;
            continue;
        }
        if (startsWithAt(p, i, u"a/p")) {
            out += caseLike(p.mid(i, 1), time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p"));
            i += 3;
            continue;
        }
        if (startsWithAt(p, i, u"ampm")) {
            out += time.hour() < 12 ? locale.amText() : locale.pmText();
            i += 4;
            continue;
        }
        const int run = countRun(p, i, lc);
        bool wasHour = false;
        switch (lc.unicode()) {
        case u'd':
            if (run == 1) out += QString::number(date.day());
            else if (run == 2) out += twoDigits(date.day());
            else if (run == 3) out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4) out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (run == 5) out += locale.toString(date, QLocale::ShortFormat);
            else out += locale.toString(date, QLocale::LongFormat);
            // Runs longer than six give the long date for the first six, and the rest starts a new
            // run: seven "d" give the long date and then the day number.
            i += qMin(run, 6);
            break;
        case u'm':
            // afterHour holds only when the field just before, separators aside, was an hour, so
            // "hh:mm" gives minutes and "dd mm" the month; "mmm" after an hour is still a month
            // name.
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            } else if (run == 1) out += QString::number(date.month());
            else if (run == 2) out += twoDigits(date.month());
            else if (run == 3) out += locale.monthName(date.month(), QLocale::ShortFormat);
            else out += locale.monthName(date.month(), QLocale::LongFormat);
            i += qMin(run, 4);
            break;
        case u'y':
            // One or two "y" give the year modulo 100, e.g. "07"; three or more are consumed whole
            // and give the year padded to four digits.
            out += run <= 2 ? twoDigits(date.year() % 100)
                            : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += run;
            break;
        case u'h': {
            int hour = time.hour();
            // A later marker maps hour 0 to 12 and 13 to 1, while 12 stays 12: 00:30 with "h:nn
            // am/pm" gives "12:30 am".
            if (hasMarkerAfter(p, i + run)) {
                hour %= 12;
                if (hour == 0) hour = 12;
            }
            out += run == 1 ? QString::number(hour) : twoDigits(hour);
            // At most two letters are consumed, so "hhh" is an hour followed by a second
            // one-letter hour field.
            i += qMin(run, 2);
            wasHour = true;
            break;
        }
        case u'n':
            out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            i += qMin(run, 2);
            break;
        case u's':
            out += run == 1 ? QString::number(time.second()) : twoDigits(time.second());
            i += qMin(run, 2);
            break;
        case u'z':
            // One or two "z" give unpadded milliseconds, three or more pad them: 5 ms is "5" or
            // "005".
            out += run < 3 ? QString::number(time.msec())
                           : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
            i += qMin(run, 3);
            break;
        case u't':
            out += run == 1 ? locale.toString(time, QLocale::ShortFormat)
                            : locale.toString(time, longTimeFormat(locale));
            i += qMin(run, 2);
            break;
        case u'c':
            out += locale.toString(date, QLocale::ShortFormat);
            // QTime(0, 0) is exactly midnight with zero seconds and milliseconds, so 00:00:01
            // still prints its time.
            if (time != QTime(0, 0))
                out += u' ' + locale.toString(time, longTimeFormat(locale));
            i += 1;
            break;
        default:
            out += c;
            i += 1;
            continue;   // a separator between an hour and "mm" keeps them together
        }
        // Every field clears afterHour unless it was itself an hour; the default case skips this
        // line, which is how separators keep it.
        afterHour = wasHour;
    }
    return out;
}
