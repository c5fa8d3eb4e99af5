/*
 * Tests the exam clock end to end. It covers the text formats that write and read clock values,
 * which are held as fractions of a day; the counter that keeps whole elapsed seconds across stops;
 * and the exam window's countdown. ClockSeam moves a fake clock and tickExamClock delivers ticks,
 * so every label and expiry depends only on the time the test advances. Prompts are answered from
 * program.answers or a DialogSeam answerer, and the tests compare program.messages against the
 * exact sequence of questions. cleanup resets the fake clock and the default locale after each
 * test function.
 */
#include "exam/KZTCount.h"
#include "exam/TestForm.h"
#include "exam/TimeText.h"
#include "exam/PictUnit1.h"
#include "fixtures/BankNotes.h"
#include "fixtures/ExamClockSteps.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/NoteUnit.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"
#include "platform/Clock.h"
#include "platform/DBMemo.h"
#include "store/Error.h"

#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

namespace {

// Expected expiry prompt, compared character for character; the \r line break is part of the text.
const QString Expired = "Your time has expired.\rDo you want continue the exam anyway?";
// Expected grading question, shown both when the candidate grades by button and after No on the
// expiry prompt.
const QString GradeQuestion = "This will end your practice exam.\rAre you sure to end this exam?";
// Every ClockSeam move below is in milliseconds from this moment, so advance(1000) is one second.
const qint64 Start = 1'700'000'000'000; // any fixed moment

// One second in the day-fraction units that timeText, timeFromText and the counter use: there are
// 86400 seconds in a day, so 90 / 1440.0 is 90 minutes and 60 * Second is one minute.
constexpr double Second = 1.0 / 86400;

} // namespace

class TestClock : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void timeText_data();
    void timeText();
    void textBackToTime();
    void durationText_data();
    void durationText();

    void stopAndResumeKeepWholeSeconds();
    void resetStartsAgainFromZero();

    void countsDownFromTheLimit();
    void wallClockMovedLeavesTheCountAlone();
    void expiresOnTheFirstTickAtOrPastTheLimit_data();
    void expiresOnTheFirstTickAtOrPastTheLimit();
    void expiryAnswers_data();
    void expiryAnswers();
    void expiresOverAnotherWindow();
    void expiryClosesTheWindowsOnTheExam_data();
    void expiryClosesTheWindowsOnTheExam();
    void gradingStopsTheClock();
    void timerOff();
    void timerSwitchedDuringAnExam();
};

// QtTest runs this after every test function, so neither the fake time nor the locale that
// timeText sets for a row reaches the next test.
void TestClock::cleanup()
{
    ClockSeam::reset();
    QLocale::setDefault(QLocale::c());
}

// Every row is added once per locale, with the tag "<locale> <name>", and expects the same text in
// both: the format has no AM/PM and no locale separators. 5399.999 s is cut to 1:29:59, not
// rounded to 1:30:00. 60 s minus 1e-15 days still shows 0:01:00, so a value a hair under a whole
// second through floating-point error counts as that second.
void TestClock::timeText_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<QString>("text");
    for (const char* locale : {"en_US", "de_DE"}) {
        // The locale name leads each tag, and timeText() takes it back as the first
        // space-separated word.
        auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s %s", locale, name); };
        row("90 minutes") << 90 / 1440.0 << "1:30:00";
        row("zero") << 0.0 << "0:00:00";
        row("one minute") << 1 / 1440.0 << "0:01:00";
        row("fraction dropped") << 5399.999 * Second << "1:29:59";
        row("a hair under by rounding") << (60 * Second - 1e-15) << "0:01:00";
        row("afternoon, no AM/PM") << (13 * 3600 + 5 * 60 + 7) * Second << "13:05:07";
        row("past a day") << (25 * 3600) * Second << "25:00:00";
        row("negative shows zero") << -3 * Second << "0:00:00";
    }
}

void TestClock::timeText()
{
    QFETCH(double, time);
    QFETCH(QString, text);
    // For example, "de_DE 90 minutes" sets de_DE as the default locale before formatting.
    QLocale::setDefault(QLocale(QString(QTest::currentDataTag()).section(' ', 0, 0)));
    QCOMPARE(::timeText(time), text);
}

void TestClock::textBackToTime()
{
    // What the clock writes it reads back, to the whole second.
    for (int seconds : {0, 1, 59, 60, 3599, 5400, 36000, 90061})
        QCOMPARE(timeFromText(::timeText(seconds * Second)), seconds * Second);
    // Refused inputs: empty text, a missing seconds field, 60 minutes, an AM/PM suffix, a
    // non-digit and a negative hour each throw instead of returning a value.
    for (const char* bad : {"", "1:30", "1:60:00", "1:30:00 PM", "x:00:00", "-1:00:00"})
        QVERIFY_THROWS_EXCEPTION(VeldraError, timeFromText(bad));
}

// Durations are in whole seconds. Under an hour the form is m:ss with no hour field. From an hour
// on it is h:mm:ss with padded minutes, so 3665 s gives 1:01:05. Hours do not wrap at a day, and
// negative values show as zero.
void TestClock::durationText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "0:00";
    QTest::newRow("seconds padded") << 5 << "0:05";
    QTest::newRow("minutes") << 125 << "2:05";
    QTest::newRow("just under an hour") << 3599 << "59:59";
    QTest::newRow("an hour pads the minutes") << 3600 + 65 << "1:01:05";
    QTest::newRow("past a day") << 25 * 3600 << "25:00:00";
    QTest::newRow("negative shows zero") << -4 << "0:00";
}

void TestClock::durationText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(::durationText(seconds), text);
}

// The counter starts counting at construction, at Start. After 1.7 s it shows 0:00:01. Stopping it
// stores StoppedElapsed as exactly one Second, so the text stays the same however long the clock
// runs while it is stopped.
void TestClock::stopAndResumeKeepWholeSeconds()
{
    ClockSeam::setNow(Start);
    TKZTimeCounter counter;
    QVERIFY(counter.Counting());
    QCOMPARE(counter.Elapsed(), QString("0:00:00"));
    ClockSeam::advance(1700);
    QCOMPARE(counter.Elapsed(), QString("0:00:01"));

    counter.setCounting(false);
    QCOMPARE(counter.StoppedElapsed, 1 * Second); // the 0.7 s shown nowhere is not kept
    ClockSeam::advance(600'000);
    QCOMPARE(counter.Elapsed(), QString("0:00:01"));
    counter.setCounting(false); // already stopped: nothing changes
    QCOMPARE(counter.StoppedElapsed, 1 * Second);

    // Resuming counts on from the stored whole second: 1 s stored plus 2.6 s counted gives 3.6 s,
    // shown as 0:00:03.
    counter.setCounting(true);
    QCOMPARE(counter.Elapsed(), QString("0:00:01"));
    ClockSeam::advance(2600);
    QCOMPARE(counter.Elapsed(), QString("0:00:03"));
    counter.setCounting(true); // already counting: the start stays
    QCOMPARE(counter.Elapsed(), QString("0:00:03"));

    // Elapsed can be read as a property, but writing it through the property system leaves the
    // count at 0:00:03.
    counter.setProperty("Elapsed", QString("5:00:00"));
    QCOMPARE(counter.property("Elapsed").toString(), QString("0:00:03"));
}

// Reset zeroes the count whether the counter is stopped or running. A running counter keeps
// counting from the moment of the reset, so one second later it shows 0:00:01.
void TestClock::resetStartsAgainFromZero()
{
    ClockSeam::setNow(Start);
    TKZTimeCounter counter;
    ClockSeam::advance(5000);
    counter.setCounting(false);
    counter.Reset();
    QCOMPARE(counter.StoppedElapsed, 0.0);
    QCOMPARE(counter.Elapsed(), QString("0:00:00"));
    counter.setCounting(true);
    ClockSeam::advance(4000);
    QCOMPARE(counter.Elapsed(), QString("0:00:04"));
    counter.Reset();
    QCOMPARE(counter.Elapsed(), QString("0:00:00"));
    ClockSeam::advance(1000);
    QCOMPARE(counter.Elapsed(), QString("0:00:01"));
}

// A 90-minute exam. The label starts at the full limit and then shows the limit minus the whole
// seconds gone. Timer1 runs with a one-second interval, and each check follows a fake-clock move
// and a tick.
void TestClock::countsDownFromTheLimit()
{
    ProgramUnderTest program;
    startTimedExam(program, 90, Start);
    QVERIFY(!windows().TestForm->TimeLabel->isHidden());
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("1:30:00"));
    QVERIFY(windows().TestForm->Timer1->isActive());
    QCOMPARE(windows().TestForm->Timer1->interval(), 1000);

    ClockSeam::advance(1000);
    // One second gone: 1:30:00 minus 0:00:01 is 1:29:59, and the session keeps ElapsedTime in day
    // fractions.
    tickExamClock();
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("1:29:59"));
    QCOMPARE(windows().TestForm->session.ElapsedTime, 1 * Second);
    // A screen reader hears what the pace line shows.
    QCOMPARE(windows().TestForm->paceLabel->accessibleName(), QStringLiteral("Pace: ") + windows().TestForm->paceLabel->text());
    // A late tick is not made up: the next one reads what has gone by.
    ClockSeam::advance(4500);
    // 5.5 s gone in total gives 5 whole seconds, so the label reads 1:29:55.
    tickExamClock();
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("1:29:55"));
    // The clock keeps going while the candidate moves between items.
    windows().TestForm->NextButton->click();
    // Ten more minutes after moving to the next item: 1:29:55 minus 0:10:00 is 1:19:55.
    ClockSeam::advance(600'000);
    tickExamClock();
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("1:19:55"));
    QVERIFY(!windows().TestForm->paceLabel->text().isEmpty());
    QCOMPARE(windows().TestForm->paceLabel->accessibleName(), QStringLiteral("Pace: ") + windows().TestForm->paceLabel->text());
    QVERIFY(program.messages.isEmpty());
}

// The count follows only time moved with ClockSeam::advance, never the jumps made with setNow. A
// day forward and an hour back each add nothing, and the 2 s advanced after them take 1:29:59 to
// 1:29:57.
void TestClock::wallClockMovedLeavesTheCountAlone()
{
    ProgramUnderTest program;
    startTimedExam(program, 90, Start);
    ClockSeam::advance(1000);
    tickExamClock();
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("1:29:59"));
    // A day ahead (a correction, a laptop waking up): no time is taken, nothing expires.
    ClockSeam::setNow(Start + 86'400'000);
    tickExamClock();
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("1:29:59"));
    QVERIFY(program.messages.isEmpty());
    // An hour back: the clock goes on counting, no time is given.
    ClockSeam::setNow(Start - 3'600'000);
    ClockSeam::advance(2000);
    tickExamClock();
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("1:29:57"));
    QVERIFY(program.messages.isEmpty());
}

// In both rows the last tick before the limit leaves 0:00:01, since 59.999 s is still 59 whole
// seconds. The expiring tick comes exactly at 60 s or 1.3 s past the limit, and either way the
// expiry prompt is shown once.
void TestClock::expiresOnTheFirstTickAtOrPastTheLimit_data()
{
    QTest::addColumn<qint64>("lastBefore"); // ms after the start of the last tick before the limit
    QTest::addColumn<qint64>("expiring");   // ms after the start of the tick that expires
    QTest::newRow("on the dot") << qint64(59'999) << qint64(60'000);
    QTest::newRow("a late tick") << qint64(59'000) << qint64(61'300);
}

void TestClock::expiresOnTheFirstTickAtOrPastTheLimit()
{
    QFETCH(qint64, lastBefore);
    QFETCH(qint64, expiring);
    ProgramUnderTest program;
    // A one-minute limit, so the label starts at 0:01:00.
    startTimedExam(program, 1, Start);
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("0:01:00"));
    passTo(Start + lastBefore);
    tickExamClock();
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("0:00:01"));
    QVERIFY(program.messages.isEmpty());

    QString labelAtPrompt;
    bool runningAtPrompt = true;
    // The answerer records the label and timer at the moment the prompt is up, which shows the
    // clock is stopped and reads 0:00:00 before the question is asked. The inner lambda is called
    // at once because QCOMPARE returns from its enclosing function on failure, and this answerer
    // must return a button.
    DialogSeam::setMessageAnswerer([&](MsgKind kind, const QString& text, MsgButtons buttons) {
        program.messages << text;
        labelAtPrompt = windows().TestForm->TimeLabel->text();
        runningAtPrompt = windows().TestForm->Timer1->isActive();
        if (text == Expired) {
            [&] {
                QCOMPARE(kind, MsgKind::Information);
                QCOMPARE(buttons, MsgButtons::OKNo);
            }();
        }
        return MsgButton::OK;
    });
    passTo(Start + expiring);
    tickExamClock();
    QCOMPARE(program.messages, QStringList{Expired});
    QCOMPARE(labelAtPrompt, QString("0:00:00"));
    QVERIFY(!runningAtPrompt);
    QCOMPARE(windows().TestForm->Timer1->Elapsed(), QString("0:00:00")); // reset for the next start
}

// answers is the queue of buttons pressed, in order, for the prompts listed in asked. No on the
// expiry prompt leads to the grading question. Cancel there brings the expiry prompt back, while
// OK grades. OK on the expiry prompt goes on without the clock. labelShown is false in every row.
void TestClock::expiryAnswers_data()
{
    QTest::addColumn<QList<MsgButton>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("graded");
    QTest::addColumn<bool>("labelShown");
    QTest::newRow("OK: go on without a clock")
        << QList<MsgButton>{MsgButton::OK} << QStringList{Expired} << false << false;
    // Cancel in the grading question never goes back to a clock at zero: the expiry question comes
    // again.
    QTest::newRow("No, then Cancel: asked again, then on without a clock")
        << QList<MsgButton>{MsgButton::No, MsgButton::Cancel, MsgButton::OK}
        << QStringList{Expired, GradeQuestion, Expired} << false << false;
    QTest::newRow("No, Cancel, No, OK: graded")
        << QList<MsgButton>{MsgButton::No, MsgButton::Cancel, MsgButton::No, MsgButton::OK}
        << QStringList{Expired, GradeQuestion, Expired, GradeQuestion} << true << false;
    QTest::newRow("No, then OK: graded") << QList<MsgButton>{MsgButton::No, MsgButton::OK}
                                         << QStringList{Expired, GradeQuestion} << true << false;
}

void TestClock::expiryAnswers()
{
    QFETCH(QList<MsgButton>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, graded);
    QFETCH(bool, labelShown);
    ProgramUnderTest program;
    bool scoreShown = false;
    // Opening the score window as a modal dialog is how a grade is detected; every dialog still
    // goes through confirmStartDialog.
    program.modal = [&](QDialog* window) {
        scoreShown = scoreShown || window == windows().ScoreForm;
        return confirmStartDialog(window);
    };
    startTimedExam(program, 1, Start);
    // Queued after the start, these answers serve, in order, the prompts raised by the expiry
    // tick.
    program.answers.assign(answers.begin(), answers.end());
    // Exactly the one-minute limit, so this single tick expires the exam.
    ClockSeam::advance(60'000);
    tickExamClock();
    QCOMPARE(program.messages, asked);
    QCOMPARE(scoreShown, graded);
    QCOMPARE(!windows().TestForm->TimeLabel->isHidden(), labelShown);
    if (labelShown)
        QCOMPARE(windows().TestForm->TimeLabel->text(), QString("0:00:00"));
    // Whatever the answer, the clock stays stopped and asks nothing more; nothing restarts it.
    QVERIFY(!windows().TestForm->Timer1->isActive());
    QVERIFY(!windows().TestForm->pauseAction->isEnabled());
    QVERIFY(!windows().TestForm->addTimeAction->isEnabled());
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    if (!graded) {
        // The candidate goes on answering.
        windows().TestForm->NextButton->click();
        QCOMPARE(windows().TestForm->Label1->text(), QString("Item 2 of 3"));
    }
}

void TestClock::expiresOverAnotherWindow()
{
    // The clock ticks while the item review list is open over the exam, and the time-out comes there.
    ProgramUnderTest program;
    bool scoreShown = false;
    // Time runs out only once the review dialog is open, so both prompts and the grade come while
    // that modal window is up.
    program.modal = [&](QDialog* window) {
        if (window == windows().ReviewForm) {
            ClockSeam::advance(60'000);
            tickExamClock();
        }
        scoreShown = scoreShown || window == windows().ScoreForm;
        return confirmStartDialog(window);
    };
    startTimedExam(program, 1, Start);
    // No to the expiry prompt, then OK to the grading question, which grades the exam.
    program.answers = {MsgButton::No, MsgButton::OK};
    windows().TestForm->Button1->click();
    QCOMPARE(program.messages, (QStringList{Expired, GradeQuestion}));
    QVERIFY(scoreShown);
    QVERIFY(!windows().TestForm->Timer1->isActive());
}

void TestClock::expiryClosesTheWindowsOnTheExam_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("note") << "note";
    QTest::newRow("item review") << "review";
    QTest::newRow("exhibit") << "exhibit";
}

void TestClock::expiryClosesTheWindowsOnTheExam()
{
    // Time runs out while a window that works on the exam is open, and the candidate is graded: that
    // window is gone before the score shows, a note being typed is in the bank, and the review shows
    // its items.
    QFETCH(QString, window);
    // Each of the 21 questions names an exhibit picture, so the exhibit button has something to
    // open. The picture is saved into the program folder before the exam starts.
    std::vector<TestQuestion> bank = sampleQuestions(21);
    for (TestQuestion& q : bank)
        q.pict1 = QStringLiteral("exhibit.png");
    ProgramUnderTest program(bank);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(program.folder.file("exhibit.png"), "PNG"));
    // The dialog for this row; its opener button is chosen the same way below.
    QDialog* editor = window == "note"     ? static_cast<QDialog*>(windows().NoteForm)
                      : window == "review" ? static_cast<QDialog*>(windows().ReviewForm)
                                           : static_cast<QDialog*>(windows().Pict1Form);
    const QString note = QStringLiteral("typed as the time ran out");
    qint64 notedQuestion = 0;
    bool openAtScore = true;
    // In the chosen dialog, the note row reads the current question number and types the note,
    // then the minute runs out with that dialog still open. At the score window the test records
    // whether the editor or the session's note flag is still open, then presses BitBtn1.
    program.modal = [&](QDialog* w) {
        if (w == editor)
            return operate(w, [&] {
                if (w == windows().NoteForm) {
                    notedQuestion =
                        windows().TestForm->session.dtCurrentSet.fieldByName(QStringLiteral("Q_OR_NUMBER")).asInteger();
                    QTest::keyClicks(windows().NoteForm->DBMemo1, note);
                }
                ClockSeam::advance(60'000);
                tickExamClock();
            });
        if (w == windows().ScoreForm) {
            openAtScore = editor->isVisible() || windows().TestForm->session.noteOpen;
            return operate(w, [] { windows().ScoreForm->BitBtn1->click(); });
        }
        return confirmStartDialog(w);
    };
    startTimedExam(program, 1, Start);
    // The exam moves to item 2 before the dialog opens, so "Item 1 of 3" afterwards shows the
    // review starting again from the first item.
    windows().TestForm->NextButton->click();
    program.answers = {MsgButton::No, MsgButton::OK};
    QPushButton* opener = window == "note"     ? windows().TestForm->NoteButton
                          : window == "review" ? windows().TestForm->Button1
                                               : windows().TestForm->ExhBtnA;
    opener->click();

    QCOMPARE(program.messages, (QStringList{Expired, GradeQuestion}));
    QVERIFY(!openAtScore);
    QVERIFY(!editor->isVisible());
    // After grading, the window is in Reviewing mode, and the question text matches the current
    // record.
    QCOMPARE(windows().TestForm->session.ExamMode, Reviewing);
    QCOMPARE(windows().TestForm->Label1->text(), QString("Item 1 of 3"));
    QCOMPARE(windows().TestForm->QText->text(),
             windows().TestForm->session.dtCurrentSet.fieldByName(QStringLiteral("Q_TEXT")).asString());
    // The note typed as time ran out is stored in the bank file under the question it was typed
    // on.
    if (window == "note")
        QCOMPARE(notesIn(program.folder.file("veldra.DAT"))[notedQuestion], note);
}

// Grading by button ten seconds in asks the grading question once, stops the timer and hides the
// label.
void TestClock::gradingStopsTheClock()
{
    ProgramUnderTest program;
    startTimedExam(program, 1, Start);
    ClockSeam::advance(10'000);
    tickExamClock();
    windows().TestForm->GradeButton->click();
    QCOMPARE(program.messages, QStringList{GradeQuestion});
    QVERIFY(!windows().TestForm->Timer1->isActive());
    QVERIFY(windows().TestForm->TimeLabel->isHidden());
}

// TimerOn is cleared before the start, so no label or timer appears. An hour later, with pending
// events processed, no expiry prompt has come.
void TestClock::timerOff()
{
    ProgramUnderTest program;
    windows().TestForm->TimerOn = false;
    startTimedExam(program, 1, Start);
    QVERIFY(windows().TestForm->TimeLabel->isHidden());
    QVERIFY(!windows().TestForm->Timer1->isActive());
    // Without a clock the exam has no limit.
    ClockSeam::advance(3'600'000);
    QApplication::processEvents();
    QVERIFY(program.messages.isEmpty());
}

// A two-minute limit with 30 s gone shows 0:01:30.
void TestClock::timerSwitchedDuringAnExam()
{
    ProgramUnderTest program;
    startTimedExam(program, 2, Start);
    ClockSeam::advance(30'000);
    tickExamClock();
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("0:01:30"));

    // Off, as the options dialog sets it: the label goes and the clock stops at once.
    windows().TestForm->TimerOn = false;
    // StartClock applies TimerOn at once: off hides the label and stops Timer1.
    windows().TestForm->StartClock();
    QVERIFY(windows().TestForm->TimeLabel->isHidden());
    QVERIFY(!windows().TestForm->Timer1->isActive());

    // On again: the full limit, counted afresh.
    ClockSeam::advance(100'000);
    windows().TestForm->TimerOn = true;
    windows().TestForm->StartClock();
    QVERIFY(!windows().TestForm->TimeLabel->isHidden());
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("0:02:00"));
    ClockSeam::advance(1000);
    tickExamClock();
    QCOMPARE(windows().TestForm->TimeLabel->text(), QString("0:01:59"));

    // Switched on outside an exam it stays off.
    windows().TestForm->CloseCurrentExam();
    windows().TestForm->StartClock();
    QVERIFY(windows().TestForm->TimeLabel->isHidden());
    QVERIFY(!windows().TestForm->Timer1->isActive());
}

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
