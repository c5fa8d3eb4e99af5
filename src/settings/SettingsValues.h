#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

// How values are written as text and read back: integers as signed decimal text, booleans as "0"
// or "1". A text that is not a whole number within 32 bits (empty, letters, a fraction, too large)
// reads as the default; a boolean is true when its number is not 0.
QString integerText(int32_t value);
QString boolText(bool value);
int32_t integerFromText(const QString& text, int32_t def);
bool boolFromText(const QString& text, bool def);

// A date as "yyyy-MM-dd", none as an empty text; a text that is no such date reads as the default.
QString dateText(const QDate& date);
QDate dateFromText(const QString& text, const QDate& def);

// The calculator that the settings offer when none is stored: Calc.exe in the given folder.
QString defaultCalcPath(const QString& winDir);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
QString userConfigFolder(const QString& xdgConfigHome, const QString& home);
