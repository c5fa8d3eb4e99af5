#include "exam/ExamSession.h"

#include "platform/Folders.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/Fields.h"

ExamSession::ExamSession()
{
    DBISAMSession1.addPassword(QString::fromLatin1(TablePassword));
    DBISAMSession1.setActive(true);
    for (Table* t : {&dtQSet, &dtCurrentSet, &dtUserSet})
        t->setSession(&DBISAMSession1);
    dtQSet.setTableName(tableFile(currentExam().questionsFile));
    dtCurrentSet.setTableName(tableFile(currentSetTableDef().fileName));
    dtUserSet.setTableName(tableFile(userSetTableDef().fileName));
    dsCurrentSet.setDataSet(&dtCurrentSet);
    // The bank comes with the program and is held to the question rules before any exam uses it.
    dtQSet.setOutsideSource(true);
    // The current set is only the scratch copy of one exam: a damaged one is kept aside, never a block.
    dtCurrentSet.setReplaceWhenDamaged(true);
}

AnswerRecord& ExamSession::currentAnswer()
{
    const int index = dtCurrentSet.recNo() - 1;
    if (index < 0 || index >= int(AnswerSheet.size()))
        throw VeldraError(QStringLiteral("Item %1 has no record in the answer sheet.").arg(index + 1));
    return AnswerSheet[index];
}

void ExamSession::openExam(const CurrentExam& exam)
{
    if (ExamMode == ExamRunning)
        throw VeldraError(QStringLiteral("Another exam can be opened once this one is graded."));
    dtQSet.close();
    setCurrentExam(exam);
    dtQSet.setTableName(tableFile(exam.questionsFile));
}
