#pragma once

#include "formats/ImportReport.h"

#include <QStringList>

// A question in one line that a table row can spell out:
// "text | answer;answer | keys AC | single | explanation | category", then " | feedback ..." where it has some.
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
