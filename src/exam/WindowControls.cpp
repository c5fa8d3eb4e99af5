#include "exam/WindowControls.h"

#include "exam/ExamState.h"

WindowControls windowControls(const ExamWindowState& state)
{
    const bool welcome = state.examMode == NoExam;
    const bool running = state.examMode == ExamRunning;
    const bool reviewing = state.examMode == Reviewing;
    WindowControls c;
    c.welcomePanel = welcome;
    c.banner = welcome;
    // Grading hides the items behind the score window; viewing the answers brings them back.
    c.itemArea = ((running && !state.graded) || reviewing) && !state.paused;
    c.buttonBar = !welcome;
    c.itemHeader = !welcome;
    c.markBox = running;
    const bool clockRuns = running && state.timerOn && !state.graded && !state.clockDismissed;
    c.timeLabel = clockRuns && !state.clockHidden;
    c.clockCommands = clockRuns;
    c.paceLabel = clockRuns && !state.paused;
    c.pausedPanel = clockRuns && state.paused;
    c.reviewHeader = reviewing;
    // Notes live in the bank; the button comes back for whatever exam is next.
    c.noteButton = welcome || !state.fromUserSet;
    c.learnButton = state.showLearnBtn;
    c.learnEnabled = !reviewing;
    c.startsEnabled = welcome;
    c.printItemEnabled = !welcome && !c.pausedPanel;
    // The form's caption keeps its letter until the first exam; Alt+G grades either way.
    if (state.graded)
        c.gradeCaption = QStringLiteral("Score Report");
    else
        c.gradeCaption = state.examStarted ? QStringLiteral("Grade Now") : QStringLiteral("&Grade Now");
    return c;
}
