#pragma once

#include <QDateTime>
#include <QtGlobal>

// A date-time value: a number of days, one second being 1/86400.
using TDateTime = double;

// The time on a steady clock, counted from an arbitrary start, to the millisecond: what every
// duration is measured with. The wall clock set forward or back (a correction, a laptop waking with
// a corrected clock) neither takes time from a running exam nor gives it.
TDateTime steadyNow();
// The current local date and time of the wall clock: only for dating things, never for measuring.
QDateTime localNow();

// Every reading of the time goes through here, so tests move the clocks instead of waiting for them.
namespace ClockSeam {
// From here on the wall clock reads this moment (milliseconds since 1970) until moved or reset, as
// when the system clock is set; the steady clock stands where it is until advanced.
void setNow(qint64 msecsSinceEpoch);
// Time passes: moves both clocks on; each is set first from the system's clocks when it was not.
void advance(qint64 msecs);
// Back to the system's clocks.
void reset();
} // namespace ClockSeam
