// The exam window's exhibit buttons: each opens its picture in a window of the picture's size.
#include "exam/TestForm.h"

#include "exam/ExhibitPicture.h"
#include "exam/PictUnit1.h"
#include "exam/PictUnit2.h"
#include "platform/Dialogs.h"

namespace {

// A picture that cannot be read stops here, before its window opens.
void showExhibit(ExhibitWindow* window, ExamSession& session, int exhibit)
{
    Table& items = session.dtCurrentSet;
    window->setPicture(
        readExhibit(session.examFromUserSet, exhibit,
                    items.fieldByName(exhibit == 1 ? QStringLiteral("PICT1") : QStringLiteral("PICT2")).asString(),
                    items.fieldByName(QStringLiteral("Q_OR_NUMBER")).asInteger()));
    showModal(window);
}

} // namespace

void TTestForm::ExhBtnAClick()
{
    showExhibit(Pict1Form, session, 1);
}

void TTestForm::ExhBtnBClick()
{
    showExhibit(Pict2Form, session, 2);
}
