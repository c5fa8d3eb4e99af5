/*
 * Turns a spin box's text into a number within min..max, where digit strings too long for an
 * integer go to the bound on their side.
 */
#include "platform/SpinValue.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

int boundedSpinValue(const QString& text, int min, int max)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    long long value = trimmed.toLongLong(&ok);
    if (!ok) {
        // Digits too many for any integer still lie beyond one of the bounds.
        static const QRegularExpression longNumber(QStringLiteral("^[+-]?[0-9]+$"));
        if (!longNumber.match(trimmed).hasMatch())
            value = 1;
        else if (trimmed.startsWith('-'))
            value = std::numeric_limits<long long>::min();
        else
            value = std::numeric_limits<long long>::max();
    }
    // std::max keeps the range valid when max is below min: with min 5 and max 3, any text gives
    // 5.
    return int(std::clamp<long long>(value, min, std::max(min, max)));
}
