// The exam window's "Print this item": the item on screen on one printed page.
#include "exam/TestForm.h"

#include "grading/Grading.h"

#include <QLabel>

void TTestForm::Print1Click()
{
    ItemReport.ppMemo1 = QStringList{QText->text()};
    ItemReport.ppLabel4 = productName() + QStringLiteral(", ") + ExamTitle;
    ItemReport.ppLabel1 = QStringLiteral("Item Number: ") + QString::number(dtCurrentSet.recNo());
    std::array<QString, 6> answers;
    for (int n = 0; n < 6; ++n)
        answers[n] = dtCurrentSet.fieldByName(QStringLiteral("Q%1").arg(n + 1)).asString();
    ItemReport.ppMemo2 = answersBlock(answers, dtCurrentSet.fieldByName(QStringLiteral("Q_EXPL")).asString());
    ItemReport.ppLabel5 = productName();
    ItemReport.print(this);
}
