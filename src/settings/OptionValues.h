#pragma once

#include <QDate>
#include <QFont>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <variant>

class SettingsStore;

// The section that holds the options, and the one beside it for what helps the candidate study; the
// twenty values of the options stay as they have always been.
inline constexpr char OptionsSection[] = "Options";
inline constexpr char StudySection[] = "Study";

// The extra time that may be chosen, in per cent of the default time; another stored number counts
// as none.
inline constexpr std::array<int32_t, 4> ExtraTimePercents{0, 25, 50, 100};
int32_t knownExtraTime(int32_t percent);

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
    int32_t size = 0; // whole points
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

// Everything the settings store, as the exam window holds it. The defaults are those of the table
// below, not these.
struct StoredOptions {
    StoredFont question;
    StoredFont answer;
    StoredFont explanation;
    bool showLearnBtn = false;
    bool timerOn = false;
    bool showCalcBtn = false;
    int32_t defaultTime = 0;
    QString calcPath;
    QDate examDate;        // none when null
    int32_t extraTime = 0; // per cent
    QString exam;          // the exam file played, empty for the program's own
};

// Where a stored value lives in StoredOptions, and the default it takes when it is missing.
using OptionField = std::variant<QString*, int32_t*, bool*, QDate*>;
using OptionValue = std::variant<QString, int32_t, bool, QDate>;

struct StoredSetting {
    QString section;
    QString name;
    OptionValue def;
    OptionField (*field)(StoredOptions&);
};

// Every stored value, declared once: the twenty of the options in the order in which they are
// written, then those of the study section. The calculator's default lies in the Windows folder given.
QList<StoredSetting> storedSettings(const QString& winDir = QString());

// A value's text as stored.
QString storedText(const StoredSetting& setting, const StoredOptions& options);

// The values of one section as name and text, in the order in which they are written.
QList<std::pair<QString, QString>> storedValues(const StoredOptions& options,
                                                const QString& section = QString::fromLatin1(OptionsSection));

// Reads stored values one at a time, each by its name and with its default from the table above,
// so that the reader chooses the order: a value of another type than text throws, and what was
// read before stays read.
class OptionReader {
public:
    OptionReader(const SettingsStore& store, const QString& winDir);

    StoredOptions values; // each value as read, or its default until it is read

    // Reads the stored value that belongs in this field of `values`.
    template <typename T> T read(T& field)
    {
        read(setting(OptionField(&field)));
        return field;
    }
    void read(const StoredSetting& setting);

private:
    const StoredSetting& setting(const OptionField& field);

    const SettingsStore& store_;
    QList<StoredSetting> settings_;
};
