/*
 * Checks windowControls, which turns an ExamWindowState into the set of controls the exam window
 * shows or enables, plus the grade button's caption. Each row builds a state from state() with a
 * few fields changed and lists the flags expected on. onControls turns the result into names in
 * the struct's order, so the expected lists must keep that order and any flag missing from its
 * table is never checked. Rows reuse one state variable and change it step by step, so later rows
 * inherit earlier changes.
 */
#include "exam/ExamState.h"
#include "exam/WindowControls.h"

#include <QtTest>

namespace {

// The controls a state shows or enables, by name, in the order of the struct.
QStringList onControls(const WindowControls& c)
{
    // A flag added to WindowControls must also be added here, in struct order, or no row can see
    // it.
    const std::pair<const char*, bool> flags[] = {{"welcomePanel", c.welcomePanel},
                                                  {"banner", c.banner},
                                                  {"itemArea", c.itemArea},
                                                  {"buttonBar", c.buttonBar},
                                                  {"itemHeader", c.itemHeader},
                                                  {"markBox", c.markBox},
                                                  {"timeLabel", c.timeLabel},
                                                  {"reviewHeader", c.reviewHeader},
                                                  {"noteButton", c.noteButton},
                                                  {"learnButton", c.learnButton},
                                                  {"learnEnabled", c.learnEnabled},
                                                  {"startsEnabled", c.startsEnabled},
                                                  {"printItemEnabled", c.printItemEnabled},
                                                  {"clockCommands", c.clockCommands},
                                                  {"paceLabel", c.paceLabel},
                                                  {"pausedPanel", c.pausedPanel}};
    QStringList on;
    // Only flags that are true are listed, so a row states both what is on and, by leaving it out,
    // what is off.
    for (const auto& [name, value] : flags)
        if (value)
            on << name;
    return on;
}

ExamWindowState state(int32_t mode)
{
    ExamWindowState s;
    s.examMode = mode;
    // Every mode other than NoExam counts as started; the rows for after an exam set examStarted
    // again themselves.
    s.examStarted = mode != NoExam;
    return s;
}

} // namespace

// Needed before ExamWindowState can be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(ExamWindowState)

class TestWindowControls : public QObject {
    Q_OBJECT

private slots:
    void byState_data();
    void byState();
};

void TestWindowControls::byState_data()
{
    QTest::addColumn<ExamWindowState>("state");
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QString>("gradeCaption");

    // Before an exam the item, clock and print controls are all off, while the note button and
    // Learn Now stay enabled.
    const QStringList welcome{"welcomePanel", "banner", "noteButton", "learnEnabled", "startsEnabled"};
    const QStringList exam{"itemArea",     "buttonBar",        "itemHeader",    "markBox",  "timeLabel",
                           "noteButton",   "learnEnabled",     "printItemEnabled", "clockCommands", "paceLabel"};

    // The ampersand, a keyboard mnemonic, appears only while no exam has been started; every
    // started row expects plain "Grade Now".
    QTest::newRow("window opened") << state(NoExam) << welcome << "&Grade Now";
    ExamWindowState learn = state(NoExam);
    learn.showLearnBtn = true;
    QTest::newRow("window opened, Learn Now on")
        << learn << QStringList{"welcomePanel", "banner", "noteButton", "learnButton", "learnEnabled", "startsEnabled"}
        << "&Grade Now";

    QTest::newRow("exam") << state(ExamRunning) << exam << "Grade Now";
    // learn keeps showLearnBtn, so this row is a running exam with the Learn Now button shown.
    learn.examMode = ExamRunning;
    learn.examStarted = true;
    QTest::newRow("exam, Learn Now on") << learn << QStringList{"itemArea",      "buttonBar",    "itemHeader",
                                                                "markBox",       "timeLabel",    "noteButton",
                                                                "learnButton",   "learnEnabled", "printItemEnabled",
                                                                "clockCommands", "paceLabel"}
                                        << "Grade Now";
    ExamWindowState paused = state(ExamRunning);
    paused.paused = true;
    // Paused hides the item area, print and pace and shows the paused panel, but the time label
    // and clock commands stay on so the exam can be resumed.
    QTest::newRow("exam, paused") << paused
                                  << QStringList{"buttonBar",    "itemHeader",    "markBox",    "timeLabel", "noteButton",
                                                 "learnEnabled", "clockCommands", "pausedPanel"}
                                  << "Grade Now";
    ExamWindowState hidden = state(ExamRunning);
    hidden.clockHidden = true;
    // Hiding the clock drops only timeLabel; the clock commands stay on so it can be shown again.
    QTest::newRow("exam, clock hidden") << hidden
                                        << QStringList{"itemArea",     "buttonBar",        "itemHeader",    "markBox",
                                                       "noteButton",   "learnEnabled",     "printItemEnabled",
                                                       "clockCommands", "paceLabel"}
                                        << "Grade Now";
    ExamWindowState noTimer = state(ExamRunning);
    noTimer.timerOn = false;
    const QStringList examWithoutClock{"itemArea",   "buttonBar",    "itemHeader",      "markBox",
                                       "noteButton", "learnEnabled", "printItemEnabled"};
    QTest::newRow("exam, timer off") << noTimer << examWithoutClock << "Grade Now";
    ExamWindowState dismissed = state(ExamRunning);
    dismissed.clockDismissed = true;
    // A dismissed clock ends up like an untimed exam: no time label, no clock commands, no pace.
    QTest::newRow("exam after the time ran out, going on") << dismissed << examWithoutClock << "Grade Now";
    ExamWindowState userExam = state(ExamRunning);
    userExam.fromUserSet = true;
    // An exam from the user's own set differs from a normal one only by having no note button.
    QTest::newRow("user exam") << userExam
                               << QStringList{"itemArea",     "buttonBar",        "itemHeader",    "markBox",  "timeLabel",
                                              "learnEnabled", "printItemEnabled", "clockCommands", "paceLabel"}
                               << "Grade Now";

    ExamWindowState graded = state(ExamRunning);
    graded.graded = true;
    // Once graded, the score window replaces the item area and the clock, and the caption becomes
    // "Score Report".
    QTest::newRow("graded, score window up")
        << graded << QStringList{"buttonBar", "itemHeader", "markBox", "noteButton", "learnEnabled", "printItemEnabled"}
        << "Score Report";
    // graded stays true from the row before, so review is Reviewing and graded together. Mark box
    // and Learn Now enabling are off there, and reviewHeader is on.
    graded.examMode = Reviewing;
    const QStringList review{"itemArea", "buttonBar", "itemHeader", "reviewHeader", "noteButton", "printItemEnabled"};
    QTest::newRow("review") << graded << review << "Score Report";
    // Shown but not enabled: learnButton appears while learnEnabled stays off in review.
    graded.showLearnBtn = true;
    QTest::newRow("review, Learn Now on")
        << graded << QStringList{"itemArea",   "buttonBar",   "itemHeader",      "reviewHeader",
                                 "noteButton", "learnButton", "printItemEnabled"}
        << "Score Report";
    // Copied from the review row, so mode, graded and started carry over; only the Learn Now
    // button and the set's origin change.
    ExamWindowState userReview = graded;
    userReview.showLearnBtn = false;
    userReview.fromUserSet = true;
    QTest::newRow("review of a user exam")
        << userReview << QStringList{"itemArea", "buttonBar", "itemHeader", "reviewHeader", "printItemEnabled"}
        << "Score Report";

    ExamWindowState after = state(NoExam);
    after.examStarted = true;
    // A started exam that has been closed shows the welcome controls, but the caption loses its
    // ampersand.
    QTest::newRow("after an exam") << after << welcome << "Grade Now";
    ExamWindowState afterUserExam = userReview;
    afterUserExam.examMode = NoExam;
    // graded carries over from userReview, so the caption stays "Score Report" back on the welcome
    // page. fromUserSet does not hide the note button here.
    QTest::newRow("after a reviewed user exam") << afterUserExam << welcome << "Score Report";
}

void TestWindowControls::byState()
{
    QFETCH(ExamWindowState, state);
    QFETCH(QStringList, on);
    QFETCH(QString, gradeCaption);
    const WindowControls controls = windowControls(state);
    QCOMPARE(onControls(controls), on);
    QCOMPARE(controls.gradeCaption, gradeCaption);
}

QTEST_MAIN(TestWindowControls)
#include "tst_windowcontrols.moc"
