// The exam window's clock: the time left in the header, counted down once a second.
#include "exam/TestForm.h"

#include "exam/ExamTiming.h"
#include "exam/KZTCount.h"
#include "exam/LPositionsUnit.h"
#include "exam/TimeText.h"
#include "platform/AlertLabel.h"
#include "platform/Dialogs.h"
#include "platform/Look.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double MinutesPerDay = 24 * 60;
constexpr double Second = 1.0 / (MinutesPerDay * 60);

int answeredCount(const AnswerSheetArray& sheet)
{
    return int(std::count_if(sheet.begin(), sheet.end(), [](const AnswerRecord& r) { return answered(r); }));
}

// After the first warning the clock is yellow in a box: a cue for those who cannot tell the colour.
void showClockWarned(QLabel* clock, bool warned)
{
    setTextColor(clock, warned ? WarningColour : QColor(Qt::white));
    clock->setFrameShape(warned ? QFrame::Box : QFrame::NoFrame);
}

// The pace line as shown and as a screen reader names it: "Pace: 2 min behind".
void showPace(QLabel* label, const QString& pace)
{
    label->setText(pace);
    label->setAccessibleName(QStringLiteral("Pace: ") + pace);
}

} // namespace

void TTestForm::StartClock()
{
    const bool running = TimerOn && session.ExamMode == ExamRunning;
    session.clockDismissed = false;
    session.paused = false;
    session.warningsGiven = 0;
    showClockWarned(TimeLabel, false);
    TimeLabel->setAccessibleDescription(QString());
    TimeLabel->setText(timeText(session.TimeLimit));
    showPace(paceLabel, paceText(session.TimeLimit, int(session.AnswerSheet.size()), 0, 0));
    if (running)
        Timer1->start();
    else
        Timer1->stop();
    Timer1->setCounting(true);
    Timer1->Reset();
    updateInterface();
}

void TTestForm::Timer1Timer()
{
    // Read back from its text, so that the count goes by whole seconds as it is shown.
    const TDateTime elapsed = timeFromText(Timer1->Elapsed());
    session.ElapsedTime = elapsed;
    TimeLabel->setText(timeText(session.TimeLimit - elapsed));
    if (const int minutes = dueWarning(session.TimeLimit, session.TimeLimit - elapsed, session.warningsGiven)) {
        timeWarning->say(warningText(minutes));
        session.warningShownAt = elapsed;
        showClockWarned(TimeLabel, true);
        TimeLabel->setAccessibleDescription(warningText(minutes));
    } else if (!timeWarning->isHidden() && std::lround((elapsed - session.warningShownAt) / Second) >= WarningSeconds) {
        timeWarning->hide();
    }
    showPace(paceLabel,
             paceText(session.TimeLimit, int(session.AnswerSheet.size()), answeredCount(session.AnswerSheet), elapsed));
    if (elapsed >= session.TimeLimit) {
        TimeLabel->setText(timeText(0));
        Timer1->Reset();
        Timer1->stop();
        TimeExpired();
    }
}

void TTestForm::TimeExpired()
{
    // The clock ticks under the program's other windows too; the question comes over the top one.
    QWidget* top = QApplication::activeModalWidget();
    // Until the candidate goes on without a clock or is graded: cancelling the grading asks again,
    // as there is no time left to go back to.
    while (session.ExamMode == ExamRunning && !session.graded) {
        if (messageBox(MsgKind::Information,
                       QStringLiteral("Your time has expired.\rDo you want continue the exam anyway?"),
                       MsgButtons::OKNo, top ? top : this) != MsgButton::No) {
            session.clockDismissed = true;
            break;
        }
        emit gradeRequested();
    }
    updateInterface();
}

void TTestForm::pauseOrResume()
{
    // The count stops with the clock, so the time used (the history, the pace) leaves the pause out.
    session.paused = !session.paused;
    Timer1->setCounting(!session.paused);
    // The item is hidden while paused: its time on screen stops too.
    if (session.paused)
        session.itemTraces.stop(steadyNow());
    else
        session.itemTraces.show(session.dtCurrentSet.recNo(), steadyNow());
    if (session.paused)
        Timer1->stop();
    else
        Timer1->start();
    updateInterface();
    if (session.paused)
        resumeButton->setFocus();
    else
        focusFirstAnswer(*this);
}

void TTestForm::addTenMinutes()
{
    // Counted in whole minutes, as the start dialog gives them, so that the limit is reached exactly.
    session.TimeLimit = (std::llround(session.TimeLimit * MinutesPerDay) + 10) / MinutesPerDay;
    const TDateTime elapsed = timeFromText(Timer1->Elapsed());
    TimeLabel->setText(timeText(session.TimeLimit - elapsed));
    // A warning already given comes again when the new time reaches it.
    const qint64 secondsLeft = std::llround((session.TimeLimit - elapsed) / Second);
    for (int i = 0; i < int(std::size(WarningMinutes)); ++i)
        if (secondsLeft > WarningMinutes[i] * 60)
            session.warningsGiven &= ~(1u << i);
    if (session.warningsGiven == 0) {
        showClockWarned(TimeLabel, false);
        TimeLabel->setAccessibleDescription(QString());
    }
    timeWarning->say(QStringLiteral("10 minutes added: %1 left").arg(TimeLabel->text()));
    session.warningShownAt = elapsed;
}

void TTestForm::showOrHideClock()
{
    session.clockHidden = !session.clockHidden;
    updateInterface();
}
