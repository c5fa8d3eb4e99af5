#include "store/QuestionRules.h"

#include "store/ExhibitNames.h"
#include "store/Sqlite.h"
#include "store/TextScan.h"

#include <algorithm>

namespace {

bool isControlCharacter(char16_t c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f;
}

QChar letter(int answer)
{
    return QChar('a' + answer);
}

// Every character QString::trimmed() takes off, as an SQL text for trim(): SQL and C++ then agree
// on which answers are blank.
QString blankCharactersSql()
{
    QString blanks;
    for (char16_t c = 1; c < 0xffff; ++c)
        if (QChar(c).isSpace())
            blanks += QChar(c);
    return '\'' + blanks + '\'';
}

} // namespace

QString controlCharacterProblem(const QString& text)
{
    // Tabs and line breaks are found too, and passed over.
    qsizetype at = findLowCharacter(text, 0x1f, 0x7f);
    while (at < text.size() && !isControlCharacter(text[at].unicode()))
        at = findLowCharacter(text, 0x1f, 0x7f, at + 1);
    if (at == text.size())
        return QString();
    return QString("holds the control character U+%1 at character %2")
        .arg(QString::number(text[at].unicode(), 16).toUpper().rightJustified(4, '0'))
        .arg(at + 1);
}

bool isBlankAnswer(const QString& text)
{
    // What trimmed() would leave nothing of, without making the trimmed copy.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

QString answerCountProblem(const QStringList& answers)
{
    const auto count = std::count_if(answers.begin(), answers.end(), [](const QString& a) { return !isBlankAnswer(a); });
    if (count >= MinAnswers)
        return QString();
    return QString("must hold at least %1 answers, not %2").arg(MinAnswers).arg(count);
}

std::vector<KeyProblem> blankKeyProblems(const QStringList& answers, const std::array<bool, MaxAnswers>& keys)
{
    std::vector<KeyProblem> problems;
    for (int n = 0; n < std::min(int(answers.size()), MaxAnswers); ++n)
        if (keys[n] && isBlankAnswer(answers[n]))
            problems.push_back({n, QString("the key %1 names an empty answer").arg(letter(n))});
    return problems;
}

QString keyCountProblem(const std::array<bool, MaxAnswers>& keys, bool multiple)
{
    const auto count = std::count(keys.begin(), keys.end(), true);
    if (!multiple && count != 1)
        return QString("a single-response question needs exactly one correct answer, not %1").arg(count);
    if (multiple && count == 0)
        return "a multiple-response question needs at least one correct answer";
    return QString();
}

std::vector<QuestionProblem> storedQuestionProblems(const StoredQuestion& q)
{
    std::vector<QuestionProblem> problems;
    const auto add = [&](const QString& field, const QString& problem) {
        if (!problem.isEmpty())
            problems.push_back({field, problem});
    };
    add("Q_TEXT", controlCharacterProblem(q.text));
    for (int n = 0; n < int(q.answers.size()); ++n)
        if (const QString problem = controlCharacterProblem(q.answers[n]); !problem.isEmpty())
            add(QString("Q%1").arg(n + 1), QString("answer %1 %2").arg(letter(n), problem));
    add("Q_EXPL", controlCharacterProblem(q.explanation));
    add("Q_SIM", controlCharacterProblem(q.sim));
    add("PICT1", controlCharacterProblem(q.pict1));
    add("PICT2", controlCharacterProblem(q.pict2));
    add("Q1 to Q6", answerCountProblem(q.answers));
    for (const KeyProblem& p : blankKeyProblems(q.answers, q.keys))
        add(QString("A%1").arg(p.answer + 1), p.message);
    add("A1 to A6", keyCountProblem(q.keys, q.multiple));
    add("PICT1", exhibitNameProblem(q.pict1));
    add("PICT2", exhibitNameProblem(q.pict2));
    return problems;
}

QString storedQuestionSuspectSql()
{
    const auto column = [](const QString& name) { return quoteIdentifier(name); };
    const QString blanks = blankCharactersSql();
    const auto blank = [&](int n) { return QString("trim(IFNULL(%1, ''), %2) = ''").arg(column(QString("Q%1").arg(n)), blanks); };
    QStringList conditions, present, keys;
    for (int n = 1; n <= MaxAnswers; ++n) {
        const QString key = QString("IFNULL(%1, 0)").arg(column(QString("A%1").arg(n)));
        present << QString("(NOT %1)").arg(blank(n));
        keys << key;
        conditions << QString("(%1 <> 0 AND %2)").arg(key, blank(n));
    }
    conditions << QString("(%1) < %2").arg(present.join(" + ")).arg(MinAnswers);
    const QString type = QString("IFNULL(%1, 0)").arg(column("Q_TYPE"));
    const QString keyCount = '(' + keys.join(" + ") + ')';
    conditions << QString("(%1 = 0 AND %2 <> 1)").arg(type, keyCount) << QString("(%1 <> 0 AND %2 = 0)").arg(type, keyCount);

    // A NUL is found in the bytes: text functions stop at it.
    QStringList controls;
    for (char16_t c = 1; c < 0x80; ++c)
        if (isControlCharacter(c))
            controls << QString::number(c);
    const QString controlPattern = QString("('*[' || char(%1) || ']*')").arg(controls.join(", "));
    QStringList texts{"Q_TEXT", "Q_EXPL", "Q_SIM", "PICT1", "PICT2"};
    for (int n = 1; n <= MaxAnswers; ++n)
        texts << QString("Q%1").arg(n);
    for (const QString& text : texts)
        conditions << QString("instr(CAST(%1 AS BLOB), x'00') > 0 OR %1 GLOB %2").arg(column(text), controlPattern);
    // Any name that starts like an absolute path or holds "..": the check itself tells them apart.
    for (const char* pict : {"PICT1", "PICT2"})
        conditions << QString("%1 GLOB '/*' OR %1 GLOB '\\*' OR %1 GLOB '[A-Za-z]:*' OR instr(%1, '..') > 0")
                          .arg(column(pict));
    return '(' + conditions.join(") OR (") + ')';
}
