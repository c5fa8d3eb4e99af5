#include "formats/ImportedQuestion.h"

#include "store/FieldRules.h"

int ImportedQuestion::keyCount() const
{
    int n = 0;
    for (int i = 0; i < MaxAnswerCount; ++i)
        n += keys[i] ? 1 : 0;
    return n;
}

namespace {

// Tabs and line breaks are the only control characters a text may hold; the bank compiler holds
// its source to the same.
bool holdsControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7f)
            return true;
    }
    return false;
}

} // namespace

QString questionProblem(const ImportedQuestion& q)
{
    if (q.text.trimmed().isEmpty())
        return "the question text is empty";
    if (q.answers.size() > MaxAnswerCount)
        return QString("has %1 answers; at most %2 are taken").arg(q.answers.size()).arg(MaxAnswerCount);
    if (q.answers.size() < 2)
        return QString("has %1 answer%2; a choice question needs at least 2")
            .arg(q.answers.size())
            .arg(q.answers.size() == 1 ? "" : "s");
    for (int i = 0; i < q.answers.size(); ++i)
        if (q.answers[i].trimmed().isEmpty())
            return QString("answer %1 is empty").arg(QChar('a' + i));
    const int keys = q.keyCount();
    if (keys == 0)
        return "has no right answer";
    if (!q.multiple && keys != 1)
        return QString("is single response but has %1 right answers").arg(keys);
    if (holdsControlCharacter(q.text) || holdsControlCharacter(q.explanation) ||
        holdsControlCharacter(q.answers.join(QString())))
        return "holds a control character";
    if (const QString p = fieldValueProblem("Q_TEXT", q.text); !p.isEmpty())
        return "question text " + p;
    for (int i = 0; i < q.answers.size(); ++i)
        if (const QString p = fieldValueProblem(QString("Q%1").arg(i + 1), q.answers[i]); !p.isEmpty())
            return QString("answer %1 %2").arg(QChar('a' + i)).arg(p);
    if (const QString p = fieldValueProblem("Q_EXPL", q.explanation); !p.isEmpty())
        return "explanation " + p;
    return QString();
}
