#pragma once

#include "platform/OnDemand.h"

#include <QObject>

class ExamSession;
class TNoteForm;
class TPict1Form;
class TPict2Form;
class TReviewForm;
class TScoreForm;
class TTestForm;

// Grading the exam the exam window shows: the confirmation, the count into the score window, the end
// of the answering. The windows it works with are handed to it by shell/.
class ExamGrading : public QObject {
    Q_OBJECT

public:
    struct Windows {
        TTestForm* exam;
        OnDemand<TScoreForm>& score;
        OnDemand<TNoteForm>& note;
        OnDemand<TReviewForm>& review;
        TPict1Form* pict1;
        TPict2Form* pict2;
    };
    ExamGrading(ExamSession& session, const Windows& windows, QObject* parent = nullptr);

    // "&Grade Now": asks first while the exam runs; in review it shows the score window again.
    void GradeButtonClick();
    void GradeExam();
    // Closes what works on the running exam, a note being written saved first.
    void closeExamEditors();
    void FillTotalScore();
    void FillSectionScores();

signals:
    // The exam is graded and its items' times stopped; the score window is not up yet.
    void examGraded();

private:
    ExamSession& session_;
    Windows windows_;
};
