#include "grading/ExamGrading.h"

#include "exam/PictUnit1.h"
#include "exam/PictUnit2.h"
#include "exam/TestForm.h"
#include "grading/Grading.h"
#include "grading/NoteUnit.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Handlers.h"
#include "store/CurrentExam.h"
#include "store/Fields.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor Green(0, 128, 0);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

} // namespace

ExamGrading::ExamGrading(ExamSession& session, const Windows& windows, QObject* parent)
    : QObject(parent), session_(session), windows_(windows)
{
}

void ExamGrading::GradeButtonClick()
{
    // In review the button only shows the score window again.
    if (session_.ExamMode == Reviewing)
        GradeExam();
    if (session_.ExamMode == ExamRunning &&
        messageBox(MsgKind::Confirmation,
                   QStringLiteral("This will end your practice exam.\rAre you sure to end this exam?"),
                   MsgButtons::OKCancel, windows_.exam) == MsgButton::OK)
        GradeExam();
}

void ExamGrading::GradeExam()
{
    if (session_.ExamMode == ExamRunning) {
        closeExamEditors();
        FillTotalScore();
        FillSectionScores();
        session_.itemTraces.stop(steadyNow());
        emit examGraded();
        session_.graded = true;
        session_.gradedOn = localNow().date();
        windows_.exam->Timer1->stop(); // no time-out question after a grading
        windows_.exam->updateInterface();
    }
    showModal(windows_.score);
}

// Time running out grades the exam under whatever window is open over it. The windows that work on
// the running exam close first, a note being written saved to its question as "Save Note" would,
// so that nothing typed is lost and the score and review that follow show the graded exam.
void ExamGrading::closeExamEditors()
{
    if (session_.noteOpen) {
        TNoteForm* note = windows_.note;
        if (note->Button1->isEnabled())
            runGuarded([note] { note->Button1Click(); });
        note->reject();
        session_.noteOpen = false;
    }
    // A window not made yet is not open either.
    for (QDialog* window : {static_cast<QDialog*>(windows_.review.ifMade()), static_cast<QDialog*>(windows_.pict1),
                            static_cast<QDialog*>(windows_.pict2)})
        if (window && window->isVisible())
            window->reject();
}

void ExamGrading::FillTotalScore()
{
    const AnswerSheetArray& sheet = session_.AnswerSheet;
    const double score = examScore(correctCount(sheet), int(sheet.size()));
    const QString title = titleLine(session_.CandidateName, session_.ExamTitle);
    const QString line = scoreLine(score);
    TScoreForm* form = windows_.score;
    ScoreReport& report = form->ppReport1;

    for (BarSeries* bars : {form->Series1.get(), &report.Series2}) {
        bars->clear();
        bars->setValueRange(0, scoreScale(), 11);
        bars->add(score, QStringLiteral("Your score"), Green);
        bars->add(requiredScore(), QString::fromUtf8(RequiredScoreName), Blue);
    }
    form->TotalChart->chart()->setTitle(chartText(title));
    form->TotalChart->setAccessibleDescription(totalChartText(score));
    report.ppLabel1 = title;
    report.ppLabel2 = productName();
    form->TotalLabel->setText(line);
    report.ppLabel4 = line;
}

void ExamGrading::FillSectionScores()
{
    TScoreForm* form = windows_.score;
    BarSeries& screen = *form->HorizBarSeries1;
    BarSeries& paper = form->ppReport1.HorizBarSeries2;
    screen.clear();
    paper.clear();
    const SectionTally tally = tallySections(session_.AnswerSheet);
    form->Chart1->setAccessibleDescription(sectionChartText(tally));
    form->Chart1->setMinimumHeight(sectionChartHeight(int(tally.size())));
    // The first bar added stands at the bottom, so section 1 ends up at the top.
    for (int section = sectionCount(); section >= 1; --section) {
        const SectionEntry& entry = tally[section - 1];
        const QString label = sectionLabel(section, entry);
        screen.add(entry.percentage, label, Red);
        paper.add(entry.percentage, label, Red);
    }
}
