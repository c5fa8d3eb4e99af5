#pragma once

#include "study/ExamQuestions.h"
#include "study/Memory.h"

#include <QDate>

#include <optional>
#include <vector>

// The day a question falls due by its memory alone: the first day its predicted recall is below 90 %.
QDate naturalDueDate(const QuestionMemory& question);

// Before an exam date every question is gone over once in this many days before it (fewer when the
// date is nearer), unless it was answered in them already and will still be recalled on the day.
constexpr int FinalStretchDays = 14;
// Without an exam date the plan shows this many days, today included.
constexpr int PlanDaysShown = 7;

struct DueQuestion {
    QuestionKey question;
    int section = 0;   // as its latest answer had it
    double recall = 0; // predicted today
    QDate day;         // planned for: today for every question due now, however long overdue
};

struct PlanDay {
    QDate day;
    int due = 0; // questions planned for it
};

struct ReviewPlan {
    std::vector<DueQuestion> due;   // today's, lowest predicted recall first
    std::vector<DueQuestion> ahead; // the later days', by day, lowest predicted recall first within one
    std::vector<PlanDay> days;      // today and the days after it up to the day before the exam
                                    // date, or PlanDaysShown days without one
    std::optional<int> daysLeft;    // until the exam date, when one is ahead
    std::optional<QDate> nextDue;   // the first day after today that a question falls due, if any will
    int neverAnswered = 0;          // questions with no answer that counts: never due
};

// The plan from today over the questions the exam holds; memories of questions it does not hold
// (any more) are left out. Without an exam date each question is due on its own day. With one
// ahead, the questions that must be gone over before it (those whose recall would be below 90 % on
// the day, and those not answered in its final stretch) are spread over the days left so that each
// day's load is as even as their own days allow: none later than the day it falls due (nor the day
// before the exam), none before the day after its last answer, and of the least loaded days the
// latest, nearer the exam; one due already stays due today. An exam date on or before today is no
// longer ahead and counts as none.
ReviewPlan reviewPlan(const std::vector<QuestionMemory>& memories, const ExamQuestions& exam, const QDate& today,
                      std::optional<QDate> examDate);
