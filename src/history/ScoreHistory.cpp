#include "history/ScoreHistory.h"

#include "exam/DrillTitles.h"
#include "exam/TestForm.h"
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

ScoreHistory::ScoreHistory(ExamSession& session, TTestForm& exam, OnDemand<TScoreHistoryForm>& window, QObject* parent)
    : QObject(parent), session_(session), exam_(exam), window_(window)
{
}

void ScoreHistory::recordScoreHistory()
{
    ExamSession& s = session_;
    // The minutes are those the items were on screen while the exam ran: pauses left out, and the
    // wall clock (set forward or back meanwhile) only dates the exam.
    const ExamResult result = examResult(s.AnswerSheet, s.CandidateName, s.ExamTitle,
                                         minutesUsed(s.itemTraces.msecsRunning()), localNow());
    // A history that cannot be written must not cost the candidate the score window: say so and go on.
    s.gradedRecordId = 0;
    try {
        const std::vector<GradedAnswer> answers =
            gradedAnswers(s.AnswerSheet, s.dtCurrentSet.integersOf(QStringLiteral("Q_OR_NUMBER")), s.itemTraces.items(),
                          s.examFromUserSet);
        s.gradedRecordId = HistoryFile(s.DBISAMSession1).add(result, answers);
    } catch (const VeldraError& e) {
        messageBox(MsgKind::Warning, e.message() + QStringLiteral("\rThis exam was not added to the score history."),
                   MsgButtons::OK, &exam_);
    }
}

void ScoreHistory::fillAnswerRecords()
{
    ExamSession& s = session_;
    s.answerRecordTexts.clear();
    std::vector<GradedAnswer> answers;
    // Grading has already said when the history cannot be used; the review goes on without the lines.
    try {
        answers = HistoryFile(s.DBISAMSession1).answers();
    } catch (const VeldraError&) {
        return;
    }
    const std::map<QuestionKey, QuestionRecord> records = questionRecords(answers, s.gradedRecordId);
    for (const qint64 question : s.dtCurrentSet.integersOf(QStringLiteral("Q_OR_NUMBER"))) {
        const auto found = records.find({s.examFromUserSet ? QuestionSource::UserSet : QuestionSource::Bank, question});
        s.answerRecordTexts.push_back(found == records.end() ? QString() : answerRecordText(found->second));
    }
}

void ScoreHistory::ScoreHistory1Click()
{
    TScoreHistoryForm* window = window_;
    window->load(session_.ExamMode == NoExam, exam_.examDate());
    if (showModal(window) != ModalResult::OK)
        return;
    if (window->drillSection())
        exam_.sectionDrill(*window->drillSection());
    else if (!window->practiseQuestions().empty())
        exam_.practiseMissed(window->practiseQuestions());
    else if (window->dueChosen())
        dueForReview();
}

void ScoreHistory::dueForReview()
{
    const ReviewPlan plan = todaysReviewPlan(historyMemories(HistoryFile(session_.DBISAMSession1).answers()),
                                             examQuestions(session_.DBISAMSession1), exam_.examDate());
    if (plan.due.empty()) {
        messageBox(MsgKind::Information, studyDueText(plan, QStringLiteral("\r")), MsgButtons::OK, &exam_);
        return;
    }
    // A bank question's record number is its Q_ID.
    std::vector<int> due;
    for (const DueQuestion& d : plan.due)
        due.push_back(int(d.question.number));
    exam_.drillQuestions(DueForReviewTitle, due, true);
}
