/*
 * Turns the exam clock into warnings and a pace line; times arrive as TDateTime days and are
 * changed to seconds or minutes with the constants below.
 */
#include "exam/ExamTiming.h"

#include <cmath>
#include <iterator>

namespace {

constexpr double MinutesPerDay = 24 * 60;
constexpr double SecondsPerDay = MinutesPerDay * 60;

} // namespace

int dueWarning(TDateTime limit, TDateTime left, unsigned& given)
{
    // In whole seconds, as the clock shows them: days do not add up exactly.
    const qint64 limitSeconds = std::llround(limit * SecondsPerDay);
    const qint64 leftSeconds = std::llround(left * SecondsPerDay);
    int due = 0;
    for (int i = 0; i < int(std::size(WarningMinutes)); ++i) {
        const qint64 threshold = WarningMinutes[i] * 60;
        const unsigned bit = 1u << i;
        // Limit 30 min, 4 min left, nothing given: 10 and 5 are reached, so both bits are set and
        // 5 is returned; 1 waits, as 240 s is above 60.
        if (threshold >= limitSeconds || leftSeconds > threshold)
            continue;
        if (!(given & bit))
            due = WarningMinutes[i];
        given |= bit;
    }
    return due;
}

QString warningText(int minutes)
{
    return minutes == 1 ? QStringLiteral("1 minute left") : QStringLiteral("%1 minutes left").arg(minutes);
}

QString paceText(TDateTime limit, int itemCount, int answered, TDateTime elapsed)
{
    if (limit <= 0 || itemCount <= 0)
        return QString();
    const double share = limit / itemCount;
    const double earliest = share * answered;
    // 30 items in 60 min give each 2 min; with 10 answered, 20 to 22 min is on pace, 25 min is 3
    // behind, and 17.5 min truncates to 2 ahead.
    const double latest = share * std::min(answered + 1, itemCount);
    double minutes = 0;
    if (elapsed > latest)
        minutes = (elapsed - latest) * MinutesPerDay;
    else if (elapsed < earliest)
        minutes = (elapsed - earliest) * MinutesPerDay;
    const int whole = int(std::trunc(minutes));
    if (whole == 0)
        return QStringLiteral("On pace");
    return whole > 0 ? QStringLiteral("%1 min behind").arg(whole) : QStringLiteral("%1 min ahead").arg(-whole);
}
