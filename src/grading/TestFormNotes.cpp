// The exam window's note button: the note window for the item on screen.
#include "exam/TestForm.h"

#include "grading/NoteUnit.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QScopeGuard>

void TTestForm::NoteButtonClick()
{
    NoteForm->Label2->setText(
        noteItemLine(ExamTitle, dtCurrentSet.fieldByName(QStringLiteral("Q_OR_NUMBER")).asInteger()));
    // Its edits of the item's record are not laid out as the exam window's own moves would be.
    noteOpen = true;
    const auto closed = qScopeGuard([this] { noteOpen = false; });
    showModal(NoteForm);
}
