// The exam window's exhibit buttons: each opens its picture in a window of the picture's size.
#include "exam/TestForm.h"

#include "exam/PictUnit1.h"
#include "exam/PictUnit2.h"
#include "platform/Dialogs.h"
#include "store/Fields.h"

namespace {

// A picture that cannot be read stops here, before its window opens.
void showExhibit(ExhibitWindow* window, const QString& fileName)
{
    window->setPicture(loadPicture(fileName));
    showModal(window);
}

} // namespace

void TTestForm::ExhBtnAClick()
{
    showExhibit(Pict1Form, dtCurrentSet.fieldByName(QStringLiteral("PICT1")).asString());
}

void TTestForm::ExhBtnBClick()
{
    showExhibit(Pict2Form, dtCurrentSet.fieldByName(QStringLiteral("PICT2")).asString());
}
