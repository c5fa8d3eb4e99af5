/*
 * Tests the answer panel for item kinds without choice letters: short answer, numerical, matching
 * and ordering, each built from a JSON key in a one-item practice exam. `KindExam` starts that
 * exam with its window active. Helpers answer either by keys sent to the focused widget or through
 * the Qt accessibility interfaces, the way a screen reader works. The main data-driven test
 * follows one path: answer, check the answer record and its caption before grading, grade and open
 * review, check the review labels, and finally check the row kept in history.DAT. The remaining
 * tests cover hidden choice controls, moving ordering rows, shuffles that stay fixed, review being
 * read-only, the key shown early, Alt letters, plain texts, an unreadable key and an open combo
 * list.
 */
#include "exam/KindAnswerPanel.h"
#include "exam/TestForm.h"
#include "fixtures/AltLetters.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ItemList.h"
#include "grading/ScoreUnit.h"
#include "platform/ClickLabel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// The data rows show "  paris  " graded right, so accepted texts match regardless of case and
// surrounding spaces. The typed text itself is still shown and kept with its spaces.
const QString ShortKey = R"({"accepted":["Paris","Paris, France"]})";
// Per the data, 3.145 lies within the tolerance and is graded right, while 3.2 lies outside it and
// is graded wrong.
const QString NumericKey = R"({"values":[{"value":3.14,"tolerance":0.01}]})";
// The third left text would lose its "&" to a mnemonic if it were read as one.
const QString MatchKey = R"({"pairs":[{"left":"Cat","right":"Meow"},{"left":"Dog","right":"Woof"},)"
                         R"({"left":"Cow & calf","right":"Moo"}],"extraRights":["Quack"]})";
// The texts in their right order. A response is kept as each shown text's index in this list, so
// the right order is "0,1,2,3".
const QString OrderKey = R"({"order":["one","two","three","four"]})";

// The choice answers and key are left empty, so only `kind` and `kindKey` describe the item. The
// explanation is not empty, so `ExpText` has something to show in review.
TestQuestion kindQuestion(const QString& kind, const QString& key)
{
    TestQuestion q;
    q.text = QStringLiteral("A question of its kind");
    q.answers = QStringList();
    q.key = QString();
    q.kind = kind;
    q.kindKey = key;
    q.explanation = QStringLiteral("Because.");
    return q;
}

TTestForm& form()
{
    return *windows().TestForm;
}

KindAnswerPanel& panel()
{
    return *form().kindPanel;
}

// The first record on the answer sheet, which is the only item in these one-item exams.
const AnswerRecord& record()
{
    return form().session.AnswerSheet.front();
}

// A practice exam of one item of a kind, running, the window active so that keys reach it.
struct KindExam {
    // Practice exam 1 is started through `Action[0]`. The window must be active, or key events
    // never reach its focus widget. If it does not become active, only a warning is printed, and
    // the keyboard checks fail later instead.
    KindExam(const QString& kind, const QString& key) : program({kindQuestion(kind, key)})
    {
        program.showExamWindow();
        program.start(form().Action[0]);
        form().activateWindow();
        if (!QTest::qWaitForWindowActive(&form()))
            qWarning("the exam window is not active");
        QApplication::processEvents();
    }

    // Graded with its confirmation answered OK, then "View Answers": the exam is in review.
    void gradeAndReview()
    {
        // Every dialog is answered OK. In the score dialog, `BitBtn1` is clicked first, which puts
        // the exam into review.
        program.modal = [](QDialog* window) {
            if (window == windows().ScoreForm)
                windows().ScoreForm->BitBtn1->click();
            return ModalResult::OK;
        };
        form().GradeButton->click();
        QApplication::processEvents();
    }

    // What the history keeps of the item: its R_CHOSEN and R_CORRECT.
    QString historyRecord() const
    {
        // The kept columns come back as one row per answer. `value(0)` returns an empty string
        // when no row was written. The result is compared with the data's kept column, for example
        // "numerical:3.2|0".
        const QStringList rows =
            queryRows(program.folder.file("history.DAT"), "SELECT R_CHOSEN, R_CORRECT FROM answers");
        return rows.value(0);
    }

    ProgramUnderTest program;
};

// Falls back to the exam window when nothing has focus, so shortcuts still reach it. Processing
// events afterwards lets the shortcut's effect land before the next check.
void press(const QKeySequence& keys)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form();
    QTest::keySequence(target, keys);
    QApplication::processEvents();
}

// Unlike `press`, this has no fallback and needs a widget to have focus.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();
}

// A button's Alt letter clicks it as if pressed for a moment.
void waitUntilUp(QAbstractButton* button)
{
    // Polls until the button is released, failing after QTRY's default timeout.
    QTRY_VERIFY(!button->isDown());
}

// Returns null with a warning rather than failing, so callers check the result before using it.
QAccessibleInterface* accessible(QObject* o)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(o);
    if (!face)
        qWarning("no accessible interface");
    return face;
}

// The action must be one the interface offers; if not, the offered names are printed. A pressed
// button stays down for a moment, so the helper waits for it before the next step.
void doAction(QObject* o, const QString& action)
{
    QAccessibleInterface* face = accessible(o);
    QVERIFY(face && face->actionInterface());
    QVERIFY2(face->actionInterface()->actionNames().contains(action),
             qPrintable(face->actionInterface()->actionNames().join(", ")));
    face->actionInterface()->doAction(action);
    if (auto* button = qobject_cast<QAbstractButton*>(o))
        waitUntilUp(button);
}

// ---- answering each kind, from the keyboard or through the accessibility interface

void typeAnswer(const QString& text, bool keyboard)
{
    // The line is announced as "Answer" with an editable-text role, so a screen reader can find
    // it.
    QCOMPARE(accessible(panel().answerEdit)->text(QAccessible::Name), QStringLiteral("Answer"));
    QCOMPARE(accessible(panel().answerEdit)->role(), QAccessible::EditableText);
    if (keyboard) {
        // The keyboard starts on the line; Alt+A comes back to it.
        QCOMPARE(QApplication::focusWidget(), panel().answerEdit);
        // Tab moves focus away first, so the check after Alt+A proves the shortcut brings focus
        // back.
        press(QKeySequence(Qt::Key_Tab));
        press(QKeySequence(Qt::ALT | Qt::Key_A));
        QCOMPARE(QApplication::focusWidget(), panel().answerEdit);
        // An empty answer types nothing and leaves the item unanswered.
        if (!text.isEmpty())
            QTest::keyClicks(panel().answerEdit, text);
        // Enter does not grade.
        pressKey(Qt::Key_Return);
    } else {
        // Setting the accessible Value replaces the whole text, so an empty string gives an empty
        // answer.
        accessible(panel().answerEdit)->setText(QAccessible::Value, text);
    }
}

// Picks the right text named for each left text, "" for none, in the order of the key's pairs.
void matchTexts(const QStringList& rights, bool keyboard)
{
    // Box i belongs to the key's i-th left text. Entry 0 is the empty no-choice entry, so "" picks
    // index 0. For example, "Quack||Moo" chooses Quack, nothing and Moo, and that is kept as
    // "matching:3,-1,2".
    for (int i = 0; i < rights.size(); ++i) {
        QComboBox* box = panel().matchBoxes[i];
        // `findText` gives -1 for a text that is not offered, which the check below stops.
        const int at = rights[i].isEmpty() ? 0 : box->findText(rights[i]);
        QVERIFY(at >= 0);
        if (keyboard) {
            // Arrow keys change a closed combo box's current entry directly. Tab then hands focus
            // to the next box, whose focus the next pass checks.
            QCOMPARE(QApplication::focusWidget(), box);
            while (box->currentIndex() < at)
                pressKey(Qt::Key_Down);
            while (box->currentIndex() > at)
                pressKey(Qt::Key_Up);
            pressKey(Qt::Key_Tab);
        } else {
            // The list opened, the text chosen in it and the list closed, as a screen reader does.
            doAction(box, QAccessibleActionInterface::showMenuAction());
            // The combo box's first accessible child is its drop-down list, and each entry is a
            // cell in that list.
            QAccessibleInterface* list = accessible(box)->child(0);
            QVERIFY(list && list->tableInterface());
            QAccessibleInterface* cell = list->tableInterface()->cellAt(at, 0);
            QVERIFY(cell && cell->actionInterface());
            // Toggling a cell that is already selected would unselect it, so the toggle is done
            // only when needed.
            if (!cell->state().selected)
                cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QApplication::processEvents();
            // The same action closes the list again. The check that follows shows the chosen cell
            // became the box's entry.
            doAction(box, QAccessibleActionInterface::showMenuAction());
            QVERIFY(!box->view()->isVisible());
            QCOMPARE(box->currentIndex(), at);
            QCOMPARE(accessible(box)->text(QAccessible::Value), rights[i]);
        }
    }
}

QStringList shownOrder()
{
    QStringList texts;
    for (int row = 0; row < panel().orderList->count(); ++row)
        texts << panel().orderList->item(row)->text();
    return texts;
}

// Moves the text at row `from` up to row `to`.
void moveUp(int from, int to, bool keyboard)
{
    if (keyboard) {
        // Back from the button that made the last move.
        if (QApplication::focusWidget() == panel().moveUpButton)
            pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), panel().orderList);
        // Home and then `from` Down presses make `from` the current row. Each Ctrl+Up moves that
        // row up one place and keeps it current, and Alt+U makes the last step. For example, with
        // `from` 3 and `to` 0, there are two Ctrl+Up presses and then Alt+U; with `from` 1 and
        // `to` 0, there is only Alt+U.
        pressKey(Qt::Key_Home);
        for (int row = 0; row < from; ++row)
            pressKey(Qt::Key_Down);
        // Ctrl+Up, and the last step by the button's Alt letter.
        for (int row = from; row > to + 1; --row)
            pressKey(Qt::Key_Up, Qt::ControlModifier);
        press(QKeySequence(Qt::ALT | Qt::Key_U));
        waitUntilUp(panel().moveUpButton);
    } else {
        QAccessibleInterface* list = accessible(panel().orderList);
        QVERIFY(list && list->tableInterface());
        // Each pass selects the text at its present row and presses Move Up, so the text is found
        // one row higher on the next pass.
        for (int row = from; row > to; --row) {
            QAccessibleInterface* cell = list->tableInterface()->cellAt(row, 0);
            QVERIFY(cell);
            if (!cell->state().selected)
                cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(cell->state().selected);
            doAction(panel().moveUpButton, QAccessibleActionInterface::pressAction());
        }
    }
}

// Puts the texts into this order by moving each up into its place.
void putInOrder(const QStringList& order, bool keyboard)
{
    // Places are filled from the top. Every text above `place` is already final, so the wanted
    // text is never found above its place, and when it is found exactly there it is left alone.
    for (int place = 0; place < order.size(); ++place) {
        const int row = int(shownOrder().indexOf(order[place]));
        if (row > place)
            moveUp(row, place, keyboard);
    }
    QCOMPARE(shownOrder(), order);
}

// Empty means the item was left with no answer at all.
enum class Outcome { Right, Wrong, Empty };

} // namespace

// Registered so that `Outcome` can serve as a test data column.
Q_DECLARE_METATYPE(Outcome)

class TestItemKinds : public QObject {
    Q_OBJECT

private slots:
    void answeredGradedReviewedAndKept_data();
    void answeredGradedReviewedAndKept();
    void choiceControlsHideForAnotherKind();
    void orderingStartsWrongAndMovesEveryWay();
    void shufflesStayForTheExam();
    void reviewPutsBackAChange();
    void learnNowShowsTheKeyInWords();
    void altLettersAreHeldOnce_data();
    void altLettersAreHeldOnce();
    void textsArePlain();
    void unreadableKeyStartsNoExam();
    void openListChoosesOnlyWhenTold();
};

// Every case runs twice, from the keyboard and through accessibility. The tag begins with the way,
// and the test reads it back from the tag. An empty answer is kept as "|0", with no kind before
// the colon.
void TestItemKinds::answeredGradedReviewedAndKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("answer"); // typed, or the texts matched or put in order, '|' between
    QTest::addColumn<QString>("yourAnswer");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("kept");
    const QString shortKey = QStringLiteral("Correct answer: Paris or Paris, France");
    const QString numericKey = QStringLiteral("Correct answer: 3.14 ± 0.01");
    const QString matchKey = QStringLiteral("Correct answer: Cat → Meow; Dog → Woof; Cow & calf → Moo");
    const QString orderKey = QStringLiteral("Correct answer: 1. one; 2. two; 3. three; 4. four");
    for (const bool keyboard : {true, false}) {
        const QString way = keyboard ? QStringLiteral("keyboard") : QStringLiteral("accessibility");
        // Returns the new row so that its columns can be chained onto it with <<.
        const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(way + ": " + name)); };
        row("short answer, right") << "shortanswer" << ShortKey << Outcome::Right << "  paris  "
                                   << "Your answer:   paris  " << shortKey << "1    paris  "
                                   << "shortanswer:  paris  |1";
        row("short answer, wrong") << "shortanswer" << ShortKey << Outcome::Wrong << "London"
                                   << "Your answer: London" << shortKey << "1  London"
                                   << "shortanswer:London|0";
        row("short answer, empty") << "shortanswer" << ShortKey << Outcome::Empty << ""
                                   << "Your answer: no answer" << shortKey << "1  "
                                   << "|0";
        row("numerical, right") << "numerical" << NumericKey << Outcome::Right << "3.145"
                                << "Your answer: 3.145" << numericKey << "1  3.145"
                                << "numerical:3.145|1";
        row("numerical, wrong") << "numerical" << NumericKey << Outcome::Wrong << "3.2"
                                << "Your answer: 3.2" << numericKey << "1  3.2"
                                << "numerical:3.2|0";
        row("numerical, empty") << "numerical" << NumericKey << Outcome::Empty << ""
                                << "Your answer: no answer" << numericKey << "1  "
                                << "|0";
        row("matching, right") << "matching" << MatchKey << Outcome::Right << "Meow|Woof|Moo"
                               << "Your answer: matched 3 of 3" << matchKey << "1  matched 3 of 3"
                               << "matching:0,1,2|1";
        // Quack is an extra right text, so only Cow & calf to Moo counts. The response keeps 3 for
        // Quack and -1 for the box left empty.
        row("matching, wrong") << "matching" << MatchKey << Outcome::Wrong << "Quack||Moo"
                               << "Your answer: matched 1 of 3" << matchKey << "1  matched 1 of 3"
                               << "matching:3,-1,2|0";
        row("matching, empty") << "matching" << MatchKey << Outcome::Empty << ""
                               << "Your answer: no answer" << matchKey << "1  "
                               << "|0";
        row("ordering, right") << "ordering" << OrderKey << Outcome::Right << "one|two|three|four"
                               << "Your answer: 1. one; 2. two; 3. three; 4. four" << orderKey
                               << "1  1. one; 2. two; 3. three; 4. \u2026"
                               << "ordering:0,1,2,3|1";
        // The list caption cuts a long answer and ends it with "…".
        row("ordering, wrong") << "ordering" << OrderKey << Outcome::Wrong << "four|three|two|one"
                               << "Your answer: 1. four; 2. three; 3. two; 4. one" << orderKey
                               << "1  1. four; 2. three; 3. two; 4.\u2026"
                               << "ordering:3,2,1,0|0";
        row("ordering, empty") << "ordering" << OrderKey << Outcome::Empty << ""
                               << "Your answer: no answer" << orderKey << "1  "
                               << "|0";
    }
}

void TestItemKinds::answeredGradedReviewedAndKept()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(Outcome, outcome);
    QFETCH(QString, answer);
    QFETCH(QString, yourAnswer);
    QFETCH(QString, keyText);
    QFETCH(QString, listed);
    QFETCH(QString, kept);
    const bool keyboard = QString(QTest::currentDataTag()).startsWith("keyboard");
    KindExam exam(kind, key);
    QVERIFY(!panel().isHidden());

    // An empty matching or ordering answer does nothing: merely showing the list does not count as
    // answering.
    if (kind == "shortanswer" || kind == "numerical")
        typeAnswer(answer, keyboard);
    else if (kind == "matching" && outcome != Outcome::Empty)
        matchTexts(answer.split('|'), keyboard);
    else if (kind == "ordering" && outcome != Outcome::Empty)
        putInOrder(answer.split('|'), keyboard);
    // A failed check inside a helper returns only from that helper, so the test stops here instead
    // of checking a half-made answer.
    if (QTest::currentTestFailed())
        return;

    // Nothing was graded by the way (Enter in the line included).
    QCOMPARE(form().session.ExamMode, int32_t(ExamRunning));
    QVERIFY(exam.program.messages.isEmpty());
    // Before any grading, the record already shows whether the item was answered and whether it is
    // right.
    QCOMPARE(answered(record()), outcome != Outcome::Empty);
    QCOMPARE(record().Correct, outcome == Outcome::Right);
    QCOMPARE(itemCaption(1, record()), listed);
    // The spoken text for an empty item starts with "1, no answer". Any other item only starts
    // with its number.
    QVERIFY(itemSpokenText(1, record(), false).startsWith(outcome == Outcome::Empty ? "1, no answer" : "1, "));

    exam.gradeAndReview();
    QCOMPARE(form().session.ExamMode, int32_t(Reviewing));
    QCOMPARE(form().CorrectLabel->text(), outcome == Outcome::Right ? QString("Correct") : QString("Incorrect"));
    QVERIFY(panel().yourAnswerLabel->isVisible());
    QVERIFY(panel().keyLabel->isVisible());
    QCOMPARE(panel().yourAnswerLabel->text(), yourAnswer);
    QCOMPARE(panel().keyLabel->text(), keyText);
    QCOMPARE(accessible(panel().keyLabel)->text(QAccessible::Name), keyText);
    QCOMPARE(accessible(panel().yourAnswerLabel)->text(QAccessible::Name), yourAnswer);
    // The explanation stands below the answer and its key.
    QVERIFY(form().ExpText->isVisible());
    // The explanation's top must lie below the panel's bottom edge.
    QVERIFY(form().ExpText->y() > panel().geometry().bottom());
    QCOMPARE(exam.historyRecord(), kept);
}

void TestItemKinds::choiceControlsHideForAnotherKind()
{
    TestQuestion choice;
    choice.answers = QStringList{"yes", "no"};
    choice.key = "A";
    ProgramUnderTest program({kindQuestion("shortanswer", ShortKey), choice});
    program.showExamWindow();
    program.start(form().Action[0]);
    for (int item = 0; item < 2; ++item) {
        // Per the checks, a current record whose Key is nonzero is the kind item, which shows the
        // panel. The choice item shows only its first two radio buttons and labels. The loop works
        // whichever item comes first.
        const bool kind = bool(form().session.currentAnswer().Key);
        QCOMPARE(panel().isHidden(), !kind);
        for (int n = 0; n < 6; ++n) {
            QCOMPARE(form().RadioButton[n]->isVisible(), !kind && n < 2);
            QCOMPARE(form().ALabel[n]->isVisible(), !kind && n < 2);
        }
        form().NextButton->click();
    }
}

void TestItemKinds::orderingStartsWrongAndMovesEveryWay()
{
    KindExam exam("ordering", OrderKey);
    // Never shown in its right order, and no answer until a text is moved.
    QVERIFY(shownOrder() != QStringList({"one", "two", "three", "four"}));
    QVERIFY(!answered(record()));
    QAccessibleInterface* list = accessible(panel().orderList);
    QVERIFY(list && list->tableInterface());
    // Each row is announced with its position, for example "Position 1 of 4: " followed by its
    // text.
    for (int row = 0; row < 4; ++row)
        QCOMPARE(list->tableInterface()->cellAt(row, 0)->text(QAccessible::Name),
                 QStringLiteral("Position %1 of 4: %2").arg(row + 1).arg(shownOrder()[row]));

    // Ctrl+Down, Move Down by its letter, and a drag (the list's own move of a row).
    const QStringList before = shownOrder();
    panel().orderList->setFocus();
    pressKey(Qt::Key_Home);
    // Ctrl+Down swaps rows 0 and 1, and the current row follows the moved text to row 1.
    pressKey(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(shownOrder(), (QStringList{before[1], before[0], before[2], before[3]}));
    QCOMPARE(panel().orderList->currentRow(), 1);
    // Alt+D then moves the same text on from row 1 to row 2.
    press(QKeySequence(Qt::ALT | Qt::Key_D));
    waitUntilUp(panel().moveDownButton);
    QCOMPARE(shownOrder(), (QStringList{before[1], before[2], before[0], before[3]}));
    // A drag is stood for by the model's own row move, from row 3 to row 0. The row's accessible
    // text must follow its new position.
    QVERIFY(panel().orderList->model()->moveRow(QModelIndex(), 3, QModelIndex(), 0));
    QCOMPARE(shownOrder(), (QStringList{before[3], before[1], before[2], before[0]}));
    QCOMPARE(panel().orderList->item(0)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Position 1 of 4: ") + before[3]);
    QVERIFY(answered(record()));
    // The response follows the list, whichever way it moved.
    const QStringList keyOrder{"one", "two", "three", "four"};
    // The response lists each shown text's index in the key's order, separated by commas.
    QStringList indices;
    for (const QString& text : shownOrder())
        indices << QString::number(keyOrder.indexOf(text));
    QCOMPARE(record().Response, indices.join(','));

    // The first row cannot go up, the last cannot go down.
    pressKey(Qt::Key_Home);
    QVERIFY(!panel().moveUpButton->isEnabled());
    pressKey(Qt::Key_End);
    QVERIFY(!panel().moveDownButton->isEnabled());
    QVERIFY(panel().moveUpButton->isEnabled());
}

void TestItemKinds::shufflesStayForTheExam()
{
    ProgramUnderTest program({kindQuestion("matching", MatchKey), kindQuestion("ordering", OrderKey)});
    program.showExamWindow();
    program.start(form().Action[0]);
    // Reads the first match box's entries for the matching item, or otherwise the ordering list.
    // This works whichever item comes first.
    const auto look = [] {
        QStringList seen;
        if (!panel().matchBoxes[0]->isHidden())
            for (int i = 0; i < panel().matchBoxes[0]->count(); ++i)
                seen << panel().matchBoxes[0]->itemText(i);
        else
            seen = shownOrder();
        return seen;
    };
    const QStringList first = look();
    form().NextButton->click();
    const QStringList second = look();
    form().PrevButton->click();
    QCOMPARE(look(), first);
    form().NextButton->click();
    QCOMPARE(look(), second);
    // Resizing the window must not shuffle the texts again either.
    form().resize(form().width() - 100, form().height());
    QApplication::processEvents();
    QCOMPARE(look(), second);
}

void TestItemKinds::reviewPutsBackAChange()
{
    for (const QString& kind :
         {QStringLiteral("shortanswer"), QStringLiteral("matching"), QStringLiteral("ordering")}) {
        KindExam exam(kind, kind == "shortanswer" ? ShortKey : kind == "matching" ? MatchKey : OrderKey);
        if (kind == "shortanswer")
            accessible(panel().answerEdit)->setText(QAccessible::Value, "Rome");
        else if (kind == "matching")
            panel().matchBoxes[1]->setCurrentIndex(panel().matchBoxes[1]->findText("Woof"));
        else {
            // Row 1 moved up by one place.
            panel().orderList->setCurrentRow(1);
            panel().moveSelected(-1);
        }
        // The response made before grading must survive every attempt to change it during review.
        const QString response = record().Response;
        exam.gradeAndReview();
        // In review the line is read-only and both move buttons are disabled.
        QVERIFY(panel().answerEdit->isReadOnly());
        QVERIFY(!panel().moveUpButton->isEnabled());
        QVERIFY(!panel().moveDownButton->isEnabled());
        if (kind == "shortanswer") {
            QCOMPARE(panel().answerEdit->text(), QStringLiteral("Rome"));
            QTest::keyClicks(panel().answerEdit, "x");
            QCOMPARE(panel().answerEdit->text(), QStringLiteral("Rome"));
        } else if (kind == "matching") {
            QCOMPARE(panel().matchBoxes[1]->currentText(), QStringLiteral("Woof"));
            // A change made in code is put back to Woof at once.
            panel().matchBoxes[1]->setCurrentIndex(0);
            QCOMPARE(panel().matchBoxes[1]->currentText(), QStringLiteral("Woof"));
        } else {
            const QStringList shown = shownOrder();
            panel().orderList->setCurrentRow(1);
            pressKey(Qt::Key_Up, Qt::ControlModifier);
            QCOMPARE(shownOrder(), shown);
        }
        QCOMPARE(record().Response, response);
    }
}

// Learn Now shows the key before grading, while "Your answer" stays hidden.
void TestItemKinds::learnNowShowsTheKeyInWords()
{
    KindExam exam("numerical", NumericKey);
    accessible(panel().answerEdit)->setText(QAccessible::Value, "3");
    QVERIFY(!panel().keyLabel->isVisible());
    form().LearnButtonClick();
    QVERIFY(panel().keyLabel->isVisible());
    QCOMPARE(panel().keyLabel->text(), QStringLiteral("Correct answer: 3.14 ± 0.01"));
    QVERIFY(!panel().yourAnswerLabel->isVisible());
    QVERIFY(form().ExpText->y() > panel().geometry().bottom());
    // The candidate may still answer; an answer changed after the key was seen is known from it.
    accessible(panel().answerEdit)->setText(QAccessible::Value, "3.14");
    // The answer is graded again when it changes after the key was seen.
    QVERIFY(record().Correct);
    exam.gradeAndReview();
    // The history keeps that the key was shown, as R_KEY_SHOWN set to 1.
    QCOMPARE(queryRows(exam.program.folder.file("history.DAT"), "SELECT R_KEY_SHOWN FROM answers"), QStringList{"1"});
}

void TestItemKinds::altLettersAreHeldOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("short answer") << "shortanswer" << ShortKey;
    QTest::newRow("matching") << "matching" << MatchKey;
    QTest::newRow("ordering") << "ordering" << OrderKey;
}

void TestItemKinds::altLettersAreHeldOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    KindExam exam(kind, key);
    if (kind == "ordering") {
        // Both buttons enabled: the second row selected.
        panel().orderList->setCurrentRow(1);
        QVERIFY(panel().moveUpButton->isEnabled() && panel().moveDownButton->isEnabled());
    }
    // Checked while answering, and again after grading and review.
    QCOMPARE(lettersHeldTwice(&form()), QStringList());
    exam.gradeAndReview();
    QCOMPARE(lettersHeldTwice(&form()), QStringList());
}

void TestItemKinds::textsArePlain()
{
    KindExam exam("matching", MatchKey);
    QCOMPARE(panel().leftLabels[2]->text(), QStringLiteral("Cow & calf"));
    QCOMPARE(panel().leftLabels[2]->textFormat(), Qt::PlainText);
    // Being plain text with no buddy, the "&" stays visible and gives no Alt letter.
    QVERIFY(!panel().leftLabels[2]->buddy());
    QCOMPARE(accessible(panel().matchBoxes[2])->text(QAccessible::Name), QStringLiteral("Match for: Cow & calf"));
    // The first entry is no choice; the right texts follow, each once, the extra one among them.
    QComboBox* box = panel().matchBoxes[0];
    QCOMPARE(box->itemText(0), QString());
    // Entry 0 is the empty no-choice entry. The rest are shuffled, so they are sorted before
    // comparing.
    QStringList rights;
    for (int i = 1; i < box->count(); ++i)
        rights << box->itemText(i);
    rights.sort();
    QCOMPARE(rights, (QStringList{"Meow", "Moo", "Quack", "Woof"}));
}

// A key that cannot be read stops the start with a message naming the question; nothing half made stays.
void TestItemKinds::unreadableKeyStartsNoExam()
{
    ProgramUnderTest program;
    // "order" holds a string rather than an array of texts, so the key cannot be read.
    TestQuestion broken = kindQuestion("ordering", R"({"order":"one, two"})");
    broken.id = 7;
    program.folder.writeUserSet({broken});
    program.showExamWindow();
    // The broken question goes into the user's own set, started through `UserAct`. The exam stays
    // in NoExam and `Panel4` stays shown.
    program.start(form().UserAct);
    QCOMPARE(form().session.ExamMode, int32_t(NoExam));
    QVERIFY(form().Panel4->isVisible());
    QVERIFY2(program.messages.join('\n').contains(QStringLiteral("Question 7 cannot be asked")),
             qPrintable(program.messages.join('\n')));
}

// The mouse passing over the open list, or the arrows in it, choose nothing until a click or Enter.
void TestItemKinds::openListChoosesOnlyWhenTold()
{
    KindExam exam("matching", MatchKey);
    QComboBox* box = panel().matchBoxes[0];
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    // Row 3 of the box's model is its third right text, since row 0 is the empty entry.
    const QModelIndex third = box->model()->index(3, 0);
    QTest::mouseMove(box->view()->viewport(), box->view()->visualRect(third).center());
    QApplication::processEvents();
    // Down moves the open list's highlight, as the check on the view's current index shows.
    pressKey(Qt::Key_Down);
    QApplication::processEvents();
    QVERIFY(box->view()->currentIndex().row() > 0);
    box->hidePopup();
    QApplication::processEvents();
    // Closing the list without a click or Enter leaves the empty entry chosen and the item
    // unanswered.
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY(!answered(record()));
}

QTEST_MAIN(TestItemKinds)
#include "tst_itemkinds.moc"
