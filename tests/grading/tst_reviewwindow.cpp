/*
 * Qt Test cases for the review window's item list: captions, row icons, legend panels, the Go
 * button, mouse and keyboard navigation, accessible names, cell widths, and the Learn button on
 * the exam window. ReviewExam starts practice exam A with three multiple-response items and
 * answers them in a fixed pattern. Its openList installs a modal handler that shows the review
 * dialog, runs the test's actions, then hides it and returns OK. Free helpers read the list's
 * captions and map each row's icon to its index in ImageList1. Another helper snapshots the answer
 * sheet's chosen flags, so tests can show that viewing changes nothing.
 */
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"
#include "platform/ClickLabel.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Practice exam A of three multiple-response items keyed a and c, answered by position: item 1
// with a and c (correct), item 2 with b and marked, item 3 not at all.
struct ReviewExam {
    // All three items are alike: four answers, key AC and an explanation. The answering below
    // ticks a and c on item 1, ticks b on item 2 and marks it, then moves on to item 3.
    ReviewExam()
        : program([] {
              TestQuestion q;
              q.multiple = true;
              q.answers = QStringList{"a", "b", "c", "d"};
              q.key = "AC";
              q.explanation = "Because.";
              return std::vector<TestQuestion>(3, q);
          }())
    {
        program.showExamWindow();
        program.start(windows().TestForm->Action[0]);
        windows().TestForm->CheckBox[0]->click();
        windows().TestForm->CheckBox[2]->click();
        windows().TestForm->NextButton->click();
        windows().TestForm->CheckBox[1]->click();
        windows().TestForm->MarkBox->click();
        // The exam ends up on item 3, unanswered. The keyboard test relies on the list opening
        // with that item current.
        windows().TestForm->NextButton->click();
    }

    // Opens the item list as "Items &Review" does, and does what the test wants while it is up.
    void openList(std::function<void()> whileShown = [] {})
    {
        // processEvents after show lets pending layout and signals settle before the test inspects
        // or drives the dialog. This handler stays installed after the click.
        program.modal = [whileShown](QDialog* window) {
            window->show();
            QApplication::processEvents();
            whileShown();
            window->hide();
            return ModalResult::OK;
        };
        windows().TestForm->Button1->click();
    }

    // After the score window's View Answers, the exam is in review with correctness shown.
    void viewAnswers()
    {
        program.modal = [](QDialog* window) {
            if (window == windows().ScoreForm)
                windows().ScoreForm->BitBtn1->click();
            return ModalResult::OK;
        };
        windows().TestForm->GradeButton->click();
    }

    ProgramUnderTest program;
};

QStringList captions()
{
    QStringList rows;
    for (int i = 0; i < windows().ReviewForm->ListView1->count(); ++i)
        rows << windows().ReviewForm->ListView1->item(i)->text();
    return rows;
}

// Rows are matched to ImageList1 by QIcon cache key, which copies of an icon share. A row whose
// icon matches no entry gets -1, and if keys repeat the last match wins.
QList<int> icons()
{
    QList<int> rows;
    for (int i = 0; i < windows().ReviewForm->ListView1->count(); ++i) {
        const qint64 key = windows().ReviewForm->ListView1->item(i)->icon().cacheKey();
        int index = -1;
        for (int n = 0; n < int(windows().ReviewForm->ImageList1.size()); ++n)
            if (windows().ReviewForm->ImageList1[n].cacheKey() == key)
                index = n;
        rows << index;
    }
    return rows;
}

void doubleClickRow(int row)
{
    QListWidget* list = windows().ReviewForm->ListView1;
    const QPoint centre = list->visualItemRect(list->item(row)).center();
    // A double-click begins with a press and release of its own, as with a real mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// Copies Chosen from each answer record in sheet order, for before-and-after comparisons.
std::vector<std::array<bool, 6>> chosenFlags()
{
    std::vector<std::array<bool, 6>> flags;
    for (const AnswerRecord& record : windows().TestForm->session.AnswerSheet)
        flags.push_back(record.Chosen);
    return flags;
}

// Reads the Window colour from the widget's palette, where the form sets its label backgrounds.
QColor background(QWidget* widget)
{
    return widget->palette().color(QPalette::Window);
}

} // namespace

class TestReviewWindow : public QObject {
    Q_OBJECT

private slots:
    void itemList_data();
    void itemList();
    void goButtonOnlyAfterAChoice();
    void goesToTheChosenItem_data();
    void goesToTheChosenItem();
    void reviewKeepsTheAnswers();
    void learnShowsTheKeyAndChangesNothing();
    void cellsFitTheLongestCaption();
    void rowsReadTheirState();
    void keyboardGoesToAnItem_data();
    void keyboardGoesToAnItem();
};

// In the exam, the answered item 1, the marked item 2 and the unanswered item 3 get icons 1, 2 and
// 0. After grading, correct item 1 gets icon 1, the wrong item 2 and the unanswered item 3 both
// get icon 3, and the mark no longer shows. Panel5 is the legend during the exam and Panel4 after
// grading.
void TestReviewWindow::itemList_data()
{
    QTest::addColumn<bool>("graded");
    QTest::addColumn<QList<int>>("expectedIcons");
    QTest::addColumn<bool>("examLegend");
    QTest::newRow("exam") << false << QList<int>{1, 2, 0} << true;
    QTest::newRow("graded") << true << QList<int>{1, 3, 3} << false;
}

void TestReviewWindow::itemList()
{
    QFETCH(bool, graded);
    QFETCH(QList<int>, expectedIcons);
    QFETCH(bool, examLegend);
    ReviewExam exam;
    if (graded)
        exam.viewAnswers();
    exam.openList();

    QCOMPARE(captions(), (QStringList{"1  AC", "2  B", "3  "}));
    QCOMPARE(icons(), expectedIcons);
    QCOMPARE(!windows().ReviewForm->Panel5->isHidden(), examLegend);
    QCOMPARE(!windows().ReviewForm->Panel4->isHidden(), !examLegend);
}

// Go (BitBtn2) starts disabled, is enabled by selecting a row, and is disabled again once BitBtn1
// closes the list. It is also disabled on the next opening.
void TestReviewWindow::goButtonOnlyAfterAChoice()
{
    ReviewExam exam;
    bool disabledAtFirst = false;
    bool enabledBySelection = false;
    exam.openList([&] {
        disabledAtFirst = !windows().ReviewForm->BitBtn2->isEnabled();
        windows().ReviewForm->ListView1->setCurrentRow(1);
        enabledBySelection = windows().ReviewForm->BitBtn2->isEnabled();
        windows().ReviewForm->BitBtn1->click();
    });
    QVERIFY(disabledAtFirst);
    QVERIFY(enabledBySelection);
    QVERIFY(!windows().ReviewForm->BitBtn2->isEnabled());

    bool disabledAgain = false;
    exam.openList([&] { disabledAgain = !windows().ReviewForm->BitBtn2->isEnabled(); });
    QVERIFY(disabledAgain);
}

// In the "go without a choice" row the window stays open and the exam stays on item 3. The
// "return" row closes the list on item 3, the item already on screen.
void TestReviewWindow::goesToTheChosenItem_data()
{
    QTest::addColumn<bool>("review");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("closes");
    QTest::newRow("double-click") << false << "double-click 0" << 1 << true;
    QTest::newRow("go button") << false << "go 1" << 2 << true;
    QTest::newRow("double-click in review") << true << "double-click 1" << 2 << true;
    QTest::newRow("go without a choice") << false << "go" << 3 << false;
    QTest::newRow("return") << false << "return" << 3 << true;
}

void TestReviewWindow::goesToTheChosenItem()
{
    QFETCH(bool, review);
    QFETCH(QString, how);
    QFETCH(int, recNo);
    QFETCH(bool, closes);
    ReviewExam exam;
    // In review the exam is moved to record 3 first, so reaching record 2 proves the double-click
    // moved it.
    if (review) {
        exam.viewAnswers();
        windows().TestForm->session.dtCurrentSet.setRecNo(3);
    }
    bool stayed = false;
    exam.openList([&] {
        const QStringList words = how.split(' ');
        if (words[0] == "double-click") {
            doubleClickRow(words[1].toInt());
        } else if (words[0] == "go" && words.size() > 1) {
            windows().ReviewForm->ListView1->setCurrentRow(words[1].toInt());
            windows().ReviewForm->BitBtn2->click();
        } else if (words[0] == "go") {
            // Calling the slot directly checks that it does nothing with no row selected.
            windows().ReviewForm->BitBtn2Click(); // the button itself is disabled then
        } else {
            windows().ReviewForm->BitBtn1->click();
        }
        // Captured inside the handler, because the handler hides the window once the test's
        // actions return.
        stayed = windows().ReviewForm->isVisible();
    });
    QCOMPARE(stayed, !closes);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), recNo);
    QCOMPARE(windows().TestForm->Label1->text(), QString("Item %1 of 3").arg(recNo));
    if (review)
        QCOMPARE(windows().TestForm->CorrectLabel->text(), QString("Incorrect")); // item 2 was answered wrongly
}

// After grading, a tick and an answer-label click on every item must be ignored. Captions, icons
// and chosen flags must match what was there before.
void TestReviewWindow::reviewKeepsTheAnswers()
{
    ReviewExam exam;
    exam.viewAnswers();
    exam.openList();
    const QStringList before = captions();
    const auto flags = chosenFlags();

    for (int item = 1; item <= 3; ++item) {
        windows().TestForm->CheckBox[1]->click();
        // The label's clicked signal is emitted directly, standing in for a mouse click on it.
        emit windows().TestForm->ALabel[3]->clicked();
        windows().TestForm->NextButton->click();
    }
    exam.openList();
    QCOMPARE(captions(), before);
    QCOMPARE(icons(), (QList<int>{1, 3, 3}));
    QVERIFY(chosenFlags() == flags);
}

// On item 2 of the running exam, Learn highlights the key answers A and C (labels 0 and 2) in
// cyan, leaves the others white and shows the explanation. The answers, the exam mode and the
// button text stay as they were.
void TestReviewWindow::learnShowsTheKeyAndChangesNothing()
{
    ReviewExam exam;
    windows().TestForm->session.dtCurrentSet.setRecNo(2);
    const auto flags = chosenFlags();
    windows().TestForm->LearnButtonClick();

    QVERIFY(!windows().TestForm->ExpText->isHidden());
    for (int n = 0; n < 6; ++n)
        QCOMPARE(background(windows().TestForm->ALabel[n]), n == 0 || n == 2 ? QColor(0, 255, 255) : QColor(Qt::white));
    QVERIFY(chosenFlags() == flags);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QCOMPARE(windows().TestForm->LearnButton->text(), QString("&Learn Now"));

    // Another item shows plain again.
    windows().TestForm->NextButton->click();
    QVERIFY(windows().TestForm->ExpText->isHidden());
    for (int n = 0; n < 6; ++n)
        QCOMPARE(background(windows().TestForm->ALabel[n]), QColor(Qt::white));
}

// Uses a 120-item set so captions reach three digits. Item 113 (index 112) is given all six
// choices directly on the answer sheet, making "113  ABCDEF" the longest caption. Each row's size
// hint is compared with its visible cell, and any cut captions are listed in the failure message.
void TestReviewWindow::cellsFitTheLongestCaption()
{
    ProgramUnderTest program(sampleQuestions(120));
    program.showExamWindow();
    program.start(windows().TestForm->AllQAct);
    windows().TestForm->session.AnswerSheet[112].Chosen = {true, true, true, true, true, true};
    QStringList cut;
    program.modal = [&](QDialog* window) {
        window->show();
        QApplication::processEvents();
        QListWidget* list = windows().ReviewForm->ListView1;
        for (int row = 0; row < list->count(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (list->sizeHintForIndex(index).width() > list->visualRect(index).width())
                cut << list->item(row)->text();
        }
        window->hide();
        return ModalResult::Cancel;
    };
    windows().TestForm->Button1->click();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
    QCOMPARE(windows().ReviewForm->ListView1->item(112)->text(), QString("113  ABCDEF"));
}

// The accessible name of each list row joins the number, the chosen letters spaced out,
// correctness and "marked". An unanswered row reads "no answer". Only children with the ListItem
// role are collected.
void TestReviewWindow::rowsReadTheirState()
{
    ReviewExam exam;
    exam.viewAnswers();
    QStringList spoken;
    exam.openList([&] {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(windows().ReviewForm->ListView1);
        QVERIFY(list);
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* row = list->child(i);
            if (row && row->role() == QAccessible::ListItem)
                spoken << row->text(QAccessible::Name);
        }
    });
    QCOMPARE(spoken, (QStringList{"1, A C, correct", "2, B, incorrect, marked", "3, no answer, incorrect"}));
}

// Up moves one row toward item 1. Both Return and keypad Enter go to the selected item and close
// the list.
void TestReviewWindow::keyboardGoesToAnItem_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("recNo");
    // The list opens on item 3, the item on screen.
    QTest::newRow("Enter") << QList<int>{Qt::Key_Return} << 3;
    QTest::newRow("up, Enter") << QList<int>{Qt::Key_Up, Qt::Key_Return} << 2;
    QTest::newRow("up, up, keypad Enter") << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Enter} << 1;
}

void TestReviewWindow::keyboardGoesToAnItem()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, recNo);
    ReviewExam exam;
    QWidget* focused = nullptr;
    bool closed = false;
    // The dialog is activated and awaited so the key clicks go to the widget that really holds
    // focus. The test then checks that this widget is the list itself.
    exam.program.modal = [&](QDialog* window) {
        return operate(window, [&] {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            focused = QApplication::focusWidget();
            QVERIFY(focused);
            for (int key : keys)
                QTest::keyClick(focused, Qt::Key(key));
            closed = !window->isVisible();
        });
    };
    windows().TestForm->Button1->click();
    QCOMPARE(focused, windows().ReviewForm->ListView1);
    QVERIFY(closed);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), recNo);
    QCOMPARE(windows().TestForm->Label1->text(), QString("Item %1 of 3").arg(recNo));
}

QTEST_MAIN(TestReviewWindow)
#include "tst_reviewwindow.moc"
