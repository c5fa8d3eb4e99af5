/*
 * Drives the item review list, the note window and the printed item over the shared ExamSession
 * and exam window. Button1Click resets the filter for the exam's mode and fills the list through
 * fillItemList, which calls FillExamItemList or FillGradedItemList and so reaches addItemRows. It
 * then shows the review window modally, and afterwards hands any retake list to the exam window.
 * watch connects the review window's filter and study sheet signals back to refilling the list and
 * printing the sheet.
 */
#include "grading/ItemReview.h"

#include "exam/KindAnswerPanel.h"
#include "exam/TestForm.h"
#include "grading/Grading.h"
#include "grading/ItemList.h"
#include "grading/NoteUnit.h"
#include "grading/ReviewUnit.h"
#include "grading/StudySheet.h"
#include "platform/Dialogs.h"
#include "platform/Handlers.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

ItemReview::ItemReview(ExamSession& session, TTestForm& exam, OnDemand<TReviewForm>& review, OnDemand<TNoteForm>& note,
                       QObject* parent)
    : QObject(parent), session_(session), exam_(exam), review_(review), note_(note)
{
}

void ItemReview::watch(TReviewForm& review)
{
    // Every filter change rebuilds the whole list with the new filter.
    connect(&review, &TReviewForm::filterChanged, this, guarded([this] { fillItemList(); }));
    connect(&review, &TReviewForm::studySheetRequested, this,
            guarded([this, window = &review] { printStudySheet(session_, window); }));
}

void ItemReview::addItemRows(bool graded)
{
    review_->clearRows();
    const ItemFilter filter = review_->filter();
    const AnswerSheetArray& sheet = session_.AnswerSheet;
    // i + 1 is the record's 1-based position in the answer sheet. The review window stores it as
    // the row's record number, and goToSelected later moves the current set to it.
    for (int i = 0; i < int(sheet.size()); ++i) {
        const AnswerRecord& record = sheet[i];
        if (!itemShown(filter, record))
            continue;
        const ItemIcon icon = graded ? gradedItemIcon(record) : examItemIcon(record);
        // The review window's image list is indexed by the ItemIcon values.
        review_->addItemRow(i + 1, review_->ImageList1[icon], itemCaption(i + 1, record),
                            itemSpokenText(i + 1, record, graded));
    }
    review_->fitCells();
}

void ItemReview::Button1Click()
{
    // The "Incorrect" filter, retake and study sheet are offered only in review mode.
    review_->resetFilter(session_.ExamMode == Reviewing);
    fillItemList();
    // Go stays disabled until a row is selected.
    review_->BitBtn2->setEnabled(false);
    showModal(review_);
    // Read after the modal window closes. resetFilter cleared the list, so only a Retake during
    // this showing makes it non-empty.
    if (!review_->retakeItems().empty())
        exam_.retakeItems(review_->retakeItems());
}

void ItemReview::fillItemList()
{
    // Only these two modes fill the list.
    if (session_.ExamMode == ExamRunning)
        FillExamItemList();
    else if (session_.ExamMode == Reviewing)
        FillGradedItemList();
}

void ItemReview::FillExamItemList()
{
    addItemRows(false);
    // Panel5 holds the legend used during the exam, Panel4 the one used after grading.
    review_->Panel4->hide();
    review_->Panel5->show();
}

void ItemReview::FillGradedItemList()
{
    addItemRows(true);
    review_->Panel5->hide();
    review_->Panel4->show();
}

void ItemReview::NoteButtonClick()
{
    note_->Label2->setText(
        noteItemLine(session_.ExamTitle, session_.dtCurrentSet.fieldByName(QStringLiteral("Q_OR_NUMBER")).asInteger()));
    // Its edits of the item's record are not laid out as the exam window's own moves would be.
    session_.noteOpen = true;
    // The guard clears noteOpen on any way out of showModal, including an exception.
    const auto closed = qScopeGuard([this] { session_.noteOpen = false; });
    showModal(note_);
}

void ItemReview::Print1Click()
{
    Table& items = session_.dtCurrentSet;
    ItemReport.ppMemo1 = QStringList{exam_.QText->text()};
    ItemReport.ppLabel4 = examName() + QStringLiteral(", ") + session_.ExamTitle;
    ItemReport.ppLabel1 = QStringLiteral("Item Number: ") + QString::number(items.recNo());
    const QString explanation = items.fieldByName(QStringLiteral("Q_EXPL")).asString();
    // A keyed item prints the answer texts its kind panel shows; any other item prints the six
    // fields Q1 to Q6 of the current set.
    if (const AnswerRecord& answer = session_.currentAnswer(); answer.Key) {
        ItemReport.ppMemo2 = kindAnswersBlock(*answer.Key, exam_.kindPanel->shownTexts(), explanation);
    } else {
        std::array<QString, 6> answers;
        for (int n = 0; n < 6; ++n)
            answers[n] = items.fieldByName(QStringLiteral("Q%1").arg(n + 1)).asString();
        ItemReport.ppMemo2 = answersBlock(answers, explanation);
    }
    ItemReport.ppLabel5 = productName();
    // All report fields are set before printing, with the exam window passed along.
    ItemReport.print(&exam_);
}
