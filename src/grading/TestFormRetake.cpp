// The exam window's retake: a new exam of chosen items of the graded one.
#include "exam/TestForm.h"

#include "exam/NameUnit.h"
#include "platform/Dialogs.h"

#include <QSpinBox>

#include <algorithm>

void TTestForm::retakeItems(const std::vector<int>& recNos)
{
    if (!examEndConfirmed(this))
        return;
    // The questions behind the items, read without moving off the item on screen.
    const std::vector<qint64> origins = dtCurrentSet.integersOf(QStringLiteral("Q_OR_NUMBER"));
    std::vector<int> questions;
    for (int recNo : recNos)
        questions.push_back(int(origins.at(recNo - 1)));

    // The graded exam stays until the dialog is confirmed, so that Cancel keeps its review.
    NameForm->setWindowTitle(QStringLiteral("Retake Exam"));
    const int count = int(questions.size());
    NameForm->SpinEdit2->setRange(std::min(1, count), count);
    NameForm->SpinEdit2->setValue(count);
    NameForm->setCountEnabled(false);
    offerDefaultTime();
    if (showModal(NameForm) != ModalResult::OK)
        return;

    const bool fromUserSet = examFromUserSet;
    CloseCurrentExam();
    ExamTitle = QStringLiteral("Retake Exam");
    beginExam([this, fromUserSet, questions] {
        if (fromUserSet)
            return buildUserExamSet(&questions);
        dtQSet.setFiltered(true);
        dtQSet.open();
        return PrepareShuffledSet(&questions);
    });
}
