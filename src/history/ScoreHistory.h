#pragma once

#include "platform/OnDemand.h"

#include <QObject>

class ExamSession;
class TScoreHistoryForm;
class TTestForm;

// The score history as the exam window uses it: each graded exam recorded with its answers, each
// item's record from earlier exams for the review, the "Score History" window and the exams it
// starts, and the "Due for Review" start. The windows it works with are handed to it by shell/.
class ScoreHistory : public QObject {
    Q_OBJECT

public:
    ScoreHistory(ExamSession& session, TTestForm& exam, OnDemand<TScoreHistoryForm>& window, QObject* parent = nullptr);

    // Adds the graded exam and its answers; a history that cannot be written is reported and the
    // exam goes on without it.
    void recordScoreHistory();
    // Each item's line for the review, from the history as it stands.
    void fillAnswerRecords();
    void ScoreHistory1Click();
    // An exam of the bank questions due for review today, the least likely recalled first.
    void dueForReview();

private:
    ExamSession& session_;
    TTestForm& exam_;
    OnDemand<TScoreHistoryForm>& window_;
};
