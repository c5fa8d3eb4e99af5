#include "settings/OptionValues.h"

#include "settings/SettingsValues.h"

#include <QtMath>

int32_t wholePoints(const QFont& font)
{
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
    if (!stored.name.isEmpty())
        font.setFamily(stored.name);
    const bool bounded = stored.size >= MinFontPoints && stored.size <= MaxFontPoints;
    font.setPointSize(bounded ? stored.size : DefaultFontPoints);
    if (stored.bold)
        font.setBold(true);
    if (stored.italic)
        font.setItalic(true);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

QList<std::pair<QString, QString>> storedValues(const StoredOptions& o)
{
    const auto font = [](const QString& prefix, const StoredFont& f) {
        return QList<std::pair<QString, QString>>{{prefix + "FontName", f.name},
                                                  {prefix + "FontColor", integerText(f.color)},
                                                  {prefix + "FontSize", integerText(f.size)},
                                                  {prefix + "FontBold", boolText(f.bold)},
                                                  {prefix + "FontItalic", boolText(f.italic)}};
    };
    QList<std::pair<QString, QString>> values = font(QStringLiteral("Q"), o.question);
    // The default time has stood among the question font's values since the first version.
    values.insert(3, {QStringLiteral("DefaultTime"), integerText(o.defaultTime)});
    values << font(QStringLiteral("A"), o.answer) << font(QStringLiteral("EXP"), o.explanation);
    values << std::pair{QStringLiteral("ShowLearnBtn"), boolText(o.showLearnBtn)}
           << std::pair{QStringLiteral("TimerOn"), boolText(o.timerOn)}
           << std::pair{QStringLiteral("ShowCalcBtn"), boolText(o.showCalcBtn)}
           << std::pair{QStringLiteral("CalcPath"), o.calcPath};
    return values;
}
