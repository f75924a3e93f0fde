// Formats a date and time by the program's pattern language ("dd mmm yyy, tt").
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Letters are matched without regard to case:
//   d dd ddd dddd    day, day with leading zero, short and long day name
//   ddddd dddddd     the locale's short and long date
//   m mm mmm mmmm    month number (with zero), short and long month name; m or mm right
//                    after an hour means minutes
//   yy yyyy          two-digit or four-digit year (three or more y give four digits)
//   h hh n nn s ss   hour, minutes, seconds; the hour is on a 12-hour clock when an am/pm
//                    marker follows later in the pattern
//   z zzz            milliseconds
//   t tt             the locale's short and long time
//   c                short date and long time (the time left out at midnight)
//   am/pm a/p ampm   markers: the first two keep the pattern's letter case, ampm uses the
//                    locale's texts
//   "..." '...'      copied as they stand
// Any other character is copied.
QString FormatDateTimePattern(const QString& pattern, const QDateTime& when,
                              const QLocale& locale = QLocale());

// The defaults of the "General" / "DateTimeFormat" setting.
inline constexpr const char* DefaultDateTimePattern = "dd mmm yyy, tt";
inline constexpr const char* DefaultPropertiesDateTimePattern = "dd-mm-yyy, tt";
