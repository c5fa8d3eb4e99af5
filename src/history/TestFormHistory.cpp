// The exam window's score history: recording a graded exam, the history window, the section drill.
#include "exam/TestForm.h"

#include "exam/NameUnit.h"
#include "history/ExamHistory.h"
#include "history/HistoryFile.h"
#include "history/QuestionRecords.h"
#include "history/ScoreHistoryUnit.h"
#include "history/StudyData.h"
#include "history/StudyTexts.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "store/Error.h"
#include "store/Fields.h"

#include <QSpinBox>

#include <algorithm>

void TTestForm::recordScoreHistory()
{
    // The minutes are those the items were on screen while the exam ran: pauses left out, and the
    // wall clock (set forward or back meanwhile) only dates the exam.
    const ExamResult result = examResult(AnswerSheet, CandidateName, ExamTitle,
                                         minutesUsed(itemTraces.msecsRunning()), localNow());
    // A history that cannot be written must not cost the candidate the score window: say so and go on.
    gradedRecordId = 0;
    try {
        const std::vector<GradedAnswer> answers = gradedAnswers(
            AnswerSheet, dtCurrentSet.integersOf(QStringLiteral("Q_OR_NUMBER")), itemTraces.items(), examFromUserSet);
        gradedRecordId = HistoryFile(DBISAMSession1).add(result, answers);
    } catch (const VeldraError& e) {
        messageBox(MsgKind::Warning, e.message() + QStringLiteral("\rThis exam was not added to the score history."),
                   MsgButtons::OK, this);
    }
}

void TTestForm::fillAnswerRecords()
{
    answerRecordTexts.clear();
    std::vector<GradedAnswer> answers;
    // Grading has already said when the history cannot be used; the review goes on without the lines.
    try {
        answers = HistoryFile(DBISAMSession1).answers();
    } catch (const VeldraError&) {
        return;
    }
    const std::map<QuestionKey, QuestionRecord> records = questionRecords(answers, gradedRecordId);
    for (const qint64 question : dtCurrentSet.integersOf(QStringLiteral("Q_OR_NUMBER"))) {
        const auto found = records.find({examFromUserSet ? QuestionSource::UserSet : QuestionSource::Bank, question});
        answerRecordTexts.push_back(found == records.end() ? QString() : answerRecordText(found->second));
    }
}

void TTestForm::ScoreHistory1Click()
{
    ScoreHistoryForm->load(ExamMode == NoExam);
    if (showModal(ScoreHistoryForm) != ModalResult::OK)
        return;
    if (ScoreHistoryForm->drillSection())
        sectionDrill(*ScoreHistoryForm->drillSection());
    else if (!ScoreHistoryForm->practiseQuestions().empty())
        practiseMissed(ScoreHistoryForm->practiseQuestions());
    else if (ScoreHistoryForm->dueChosen())
        dueForReview();
}

void TTestForm::sectionDrill(int section)
{
    // The bank questions of the section that belong to an exam, as a random exam would draw them.
    std::vector<int> questions;
    dtQSet.open();
    dtQSet.setFilter(QStringLiteral("Q_SECT=%1").arg(section));
    dtQSet.setFiltered(true);
    const Field exam = dtQSet.fieldByName("Q_EXAM_N");
    for (dtQSet.first(); !dtQSet.eof(); dtQSet.next())
        if (exam.asInteger() != 0)
            questions.push_back(dtQSet.recNo());
    dtQSet.close();
    drillQuestions(QStringLiteral("Section Drill"), questions);
}

void TTestForm::practiseMissed(const std::vector<qint64>& ids)
{
    // A bank question's record number is its Q_ID.
    drillQuestions(QStringLiteral("Missed Questions"), std::vector<int>(ids.begin(), ids.end()));
}

void TTestForm::drillQuestions(const QString& title, const std::vector<int>& questions, bool inListedOrder)
{
    NameForm->setWindowTitle(title);
    PrepareStartDialog(true);
    const int available = int(questions.size());
    NameForm->SpinEdit2->setRange(std::min(1, available), available);
    NameForm->SpinEdit2->setValue(available);
    ExamTitle = title;
    offerDefaultTime();
    if (showModal(NameForm) != ModalResult::OK)
        return;
    beginExam([this, questions, inListedOrder] {
        dtQSet.setFilter(QString());
        dtQSet.setFiltered(true);
        dtQSet.open();
        const int count = NameForm->SpinEdit2->value();
        return inListedOrder ? prepareListedSet(count, questions) : PrepareRandomSet(count, &questions);
    });
}

void TTestForm::dueForReview()
{
    const ReviewPlan plan = todaysReviewPlan(historyMemories(HistoryFile(DBISAMSession1).answers()),
                                             examQuestions(DBISAMSession1), examDate());
    if (plan.due.empty()) {
        messageBox(MsgKind::Information, studyDueText(plan, QStringLiteral("\r")), MsgButtons::OK, this);
        return;
    }
    // A bank question's record number is its Q_ID.
    std::vector<int> due;
    for (const DueQuestion& d : plan.due)
        due.push_back(int(d.question.number));
    drillQuestions(QStringLiteral("Due for Review"), due, true);
}
