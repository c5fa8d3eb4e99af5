// The exam window's clock: the time left in the header, counted down once a second.
#include "exam/TestForm.h"

#include "exam/KZTCount.h"
#include "exam/TimeText.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLabel>

void TTestForm::StartClock()
{
    const bool running = TimerOn && ExamMode == ExamRunning;
    clockDismissed = false;
    TimeLabel->setText(timeText(TimeLimit));
    if (running)
        Timer1->start();
    else
        Timer1->stop();
    Timer1->Reset();
    updateInterface();
}

void TTestForm::Timer1Timer()
{
    // Read back from its text, so that the count goes by whole seconds as it is shown.
    const TDateTime elapsed = timeFromText(Timer1->Elapsed());
    ElapsedTime = elapsed;
    TimeLabel->setText(timeText(TimeLimit - elapsed));
    if (elapsed >= TimeLimit) {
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
    if (messageBox(MsgKind::Information,
                   QStringLiteral("Your time has expired.\rDo you want continue the exam anyway?"), MsgButtons::OKNo,
                   top ? top : this) == MsgButton::No)
        GradeButtonClick();
    else
        clockDismissed = true;
    updateInterface();
}
