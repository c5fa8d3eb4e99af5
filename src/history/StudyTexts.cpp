/*
 * Turns the study engine's figures (readiness forecasts, the chance trend, review plans, predicted
 * recalls) into the English sentences that the score history and review windows show. Each share
 * goes through percentText. Forecast shares go through forecastPercentText, which the chance,
 * section, range and trend texts share. The plan texts are built from dueText and
 * neverAnsweredText. Section names come from currentSections() at the section number minus one, so
 * section numbers are taken as starting at 1.
 */
#include "history/StudyTexts.h"

#include "grading/Grading.h"
#include "platform/Rounding.h"
#include "store/CurrentExam.h"

#include <QStringList>

#include <cmath>

namespace {

// Picks the singular for exactly one, so it reads "1 question", not "1 questions".
QString questionsText(int count)
{
    return count == 1 ? QStringLiteral("1 question") : QStringLiteral("%1 questions").arg(count);
}

QString likelyText(double low, double high)
{
    const QString from = forecastPercentText(low);
    const QString to = forecastPercentText(high);
    // Comparing the shown texts rather than the numbers folds a range such as 0.996 to 0.998, both
    // "over 99 %", into one figure.
    if (from == to)
        return QStringLiteral("likely %1").arg(from);
    return QStringLiteral("likely between %1 and %2").arg(from, to);
}

} // namespace

QString percentText(double share)
{
    return QStringLiteral("%1 %").arg(roundHalfEven(share * 100));
}

// At 0.995 and above, a share would show as 100 % once rounded to whole per cent; at 0.005 and
// below it would show as 0 %. For example, 0.994 still reads "99 %".
QString forecastPercentText(double share)
{
    // A forecast is never certain: what rounds to all or nothing is said as nearly so.
    if (share >= 0.995)
        return QStringLiteral("over 99 %");
    if (share <= 0.005)
        return QStringLiteral("under 1 %");
    return percentText(share);
}

QString forecastDayText(const Readiness& readiness, const QDate& today)
{
    // Only the date is compared, so a forecast for any other day shows in ISO form.
    return readiness.day == today ? QStringLiteral("today")
                                  : QStringLiteral("on %1").arg(readiness.day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString chanceText(const Readiness& readiness, const QDate& today)
{
    return QStringLiteral("Chance to pass %1: %2 (%3)")
        .arg(forecastDayText(readiness, today), forecastPercentText(readiness.chance),
             likelyText(readiness.low, readiness.high));
}

QString sectionReadinessText(const SectionReadiness& section)
{
    // The multi-argument arg() fills all placeholders in one pass, so a section name that holds
    // "%2" is not read again as a placeholder.
    return QStringLiteral("%1: %2 right (%3), from %4")
        .arg(currentSections().at(section.section - 1), forecastPercentText(section.share),
             likelyText(section.low, section.high),
             section.answered == 1 ? QStringLiteral("1 answered question")
                                   : QStringLiteral("%1 answered questions").arg(section.answered));
}

QString readinessExplanation(const Readiness& readiness, const QDate& today)
{
    // With a certainty of 0.8, for example, the sentence ends "8 times in 10".
    return QStringLiteral("How likely you are to pass All Questions (%1 items, %2 of %3 needed) if you take it %4, "
                          "from how likely you are to know each question then, given your answers and how memory "
                          "fades; the true figure lies in the range %5 times in 10.")
        .arg(readiness.examItems)
        .arg(requiredScore())
        .arg(scoreScale())
        .arg(forecastDayText(readiness, today))
        .arg(roundHalfEven(IntervalCertainty * 10));
}

QString trendText(const std::vector<std::optional<double>>& chances)
{
    QStringList figures;
    for (const std::optional<double>& c : chances)
        figures << (c ? forecastPercentText(*c) : QStringLiteral("none yet"));
    // A single point gets its own wording, so the text never says "latest 1 graded exams".
    if (figures.size() == 1)
        return QStringLiteral("After your latest graded exam: %1").arg(figures.front());
    return QStringLiteral("After each of your latest %1 graded exams: %2")
        .arg(figures.size())
        .arg(figures.join(QStringLiteral(", ")));
}

QString evidenceNeededText(const Readiness& readiness)
{
    QStringList sections;
    // Sections that need no more answers are left out of the list.
    for (const SectionReadiness& s : readiness.sections)
        if (s.needed > 0)
            sections << QStringLiteral("%1 in %2").arg(s.needed).arg(currentSections().at(s.section - 1));
    return QStringLiteral("The chance to pass needs %1 more answered without the key: %2.")
        .arg(questionsText(readiness.needed), sections.join(QStringLiteral(", ")));
}

QString dueText(const ReviewPlan& plan)
{
    // The cases are tried in order: anything due, then the next due day, then the case where
    // nothing has been answered.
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
    // With none never answered, only the due text shows and no trailing separator is added.
    if (plan.neverAnswered == 0)
        return dueText(plan);
    return dueText(plan) + separator + neverAnsweredText(plan.neverAnswered);
}

QString daysLeftText(const ReviewPlan& plan, const QDate& today)
{
    if (!plan.daysLeft)
        return QStringLiteral("No exam date is set: each question is due on its own day.");
    // The exam day is found by counting forward from today; with daysLeft 1 it reads "1 day until
    // the exam on" tomorrow's date.
    return QStringLiteral("%1 until the exam on %2.")
        .arg(*plan.daysLeft == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(*plan.daysLeft),
             today.addDays(*plan.daysLeft).toString(QStringLiteral("yyyy-MM-dd")));
}

QString planDayText(const PlanDay& day, const QDate& today)
{
    const QString date = day.day.toString(QStringLiteral("ddd yyyy-MM-dd"));
    return QStringLiteral("%1%2: %3")
        .arg(date, day.day == today ? QStringLiteral(" (today)") : QString(), questionsText(day.due));
}

// The 1e-9 absorbs floating error: 0.29 * 100 gives 28.999999999999996, which would floor to 28
// without it and reads 29 with it, while 0.8999 still gives 89.
QString recallText(double recall)
{
    return QStringLiteral("%1 %").arg(int(std::floor(recall * 100 + 1e-9)));
}

QString dayText(const QDate& day, const QDate& today)
{
    // The weekday is part of the format, matching the plan list's day lines.
    if (day == today)
        return QStringLiteral("today");
    return day.toString(QStringLiteral("ddd yyyy-MM-dd"));
}
