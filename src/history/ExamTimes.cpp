#include "history/ExamTimes.h"

#include <algorithm>

std::map<qint64, ExamTimes> examTimes(const std::vector<GradedAnswer>& answers)
{
    std::map<qint64, ExamTimes> times;
    const auto slower = [](const GradedAnswer& a, const GradedAnswer& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.item < b.item;
    };
    // An exam's answers come together, as a rule: its entry is looked up once for them.
    ExamTimes* entry = nullptr;
    qint64 entryExam = 0;
    for (const GradedAnswer& a : answers) {
        if (!entry || a.examId != entryExam) {
            entry = &times[a.examId];
            entryExam = a.examId;
        }
        ExamTimes& exam = *entry;
        ++exam.items;
        exam.totalSeconds += a.seconds;
        // A short list kept sorted: a handful of comparisons per answer, whatever the exam's length.
        std::vector<GradedAnswer>& slowest = exam.slowest;
        if (int(slowest.size()) == SlowestItemsShown && !slower(a, slowest.back()))
            continue;
        slowest.insert(std::upper_bound(slowest.begin(), slowest.end(), a, slower), a);
        if (int(slowest.size()) > SlowestItemsShown)
            slowest.pop_back();
    }
    return times;
}
