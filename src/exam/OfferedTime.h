#pragma once

#include <cstdint>

// The minutes the start dialog offers: the default time with the extra time (in per cent) added,
// rounded to the nearest minute with halves up, and held to the dialog's min..max.
int32_t offeredMinutes(int32_t defaultTime, int32_t extraPercent, int32_t min, int32_t max);
