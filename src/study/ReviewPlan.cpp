#include "study/ReviewPlan.h"

#include <algorithm>
#include <cmath>

QDate naturalDueDate(const QuestionMemory& question)
{
    // Recall falls below 90 % exactly when more days than the stability have passed.
    return question.lastAnswered.addDays(qint64(std::floor(question.memory.stability)) + 1);
}

namespace {

// A question to be placed on one of the days from `first` to `last` (days after today).
struct Placing {
    size_t question = 0; // in the plan's list
    qint64 first = 0;
    qint64 last = 0;
};

// Each question on the least loaded of its days, the latest of those (nearest the exam), the
// questions with the fewest days first and, among those, the ones that must be done soonest.
void spread(std::vector<Placing> placings, std::vector<int>& loads, std::vector<DueQuestion>& questions,
            const QDate& today)
{
    std::stable_sort(placings.begin(), placings.end(), [](const Placing& a, const Placing& b) {
        return std::make_pair(a.last - a.first, a.last) < std::make_pair(b.last - b.first, b.last);
    });
    for (const Placing& p : placings) {
        qint64 best = p.last;
        for (qint64 d = p.last - 1; d >= p.first; --d)
            if (loads[size_t(d)] < loads[size_t(best)])
                best = d;
        ++loads[size_t(best)];
        questions[p.question].day = today.addDays(best);
    }
}

} // namespace

ReviewPlan reviewPlan(const std::vector<QuestionMemory>& memories, const ExamQuestions& exam, const QDate& today,
                      std::optional<QDate> examDate)
{
    if (examDate && *examDate <= today)
        examDate.reset();
    ReviewPlan plan;
    plan.neverAnswered = exam.size();
    const qint64 dayCount = examDate ? today.daysTo(*examDate) : PlanDaysShown;
    if (examDate)
        plan.daysLeft = int(dayCount);
    // The first day of the final stretch, counted from today (before it when the exam is near).
    const qint64 stretch = dayCount - FinalStretchDays;
    std::vector<int> loads(size_t(dayCount), 0);
    std::vector<DueQuestion> questions;
    std::vector<Placing> placings;
    for (const QuestionMemory& m : memories) {
        if (exam.sectionOf(m.question) == 0)
            continue;
        --plan.neverAnswered;
        const qint64 natural = today.daysTo(naturalDueDate(m));
        DueQuestion q{m.question, m.section, retrievability(double(m.lastAnswered.daysTo(today)), m.memory.stability),
                      today.addDays(std::max<qint64>(0, natural))};
        const qint64 answered = today.daysTo(m.lastAnswered);
        // Falling due on the exam day itself, it would be below 90 % then.
        const bool needed = examDate && (natural <= dayCount || answered < stretch);
        if (needed) {
            // By the day it falls due (or the eve of the exam), in the stretch unless it falls due
            // before it, never before the day after its last answer.
            const qint64 last = std::clamp<qint64>(natural, 0, dayCount - 1);
            const qint64 first = std::min(last, std::max({qint64(0), answered + 1, std::min(stretch, last)}));
            placings.push_back({questions.size(), first, last});
        } else if (natural < dayCount) {
            ++loads[size_t(std::max<qint64>(0, natural))];
        }
        questions.push_back(q);
    }
    spread(placings, loads, questions, today);

    for (const DueQuestion& q : questions) {
        if (q.day <= today)
            plan.due.push_back(q);
        else
            plan.ahead.push_back(q);
        if (q.day > today && (!plan.nextDue || q.day < *plan.nextDue))
            plan.nextDue = q.day;
    }
    const auto lowestRecall = [](const DueQuestion& a, const DueQuestion& b) { return a.recall < b.recall; };
    std::stable_sort(plan.due.begin(), plan.due.end(), lowestRecall);
    std::stable_sort(plan.ahead.begin(), plan.ahead.end(), [](const DueQuestion& a, const DueQuestion& b) {
        return a.day != b.day ? a.day < b.day : a.recall < b.recall;
    });
    for (qint64 d = 0; d < dayCount; ++d)
        plan.days.push_back({today.addDays(d), loads[size_t(d)]});
    return plan;
}
