#pragma once

#include "exam/ExamState.h"
#include "exam/ItemTraces.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

// One item of a graded exam as the score history keeps it.
struct GradedAnswer {
    qint64 examId = 0;   // the exam's record in the history (ExamResult::recordId)
    QDateTime gradedAt;  // the exam's date, as read back
    int item = 0;        // its place in the exam, from 1
    bool fromUserSet = false;
    qint64 question = 0; // Q_OR_NUMBER: the question's id in the bank or in the user's set
    int section = 0;
    QString chosen;      // the letters chosen, "bd"; empty when unanswered
    bool correct = false;
    bool marked = false;
    bool keyShown = false; // the key was shown before the answer as graded was given
    int seconds = 0;       // on screen while the exam ran
};

// The letters a to f of the answers flagged.
QString chosenLetters(const std::array<bool, 6>& chosen);

// The items of the exam on this sheet as graded now; questions holds each item's Q_OR_NUMBER and
// traces what was followed while it ran, both in item order.
std::vector<GradedAnswer> gradedAnswers(const AnswerSheetArray& sheet, const std::vector<qint64>& questions,
                                        const std::vector<ItemTrace>& traces, bool fromUserSet);
