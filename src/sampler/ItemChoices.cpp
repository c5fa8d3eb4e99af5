#include "sampler/ItemChoices.h"

#include "store/Fields.h"

const QStringList& typeChoices()
{
    static const QStringList choices{QStringLiteral("Single responce"), QStringLiteral("Multiple responces")};
    return choices;
}

int typeChoiceFor(bool multiple)
{
    return multiple ? 1 : 0;
}

std::optional<bool> typeForText(const QString& text)
{
    const int index = typeChoices().indexOf(text);
    if (index < 0)
        return std::nullopt;
    return index == 1;
}

int sectionRowFor(qint64 section)
{
    return section >= 1 && section <= SectionCount ? int(section - 1) : -1;
}

std::optional<int> sectionForRow(int row)
{
    if (row < 0 || row >= SectionCount)
        return std::nullopt;
    return row + 1;
}

QString exhibitNamesText(const QString& pict1, const QString& pict2)
{
    QStringList names;
    for (const QString& name : {pict1, pict2})
        if (!name.isEmpty())
            names << name;
    return names.join(QStringLiteral("; "));
}
