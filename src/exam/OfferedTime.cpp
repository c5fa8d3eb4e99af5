#include "exam/OfferedTime.h"

#include <algorithm>

int32_t offeredMinutes(int32_t defaultTime, int32_t extraPercent, int32_t min, int32_t max)
{
    // In hundredths of a minute; 64 bits hold any stored time and per cent.
    const int64_t hundredths = int64_t(defaultTime) * (100 + int64_t(extraPercent));
    // Rounded down from half a minute more, whatever the sign.
    const int64_t shifted = hundredths + 50;
    const int64_t minutes = shifted >= 0 ? shifted / 100 : -((-shifted + 99) / 100);
    return int32_t(std::clamp<int64_t>(minutes, min, std::max(min, max)));
}
