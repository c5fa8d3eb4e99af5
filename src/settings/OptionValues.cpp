/*
 * Maps the program's options to entries of the settings store. storedSettings builds a table of
 * rows, each holding a section, a name, a default and a function that, given a StoredOptions,
 * returns a pointer to one of its fields as an OptionField. storedText and storedValues turn those
 * fields into written text for a section. OptionReader fills its values from the defaults and then
 * reads rows from a SettingsStore, with setting() finding the row of a field pointer. The font
 * helpers convert between QFont and StoredFont.
 */
#include "settings/OptionValues.h"

#include "platform/FontColor.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"

#include <QtMath>

#include <algorithm>
#include <type_traits>

int32_t wholePoints(const QFont& font)
{
    // pointSizeF is -1 for a font set in pixels; e.g. 16 pixels gives 16 * 72 / 96 = 12 points.
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    // A font given in pixels, at the usual 96 pixels per inch.
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

StoredFont storedFont(const QFont& font, int32_t color)
{
    return {font.family(), color, wholePoints(font), font.bold(), font.italic()};
}

QFont loadedFont(QFont font, const StoredFont& stored)
{
    // An empty stored name keeps the given font's family.
    if (!stored.name.isEmpty())
        font.setFamily(stored.name);
    // A size outside MinFontPoints to MaxFontPoints falls back to DefaultFontPoints.
    const bool bounded = stored.size >= MinFontPoints && stored.size <= MaxFontPoints;
    font.setPointSize(bounded ? stored.size : DefaultFontPoints);
    // Bold and italic are only turned on, never off, so a false stored flag leaves the given
    // font's own setting.
    if (stored.bold)
        font.setBold(true);
    if (stored.italic)
        font.setItalic(true);
    // Marks every property as set, so a widget given this font takes none of them from its
    // parent's font.
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

int32_t knownExtraTime(int32_t percent)
{
    // A percent not listed in ExtraTimePercents reads as 0, no extra time.
    const bool known =
        std::find(ExtraTimePercents.begin(), ExtraTimePercents.end(), percent) != ExtraTimePercents.end();
    return known ? percent : 0;
}

QList<StoredSetting> storedSettings(const QString& winDir)
{
    const QString options = QString::fromLatin1(OptionsSection);
    const QString study = QString::fromLatin1(StudySection);
    using O = StoredOptions&;
    // Each row pairs a section and name with a default of the field's own type and a function
    // returning a pointer into the StoredOptions passed to it; that pointer stays valid only as
    // long as that object does. The CalcPath default depends on winDir.
    return {
        {options, QStringLiteral("QFontName"), QString(), [](O o) -> OptionField { return &o.question.name; }},
        {options, QStringLiteral("QFontColor"), int32_t(clBlack), [](O o) -> OptionField { return &o.question.color; }},
        {options, QStringLiteral("QFontSize"), DefaultFontPoints, [](O o) -> OptionField { return &o.question.size; }},
        // The default time has stood among the question font's values since the first version.
        {options, QStringLiteral("DefaultTime"), int32_t(90), [](O o) -> OptionField { return &o.defaultTime; }},
        {options, QStringLiteral("QFontBold"), false, [](O o) -> OptionField { return &o.question.bold; }},
        {options, QStringLiteral("QFontItalic"), false, [](O o) -> OptionField { return &o.question.italic; }},
        {options, QStringLiteral("AFontName"), QString(), [](O o) -> OptionField { return &o.answer.name; }},
        {options, QStringLiteral("AFontColor"), int32_t(clBlack), [](O o) -> OptionField { return &o.answer.color; }},
        {options, QStringLiteral("AFontSize"), DefaultFontPoints, [](O o) -> OptionField { return &o.answer.size; }},
        {options, QStringLiteral("AFontBold"), false, [](O o) -> OptionField { return &o.answer.bold; }},
        {options, QStringLiteral("AFontItalic"), false, [](O o) -> OptionField { return &o.answer.italic; }},
        {options, QStringLiteral("EXPFontName"), QString(), [](O o) -> OptionField { return &o.explanation.name; }},
        {options, QStringLiteral("EXPFontColor"), int32_t(clNavy),
         [](O o) -> OptionField { return &o.explanation.color; }},
        {options, QStringLiteral("EXPFontSize"), DefaultFontPoints,
         [](O o) -> OptionField { return &o.explanation.size; }},
        {options, QStringLiteral("EXPFontBold"), false, [](O o) -> OptionField { return &o.explanation.bold; }},
        {options, QStringLiteral("EXPFontItalic"), false, [](O o) -> OptionField { return &o.explanation.italic; }},
        {options, QStringLiteral("ShowLearnBtn"), false, [](O o) -> OptionField { return &o.showLearnBtn; }},
        {options, QStringLiteral("TimerOn"), true, [](O o) -> OptionField { return &o.timerOn; }},
        {options, QStringLiteral("ShowCalcBtn"), true, [](O o) -> OptionField { return &o.showCalcBtn; }},
        {options, QStringLiteral("CalcPath"), defaultCalcPath(winDir), [](O o) -> OptionField { return &o.calcPath; }},
        {study, QStringLiteral("ExamDate"), QDate(), [](O o) -> OptionField { return &o.examDate; }},
        {study, QStringLiteral("Exam"), QString(), [](O o) -> OptionField { return &o.exam; }},
        {study, QStringLiteral("ExtraTime"), int32_t(0), [](O o) -> OptionField { return &o.extraTime; }},
    };
}

QString storedText(const StoredSetting& setting, const StoredOptions& options)
{
    // field takes a non-const reference, so it is given a copy, which lives until the visit has
    // read through the pointer.
    StoredOptions copy = options;
    return std::visit(
        [](auto* value) {
            using T = std::remove_pointer_t<decltype(value)>;
            // Each kind of field has its own text form; the remaining kind is QString, returned as
            // it stands, so every branch yields a QString.
            if constexpr (std::is_same_v<T, bool>)
                return boolText(*value);
            else if constexpr (std::is_same_v<T, int32_t>)
                return integerText(*value);
            else if constexpr (std::is_same_v<T, QDate>)
                return dateText(*value);
            else
                return *value;
        },
        setting.field(copy));
}

QList<std::pair<QString, QString>> storedValues(const StoredOptions& options, const QString& section)
{
    QList<std::pair<QString, QString>> values;
    // Values come out in the table's row order, limited to the rows of the given section.
    for (const StoredSetting& setting : storedSettings())
        if (setting.section == section)
            values.append({setting.name, storedText(setting, options)});
    return values;
}

OptionReader::OptionReader(const SettingsStore& store, const QString& winDir)
    : store_(store), settings_(storedSettings(winDir))
{
    // Every field starts at its row's default before anything is read; std::get throws
    // bad_variant_access if a row's default is not of its field's type.
    for (const StoredSetting& s : settings_)
        std::visit([&](auto* value) { *value = std::get<std::remove_pointer_t<decltype(value)>>(s.def); },
                   s.field(values));
}

const StoredSetting& OptionReader::setting(const OptionField& field)
{
    // Rows are matched by the pointer they give into this reader's values, so the field passed
    // must point into values itself, e.g. &values.timerOn; a pointer into another StoredOptions
    // matches no row.
    const auto found = std::find_if(settings_.begin(), settings_.end(),
                                    [&](const StoredSetting& s) { return s.field(values) == field; });
    // Every field of StoredOptions has its row; one without is a fault of the table itself.
    if (found == settings_.end())
        qFatal("a stored value without its row in storedSettings()");
    return *found;
}

void OptionReader::read(const StoredSetting& setting)
{
    std::visit(
        [&](auto* value) {
            using T = std::remove_pointer_t<decltype(value)>;
            // The default is passed to the store for a missing value; a date is read as text with
            // the default's text as fallback, and dateFromText is given the default as well.
            const T def = std::get<T>(setting.def);
            if constexpr (std::is_same_v<T, bool>)
                *value = store_.readBool(setting.section, setting.name, def);
            else if constexpr (std::is_same_v<T, int32_t>)
                *value = store_.readInteger(setting.section, setting.name, def);
            else if constexpr (std::is_same_v<T, QDate>)
                *value = dateFromText(store_.readString(setting.section, setting.name, dateText(def)), def);
            else
                *value = store_.readString(setting.section, setting.name, def);
        },
        setting.field(values));
}
