#pragma once

#include "platform/Clock.h"

#include <QString>

// A time as the exam clock shows it: hours, minutes and seconds ("1:29:55"), fractions of a second
// dropped. It is a span of time, not a time of day, so it reads the same in every locale (never
// "AM"), and hours go on past 24. A negative span shows as zero.
QString timeText(TDateTime time);

// The time that a text of timeText stands for; throws VeldraError for any other text.
TDateTime timeFromText(const QString& text);
