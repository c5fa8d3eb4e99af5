// The exam window's learn mode, review controls and item review list.
#include "exam/TestForm.h"

#include "exam/LPositionsUnit.h"
#include "grading/ItemList.h"
#include "grading/ReviewUnit.h"
#include "platform/ClickLabel.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Rebuilds the review list's rows from AnswerSheet under the review window's current filter. Each
// row carries the 1-based item number, and the icon depends on whether the exam is graded. The
// cells are fitted last.
void addItemRows(bool graded)
{
    ReviewForm->clearRows();
    const ItemFilter filter = ReviewForm->filter();
    for (int i = 0; i < int(AnswerSheet.size()); ++i) {
        const AnswerRecord& record = AnswerSheet[i];
        if (!itemShown(filter, record))
            continue;
        const ItemIcon icon = graded ? gradedItemIcon(record) : examItemIcon(record);
        ReviewForm->addItemRow(i + 1, ReviewForm->ImageList1[icon], itemCaption(i + 1, record),
                               itemSpokenText(i + 1, record, graded));
    }
    ReviewForm->fitCells();
}

} // namespace

void TTestForm::LearnButtonClick()
{
    // While the exam runs, showing the key is recorded together with the answer chosen at that
    // moment.
    if (ExamMode == ExamRunning)
        itemTraces.keyShown(currentAnswer().Chosen);
    showKey(*this);
}

void TTestForm::ReviewControls()
{
    // Review shows "Correct" and "Review items" in place of the mark box and the clock, and no
    // Learn Now: all follows from ExamMode.
    updateInterface();
}

// The answer records are filled before the mode changes, so the review controls and the first item
// show graded data.
void TTestForm::viewAnswers()
{
    fillAnswerRecords();
    ExamMode = Reviewing;
    ReviewControls();
    dtCurrentSet.first();
}

void TTestForm::Button1Click()
{
    // The filter is reset according to whether the exam is in review, and BitBtn2 starts disabled.
    // After the window closes, a non-empty choice of items starts a retake.
    ReviewForm->resetFilter(ExamMode == Reviewing);
    fillItemList();
    ReviewForm->BitBtn2->setEnabled(false);
    showModal(ReviewForm);
    if (!ReviewForm->retakeItems().empty())
        retakeItems(ReviewForm->retakeItems());
}

void TTestForm::fillItemList()
{
    // With no exam, the list is left as it is.
    if (ExamMode == ExamRunning)
        FillExamItemList();
    else if (ExamMode == Reviewing)
        FillGradedItemList();
}

void TTestForm::FillExamItemList()
{
    addItemRows(false);
    // Panels 4 and 5 swap: the running exam shows Panel5, and the graded list shows Panel4.
    ReviewForm->Panel4->hide();
    ReviewForm->Panel5->show();
}

void TTestForm::FillGradedItemList()
{
    addItemRows(true);
    ReviewForm->Panel5->hide();
    ReviewForm->Panel4->show();
}
