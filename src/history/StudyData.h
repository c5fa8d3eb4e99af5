#pragma once

#include "history/ExamHistory.h"
#include "history/GradedAnswers.h"
#include "study/Memory.h"
#include "study/Readiness.h"
#include "study/ReviewPlan.h"

#include <optional>
#include <vector>

class Session;
class Table;

// The bank's questions that "All Questions" holds: the ones a "Due for Review" exam may ask, and
// the exam the readiness forecast simulates.
ExamQuestions examQuestions(Session& session);
// The same from a bank already open.
ExamQuestions examQuestions(const Table& bank);

// Opens the question bank through the session, for reading.
void openBank(Table& bank, Session& session);

// Each question's memory from the answers the history keeps.
std::vector<QuestionMemory> historyMemories(const std::vector<GradedAnswer>& answers);

// The plan for today over these questions, before the exam date when one is set (not null).
ReviewPlan todaysReviewPlan(const std::vector<QuestionMemory>& memories, const ExamQuestions& questions,
                            const QDate& examDate);

// The day the forecast is for: the exam date when one is set after `today`, else today.
QDate forecastDay(const QDate& today, const QDate& examDate);

// The chance to pass as it stood right after a graded exam, for its exam date (or that day).
struct ChanceAfterExam {
    qint64 examId = 0;
    std::optional<double> chance; // none while the answers were too few
};

// How many of the latest exams the trend goes back over: each point is a forecast of its own.
constexpr int TrendExams = 12;

// Each question's memory now and as it stood right after each of the latest TrendExams exams
// (results newest first), from one replay.
struct HistoryMemories {
    std::vector<QuestionMemory> now;
    std::vector<qint64> exams;                           // the exams' record ids, oldest first
    std::vector<QDate> examDays;                         // the days they were graded
    std::vector<std::vector<QuestionMemory>> afterExams; // in the same order
};

HistoryMemories historyMemoriesAfterExams(const std::vector<GradedAnswer>& answers,
                                          const std::vector<ExamResult>& newestFirst);

// The chance after each of those exams, oldest first.
std::vector<ChanceAfterExam> chanceTrend(const HistoryMemories& memories, const ExamQuestions& questions,
                                         const QDate& examDate);
