/*
 * Carries the candidate's clicks on the exam window into the current item's answer record. The
 * navigation buttons move through the current set. The choice controls and the answer panel write
 * Chosen or Response and regrade the item at once through UpdateCorrectFlag. Those writes happen
 * only while the exam runs; in review the control is set back from the record.
 */
#include "exam/TestForm.h"

#include "exam/KindAnswerPanel.h"
#include "exam/LPositionsUnit.h"

#include <QCheckBox>
#include <QRadioButton>

void TTestForm::PrevButtonClick()
{
    session.dtCurrentSet.prior();
}

void TTestForm::NextButtonClick()
{
    session.dtCurrentSet.next();
}

// n counts from 1, and whichever of the pair is on show takes the click.
void TTestForm::ALabelClick(int n)
{
    // The control's change of state runs its own handler.
    QRadioButton* radio = RadioButton[n - 1];
    if (!radio->isHidden())
        radio->setChecked(true);
    else
        CheckBox[n - 1]->setChecked(!CheckBox[n - 1]->isChecked());
}

void TTestForm::CheckBoxClick(int n)
{
    if (session.ExamMode == ExamRunning) {
        session.currentAnswer().Chosen[n - 1] = CheckBox[n - 1]->isChecked();
        UpdateCorrectFlag();
    } else if (session.ExamMode == Reviewing) {
        // In review the answers stand as graded: the click is undone.
        CheckBox[n - 1]->setChecked(session.currentAnswer().Chosen[n - 1]);
    }
}

void TTestForm::RadioButton1Click()
{
    StoreRadioAnswers();
}

void TTestForm::StoreRadioAnswers()
{
    if (session.ExamMode == ExamRunning) {
        AnswerRecord& answer = session.currentAnswer();
        // All six are read back, so checking one button clears the other flags in the record.
        for (int n = 0; n < 6; ++n)
            answer.Chosen[n] = RadioButton[n]->isChecked();
        UpdateCorrectFlag();
    } else if (session.ExamMode == Reviewing) {
        setRadioButtons(*this, session.currentAnswer().Chosen);
    }
}

void TTestForm::UpdateCorrectFlag()
{
    AnswerRecord& answer = session.currentAnswer();
    // With a Key the item is graded from Response; otherwise every one of the six Chosen flags
    // must equal the current record's field A1 to A6, and one mismatch makes it wrong.
    if (answer.Key) {
        answer.Correct = isRightResponse(*answer.Key, answer.Response);
        return;
    }
    bool correct = true;
    for (int n = 0; n < 6; ++n)
        correct = correct &&
                  session.dtCurrentSet.fieldByName(QStringLiteral("A%1").arg(n + 1)).asBoolean() == answer.Chosen[n];
    answer.Correct = correct;
}

void TTestForm::MarkBoxClick()
{
    // Marked is stored in any mode, review included.
    session.currentAnswer().Marked = MarkBox->isChecked();
}

void TTestForm::kindResponseChanged(const QString& response)
{
    AnswerRecord& answer = session.currentAnswer();
    if (session.ExamMode == ExamRunning) {
        answer.Response = response;
        UpdateCorrectFlag();
    } else if (session.ExamMode == Reviewing) {
        // In review the answer stands as graded: the change is undone.
        kindPanel->setResponse(answer.Response);
    }
}
