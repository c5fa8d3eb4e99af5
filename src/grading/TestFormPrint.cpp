// The exam window's printing: "Print this item", the item on screen on one printed page, and the
// study sheet of the graded exam.
#include "exam/TestForm.h"

#include "grading/Grading.h"
#include "grading/StudySheet.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QPrinter>

// Fills the one-page item report from the record under the cursor: the on-screen question text,
// the record number as the item number, and answers Q1 to Q6 together with the explanation,
// combined by answersBlock. It then prints with this window as parent.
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

// Lists only items answered wrongly or marked: on a three-item sheet where item 2 is correct and
// unmarked, items 1 and 3 are listed under their own numbers.
void TTestForm::printStudySheet(QWidget* parent)
{
    StudySheet sheet;
    sheet.examLine = productName() + QStringLiteral(", ") + ExamTitle;
    sheet.candidateLine = CandidateName + QStringLiteral("   ") +
                          scoreLine(examScore(correctCount(AnswerSheet), int(AnswerSheet.size())));
    // Read column by column: the cursor stays on the item on screen.
    const auto texts = [this](const QString& field) { return dtCurrentSet.stringsOf(field); };
    const std::vector<QString> questions = texts(QStringLiteral("Q_TEXT"));
    const std::vector<QString> explanations = texts(QStringLiteral("Q_EXPL"));
    const std::vector<QString> notes = texts(QStringLiteral("U_MEMO"));
    std::array<std::vector<QString>, 6> answers;
    // Each A column is read as integers, and any nonzero value marks the matching answer as a key.
    std::array<std::vector<qint64>, 6> keys;
    for (int n = 0; n < 6; ++n) {
        answers[n] = texts(QStringLiteral("Q%1").arg(n + 1));
        keys[n] = dtCurrentSet.integersOf(QStringLiteral("A%1").arg(n + 1));
    }
    // The i-th answer record is paired with the i-th row of each column, and the loop stops at
    // whichever is shorter.
    for (int i = 0; i < int(AnswerSheet.size()) && i < int(questions.size()); ++i) {
        const AnswerRecord& r = AnswerSheet[i];
        if (r.Correct && !r.Marked)
            continue;
        StudyItem item;
        item.item = i + 1;
        item.section = r.Section;
        item.correct = r.Correct;
        item.marked = r.Marked;
        item.question = questions[i];
        for (int n = 0; n < 6; ++n) {
            item.answers[n] = answers[n][i];
            item.key[n] = keys[n][i] != 0;
        }
        item.chosen = r.Chosen;
        item.explanation = explanations[i];
        item.note = notes[i];
        sheet.items.push_back(item);
    }
    // With nothing to list, no print dialog appears and only an information message is shown.
    if (sheet.items.empty()) {
        messageBox(MsgKind::Information,
                   QStringLiteral("Every item was answered correctly and none is marked: the study sheet would be "
                                  "empty."),
                   MsgButtons::OK, parent);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The printer is prepared before the dialog opens, and the sheet renders only if the dialog is
    // confirmed.
    StudySheet::preparePrinter(printer);
    if (printDialog(&printer, parent))
        sheet.render(printer);
}
