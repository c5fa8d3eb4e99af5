#include "history/StudyTexts.h"

#include "grading/Grading.h"
#include "platform/Rounding.h"
#include "store/Fields.h"

#include <QStringList>

namespace {

QString questionsText(int count)
{
    return count == 1 ? QStringLiteral("1 question") : QStringLiteral("%1 questions").arg(count);
}

QString likelyText(double low, double high)
{
    return QStringLiteral("likely between %1 and %2").arg(percentText(low), percentText(high));
}

} // namespace

QString percentText(double share)
{
    return QStringLiteral("%1 %").arg(roundHalfEven(share * 100));
}

QString chanceText(const Readiness& readiness)
{
    return QStringLiteral("Chance to pass: %1 (%2)")
        .arg(percentText(readiness.chance), likelyText(readiness.low, readiness.high));
}

QString sectionReadinessText(const SectionReadiness& section)
{
    return QStringLiteral("%1: %2 right (%3), from %4")
        .arg(SectionNames().at(section.section - 1), percentText(section.share), likelyText(section.low, section.high),
             section.answered == 1 ? QStringLiteral("1 answered question")
                                   : QStringLiteral("%1 answered questions").arg(section.answered));
}

QString readinessExplanation(const Readiness& readiness)
{
    return QStringLiteral("Each section's share is taken from your latest answer to each of its questions (answers "
                          "given after the key was shown do not count), starting from your share over all sections; "
                          "%1 exams of the %2 items of All Questions were simulated from these shares and scored "
                          "against %3, and the true figures lie in the ranges %4 times in 10.")
        .arg(SimulatedShares * SimulatedExamsPerShares)
        .arg(readiness.examItems)
        .arg(RequiredScore)
        .arg(roundHalfEven(IntervalCertainty * 10));
}

QString evidenceNeededText(const Readiness& readiness)
{
    QStringList sections;
    for (const SectionReadiness& s : readiness.sections)
        if (s.needed > 0)
            sections << QStringLiteral("%1 in %2").arg(s.needed).arg(SectionNames().at(s.section - 1));
    return QStringLiteral("The chance to pass needs %1 more answered without the key: %2.")
        .arg(questionsText(readiness.needed), sections.join(QStringLiteral(", ")));
}

QString dueText(const ReviewPlan& plan)
{
    if (!plan.due.empty())
        return plan.due.size() == 1 ? QStringLiteral("1 question is due for review.")
                                    : QStringLiteral("%1 questions are due for review.").arg(plan.due.size());
    if (plan.nextDue)
        return QStringLiteral("No question is due for review; the next falls due on %1.")
            .arg(plan.nextDue->toString(QStringLiteral("yyyy-MM-dd")));
    return QStringLiteral("No question is due for review: none has been answered yet.");
}

QString neverAnsweredText(int count)
{
    if (count == 1)
        return QStringLiteral("1 question has never been answered without the key, so it is not due.");
    return QStringLiteral("%1 questions have never been answered without the key, so none of them is due.").arg(count);
}

QString studyDueText(const ReviewPlan& plan, const QString& separator)
{
    if (plan.neverAnswered == 0)
        return dueText(plan);
    return dueText(plan) + separator + neverAnsweredText(plan.neverAnswered);
}
