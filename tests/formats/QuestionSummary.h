#pragma once

#include "fixtures/ItemKeys.h"
#include "formats/ImportReport.h"

#include <QStringList>

// A question in one line that a table row can spell out:
// "text | answer;answer | keys AC | single | explanation | category", then " | feedback ..." where it has
// some, and " | shortanswer {...}" (the kind and its key as the store keeps it) for another kind than choice.
inline QString summary(const ImportedQuestion& q)
{
    QString keys;
    for (int i = 0; i < MaxAnswers; ++i)
        if (q.keys[i])
            keys += QChar('A' + i);
    QStringList parts{q.text,        q.answers.join(';'), "keys " + keys, q.multiple ? "multiple" : "single",
                      q.explanation, q.category.join('/')};
    // Feedback on the answers, where there is any: "feedback Right!;;Wrong".
    if (q.hasFeedback())
        parts << "feedback " + q.feedback.join(';');
    if (q.key.kind != ItemKind::Choice)
        parts << itemKindName(q.key.kind) + ' ' + keyText(q.key);
    return parts.join(" | ");
}

inline QStringList summaries(const ImportResult& r)
{
    QStringList s;
    for (const ImportedQuestion& q : r.questions)
        s << summary(q);
    return s;
}

// Every skipped record as "line N: reason".
inline QStringList skippedLines(const ImportResult& r)
{
    QStringList s;
    for (const SourceRemark& k : r.skipped)
        s << QString("line %1: %2").arg(k.line).arg(k.text);
    return s;
}

// Every remark on a question taken as "line N: text".
inline QStringList remarkLines(const ImportResult& r)
{
    QStringList s;
    for (const SourceRemark& k : r.remarks)
        s << QString("line %1: %2").arg(k.line).arg(k.text);
    return s;
}

// Every skipped record, then every remark: "skipped line N: reason", "remark line N: text".
inline QStringList skippedThenRemarks(const ImportResult& r)
{
    QStringList s;
    for (const QString& line : skippedLines(r))
        s << "skipped " + line;
    for (const QString& line : remarkLines(r))
        s << "remark " + line;
    return s;
}

// The kind and key of a question of another kind as summary() ends with it.
inline QString kindSummary(const ItemKey& key)
{
    return itemKindName(key.kind) + ' ' + keyText(key);
}

inline QString shortAnswerKey(const QStringList& accepted, bool caseSensitive = false)
{
    return kindSummary(shortAnswer(accepted, caseSensitive));
}

inline QString numericalKey(const std::vector<NumericAnswer>& values)
{
    return kindSummary(numerical(values));
}

inline QString matchingKey(const std::vector<MatchPair>& pairs, const QStringList& extraRights = {})
{
    return kindSummary(matching(pairs, extraRights));
}

inline QString orderingKey(const QStringList& order)
{
    return kindSummary(ordering(order));
}

// The summary of a question of another kind than choice: its text, explanation and category, then
// its kind and key.
inline QString otherKind(const QString& text, const QString& key, const QString& explanation = QString(),
                         const QString& category = QString())
{
    return QString("%1 |  | keys  | single | %2 | %3 | %4").arg(text, explanation, category, key);
}
