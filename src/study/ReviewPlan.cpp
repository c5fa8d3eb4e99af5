#include "study/ReviewPlan.h"

#include <algorithm>
#include <cmath>

QDate dueDate(const QuestionMemory& question, const std::optional<QDate>& examDate)
{
    // Recall falls below 90 % exactly when more days than the stability have passed.
    const QDate natural = question.lastAnswered.addDays(qint64(std::floor(question.memory.stability)) + 1);
    if (!examDate || natural < *examDate)
        return natural;
    return std::max(question.lastAnswered.addDays(1), examDate->addDays(-1));
}

ReviewPlan reviewPlan(const std::vector<QuestionMemory>& memories, std::vector<QuestionKey> existing,
                      const QDate& today, std::optional<QDate> examDate)
{
    if (examDate && *examDate <= today)
        examDate.reset();
    std::sort(existing.begin(), existing.end());
    existing.erase(std::unique(existing.begin(), existing.end()), existing.end());

    ReviewPlan plan;
    plan.neverAnswered = int(existing.size());
    for (const QuestionMemory& m : memories) {
        if (!std::binary_search(existing.begin(), existing.end(), m.question))
            continue;
        --plan.neverAnswered;
        const QDate due = dueDate(m, examDate);
        if (due <= today)
            plan.due.push_back({m.question, retrievability(double(m.lastAnswered.daysTo(today)), m.memory.stability)});
        else if (!plan.nextDue || due < *plan.nextDue)
            plan.nextDue = due;
    }
    std::stable_sort(plan.due.begin(), plan.due.end(),
                     [](const DueQuestion& a, const DueQuestion& b) { return a.recall < b.recall; });
    return plan;
}
