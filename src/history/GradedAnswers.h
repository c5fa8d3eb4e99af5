#pragma once

#include "exam/ExamState.h"
#include "exam/ItemTraces.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

// One item of a graded exam as the score history keeps it.
struct GradedAnswer {
    qint64 examId = 0;  // the exam's record in the history (ExamResult::recordId)
    QDateTime gradedAt; // the exam's date, as read back
    int item = 0;       // its place in the exam, from 1
    bool fromUserSet = false;
    qint64 question = 0; // Q_OR_NUMBER: the question's id in the bank or in the user's set
    int section = 0;
    // The letters chosen, "bd"; for an item of another kind its kind and response (responseRecord);
    // empty when unanswered.
    QString chosen;
    bool correct = false;
    bool marked = false;
    bool keyShown = false; // the key was shown before the answer as graded was given
    int seconds = 0;       // on screen while the exam ran
};

// The letters a to f of the answers flagged.
QString chosenLetters(const std::array<bool, 6>& chosen);

// What the history keeps of the response to an item of another kind than choice: its kind's name,
// a colon and the response as ItemKey.h writes it ("shortanswer:Paris", "ordering:2,0,1"); empty when
// unanswered. The kind keeps it apart from a choice's letters.
QString responseRecord(const ItemKey& key, const QString& response);
// Whether a stored R_CHOSEN can be right: at most six of the letters a to f, or
// a response of a kind.
bool soundChosen(const QString& chosen);

// The items of the exam on this sheet as graded now; questions holds each item's Q_OR_NUMBER and
// traces what was followed while it ran, both in item order.
std::vector<GradedAnswer> gradedAnswers(const AnswerSheetArray& sheet, const std::vector<qint64>& questions,
                                        const std::vector<ItemTrace>& traces, bool fromUserSet);
