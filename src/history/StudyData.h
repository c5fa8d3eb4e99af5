#pragma once

#include "history/GradedAnswers.h"
#include "study/Memory.h"
#include "study/ReviewPlan.h"

#include <array>
#include <vector>

class Session;

// The bank's questions that "All Questions" holds: the ones a "Due for Review" exam may ask, and
// the exam the readiness forecast simulates.
struct ExamQuestions {
    std::vector<QuestionKey> keys;
    std::array<int, 6> perSection{}; // index section - 1
};

ExamQuestions examQuestions(Session& session);

// Each question's memory from the answers the history keeps.
std::vector<QuestionMemory> historyMemories(const std::vector<GradedAnswer>& answers);

// The plan for today over these questions, before the exam date when one is set (not null).
ReviewPlan todaysReviewPlan(const std::vector<QuestionMemory>& memories, const ExamQuestions& questions,
                            const QDate& examDate);
