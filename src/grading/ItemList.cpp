/*
 * Turns one answer record into what the review list needs: its cell caption, the row's spoken
 * text, its icon and whether a filter keeps it. A record with a Key is described in words through
 * responseInWords. A record without one is described by the letters of its set Chosen flags.
 * answered() decides the unanswered case for both kinds.
 */
#include "grading/ItemList.h"

#include "platform/AccessibleText.h"

#include <QStringList>

namespace {

// A typed answer as long as the list's cell is: the spoken text has it whole.
constexpr int CaptionAnswerLength = 30;

} // namespace

QString itemCaption(int position, const AnswerRecord& record)
{
    QString caption = QString::number(position) + QStringLiteral("  ");
    if (record.Key) {
        // An unanswered keyed item shows only its position and the two blanks.
        if (!answered(record))
            return caption;
        const QString words = responseInWords(*record.Key, record.Response);
        // A 40-character answer becomes its first 29 characters plus an ellipsis, 30 in all; one
        // of exactly 30 stays whole.
        return caption +
               (words.size() > CaptionAnswerLength ? words.left(CaptionAnswerLength - 1) + QChar(0x2026) : words);
    }
    // Flag n gives letter 'A' + n, so flags 0 and 2 set give "AC".
    for (int n = 0; n < int(record.Chosen.size()); ++n)
        if (record.Chosen[n])
            caption += QChar('A' + n);
    return caption;
}

QString itemSpokenText(int position, const AnswerRecord& record, bool graded)
{
    QStringList parts{QString::number(position)};
    QStringList letters;
    if (record.Key && answered(record))
        letters << accessibleText(responseInWords(*record.Key, record.Response));
    // The !record.Key condition skips the letters for a keyed item, whose words were added above.
    for (int n = 0; n < int(record.Chosen.size()) && !record.Key; ++n)
        if (record.Chosen[n])
            letters << QString(QChar('A' + n));
    // Apart, so that "AC" is read as two letters rather than a word.
    parts << (letters.isEmpty() ? QStringLiteral("no answer") : letters.join(' '));
    // Correctness is spoken only after grading; before that, Correct is not read.
    if (graded)
        parts << (record.Correct ? QStringLiteral("correct") : QStringLiteral("incorrect"));
    if (record.Marked)
        parts << QStringLiteral("marked");
    return parts.join(QStringLiteral(", "));
}

ItemIcon examItemIcon(const AnswerRecord& record)
{
    // Marked is checked first, so a marked item shows the mark whether answered or not.
    if (record.Marked)
        return IconMarked;
    return answered(record) ? IconComplete : IconIncomplete;
}

ItemIcon gradedItemIcon(const AnswerRecord& record)
{
    // Marked is not read here.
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
    // All, and any value the switch does not name, keeps every record.
    return true;
}
