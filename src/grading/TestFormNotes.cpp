// The exam window's note button: the note window for the item on screen.
#include "exam/TestForm.h"

#include "grading/NoteUnit.h"
#include "platform/Dialogs.h"

#include <QLabel>

void TTestForm::NoteButtonClick()
{
    NoteForm->Label2->setText(
        noteItemLine(ExamTitle, dtCurrentSet.fieldByName(QStringLiteral("Q_OR_NUMBER")).asInteger()));
    showModal(NoteForm);
}
