#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

// The section that holds the options.
inline constexpr char OptionsSection[] = "Options";

// The sizes a stored font may have, in whole points: those the font dialog offers. A size outside
// them (2147483647 points draws nothing) gives the default.
inline constexpr int32_t MinFontPoints = 1;
inline constexpr int32_t MaxFontPoints = 512;
inline constexpr int32_t DefaultFontPoints = 10;

// One of the exam window's three fonts as it is stored: only these five are kept, so underline and
// strike-out last for the run only.
struct StoredFont {
    QString name;
    int32_t color = 0;
    int32_t size = 10; // whole points
    bool bold = false;
    bool italic = false;
};

StoredFont storedFont(const QFont& font, int32_t color);

// A font as loading leaves it: a non-empty name replaces the face, the size is set (a size outside
// the bounds above gives the default), bold and italic are added when set and never taken away. The
// result carries all its properties, so the control no longer takes anything from its parent's font.
QFont loadedFont(QFont font, const StoredFont& stored);

// A font's size in whole points.
int32_t wholePoints(const QFont& font);

// Everything the options write, each value's text as stored.
struct StoredOptions {
    StoredFont question;
    StoredFont answer;
    StoredFont explanation;
    bool showLearnBtn = false;
    bool timerOn = true;
    bool showCalcBtn = true;
    int32_t defaultTime = 90;
    QString calcPath;
};

// The twenty values as name and text, in the order in which they are written.
QList<std::pair<QString, QString>> storedValues(const StoredOptions& options);
