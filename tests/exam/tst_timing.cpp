/*
 * Checks the exam clock in two layers. dueWarning and paceText are called directly with table
 * rows. The other cases start a timed exam in ProgramUnderTest, then move the shared test clock
 * with passTo and tickExamClock and read TestForm's widgets and session fields. The file-scope
 * list heard is filled by listen only while that function is installed as the AlertSeam listener.
 * init empties it before each test, and cleanup resets ClockSeam after each, so no test sees
 * another's moved clock or alerts.
 */
#include "exam/ExamTiming.h"
#include "exam/TestForm.h"
#include "fixtures/ExamClockSteps.h"
#include "fixtures/ProgramUnderTest.h"
#include "platform/AlertLabel.h"
#include "platform/Clock.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QtTest>

namespace {

// Durations are passed as fractions of a day, so a minute is 1/1440 and 30 * Minute is half an
// hour.
constexpr double Minute = 1.0 / (24 * 60);
constexpr double Second = Minute / 60;
// The exam's start on the test clock, in milliseconds, matching passTo's unit (seconds * 1000
// below).
const qint64 Start = 1'700'000'000'000;

// The clock moved to this many seconds after the start, and one tick.
void tickAt(qint64 seconds)
{
    // The clock must move before the tick, so the tick reads the new time.
    passTo(Start + seconds * 1000);
    tickExamClock();
}

// What a screen reader is told: the alerts, by their accessible name.
QStringList heard;
void listen(QAccessibleEvent* event)
{
    // Other accessibility events, such as focus or name changes, are ignored.
    if (event->type() != QAccessible::Alert)
        return;
    // The interface may be null; only a live one whose role is AlertMessage counts as heard.
    QAccessibleInterface* alert = event->accessibleInterface();
    if (alert && alert->role() == QAccessible::AlertMessage)
        heard << alert->text(QAccessible::Name);
}

} // namespace

class TestTiming : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dueWarning_data();
    void dueWarning();
    void paceText_data();
    void paceText();
    void warningsAtEachThresholdOnce_data();
    void warningsAtEachThresholdOnce();
    void warningsAreAnnounced();
    void pauseStopsTheClockAndHidesTheItem();
    void addedTimeExtendsARunningClockOnly();
    void hiddenClockRunsAndStillWarns();
    void timeCommandsByKeyboard();
};

void TestTiming::init()
{
    // Each test function starts with nothing heard, since listen appends across the whole process.
    heard.clear();
}

void TestTiming::cleanup()
{
    // Puts the clock seam back after every test function, including a failed one, which the tests
    // that moved it with passTo rely on.
    ClockSeam::reset();
}

void TestTiming::dueWarning_data()
{
    QTest::addColumn<int>("examMinutes");
    QTest::addColumn<int>("secondsLeft");
    // In these rows the given warnings read as a bit set: 1 for ten minutes, 2 for five, 4 for
    // one. For example, five minutes left with 1 given returns 5 and leaves 3.
    QTest::addColumn<unsigned>("givenBefore");
    QTest::addColumn<int>("due");
    QTest::addColumn<unsigned>("givenAfter");
    QTest::newRow("ten minutes left") << 30 << 600 << 0u << 10 << 1u;
    QTest::newRow("a second before") << 30 << 601 << 0u << 0 << 0u;
    QTest::newRow("ten already given") << 30 << 599 << 1u << 0 << 1u;
    QTest::newRow("five minutes left") << 30 << 300 << 1u << 5 << 3u;
    QTest::newRow("one minute left") << 30 << 60 << 3u << 1 << 7u;
    // Thirty seconds left with nothing given sets all three bits at once but returns only 1, so
    // skipped thresholds are never announced late.
    QTest::newRow("past all at once: the nearest only") << 30 << 30 << 0u << 1 << 7u;
    // A threshold is only warned in an exam longer than it: a ten-minute exam starts with exactly
    // 600 seconds left and gets no warning.
    QTest::newRow("an exam of ten minutes has no ten-minute warning") << 10 << 600 << 0u << 0 << 0u;
    QTest::newRow("an exam of eight minutes warns at five") << 8 << 300 << 0u << 5 << 2u;
    QTest::newRow("an exam of one minute never warns") << 1 << 0 << 0u << 0 << 0u;
}

void TestTiming::dueWarning()
{
    QFETCH(int, examMinutes);
    QFETCH(int, secondsLeft);
    QFETCH(unsigned, givenBefore);
    QFETCH(int, due);
    QFETCH(unsigned, givenAfter);
    // given is a non-const copy because dueWarning updates it in place; the second compare checks
    // that update.
    unsigned given = givenBefore;
    QCOMPARE(::dueWarning(examMinutes * Minute, secondsLeft * Second, given), due);
    QCOMPARE(given, givenAfter);
}

void TestTiming::paceText_data()
{
    QTest::addColumn<int>("examMinutes");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("elapsedSeconds");
    QTest::addColumn<QString>("pace");
    // Two minutes an item.
    QTest::newRow("nothing answered, first item in its time") << 20 << 10 << 0 << 100 << "On pace";
    // Five minutes on the first item against its two-minute budget reads 3 min behind, since the
    // item in hand already has its time.
    QTest::newRow("nothing answered, long on the first") << 20 << 10 << 0 << 300 << "3 min behind";
    QTest::newRow("on pace") << 20 << 10 << 4 << 540 << "On pace";
    // Behind counts the item in hand: 2 answered plus the current one make 6 minutes of budget
    // against 9 spent, so 3 behind.
    QTest::newRow("behind") << 20 << 10 << 2 << 540 << "3 min behind";
    // Ahead counts answered items only: 6 items make 12 minutes against 7 spent, so 5 ahead.
    QTest::newRow("ahead") << 20 << 10 << 6 << 420 << "5 min ahead";
    // Five items make 10 minutes against 9 min 5 s spent. That is 55 seconds ahead, less than a
    // whole minute, so it reads On pace.
    QTest::newRow("under a minute ahead is on pace") << 20 << 10 << 5 << 545 << "On pace";
    QTest::newRow("all answered early") << 20 << 10 << 10 << 600 << "10 min ahead";
    // With no limit or no items there is no budget, and the text is empty rather than a number.
    QTest::newRow("untimed") << 0 << 10 << 2 << 540 << "";
    QTest::newRow("no items") << 20 << 0 << 0 << 540 << "";
}

void TestTiming::paceText()
{
    QFETCH(int, examMinutes);
    QFETCH(int, items);
    QFETCH(int, answered);
    QFETCH(int, elapsedSeconds);
    QFETCH(QString, pace);
    QCOMPARE(::paceText(examMinutes * Minute, items, answered, elapsedSeconds * Second), pace);
}

void TestTiming::warningsAtEachThresholdOnce_data()
{
    QTest::addColumn<int>("examMinutes");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("twelve minutes") << 12 << QStringList{"10 minutes left", "5 minutes left", "1 minute left"};
    QTest::newRow("seven minutes") << 7 << QStringList{"5 minutes left", "1 minute left"};
    QTest::newRow("one minute") << 1 << QStringList{};
}

void TestTiming::warningsAtEachThresholdOnce()
{
    QFETCH(int, examMinutes);
    QFETCH(QStringList, warnings);
    ProgramUnderTest program;
    startTimedExam(program, examMinutes, Start);
    QVERIFY(windows().TestForm->timeWarning->isHidden());
    QStringList shown;
    // Every second to the last one, as the clock ticks.
    for (qint64 s = 1; s < examMinutes * 60; ++s) {
        tickAt(s);
        // A warning stays up for several ticks, so it is recorded only when it differs from the
        // last one recorded; each expected text therefore appears once.
        if (!windows().TestForm->timeWarning->isHidden() &&
            (shown.isEmpty() || shown.last() != windows().TestForm->timeWarning->text())) {
            shown << windows().TestForm->timeWarning->text();
            // An alert whose name is the warning: what a screen reader speaks when it appears.
            QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(windows().TestForm->timeWarning);
            QCOMPARE(alert->role(), QAccessible::AlertMessage);
            QCOMPARE(alert->text(QAccessible::Name), shown.last());
        }
        // The ten-minute warning shows at (examMinutes - 10) * 60; WarningSeconds later it must be
        // hidden. Shorter exams get a negative target and never match.
        if (s == (examMinutes - 10) * 60 + WarningSeconds && examMinutes > 10)
            QVERIFY(windows().TestForm->timeWarning->isHidden()); // gone after a few seconds
    }
    QCOMPARE(shown, warnings);
    // Warned, the clock is boxed as well as coloured, and says so to a screen reader.
    QCOMPARE(windows().TestForm->TimeLabel->frameShape() == QFrame::Box, !warnings.isEmpty());
    QCOMPARE(windows().TestForm->TimeLabel->accessibleDescription(), warnings.isEmpty() ? QString() : warnings.last());
    // No message box may come up while the warnings are shown.
    QCOMPARE(program.messages, QStringList{});
}

void TestTiming::warningsAreAnnounced()
{
    // What the screen reader is handed: an alert event on a label that reads as an alert.
    AlertSeam::setListener(listen);
    // The guard removes the listener even when a QCOMPARE below returns early, so later tests do
    // not feed heard.
    const auto stopListening = qScopeGuard([] { AlertSeam::setListener({}); });
    ProgramUnderTest program;
    startTimedExam(program, 12, Start);
    for (qint64 s = 1; s < 12 * 60; ++s)
        tickAt(s);
    // Each warning is heard once and in order, although the label stays visible across many ticks.
    QCOMPARE(heard, (QStringList{"10 minutes left", "5 minutes left", "1 minute left"}));
    windows().TestForm->addTimeAction->trigger();
    // At 719 seconds a twelve-minute exam has 1 second left. Ten minutes added gives 0:10:01, and
    // that announcement is also sent as an alert.
    QCOMPARE(heard.last(), QString("10 minutes added: 0:10:01 left"));
}

void TestTiming::pauseStopsTheClockAndHidesTheItem()
{
    ProgramUnderTest program;
    startTimedExam(program, 30, Start);
    tickAt(60);
    windows().TestForm->pauseAction->trigger();
    QVERIFY(windows().TestForm->session.paused);
    // Paused, the timer itself is stopped, not merely ignored, and the item, the buttons and
    // printing are withheld.
    QVERIFY(!windows().TestForm->Timer1->isActive());
    QVERIFY(windows().TestForm->ScrollBox1->isHidden());
    QVERIFY(!windows().TestForm->pausedPanel->isHidden());
    QVERIFY(!windows().TestForm->Panel2->isEnabled());
    QVERIFY(!windows().TestForm->PrintItem1->isEnabled());

    // Ten minutes away; resumed, the clock goes on from where it stopped.
    passTo(Start + 660'000);
    windows().TestForm->resumeButton->click();
    QVERIFY(!windows().TestForm->session.paused);
    QVERIFY(!windows().TestForm->ScrollBox1->isHidden());
    QVERIFY(windows().TestForm->pausedPanel->isHidden());
    QVERIFY(windows().TestForm->Panel2->isEnabled());
    // Resuming puts focus on the first answer, so the keyboard user lands on the item again.
    QCOMPARE(windows().TestForm->focusWidget(), windows().TestForm->RadioButton[0]);
    tickAt(661);
    // Only 61 running seconds count, 60 before the pause and 1 after, so 30:00 less 61 s is
    // 0:28:59.
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("0:28:59"));
    QCOMPARE(qRound(windows().TestForm->session.ElapsedTime / Second), 61);
}

void TestTiming::addedTimeExtendsARunningClockOnly()
{
    ProgramUnderTest program;
    startTimedExam(program, 12, Start);
    // 120 seconds into twelve minutes leaves exactly ten, the first threshold.
    tickAt(120); // ten minutes left: warned
    QCOMPARE(windows().TestForm->timeWarning->text(), QString("10 minutes left"));
    windows().TestForm->addTimeAction->trigger();
    // Adding time gives ten more minutes: 10:00 left becomes 0:20:00, and the label's text is
    // replaced by the notice.
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("0:20:00"));
    QCOMPARE(windows().TestForm->timeWarning->text(), QString("10 minutes added: 0:20:00 left"));
    QVERIFY(!windows().TestForm->timeWarning->isHidden());
    // The ten-minute warning comes again when the new time reaches it.
    tickAt(720);
    QCOMPARE(windows().TestForm->timeWarning->text(), QString("10 minutes left"));

    // Once the time has run out and the candidate goes on without the clock, no time is added.
    program.answers = {MsgButton::OK};
    // 22 minutes is the twelve-minute limit plus the ten added.
    tickAt(22 * 60);
    QVERIFY(windows().TestForm->session.clockDismissed);
    QVERIFY(!windows().TestForm->addTimeAction->isEnabled());
    QVERIFY(!windows().TestForm->Timer1->isActive());
}

void TestTiming::hiddenClockRunsAndStillWarns()
{
    ProgramUnderTest program;
    startTimedExam(program, 12, Start);
    windows().TestForm->hideClockAction->trigger();
    QVERIFY(windows().TestForm->TimeLabel->isHidden());
    QVERIFY(windows().TestForm->hideClockAction->isChecked());
    // Two minutes are counted while the clock is hidden: the ten-minute warning still appears, and
    // showing the clock again reads 0:10:00.
    tickAt(120);
    QCOMPARE(windows().TestForm->timeWarning->text(), QString("10 minutes left"));
    QVERIFY(!windows().TestForm->timeWarning->isHidden());
    windows().TestForm->hideClockAction->trigger();
    QVERIFY(!windows().TestForm->TimeLabel->isHidden());
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("0:10:00"));
}

void TestTiming::timeCommandsByKeyboard()
{
    ProgramUnderTest program;
    startTimedExam(program, 30, Start);
    windows().TestForm->activateWindow();
    // Key events only reach the form's shortcuts once it is the active window.
    QVERIFY(QTest::qWaitForWindowActive(windows().TestForm));
    QTest::keyClick(windows().TestForm, Qt::Key_Pause);
    QVERIFY(windows().TestForm->session.paused);
    // While paused, Alt+R is the Resume button's and nothing else's.
    QTest::keySequence(windows().TestForm, QKeySequence::fromString("Alt+R"));
    QTRY_VERIFY(!windows().TestForm->session.paused);
    // Ctrl+Shift+P toggles, pausing and then resuming.
    QTest::keySequence(windows().TestForm, QKeySequence::fromString("Ctrl+Shift+P"));
    QVERIFY(windows().TestForm->session.paused);
    QTest::keySequence(windows().TestForm, QKeySequence::fromString("Ctrl+Shift+P"));
    QVERIFY(!windows().TestForm->session.paused);
    QTest::keySequence(windows().TestForm, QKeySequence::fromString("Ctrl+Shift+H"));
    QVERIFY(windows().TestForm->session.clockHidden);
    QTest::keySequence(windows().TestForm, QKeySequence::fromString("Ctrl+Shift+A"));
    // 30 minutes plus the ten that Add Time gives make 40.
    QCOMPARE(qRound(windows().TestForm->session.TimeLimit / Minute), 40);
    // Alt+T opens the Time menu.
    QTest::keySequence(windows().TestForm, QKeySequence::fromString("Alt+T"));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString("&Time"));
    // Closes the menu so its popup does not outlive the test.
    QTest::keyClick(menu, Qt::Key_Escape);
}

QTEST_MAIN(TestTiming)
#include "tst_timing.moc"
