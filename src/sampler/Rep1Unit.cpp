#include "sampler/Rep1Unit.h"

#include "exam/TestForm.h"
#include "platform/Folders.h"

TDM* DM = nullptr;

TDM::TDM(QObject* parent) : QObject(parent)
{
    dtUserSet.setSession(&TestForm->DBISAMSession1);
    dtUserSet.setTableName(tableFile(QStringLiteral("veldrusr.DAT")));
    dsUserSet.setDataSet(&dtUserSet);
}
