#pragma once

#include "exam/ItemReportPage.h"
#include "platform/OnDemand.h"

#include <QObject>

class ExamSession;
class TNoteForm;
class TReviewForm;
class TTestForm;

// What the exam window's item commands open: the item review list ("Items &Review") with its retake
// and study sheet, the note window ("&Note") and the printed item (File > "&Print this item"). The
// windows it works with are handed to it by shell/.
class ItemReview : public QObject {
    Q_OBJECT

public:
    ItemReview(ExamSession& session, TTestForm& exam, OnDemand<TReviewForm>& review, OnDemand<TNoteForm>& note,
               QObject* parent = nullptr);
    // Its handlers of the review window's own commands, connected as the window is made.
    void watch(TReviewForm& review);

    void Button1Click();
    void fillItemList(); // in the style of the exam's mode
    void FillExamItemList();
    void FillGradedItemList();
    void NoteButtonClick();
    void Print1Click();

    ItemReportPage ItemReport;

private:
    void addItemRows(bool graded);

    ExamSession& session_;
    TTestForm& exam_;
    OnDemand<TReviewForm>& review_;
    OnDemand<TNoteForm>& note_;
};
