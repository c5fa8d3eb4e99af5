#pragma once

#include <QColor>

#include <cstdint>

class QWidget;

// A colour value as the settings hold it: 0x00BBGGRR for a plain colour (red in the low byte); a
// system colour has the top bit set and its index in the low byte, so its value is negative.
inline constexpr int32_t clBlack = 0x000000;
inline constexpr int32_t clNavy = 0x800000;
inline constexpr int32_t clWindowText = int32_t(0x80000008);

int32_t colorValue(const QColor& color);
// A system colour comes from the application's palette.
QColor colorFromValue(int32_t value);

// The text colour of a control's font. The value is kept as given, so that a system colour stays
// one; the control and the children without a colour of their own show it.
int32_t fontColor(const QWidget* widget);
void setFontColor(QWidget* widget, int32_t value);
