#pragma once

#include "history/GradedAnswers.h"
#include "study/StudyAnswer.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

// The question an answer was given to.
QuestionKey questionOf(const GradedAnswer& answer);

// How one question has fared over the graded exams.
struct QuestionRecord {
    QuestionKey key;
    int section = 0; // as last answered
    int answered = 0;
    int right = 0;
    // The latest answer before the exam in review, when it was answered before.
    std::optional<bool> lastRight;
};

// Every question answered, from the answers oldest first; reviewedExam is the exam whose answers
// are not "last time" (0 for none).
std::map<QuestionKey, QuestionRecord> questionRecords(const std::vector<GradedAnswer>& oldestFirst,
                                                      qint64 reviewedExam);

// "Answered 4 times, right 2; last time wrong".
QString answerRecordText(const QuestionRecord& record);

constexpr int MissedAtLeastAnswered = 2;

// The bank questions answered at least twice and missed at least once, lowest share right first
// (then the more often answered, then by id).
std::vector<QuestionRecord> mostMissed(const std::map<QuestionKey, QuestionRecord>& records);

constexpr int TextStartLength = 60;

// The start of a question's text on one line: runs of white space as one space, cut with "...".
QString textStart(const QString& text);
