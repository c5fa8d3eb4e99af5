// The exam window's exhibit buttons: each opens its picture in a window of the picture's size.
#include "exam/TestForm.h"

#include "exam/PictUnit1.h"
#include "exam/PictUnit2.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "store/Error.h"
#include "store/ExhibitNames.h"
#include "store/Fields.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The bank's pictures come with the program, in its folder (the current directory), also when the
// bank's copy lives in the user's data folder; pictures of the user's own questions lie beside their table.
QString exhibitFolder(bool fromUserSet)
{
    return fromUserSet ? QFileInfo(tableFile(userSetTableDef().fileName)).absolutePath() : QDir::currentPath();
}

// A picture that cannot be read, or whose name leads outside its folder, stops here, before its
// window opens.
void showExhibit(ExhibitWindow* window, const QString& folder, const QString& name, qint64 itemId)
{
    const ExhibitFile file = locateExhibit(folder, name);
    if (!file.problem.isEmpty())
        throw VeldraError(
            QStringLiteral("%1 of item ID %2 is not shown: %3.").arg(window->windowTitle()).arg(itemId).arg(file.problem));
    window->setPicture(loadPicture(file.path));
    showModal(window);
}

} // namespace

void TTestForm::ExhBtnAClick()
{
    showExhibit(Pict1Form, exhibitFolder(session.examFromUserSet),
                session.dtCurrentSet.fieldByName(QStringLiteral("PICT1")).asString(),
                session.dtCurrentSet.fieldByName(QStringLiteral("Q_OR_NUMBER")).asInteger());
}

void TTestForm::ExhBtnBClick()
{
    showExhibit(Pict2Form, exhibitFolder(session.examFromUserSet),
                session.dtCurrentSet.fieldByName(QStringLiteral("PICT2")).asString(),
                session.dtCurrentSet.fieldByName(QStringLiteral("Q_OR_NUMBER")).asInteger());
}
