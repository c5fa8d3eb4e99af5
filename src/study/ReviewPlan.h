#pragma once

#include "study/Memory.h"

#include <QDate>

#include <optional>
#include <vector>

// The day a question falls due: the first day its predicted recall is below 90 %. Before an exam
// date (one after today), a question that would fall due on it or later is due the day before it
// instead, so that it is answered once more before the exam; never before the day after its last
// answer.
QDate dueDate(const QuestionMemory& question, const std::optional<QDate>& examDate);

struct DueQuestion {
    QuestionKey question;
    double recall = 0; // predicted today
};

struct ReviewPlan {
    std::vector<DueQuestion> due; // lowest predicted recall first
    std::optional<QDate> nextDue; // the first day after today that a question falls due, if any will
    int neverAnswered = 0;        // questions with no answer that counts: never due
};

// The plan for today over the questions that can be asked (existing); memories of questions no
// longer there are left out. An exam date on or before today is no longer ahead and counts as none.
ReviewPlan reviewPlan(const std::vector<QuestionMemory>& memories, std::vector<QuestionKey> existing,
                      const QDate& today, std::optional<QDate> examDate);
