// The exam window's retake: a new exam of chosen items of the graded one.
#include "exam/TestForm.h"

#include "exam/NameUnit.h"
#include "platform/Dialogs.h"

#include <QSpinBox>

void TTestForm::RetakeItems(const std::vector<int>& recNos)
{
    if (!examEndConfirmed())
        return;
    // The questions behind the items, read before the exam's tables close; NoExam keeps the
    // window from laying out every item passed on the way.
    ExamMode = NoExam;
    std::vector<int> questions;
    const Field origin = dtCurrentSet.fieldByName("Q_OR_NUMBER");
    for (int recNo : recNos) {
        dtCurrentSet.setRecNo(recNo);
        questions.push_back(int(origin.asInteger()));
    }
    const bool fromUserSet = examFromUserSet;
    CloseCurrentExam();

    PrepareStartDialog(false);
    NameForm->setWindowTitle(QStringLiteral("Retake Exam"));
    ExamTitle = QStringLiteral("Retake Exam");
    NameForm->SpinEdit1->setValue(DefaultTime);
    if (showModal(NameForm) != ModalResult::OK)
        return;
    BeginExam([this, fromUserSet, questions] {
        if (fromUserSet)
            return buildUserExamSet(&questions);
        dtQSet.setFiltered(true);
        dtQSet.open();
        return PrepareShuffledSet(&questions);
    });
}
