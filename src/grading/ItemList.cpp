#include "grading/ItemList.h"

#include <QStringList>

#include <algorithm>

QString itemCaption(int position, const AnswerRecord& record)
{
    QString caption = QString::number(position) + QStringLiteral("  ");
    for (int n = 0; n < int(record.Chosen.size()); ++n)
        if (record.Chosen[n])
            caption += QChar('A' + n);
    return caption;
}

namespace {

bool answered(const AnswerRecord& record)
{
    return std::any_of(record.Chosen.begin(), record.Chosen.end(), [](bool c) { return c; });
}

} // namespace

QString itemSpokenText(int position, const AnswerRecord& record, bool graded)
{
    QStringList parts{QString::number(position)};
    QStringList letters;
    for (int n = 0; n < int(record.Chosen.size()); ++n)
        if (record.Chosen[n])
            letters << QString(QChar('A' + n));
    // Apart, so that "AC" is read as two letters rather than a word.
    parts << (letters.isEmpty() ? QStringLiteral("no answer") : letters.join(' '));
    if (graded)
        parts << (record.Correct ? QStringLiteral("correct") : QStringLiteral("incorrect"));
    if (record.Marked)
        parts << QStringLiteral("marked");
    return parts.join(QStringLiteral(", "));
}

ItemIcon examItemIcon(const AnswerRecord& record)
{
    if (record.Marked)
        return IconMarked;
    return answered(record) ? IconComplete : IconIncomplete;
}

ItemIcon gradedItemIcon(const AnswerRecord& record)
{
    return record.Correct ? IconComplete : IconIncorrect;
}

bool itemShown(ItemFilter filter, const AnswerRecord& record)
{
    switch (filter) {
    case ItemFilter::Incorrect:
        return !record.Correct;
    case ItemFilter::Unanswered:
        return !answered(record);
    case ItemFilter::Marked:
        return record.Marked;
    case ItemFilter::All:
        break;
    }
    return true;
}
