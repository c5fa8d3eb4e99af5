#pragma once

#include <QDateTime>
#include <QtGlobal>

// A date-time value: a number of days, one second being 1/86400.
using TDateTime = double;

// The current date and time of the system clock, to the millisecond. Every reading of "now" goes
// through here, so tests move the clock instead of waiting for it.
TDateTime Now();
// The same moment as a local date and time, for what is shown, stored or named after it.
QDateTime localNow();

namespace ClockSeam {
// From here on Now() reads this moment (milliseconds since 1970) until moved or reset.
void setNow(qint64 msecsSinceEpoch);
// Moves the set moment on; sets it first from the system clock when none was set.
void advance(qint64 msecs);
// Back to the system clock.
void reset();
} // namespace ClockSeam
