#pragma once

#include "platform/Clock.h"

#include <QColor>
#include <QString>

// The clock and its warning once the first warning is given (the header is navy).
inline const QColor WarningColour(255, 255, 0);

// The minutes left at which the exam window warns, largest first.
inline constexpr int WarningMinutes[] = {10, 5, 1};

// How long a warning stays next to the clock.
inline constexpr int WarningSeconds = 5;

// The warning the clock owes now, in minutes (0 for none): the smallest threshold that the time
// left has reached and that has not been given, of those shorter than the exam itself. given holds
// one bit per entry of WarningMinutes; the warning returned and every larger one are marked given,
// so that a clock that jumps past several thresholds warns once, of the nearest.
int dueWarning(TDateTime limit, TDateTime left, unsigned& given);

// "10 minutes left", "1 minute left".
QString warningText(int minutes);

// How the candidate stands against an even pace over the whole time: "On pace", "3 min behind",
// "5 min ahead". The candidate is on pace while working on the item after those answered within
// its share of the time; the difference is counted in whole minutes, under one minute being on
// pace. Empty for an exam without a clock or without items.
QString paceText(TDateTime limit, int itemCount, int answered, TDateTime elapsed);
