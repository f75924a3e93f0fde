// What a find in files looks for: file names and folders, attributes, dates, sizes and content.
#include "search/TSearchCriteria.h"

#include <cmath>

namespace {

constexpr double MsPerDay = 86'400'000.0;

QDate epochDay()
{
    return QDate(1899, 12, 30);
}

} // namespace

TDateTime ToDateTime(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    return double(epochDay().daysTo(local.date())) + double(local.time().msecsSinceStartOfDay()) / MsPerDay;
}

QDateTime FromDateTime(TDateTime value)
{
    const double day = std::floor(value);
    const int ms = int(std::lround((value - day) * MsPerDay));
    return QDateTime(epochDay().addDays(qint64(day)), QTime::fromMSecsSinceStartOfDay(std::min(ms, 86'399'999)));
}

TDateTime FileTimeToDateTime(qint64 milliseconds)
{
    return ToDateTime(QDateTime::fromMSecsSinceEpoch(milliseconds));
}

bool WithinDateBounds(TDateTime value, TDateTime after, TDateTime before)
{
    // Each bound compares the part of the value it has: its day, its time of day, or both;
    // in whole milliseconds, so that a bound and a time that are equal compare equal.
    auto ms = [](double v) { return std::llround(v * MsPerDay); };
    auto compare = [&](TDateTime bound) {
        const double day = std::floor(value);
        if (bound < 1)
            return ms(value - day) - ms(bound);
        if (bound == std::floor(bound))
            return qint64(day) - qint64(bound);
        return ms(value) - ms(bound);
    };
    if (after != 0 && compare(after) < 0)
        return false;
    if (before != 0 && compare(before) > 0)
        return false;
    return true;
}
