/*
 * Checks an exam definition field by field and returns the first fault, in words a user can read.
 * Each single name goes through nameProblem and each list of names through namesProblem.
 * examDefinitionProblem also checks the numeric ranges, and practiceExamName gives the program's
 * own practice exam names.
 */
#include "store/ExamDefinition.h"

#include "store/QuestionRules.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int MaxNameLength = 200;

// A name shown in titles, bars and menus: one line of sensible length.
QString nameProblem(const QString& what, const QString& name, bool required)
{
    // A name of only spaces counts as empty, and an empty name that is not required passes.
    if (name.trimmed().isEmpty())
        return required ? QStringLiteral("%1 is empty").arg(what) : QString();
    if (name.size() > MaxNameLength)
        return QStringLiteral("%1 is longer than %2 characters").arg(what).arg(MaxNameLength);
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\t')))
        return QStringLiteral("%1 is not one line").arg(what);
    // Other character problems are left to controlCharacterProblem, whose text follows the name of
    // the value.
    if (const QString problem = controlCharacterProblem(name); !problem.isEmpty())
        return QStringLiteral("%1 %2").arg(what, problem);
    return QString();
}

// Names that must each be told apart, as the sections of a bar chart or the practice exams of a menu.
QString namesProblem(const QString& what, const QStringList& names, int least, int most)
{
    // A file's list is read only to one past the most, so more is all there is to say of it.
    if (names.size() > most)
        return QStringLiteral("it has more than %1 %2; an exam has %3 to %1").arg(most).arg(what).arg(least);
    if (names.size() < least)
        return QStringLiteral("it has %1 %2; an exam has %3 to %4").arg(names.size()).arg(what).arg(least).arg(most);
    QSet<QString> seen;
    for (int n = 0; n < names.size(); ++n) {
        if (const QString problem =
                nameProblem(QStringLiteral("the name of %1 %2").arg(what.chopped(1)).arg(n + 1), names[n], true);
            !problem.isEmpty())
            return problem;
        // Duplicates are found case-folded, so "Math" and "math" clash. what.chopped(1) turns
        // "sections" into "section", giving "the name of section 2".
        if (seen.contains(names[n].toCaseFolded()))
            return QStringLiteral("two %1 are named \"%2\"").arg(what, names[n]);
        seen.insert(names[n].toCaseFolded());
    }
    return QString();
}

} // namespace

QString examDefinitionProblem(const ExamDefinition& definition)
{
    // Every check runs, and the first non-empty text in this order is the one returned, so a fault
    // in the title is named before a fault in a section.
    const QString problems[] = {
        nameProblem(QStringLiteral("the title"), definition.title, true),
        nameProblem(QStringLiteral("the code"), definition.code, false),
        nameProblem(QStringLiteral("the version"), definition.version, false),
        namesProblem(QStringLiteral("sections"), definition.sections, 1, MaxExamSections),
        definition.scaleTop >= 1 && definition.scaleTop <= MaxScaleTop
            ? QString()
            : QStringLiteral("the top of the scale %1 is not between 1 and %2")
                  .arg(definition.scaleTop)
                  .arg(MaxScaleTop),
        definition.requiredScore >= 1 && definition.requiredScore <= std::max(1, definition.scaleTop)
            ? QString()
            : QStringLiteral("the required score %1 is not between 1 and %2")
                  .arg(definition.requiredScore)
                  .arg(std::max(1, definition.scaleTop)),
        definition.minutes >= 1 && definition.minutes <= MaxExamMinutes
            ? QString()
            : QStringLiteral("the time of %1 minutes is not between 1 and %2")
                  .arg(definition.minutes)
                  .arg(MaxExamMinutes),
        namesProblem(QStringLiteral("practice exams"), definition.practiceExams, 0, MaxPracticeExams),
    };
    for (const QString& problem : problems)
        if (!problem.isEmpty())
            return problem;
    return QString();
}

QString practiceExamName(int exam)
{
    // 1 gives 'A' and 3 gives 'C'.
    return QStringLiteral("Practice Exam %1").arg(QChar('A' + exam - 1));
}
