#include "platform/SpinValue.h"

#include <algorithm>

int boundedSpinValue(const QString& text, int min, int max)
{
    bool ok = false;
    const long long typed = text.trimmed().toLongLong(&ok);
    const long long value = ok ? typed : 1;
    return int(std::clamp<long long>(value, min, std::max(min, max)));
}
