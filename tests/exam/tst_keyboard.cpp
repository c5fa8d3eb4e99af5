#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/Grading.h"
#include "grading/ScoreUnit.h"
#include "platform/ShapeButton.h"
#include "shell/MainUnit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

enum class WindowState { Welcome, SingleResponse, MultipleResponse, FourAnswers, Review };

// Answer texts that a label reading "&" as a mnemonic would mangle or take a letter from.
const QStringList TrickyAnswers{"R&D dept", "Tom && Jerry", "&c", "<b>d</b>", "e &", "&f"};

TestQuestion itemFor(WindowState state)
{
    TestQuestion q;
    q.multiple = state == WindowState::MultipleResponse;
    q.answers =
        state == WindowState::FourAnswers || state == WindowState::Review ? TrickyAnswers.mid(0, 4) : TrickyAnswers;
    q.key = "A";
    return q;
}

QString sheet()
{
    QString s;
    for (bool c : windows().TestForm->session.currentAnswer().Chosen)
        s += c ? '1' : '0';
    return s + (windows().TestForm->session.currentAnswer().Marked ? " marked" : "");
}

// Every Alt letter that Qt's shortcut map holds for the window, as the map sees it: visible, enabled
// buttons by their shortcut, labels with a buddy by their mnemonic, and every menu title whose text
// has one, whatever the state of its menu.
QMultiMap<QKeySequence, QString> heldLetters(QWidget* window, QMenuBar* bar)
{
    QMultiMap<QKeySequence, QString> held;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->shortcut().isEmpty())
            held.insert(button->shortcut(), button->text());
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy() && label->text().contains('&'))
            held.insert(QKeySequence::mnemonic(label->text()), label->text());
    }
    for (QAction* title : bar->actions())
        if (!QKeySequence::mnemonic(title->text()).isEmpty())
            held.insert(QKeySequence::mnemonic(title->text()), title->text());
    return held;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void eachKeyDoesItsJob_data();
    void eachKeyDoesItsJob();
    void escapeLeavesTheStartWindowOpen();
    void wholeExamByKeyboardAlone();
    void focusStartsAtTheFirstAnswerAndFollowsTheLetters();
};

void TestKeyboard::eachKeyDoesItsJob_data()
{
    QTest::addColumn<WindowState>("state");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("outcomes");
    QTest::newRow("welcome panel") << WindowState::Welcome
                                   << QStringList{"Alt+A", "Alt+B", "Alt+C", "Alt+D", "Alt+E", "Alt+F",
                                                  "Alt+Q", "Alt+R", "Alt+M", "Alt+H", "Alt",   "F10"}
                                   << QStringList{"dialog Begin Practice Exam A",
                                                  "dialog Begin Practice Exam B",
                                                  "dialog Begin Practice Exam C",
                                                  "dialog Begin Practice Exam D",
                                                  "dialog Begin Practice Exam E",
                                                  "dialog Begin Practice Exam F",
                                                  "dialog Take All Questions",
                                                  "dialog Random Exam",
                                                  "menu Exams",
                                                  "menu Help",
                                                  "bar File",
                                                  "menu File"};
    QTest::newRow("single response")
        << WindowState::SingleResponse
        << QStringList{"Alt+A", "Alt+B", "Alt+C", "Alt+D", "Alt+E", "Alt+F", "Alt+M", "Alt+H", "Alt", "F10"}
        << QStringList{"sheet 100000", "sheet 010000",        "sheet 001000", "sheet 000100", "sheet 000010",
                       "sheet 000001", "sheet 000001 marked", "menu Help",    "bar File",     "menu File"};
    QTest::newRow("multiple response") << WindowState::MultipleResponse
                                       << QStringList{"Alt+A", "Alt+B", "Alt+C", "Alt+D", "Alt+E",
                                                      "Alt+F", "Alt+M", "Alt+A", "Alt+M"}
                                       << QStringList{"sheet 100000",        "sheet 110000",        "sheet 111000",
                                                      "sheet 111100",        "sheet 111110",        "sheet 111111",
                                                      "sheet 111111 marked", "sheet 011111 marked", "sheet 011111"};
    // No sixth answer: the File menu's letter is free.
    QTest::newRow("four answers") << WindowState::FourAnswers << QStringList{"Alt+D", "Alt+F", "Alt+M", "Alt+H"}
                                  << QStringList{"sheet 000100", "menu File", "sheet 000100 marked", "menu Help"};
    // In review the answers stay as graded, and the bottom bar's letters work.
    QTest::newRow("review") << WindowState::Review << QStringList{"Alt+B", "Alt+F", "Alt+R"}
                            << QStringList{"sheet 100000", "menu File", "dialog Items Review"};
}

void TestKeyboard::eachKeyDoesItsJob()
{
    QFETCH(WindowState, state);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, outcomes);
    ProgramUnderTest program({itemFor(state)});
    program.showExamWindow();
    if (state != WindowState::Welcome)
        program.start(windows().TestForm->Action[0]);
    if (state == WindowState::Review) {
        windows().TestForm->RadioButton[0]->click();
        windows().TestForm->session.ExamMode = Reviewing;
        windows().TestForm->ReviewControls();
        windows().TestForm->session.dtCurrentSet.first();
    }
    QString opened;
    program.modal = [&opened](QDialog* window) {
        opened = window->windowTitle();
        return ModalResult::Cancel;
    };
    windows().TestForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(windows().TestForm));
    QApplication::processEvents();

    // No Alt letter is held twice, so none is ambiguous.
    const QMultiMap<QKeySequence, QString> held = heldLetters(windows().TestForm, windows().TestForm->MainMenu);
    for (const QKeySequence& letter : held.uniqueKeys())
        QVERIFY2(held.count(letter) == 1,
                 qPrintable(letter.toString() + ": " + QStringList(held.values(letter)).join(", ")));

    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] == "Alt") {
            QTest::keyPress(windows().TestForm, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(windows().TestForm, Qt::Key_Alt);
        } else
            QTest::keySequence(windows().TestForm, QKeySequence::fromString(keys[i]));
        // A button's letter clicks it as if pressed for a moment; wait until it is up again.
        QApplication::processEvents();
        const QList<QAbstractButton*> buttons = windows().TestForm->findChildren<QAbstractButton*>();
        QTRY_VERIFY(std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isDown(); }));
        QString outcome;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            outcome = "menu " + menu->title().remove('&');
        else if (QAction* title = windows().TestForm->MainMenu->activeAction())
            outcome = "bar " + title->text().remove('&');
        else if (!opened.isEmpty()) {
            outcome = "dialog " + std::exchange(opened, QString());
        } else {
            outcome = windows().TestForm->session.ExamMode == NoExam ? QString("nothing") : "sheet " + sheet();
        }
        QCOMPARE(outcome, outcomes[i]);
        // Leave the menus as a user would, with Esc.
        while (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        if (windows().TestForm->MainMenu->activeAction())
            QTest::keyClick(windows().TestForm->MainMenu, Qt::Key_Escape);
    }
}

void TestKeyboard::escapeLeavesTheStartWindowOpen()
{
    ProgramUnderTest program;
    QSignalSpy finished(windows().MainForm, &QDialog::finished);
    windows().MainForm->show();
    QTest::keyClick(windows().MainForm, Qt::Key_Escape);
    QVERIFY(windows().MainForm->isVisible());
    QCOMPARE(finished.count(), 0);
    windows().MainForm->fcShapeBtn3->click(); // Exit still ends it
    QCOMPARE(finished.count(), 1);
}

// A practice exam taken, graded and reviewed with Alt letters, Tab, Space and Enter only: three items
// answered b, b and a against the key b.
void TestKeyboard::wholeExamByKeyboardAlone()
{
    std::vector<TestQuestion> bank(3);
    for (TestQuestion& q : bank) {
        q.answers = QStringList{"first", "second", "third"};
        q.key = "B";
    }
    ProgramUnderTest program(bank);
    program.showExamWindow();
    const auto press = [](QWidget* window, const QKeySequence& keys) {
        QTest::keySequence(window, keys);
        QApplication::processEvents();
        const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
        QTRY_VERIFY(std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isDown(); }));
    };
    QStringList shown;
    program.modal = [&](QDialog* window) {
        shown << window->windowTitle();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return ModalResult::Cancel;
        if (window == windows().ScoreForm)
            press(window, QKeySequence("Alt+V")); // View Answers
        else
            QTest::keyClick(window, Qt::Key_Return); // the start dialog's default button, OK
        window->hide();
        return window->result() == QDialog::Accepted ? ModalResult::OK : ModalResult::Cancel;
    };
    windows().TestForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(windows().TestForm));

    press(windows().TestForm, QKeySequence("Alt+A"));
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    // A window manager gives the activation back when the start dialog and the progress window close;
    // the offscreen platform does not.
    windows().TestForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(windows().TestForm));
    for (const char* letter : {"Alt+B", "Alt+B", "Alt+A"}) {
        press(windows().TestForm, QKeySequence(letter));
        press(windows().TestForm, QKeySequence(Qt::ALT | Qt::Key_Greater)); // "Next Item &>"
    }
    // The grade button has no letter once an exam has started: Tab reaches it, Space presses it.
    for (int tabs = 0; QApplication::focusWidget() != windows().TestForm->GradeButton && tabs < 40; ++tabs)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : windows().TestForm, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), windows().TestForm->GradeButton);
    QTest::keyClick(windows().TestForm->GradeButton, Qt::Key_Space);

    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.first(), QStringLiteral("Begin Practice Exam A"));
    QCOMPARE(windows().ScoreForm->TotalLabel->text(), scoreLine(examScore(2, 3)));
    QCOMPARE(windows().TestForm->session.ExamMode, Reviewing);
    // In review the items show what was chosen.
    QVERIFY(windows().TestForm->RadioButton[1]->isChecked());
    windows().TestForm->activateWindow(); // as a window manager would, when the score window closes
    QVERIFY(QTest::qWaitForWindowActive(windows().TestForm));
    press(windows().TestForm, QKeySequence(Qt::ALT | Qt::Key_Greater));
    press(windows().TestForm, QKeySequence(Qt::ALT | Qt::Key_Greater));
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 3);
    QVERIFY(windows().TestForm->RadioButton[0]->isChecked());
}

QTEST_MAIN(TestKeyboard)
void TestKeyboard::focusStartsAtTheFirstAnswerAndFollowsTheLetters()
{
    // A question long enough to push its answers below the window's lower edge.
    TestQuestion q;
    q.text = QString("A question that needs many lines before its answers come. ").repeated(120);
    q.answers = QStringList{"one", "two", "three", "four"};
    ProgramUnderTest program({q, q});
    program.showExamWindow(1000, 600);
    program.start(windows().TestForm->Action[0]);
    windows().TestForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(windows().TestForm));
    QCOMPARE(QApplication::focusWidget(), windows().TestForm->RadioButton[0]);
    QCOMPARE(windows().TestForm->ScrollBox1->verticalScrollBar()->value(), 0); // the question's start is in view

    QWidget* viewport = windows().TestForm->ScrollBox1->viewport();
    const auto inView = [viewport](QWidget* w) {
        return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
    };
    QVERIFY(!inView(windows().TestForm->RadioButton[3]));
    QTest::keySequence(windows().TestForm, QKeySequence::fromString("Alt+D"));
    QTRY_VERIFY(windows().TestForm->session.currentAnswer().Chosen[3]);
    QVERIFY(inView(windows().TestForm->RadioButton[3]));

    // The next item starts again at its top, with the focus on its first answer.
    windows().TestForm->NextButton->click();
    QCOMPARE(windows().TestForm->ScrollBox1->verticalScrollBar()->value(), 0);
    QCOMPARE(QApplication::focusWidget(), windows().TestForm->RadioButton[0]);
}

#include "tst_keyboard.moc"
