/*
 * Checks FormatDateTimePattern letter by letter against a fixed UK English locale. Each row's
 * pattern is applied to 5 January 2006 combined with that row's time, and the result is compared
 * with the expected text.
 */
#include "core/DateTimePattern.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    const char* pattern;
    QTime time;
    const char* expected;
};

TEST(DateTimePattern, FormatsEachLetterOfThePatternLanguage)
{
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    const QDate date(2006, 1, 5);   // a Thursday
    const QTime afternoon(14, 30, 7, 89);
    // For QTime(0, 15), midnight's hour shows as 12 in the am/pm form. Quoted text in either quote
    // kind is copied without its quotes. An m right after an hour letter means minutes.
    const PatternCase cases[] = {
        {DefaultDateTimePattern, afternoon, "05 Jan 2006, 14:30:07"},
        {DefaultPropertiesDateTimePattern, afternoon, "05-01-2006, 14:30:07"},
        {"d/m/yy", afternoon, "5/1/06"},
        {"ddd dddd", afternoon, "Thu Thursday"},
        {"mmmm yyyy", afternoon, "January 2006"},
        {"hh:mm", afternoon, "14:30"},              // m after an hour is minutes
        {"h:nn:ss.zzz", afternoon, "14:30:07.089"},
        {"h:nn am/pm", afternoon, "2:30 pm"},
        {"H:NN AM/PM", afternoon, "2:30 PM"},
        {"h a/p", QTime(9, 5), "9 a"},
        {"h:nn am/pm", QTime(0, 15), "12:15 am"},
        {"'dd' \"mmm\" dd", afternoon, "dd mmm 05"},
        {"t", afternoon, "14:30"},
        {"yyyy-mm-dd", afternoon, "2006-01-05"},
        {"[x] d", afternoon, "[x] 5"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(FormatDateTimePattern(QString::fromUtf8(c.pattern), QDateTime(date, c.time), uk),
                  QString::fromUtf8(c.expected)) << c.pattern;
}

} // namespace
