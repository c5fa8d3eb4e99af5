/*
 * Drives the exam window as a user would and checks the answer sheet it keeps. Helpers build small
 * exams through ProgramUnderTest, and act() turns a short step string into clicks on answer texts,
 * clicks on controls, or toggles through Qt's accessibility interface. Each test then reads the
 * current item's Chosen and Correct flags through chosen() and the session, often after Next and
 * Prev, to see that showing an item again restores its controls from the sheet. Reviewing mode
 * must leave every choice as it was, marks and hidden check boxes must survive navigation, a whole
 * exam must be doable by accessible actions alone, and control characters must reach a screen
 * reader visibly.
 */
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ScoreUnit.h"
#include "platform/ClickLabel.h"
#include "platform/ShapeButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// One item of four answers, keyed as given (by default b, or b and d), in an exam that is running.
struct OneItemExam {
    // Two identical questions rather than one, so that Next and Prev have somewhere to go; an
    // empty key falls back to B for a single-response item and BD for a multiple-response one.
    explicit OneItemExam(bool multiple, const QString& key = QString())
        : program([&] {
              TestQuestion q;
              q.multiple = multiple;
              q.answers = QStringList{"a", "b", "c", "d"};
              q.key = !key.isEmpty() ? key : multiple ? "BD" : "B";
              TestQuestion second = q;
              return std::vector<TestQuestion>{q, second};
          }())
    {
        program.showExamWindow();
        program.start(windows().TestForm->Action[0]);
    }
    ProgramUnderTest program;
};

// The current item's Chosen flags as '1' and '0', one character per flag; the expectations below
// have six, e.g. "001000" for the third answer alone.
QString chosen()
{
    QString s;
    for (bool c : windows().TestForm->session.currentAnswer().Chosen)
        s += c ? '1' : '0';
    return s;
}

// The control of answer n that the current item uses: its radio button while radio buttons are
// shown, else its check box, so one step string works for either kind of item.
QAbstractButton* control(int n)
{
    if (!windows().TestForm->RadioButton[n]->isHidden())
        return windows().TestForm->RadioButton[n];
    return windows().TestForm->CheckBox[n];
}

// What a screen reader or voice control does: one of the control's accessible actions.
void accessibleAction(QAbstractButton* button, const QString& action)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    QVERIFY(face && face->actionInterface());
    QVERIFY(face->actionInterface()->actionNames().contains(action));
    face->actionInterface()->doAction(action);
    // QTRY_VERIFY polls, so the caller checks the sheet only after the click has landed.
    QTRY_VERIFY(!button->isDown()); // a press shows the button down for a moment, then clicks
}

// Acts as a user does: a letter names an answer text ("t"), its control clicked ("c"), or its
// control toggled through the accessibility interface ("x"), the one action a check box or radio
// button offers there.
void act(const QString& steps)
{
    // Steps are read two characters at a time, kind then answer letter, and a trailing odd
    // character is ignored; "tbca", for example, clicks the text of b, then the control of a.
    for (int i = 0; i + 1 < steps.size(); i += 2) {
        // The letter 'a' gives 0 and 'd' gives 3, indexing ALabel, RadioButton and CheckBox alike.
        const int n = steps[i + 1].toLatin1() - 'a';
        // Any kind other than t or c falls through to the accessible toggle, not only x.
        if (steps[i] == 't')
            emit windows().TestForm->ALabel[n]->clicked();
        else if (steps[i] == 'c')
            control(n)->click();
        else
            accessibleAction(control(n), QAccessibleActionInterface::toggleAction());
    }
}

} // namespace

class TestAnswering : public QObject {
    Q_OBJECT

private slots:
    void answersAndTheCorrectFlag_data();
    void answersAndTheCorrectFlag();
    void untouchedItemIsNeverCorrect();
    void reviewUndoesEveryClick_data();
    void reviewUndoesEveryClick();
    void choicesAndMarkSurviveNavigation();
    void hiddenCheckBoxesKeepTheirState();
    void markThroughTheAccessibilityInterface();
    void wholeExamThroughTheAccessibilityInterface();
    void textsReachAccessibilityWhole();
};

void TestAnswering::answersAndTheCorrectFlag_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("correct");
    // Key C, single response: the text of c alone chooses it, so the third flag is set and the
    // item is correct.
    QTest::newRow("single: text of the third") << false << "C"
                                               << "tc"
                                               << "001000" << true;
    // Clicking c and then the text of b leaves only b chosen, since a radio choice replaces the
    // earlier one.
    QTest::newRow("single: control, then another") << false << "C"
                                                   << "cctb"
                                                   << "010000" << false;
    // In a multiple-response item the text toggles its answer: touched twice, c ends up unchosen.
    QTest::newRow("multiple: text twice") << true << "BD"
                                          << "tctc"
                                          << "000000" << false;
    QTest::newRow("multiple: exactly the key") << true << "BD"
                                               << "tbcd"
                                               << "010100" << true;
    // a, b and d chosen against key BD gives 110100 and a wrong item, since an extra answer fails
    // it.
    QTest::newRow("multiple: one more than the key") << true << "BD"
                                                     << "tbtdca"
                                                     << "110100" << false;
    // a is toggled on by its control and off by its text, leaving exactly b and d, which is
    // correct again.
    QTest::newRow("multiple: key again after removing") << true << "BD"
                                                        << "tbtdcata"
                                                        << "010100" << true;
    QTest::newRow("multiple: part of the key") << true << "BD"
                                               << "cb"
                                               << "010000" << false;
    QTest::newRow("single: accessible toggle") << false << "C"
                                               << "xc"
                                               << "001000" << true;
    // A second accessible toggle, on a, moves the radio choice away from c.
    QTest::newRow("single: accessible toggle, then another") << false << "C"
                                                             << "xcxa"
                                                             << "100000" << false;
    QTest::newRow("multiple: accessible toggles of the key") << true << "BD"
                                                             << "xbxd"
                                                             << "010100" << true;
    // Toggling b a second time removes it, leaving only d.
    QTest::newRow("multiple: accessible toggle off again") << true << "BD"
                                                           << "xbxdxb"
                                                           << "000100" << false;
    QTest::newRow("multiple: accessible toggle and a click") << true << "BD"
                                                             << "xbcd"
                                                             << "010100" << true;
}

void TestAnswering::answersAndTheCorrectFlag()
{
    QFETCH(bool, multiple);
    QFETCH(QString, key);
    QFETCH(QString, steps);
    QFETCH(QString, chosen);
    QFETCH(bool, correct);
    OneItemExam exam(multiple, key);
    act(steps);
    QCOMPARE(::chosen(), chosen);
    QCOMPARE(windows().TestForm->session.currentAnswer().Correct, correct);
    // Showing the item again restores its controls from the sheet and writes nothing back.
    windows().TestForm->NextButton->click();
    windows().TestForm->PrevButton->click();
    QCOMPARE(::chosen(), chosen);
    QCOMPARE(windows().TestForm->session.currentAnswer().Correct, correct);
}

void TestAnswering::untouchedItemIsNeverCorrect()
{
    // The bank refuses a question without a key; the user's own questions may have none.
    ProgramUnderTest program;
    TestQuestion keyless;
    keyless.multiple = true;
    keyless.answers = QStringList{"a", "b", "c", "d"};
    keyless.key = "";
    program.folder.writeUserSet({keyless, keyless});
    program.showExamWindow();
    program.start(windows().TestForm->UserAct);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    // Before any action the sheet's Correct is false, even though choosing nothing would match
    // this empty key.
    QVERIFY(!windows().TestForm->session.currentAnswer().Correct);
    // Clicking a twice chooses it and takes it back, so the item is graded with nothing chosen.
    act("caca");
    QVERIFY(windows().TestForm->session.currentAnswer().Correct); // chosen nothing, on purpose, for a key of nothing
}

void TestAnswering::reviewUndoesEveryClick_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("steps");
    QTest::newRow("single, texts") << false << "tatbtd";
    QTest::newRow("single, controls") << false << "cacd";
    QTest::newRow("multiple, texts") << true << "tatc";
    QTest::newRow("multiple, controls") << true << "cbcdca";
    QTest::newRow("single, accessible toggles") << false << "xaxd";
    QTest::newRow("multiple, accessible toggles") << true << "xbxcxa";
}

void TestAnswering::reviewUndoesEveryClick()
{
    QFETCH(bool, multiple);
    QFETCH(QString, steps);
    OneItemExam exam(multiple);
    // b is answered while the exam runs, so review has a state to keep.
    act("tb");
    const QString before = chosen();
    const bool correct = windows().TestForm->session.currentAnswer().Correct;
    // Review mode is set on the session directly, without grading first.
    windows().TestForm->session.ExamMode = Reviewing;
    act(steps);
    QCOMPARE(chosen(), before);
    QCOMPARE(windows().TestForm->session.currentAnswer().Correct, correct);
    // The shown controls are checked as well as the sheet: the first four flags against the four
    // answers' controls of the item's kind.
    for (int n = 0; n < 4; ++n) {
        const bool shownChecked =
            multiple ? windows().TestForm->CheckBox[n]->isChecked() : windows().TestForm->RadioButton[n]->isChecked();
        QCOMPARE(shownChecked, before[n] == '1');
    }
}

void TestAnswering::choicesAndMarkSurviveNavigation()
{
    OneItemExam exam(false);
    act("tc");
    windows().TestForm->MarkBox->click();
    windows().TestForm->NextButton->click();
    // The second item has nothing chosen and no mark, so the first item's state did not leak into
    // the shared controls.
    QCOMPARE(chosen(), QString("000000"));
    QVERIFY(!windows().TestForm->MarkBox->isChecked());
    QVERIFY(!windows().TestForm->RadioButton[2]->isChecked());
    windows().TestForm->PrevButton->click();
    QCOMPARE(chosen(), QString("001000"));
    QVERIFY(windows().TestForm->RadioButton[2]->isChecked());
    QVERIFY(windows().TestForm->MarkBox->isChecked());
    // The mark is kept only in the first item's record.
    QVERIFY(windows().TestForm->session.AnswerSheet[0].Marked && !windows().TestForm->session.AnswerSheet[1].Marked);
}

void TestAnswering::hiddenCheckBoxesKeepTheirState()
{
    // A multiple-response item, then a single-response one: coming back shows the first as left.
    TestQuestion multi;
    multi.multiple = true;
    multi.answers = QStringList{"a", "b", "c"};
    multi.key = "AC";
    TestQuestion single;
    single.answers = QStringList{"a", "b", "c"};
    ProgramUnderTest program({multi, single});
    program.showExamWindow();
    program.start(windows().TestForm->Action[0]);
    // A true Q_TYPE marks the multiple-response item; the two may come in either order, so the
    // test moves to it when the single one is shown first.
    if (!windows().TestForm->session.dtCurrentSet.fieldByName("Q_TYPE").asBoolean())
        windows().TestForm->NextButton->click();
    // recNo counts from 1 and the answer sheet from 0.
    const int multiIndex = windows().TestForm->session.dtCurrentSet.recNo() - 1;
    // Clicking a and c chooses exactly the key AC.
    act("cacc");
    if (multiIndex == 0)
        windows().TestForm->NextButton->click();
    else
        windows().TestForm->PrevButton->click();
    // On the single-response item the radio buttons show and the check boxes are hidden, without
    // their checked state being cleared.
    QVERIFY(!windows().TestForm->RadioButton[0]->isHidden());
    QVERIFY(windows().TestForm->CheckBox[0]->isHidden());
    if (multiIndex == 0)
        windows().TestForm->PrevButton->click();
    else
        windows().TestForm->NextButton->click();
    QCOMPARE(chosen(), QString("101000"));
    QVERIFY(windows().TestForm->session.AnswerSheet[multiIndex].Correct);
    QVERIFY(windows().TestForm->CheckBox[0]->isChecked() && windows().TestForm->CheckBox[2]->isChecked());
}

void TestAnswering::markThroughTheAccessibilityInterface()
{
    OneItemExam exam(false);
    accessibleAction(windows().TestForm->MarkBox, QAccessibleActionInterface::toggleAction());
    QVERIFY(windows().TestForm->session.currentAnswer().Marked);
    accessibleAction(windows().TestForm->MarkBox, QAccessibleActionInterface::toggleAction());
    QVERIFY(!windows().TestForm->session.currentAnswer().Marked);
}

void TestAnswering::wholeExamThroughTheAccessibilityInterface()
{
    // Started, answered, moved through, graded and reviewed by accessible actions alone.
    std::vector<TestQuestion> bank;
    // Keys C, AD and B: a single-response item, a multiple-response one, and a multiple-response
    // one keyed with a single answer.
    for (const auto& [multiple, key] : std::vector<std::pair<bool, QString>>{{false, "C"}, {true, "AD"}, {true, "B"}}) {
        TestQuestion q;
        q.multiple = multiple;
        q.answers = QStringList{"a", "b", "c", "d"};
        q.key = key;
        bank.push_back(q);
    }
    ProgramUnderTest program(bank);
    program.showExamWindow();
    accessibleAction(windows().TestForm->ExamButtons[0], QAccessibleActionInterface::pressAction());
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    for (int item = 0; item < 3; ++item) {
        // Each item is answered with its key, as read from the current record's A1 to A6 fields,
        // so the order the items come in does not matter.
        for (int n = 0; n < 6; ++n)
            if (windows().TestForm->session.dtCurrentSet.fieldByName(QString("A%1").arg(n + 1)).asBoolean())
                accessibleAction(control(n), QAccessibleActionInterface::toggleAction());
        // Next is pressed only between items; after the third, the grade button ends the exam.
        if (item < 2)
            accessibleAction(windows().TestForm->NextButton, QAccessibleActionInterface::pressAction());
    }
    accessibleAction(windows().TestForm->GradeButton, QAccessibleActionInterface::pressAction());
    // All three items right gives a score of 1000.
    QVERIFY(windows().ScoreForm->TotalLabel->text().contains("Your Score: 1000"));
    // Pressing BitBtn1 on the score form leads into review, at the first item.
    accessibleAction(windows().ScoreForm->BitBtn1, QAccessibleActionInterface::pressAction());
    QCOMPARE(windows().TestForm->session.ExamMode, Reviewing);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 1);
    for (const AnswerRecord& record : windows().TestForm->session.AnswerSheet)
        QVERIFY(record.Correct);
}

// The bank refuses control characters, the user's own questions may hold them: a NUL must not end
// what a screen reader hears of the text.
void TestAnswering::textsReachAccessibilityWhole()
{
    ProgramUnderTest program;
    TestQuestion mine;
    // A NUL, an escape and a tab appear in the question, the answer and the explanation.
    mine.text = QString("Before") + QChar(0) + "after, with an escape" + QChar(27) + "\tand a tab";
    mine.answers = QStringList{QString("yes") + QChar(0) + "indeed", "no"};
    mine.explanation = QString("Why") + QChar(0) + "not";
    program.folder.writeUserSet({mine, mine});
    program.showExamWindow();
    program.start(windows().TestForm->UserAct);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    const auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    // NUL and escape reach the accessible name as their visible symbols U+2400 and U+241B, while
    // the tab is kept as it is.
    QCOMPARE(name(windows().TestForm->QText), QString("Before\u2400after, with an escape\u241b\tand a tab"));
    QCOMPARE(name(windows().TestForm->ALabel[0]), QString("yes\u2400indeed"));
    // The radio button's name puts the answer's letter and a period before its text.
    QCOMPARE(name(windows().TestForm->RadioButton[0]), QString("a. yes\u2400indeed"));
    QCOMPARE(name(windows().TestForm->ExpText), QString("Why\u2400not"));
    // Shown as stored.
    QCOMPARE(windows().TestForm->QText->text(), mine.text);
}

QTEST_MAIN(TestAnswering)
#include "tst_answering.moc"
