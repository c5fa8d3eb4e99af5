#pragma once

#include <QString>

// What a spin box's text means on OK: its number brought into min..max; text that is no number
// counts as 1.
int boundedSpinValue(const QString& text, int min, int max);
