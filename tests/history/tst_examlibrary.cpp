/*
 * Tests the exam library, which turns each exam file in the exams folder into one row of title,
 * code, question count, latest sound score, due count and file name, and its dialog, which opens,
 * removes and shows those exams. The helpers write exam files and their score histories into the
 * folder, and `inLibrary` opens the dialog and runs the test's actions while it is up. The buttons
 * are reached three ways: by Alt letters, by Enter in the list, and by the accessibility press
 * action. Tests that fix the clock through `ClockSeam` have it reset in `cleanup`.
 */
#include "exam/ExamLibrary.h"
#include "exam/TestForm.h"
#include "fixtures/AltLetters.h"
#include "fixtures/GradedExam.h"
#include "fixtures/ProgramUnderTest.h"
#include "history/ExamLibraryUnit.h"
#include "history/HistoryFile.h"
#include "history/LibraryRows.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/ProgramStart.h"
#include "store/CurrentExam.h"
#include "store/Error.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Reference moment passed to `libraryExam` and `libraryExams`. History rows are dated relative to
// it, so a row dated 2026-05-06 lies two days after it.
const QDateTime Now(QDate(2026, 5, 4), QTime(12, 0));

// Pass mark 70 on a scale topping at 100, so the rows read "80 of 100, Pass" and "40 of 100,
// Fail". Only the title usually varies; the code defaults to NET-1.
ExamDefinition examNamed(const QString& title, const QString& code = QStringLiteral("NET-1"))
{
    ExamDefinition d;
    d.title = title;
    d.code = code;
    d.sections = QStringList{"Routing", "Switching", "Radio"};
    d.requiredScore = 70;
    d.scaleTop = 100;
    d.minutes = 30;
    d.practiceExams = QStringList{"Practice Exam A"};
    return d;
}

QString libraryFile(const QString& name)
{
    // Builds the path from `examsFolder()` without creating the folder, so `writeText` on it fails
    // unless `putInLibrary` or the program has made the folder first.
    return QDir(examsFolder()).filePath(name);
}

// An exam file in the library, as opening it from elsewhere leaves it there.
QString putInLibrary(const QString& name, const ExamDefinition& definition)
{
    // Needed because the folder may not exist yet: `programsExamFirstThenByTitle` starts with no
    // folder at all.
    QDir().mkpath(examsFolder());
    const QString file = libraryFile(name);
    // The rows built from such a file show "6" in their question-count column.
    writeExamFile(file, examQuestions(6, 3, 1), definition);
    return file;
}

// Replaces an exam or history file with plain text to make it unreadable, or makes an empty side
// file. A failed open ends only this helper, through `QVERIFY`, and the test then fails.
void writeText(const QString& file, const QByteArray& text)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The exam in this library file, as opening it makes it the exam played.
CurrentExam libraryExamFile(const QString& file, const ExamDefinition& definition)
{
    // The history path comes from `examHistoryFile`, so the records `writeHistory` adds land where
    // `libraryExam` later reads them for the same file.
    return {definition, file, examHistoryFile(file), false};
}

// Graded exams in the history of the exam, each at its day with its score.
void writeHistory(const CurrentExam& exam, const std::vector<std::pair<QDateTime, int>>& scores)
{
    // The exam is made current for the writes and the previous one is restored after, so the
    // caller's current exam is unchanged.
    const ExamDefinition& definition = exam.definition;
    const CurrentExam previous = currentExam();
    setCurrentExam(exam);
    for (const auto& [when, score] : scores) {
        ExamResult r;
        r.gradedAt = when;
        r.examTitle = definition.title;
        r.items = 10;
        // Example: score 80 on scale 100 gives 80*10/100 = 8 of 10 items right.
        r.correct = score * 10 / definition.scaleTop;
        r.score = score;
        // 80 >= 70 passes and 40 fails, which the expected row texts repeat.
        r.passed = score >= definition.requiredScore;
        HistoryFile(testSession()).add(r);
    }
    setCurrentExam(previous);
}

QStringList rowTexts(QTreeWidget* list, int row)
{
    // Reads every column, the due count included, so a whole row can be compared at once.
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->topLevelItem(row)->text(c);
    return texts;
}

QStringList listedTitles(QTreeWidget* list)
{
    QStringList titles;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        titles << list->topLevelItem(row)->text(0);
    return titles;
}

// What a screen reader or voice control does: the button's press action.
void press(QPushButton* button)
{
    // Goes through the accessibility layer rather than `click()`, so the button must offer the
    // press action for this to work.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    QVERIFY(face && face->actionInterface());
    QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Waits for the button to come back up, so the checks that follow see the press already
    // handled.
    QTRY_VERIFY(!button->isDown());
}

TExamLibraryForm* library()
{
    return windows().ExamLibraryForm;
}

// Opens the library from the exam window's File menu and runs the user's actions on it.
bool inLibrary(ProgramUnderTest& program, const std::function<void(TExamLibraryForm*)>& actions)
{
    // Dialogs other than the library, such as a start dialog, are confirmed as usual. For the
    // library the hook records that it was shown and runs the actions inside `operate`.
    bool shown = false;
    program.modal = [&](QDialog* window) {
        if (window != windows().ExamLibraryForm.ifMade())
            return confirmStartDialog(window);
        shown = true;
        return operate(window, [&] {
            // Its Alt letters work in the active window, as for its user.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            actions(library());
        });
    };
    // Triggers the library action, then lets pending events run before the hook is taken down.
    windows().TestForm->examLibraryAction->trigger();
    QApplication::processEvents();
    // Must come before the return: the hook holds references to the local `shown` and to
    // `actions`, so leaving it installed would let a later dialog reach dead objects.
    program.modal = confirmStartDialog;
    // False means the library dialog never came up, so none of the actions ran; callers wrap this
    // in `QVERIFY`.
    return shown;
}

// Alt and the letter of the button, and the button's click done (shown down for a moment first).
void altKey(QWidget* window, Qt::Key key, QPushButton* button)
{
    // The key goes to the window, not to the button, so this checks that the Alt letter is bound.
    QTest::keyClick(window, key, Qt::AltModifier);
    QTRY_VERIFY(!button->isDown());
}

} // namespace

class TestExamLibrary : public QObject {
    Q_OBJECT

private slots:
    // Puts back the clock that `dueCountedForEveryExam` fixes.
    void cleanup() { ClockSeam::reset(); }
    void rowsOfAnExam_data();
    void rowsOfAnExam();
    void programsExamFirstThenByTitle();
    void fileMenuLettersHeldOnce();
    void opensAnExamFromTheKeyboardAndTheProgramsExamBack();
    void removesAnExamKeepingItsHistory_data();
    void removesAnExamKeepingItsHistory();
    void theExamPlayedAndTheProgramsOwnStay();
    void openWaitsForTheExamOnNow();
    void showFileOpensTheFolder();
    void dueCountedForEveryExam();
};

void TestExamLibrary::rowsOfAnExam_data()
{
    // "TEXT" and "NONE" are markers handled in `rowsOfAnExam`, not SQL; an empty string changes
    // nothing.
    QTest::addColumn<QString>("examSql");    // run on the exam file; "TEXT" writes a text file in its place
    QTest::addColumn<QString>("historySql"); // run on its history of an exam of 80 and a later one of 40;
                                             // "NONE": no history, "TEXT": a text file in its place
    QTest::addColumn<QStringList>("texts");
    // Title, code and question count of a sound exam, shared by the rows that read it well.
    const QStringList exam{"Networking", "NET-1", "6"};
    // The history holds 80 at two days before Now and 40 at one day before; the newer one, 40, is
    // shown.
    QTest::newRow("an exam and its history")
        << QString() << QString() << (exam + QStringList{"40 of 100, Fail", "", "net.vexam"});
    QTest::newRow("no exam graded yet") << QString() << QString("NONE")
                                        << (exam + QStringList{"none yet", "", "net.vexam"});
    // In each of these four rows the newer record is unsound in one field, so it is passed over
    // and the older 80 is shown.
    QTest::newRow("newest dated after tomorrow")
        << QString() << QString("UPDATE history SET H_DATE='2026-05-06T10:00:00' WHERE H_SCORE=40")
        << (exam + QStringList{"80 of 100, Pass", "", "net.vexam"});
    QTest::newRow("newest dated no date")
        << QString() << QString("UPDATE history SET H_DATE='yesterday' WHERE H_SCORE=40")
        << (exam + QStringList{"80 of 100, Pass", "", "net.vexam"});
    QTest::newRow("newest over the scale") << QString() << QString("UPDATE history SET H_SCORE=101 WHERE H_SCORE=40")
                                           << (exam + QStringList{"80 of 100, Pass", "", "net.vexam"});
    QTest::newRow("newest scored as text")
        << QString() << QString("UPDATE history SET H_SCORE='forty' WHERE H_SCORE=40")
        << (exam + QStringList{"80 of 100, Pass", "", "net.vexam"});
    // With no sound record left the row reads as if nothing had been graded.
    QTest::newRow("every record unsound")
        << QString() << QString("UPDATE history SET H_SCORE=-1") << (exam + QStringList{"none yet", "", "net.vexam"});
    // A history that cannot be read is named as such; the exam itself still shows its title, code
    // and count.
    QTest::newRow("history not a table file")
        << QString() << QString("TEXT") << (exam + QStringList{"history cannot be read", "", "net.vexam"});
    // With no definition table the row takes TSA-410 for title and code and shows the score on a
    // scale of 1000.
    QTest::newRow("a bank without a definition")
        << QString("DROP TABLE exam_definition") << QString()
        << QStringList{"TSA-410", "TSA-410", "6", "40 of 1000, Fail", "", "net.vexam"};
    // "PROBLEM" is replaced in the test by the reader's own message, because its wording comes
    // from SQLite. A broken exam file leaves every column empty except the problem and the file
    // name.
    QTest::newRow("not an exam") << QString("TEXT") << QString() << QStringList{"PROBLEM", "", "", "", "", "net.vexam"};
    // A pass mark out of range gives this fixed message in the title column.
    QTest::newRow("a negative pass mark")
        << QString("UPDATE exam_definition SET value=-70 WHERE name='required_score'") << QString()
        << QStringList{"net.vexam is not a usable exam: the required score -70 is not between 1 and 100.",
                       "",
                       "",
                       "",
                       "",
                       "net.vexam"};
    QTest::newRow("no questions table") << QString("DROP TABLE veldra") << QString()
                                        << QStringList{"PROBLEM", "", "", "", "", "net.vexam"};
}

void TestExamLibrary::rowsOfAnExam()
{
    QFETCH(QString, examSql);
    QFETCH(QString, historySql);
    QFETCH(QStringList, texts);
    ProgramUnderTest program;
    const QString file = putInLibrary("net.vexam", examNamed("Networking"));
    // The order matters: the exam file is still intact when the history is written, so
    // `writeHistory` uses its definition, and only afterwards is the exam file spoiled.
    if (historySql == "TEXT")
        writeText(examHistoryFile(file), "Hello, world\n");
    else if (historySql != "NONE")
        writeHistory(libraryExamFile(file, examNamed("Networking")), {{Now.addDays(-2), 80}, {Now.addDays(-1), 40}});
    // The markers are no SQL, so they are left out here.
    if (!historySql.isEmpty() && historySql != "TEXT" && historySql != "NONE")
        runSql(examHistoryFile(file), historySql);
    if (examSql == "TEXT")
        writeText(file, "Hello, world\n");
    else if (!examSql.isEmpty())
        runSql(file, examSql);

    // Dates in the history are judged against Now, not the real clock.
    const LibraryExam exam = libraryExam(file, Now);
    QCOMPARE(exam.file, file);
    QVERIFY(!exam.shipped);
    // In every expected row here the fifth column, the due count, is left empty by `libraryTexts`.
    const QStringList shown = libraryTexts(exam, QString());
    // Checks that the problem names the file, then puts it in the expected row, so the rest of the
    // row is still compared exactly.
    if (texts[0] == "PROBLEM") {
        // SQLite's own words; the message names the file.
        QVERIFY2(!exam.problem.isEmpty() && exam.problem.contains("net.vexam"), qPrintable(exam.problem));
        texts[0] = exam.problem;
    }
    QCOMPARE(shown, texts);
}

void TestExamLibrary::programsExamFirstThenByTitle()
{
    ProgramUnderTest program;
    // No folder yet: the program's own exam alone.
    QCOMPARE(int(libraryExams(examsFolder(), Now).size()), 1);

    // Gives the program's own exam a score, so its row reads "900 of 1000, Pass".
    writeHistory(programExam(), {{Now.addDays(-3), 900}});
    putInLibrary("a.vexam", examNamed("Zulu", "Z"));
    putInLibrary("b.vexam", examNamed("alpha", "A"));
    writeText(libraryFile("c.vexam"), "not an exam");
    // What else lies there is no exam: histories, notes, a folder.
    writeText(libraryFile("a.vhist"), "");
    writeText(libraryFile("a.checked"), "");
    writeText(libraryFile("readme.txt"), "");
    QDir().mkpath(libraryFile("d.vexam"));

    // The expected order is the program's own first, then by title ignoring case. "alpha" comes
    // before "Zulu" although 'Z' sorts before 'a' by code, and Zulu's file, a.vexam, comes last,
    // so the order is not by file name.
    const std::vector<LibraryExam> exams = libraryExams(examsFolder(), Now);
    QStringList rows;
    for (const LibraryExam& exam : exams)
        rows << libraryTexts(exam, QString()).mid(1).join('|');
    QCOMPARE(rows, QStringList({"TSA-410|21|900 of 1000, Pass||", "A|6|none yet||b.vexam", "||||c.vexam",
                                "Z|6|none yet||a.vexam"}));
    QVERIFY(exams[0].shipped);
    QVERIFY(!exams[2].problem.isEmpty());
}

void TestExamLibrary::fileMenuLettersHeldOnce()
{
    ProgramUnderTest program;
    // The File menu is taken to be the first entry of the main menu bar.
    QMenu* file = windows().TestForm->MainMenu->actions().front()->menu();
    const std::multimap<QChar, QString> letters = menuLetters(file);
    QCOMPARE(heldTwice(letters), QStringList());
    QCOMPARE(letters.find('l')->second, QString("Exam &Library..."));

    putInLibrary("net.vexam", examNamed("Networking"));
    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        QVERIFY2(lettersHeldTwice(window).isEmpty(), qPrintable(lettersHeldTwice(window).join(", ")));
        QCOMPARE(window->examList->accessibleName(), QString("Exams"));
        // With the list as the label's buddy, the label's Alt letter moves focus to the list.
        QCOMPARE(window->listLabel->buddy(), window->examList);
    }));
}

void TestExamLibrary::opensAnExamFromTheKeyboardAndTheProgramsExamBack()
{
    ProgramUnderTest program;
    program.showExamWindow();
    putInLibrary("net.vexam", examNamed("Networking"));
    putInLibrary("zeta.vexam", examNamed("Zeta", "Z-1"));

    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        // The exam played is chosen at first.
        QCOMPARE(listedTitles(window->examList), QStringList({"TSA-410", "Networking", "Zeta"}));
        QCOMPARE(window->examList->currentItem()->text(0), QString("TSA-410"));
        QVERIFY(!window->openButton->isEnabled());
        window->examList->setFocus();
        // Two steps down from TSA-410 reach Zeta, the third row.
        QTest::keyClick(window->examList, Qt::Key_Down);
        QTest::keyClick(window->examList, Qt::Key_Down);
        QCOMPARE(window->examList->currentItem()->text(0), QString("Zeta"));
        QVERIFY(window->openButton->isEnabled());
        altKey(window, Qt::Key_O, window->openButton);
        // Opening an exam closes the dialog, and the window title then carries the exam's title
        // after a dash.
        QVERIFY(!window->isVisible());
    }));
    QVERIFY2(program.messages.isEmpty(), qPrintable(program.messages.join('\n')));
    QCOMPARE(currentExam().definition.title, QString("Zeta"));
    QCOMPARE(windows().TestForm->windowTitle(), QString("Veldra 4 \u2013 Zeta"));

    // Enter on a row opens it.
    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        QCOMPARE(window->examList->currentItem()->text(0), QString("Zeta"));
        window->examList->setFocus();
        // One step up from Zeta, which is chosen now because it is being played, reaches
        // Networking.
        QTest::keyClick(window->examList, Qt::Key_Up);
        QTest::keyClick(window->examList, Qt::Key_Return);
    }));
    QCOMPARE(currentExam().definition.title, QString("Networking"));

    // Back to the program's own, through the accessibility interface.
    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        window->examList->setCurrentItem(window->examList->topLevelItem(0));
        press(window->openButton);
    }));
    QVERIFY(currentExam().shipped);
    QCOMPARE(windows().TestForm->windowTitle(), QString("Veldra 4"));
    // Remembered for the next start as the program's own.
    destroyWindows();
    createWindows();
    QDir::setCurrent(program.folder.path());
    windows().openExamAtStart(QString());
    QVERIFY(currentExam().shipped);
    QVERIFY2(program.messages.isEmpty(), qPrintable(program.messages.join('\n')));
}

void TestExamLibrary::removesAnExamKeepingItsHistory_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<MsgButton>("answer");
    QTest::newRow("Alt+R, Yes") << true << MsgButton::Yes;
    QTest::newRow("pressed, Yes") << false << MsgButton::Yes;
    QTest::newRow("Alt+R, No") << true << MsgButton::No;
}

void TestExamLibrary::removesAnExamKeepingItsHistory()
{
    QFETCH(bool, byKeyboard);
    QFETCH(MsgButton, answer);
    ProgramUnderTest program;
    QTemporaryDir elsewhere;
    // The exam lies outside the library; opening it leaves its files in the library, as the
    // listing below shows.
    writeExamFile(elsewhere.filePath("net.vexam"), examQuestions(6, 3, 1), examNamed("Networking"));
    // Opened once and graded: its notes and its history lie beside it.
    windows().TestForm->openExamFile(elsewhere.filePath("net.vexam"));
    takeAndGrade(program, windows().TestForm->AllQAct, [](qint64) { return true; });
    windows().TestForm->Button3->click();
    windows().TestForm->openProgramExam();
    program.messages.clear();
    writeText(libraryFile("net.sections"), "noted");
    putInLibrary("zeta.vexam", examNamed("Zeta", "Z-1"));
    const QStringList before = QDir(examsFolder()).entryList(QDir::Files);
    // net.sections is written by the test itself, to show below that notes go with the exam.
    QCOMPARE(before, QStringList({"net.checked", "net.owner", "net.sections", "net.vexam", "net.vhist", "zeta.vexam"}));

    program.answers = {answer};
    QVERIFY(inLibrary(program, [&](TExamLibraryForm* window) {
        window->examList->setCurrentItem(window->examList->topLevelItem(1));
        // Every answer right today: none due yet.
        QTRY_COMPARE(rowTexts(window->examList, 1),
                     QStringList({"Networking", "NET-1", "6", "100 of 100, Pass", "0", "net.vexam"}));
        if (byKeyboard)
            altKey(window, Qt::Key_R, window->removeButton);
        else
            press(window->removeButton);
        // The dialog stays open after a removal, whatever the answer.
        QVERIFY(window->isVisible());
    }));
    QCOMPARE(program.messages.size(), 1);
    QCOMPARE(program.messages[0], QString("Remove the exam \"Networking\" (net.vexam) from your exams?\rIts score "
                                          "history is kept, and comes back when the exam is opened again."));
    // With No, every file is left as it was.
    if (answer == MsgButton::No) {
        QCOMPARE(QDir(examsFolder()).entryList(QDir::Files), before);
        return;
    }
    // Yes takes away the exam and its notes but keeps its history and the net.owner file.
    QCOMPARE(QDir(examsFolder()).entryList(QDir::Files), QStringList({"net.owner", "net.vhist", "zeta.vexam"}));
    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        QCOMPARE(listedTitles(window->examList), QStringList({"TSA-410", "Zeta"}));
    }));
    // Another exam in a file of the same name does not take that history for its own.
    QTemporaryDir other;
    writeExamFile(other.filePath("net.vexam"), examQuestions(4, 2, 1), examNamed("Radio", "RAD-1"));
    windows().TestForm->openExamFile(other.filePath("net.vexam"));
    // The history left behind is not given to a different exam of the same file name: the newcomer
    // is stored as "net 2.vexam".
    QCOMPARE(QFileInfo(currentExam().questionsFile).fileName(), QString("net 2.vexam"));
    // Taken in again, the exam finds its history.
    windows().TestForm->openExamFile(elsewhere.filePath("net.vexam"));
    // The first exam, opened again, takes back its own name, and the list shows its old score.
    QCOMPARE(QFileInfo(currentExam().questionsFile).fileName(), QString("net.vexam"));
    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        QCOMPARE(listedTitles(window->examList), QStringList({"TSA-410", "Networking", "Radio", "Zeta"}));
        QCOMPARE(rowTexts(window->examList, 1).at(3), QString("100 of 100, Pass"));
        QCOMPARE(rowTexts(window->examList, 2).at(3), QString("none yet"));
    }));
}

void TestExamLibrary::theExamPlayedAndTheProgramsOwnStay()
{
    ProgramUnderTest program;
    QTemporaryDir elsewhere;
    writeExamFile(elsewhere.filePath("net.vexam"), examQuestions(6, 3, 1), examNamed("Networking"));
    windows().TestForm->openExamFile(elsewhere.filePath("net.vexam"));
    // An unreadable file in the library, so the list has a row with a problem.
    writeText(libraryFile("bad.vexam"), "Hello, world\n");

    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        // The damaged file's row, titled by its problem, sorts before Networking.
        QCOMPARE(listedTitles(window->examList).mid(2), QStringList({"Networking"}));
        const QString problem = window->examList->topLevelItem(1)->text(0);
        QVERIFY2(problem.contains("bad.vexam"), qPrintable(problem));

        // The program's own: opened, never removed.
        window->examList->setCurrentItem(window->examList->topLevelItem(0));
        QVERIFY(window->openButton->isEnabled());
        // The program's own exam can be opened, since another one is being played, but it can
        // never be removed.
        QVERIFY(!window->removeButton->isEnabled());
        QCOMPARE(window->noteLabel->text(), QString("TSA-410 is the program's own exam: it is always here."));
        // A damaged file: named with its problem, never opened, taken out when asked.
        window->examList->setCurrentItem(window->examList->topLevelItem(1));
        QVERIFY(!window->openButton->isEnabled());
        QVERIFY(window->removeButton->isEnabled());
        QCOMPARE(window->noteLabel->text(), problem);
        // The exam played: not removed while it is.
        window->examList->setCurrentItem(window->examList->topLevelItem(2));
        QVERIFY(!window->openButton->isEnabled());
        QVERIFY(!window->removeButton->isEnabled());
        QCOMPARE(window->noteLabel->text(),
                 QString("This is the exam being played: it cannot be removed while it is."));
        // Alt+R on the played exam does nothing: the only message that follows is the one for
        // bad.vexam.
        altKey(window, Qt::Key_R, window->removeButton);

        window->examList->setCurrentItem(window->examList->topLevelItem(1));
        altKey(window, Qt::Key_R, window->removeButton);
        // After removal the next row, Networking, becomes the current one.
        QCOMPARE(listedTitles(window->examList), QStringList({"TSA-410", "Networking"}));
        QCOMPARE(window->examList->currentItem()->text(0), QString("Networking"));
    }));
    QCOMPARE(program.messages, QStringList("Remove the file \"bad.vexam\" from your exams?\rIts score history is kept, "
                                           "and comes back when the exam is opened again."));
    // Only bad.vexam went: Networking's files are untouched.
    QCOMPARE(QDir(examsFolder()).entryList(QDir::Files), QStringList({"net.checked", "net.sections", "net.vexam"}));
    // And never by a call from elsewhere either.
    QVERIFY_THROWS_EXCEPTION(VeldraError, removeFromLibrary(libraryFile("net.vexam")));
    QVERIFY_THROWS_EXCEPTION(VeldraError, removeFromLibrary(tableFile("veldra.DAT")));
    QVERIFY(QFileInfo::exists(libraryFile("net.vexam")));
    QVERIFY(QFileInfo::exists(tableFile("veldra.DAT")));
}

void TestExamLibrary::openWaitsForTheExamOnNow()
{
    ProgramUnderTest program;
    program.showExamWindow();
    putInLibrary("net.vexam", examNamed("Networking"));
    program.start(windows().TestForm->Action[0]);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    // The library can be looked at while an exam runs, but no other exam can be opened from the
    // menu.
    QVERIFY(windows().TestForm->examLibraryAction->isEnabled());
    QVERIFY(!windows().TestForm->openExamAction->isEnabled());

    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        window->examList->setCurrentItem(window->examList->topLevelItem(1));
        QVERIFY(!window->openButton->isEnabled());
        QCOMPARE(window->noteLabel->text(), QString("Another exam can be opened once the exam on now is ended."));
        // Neither Alt+O nor Enter opens the chosen exam while the other runs, and the running exam
        // is left as it was.
        altKey(window, Qt::Key_O, window->openButton);
        QVERIFY(window->isVisible());
        window->examList->setFocus();
        QTest::keyClick(window->examList, Qt::Key_Return);
        QVERIFY(window->isVisible());
    }));
    QVERIFY(currentExam().shipped);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
}

void TestExamLibrary::showFileOpensTheFolder()
{
    ProgramUnderTest program;
    putInLibrary("net.vexam", examNamed("Networking"));
    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        // Row 0, chosen at opening, is the program's own exam, so its folder is the one holding
        // veldra.DAT; row 1 then shows the exams folder, and both are recorded in that order.
        altKey(window, Qt::Key_S, window->showButton);
        window->examList->setCurrentItem(window->examList->topLevelItem(1));
        press(window->showButton);
        QVERIFY(window->isVisible());
    }));
    QCOMPARE(program.shownFolders,
             QStringList({QFileInfo(tableFile("veldra.DAT")).absolutePath(), QDir(examsFolder()).absolutePath()}));

    // A desktop without a file manager: said so, with the folder.
    ProgramStartSeam::setFolderShower([](const QString&) { return false; });
    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        window->examList->setCurrentItem(window->examList->topLevelItem(1));
        altKey(window, Qt::Key_S, window->showButton);
    }));
    QCOMPARE(program.messages, QStringList(QString("The folder \"%1\" cannot be shown: no file manager opened it.")
                                               .arg(QDir::toNativeSeparators(examsFolder()))));
}

void TestExamLibrary::dueCountedForEveryExam()
{
    ProgramUnderTest program;
    const QString net = putInLibrary("net.vexam", examNamed("Networking"));
    ClockSeam::setNow(QDateTime(QDate(2026, 3, 2), QTime(10, 0)).toMSecsSinceEpoch());
    // Before any exam: none due, and nothing made for the look.
    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        QCOMPARE(rowTexts(window->examList, 0).at(DueColumn), QString("0"));
        // The second row's due count is waited for, as it may arrive later than the first.
        QTRY_COMPARE(rowTexts(window->examList, 1).at(DueColumn), QString("0"));
    }));
    // Looking at the due counts creates no history file for either exam.
    QVERIFY(!QFileInfo::exists(tableFile("history.DAT")));
    QVERIFY(!QFileInfo::exists(examHistoryFile(net)));

    // An exam graded on each: the one of the exam played now, the other's read aside.
    windows().TestForm->openExamFile(net);
    // Networking has 6 questions, of which 4 (3 to 6) are right, shown as "67 of 100".
    takeAndGrade(program, windows().TestForm->AllQAct, [](qint64 question) { return question > 2; });
    windows().TestForm->Button3->click();
    windows().TestForm->openProgramExam();
    // The program's own exam has 21 questions, of which 14 (8 to 21) are right, shown as "667 of
    // 1000".
    takeAndGrade(program, windows().TestForm->AllQAct, [](qint64 question) { return question > 7; });
    windows().TestForm->Button3->click();
    // A month later every question answered has fallen due.
    ClockSeam::setNow(QDateTime(QDate(2026, 4, 2), QTime(10, 0)).toMSecsSinceEpoch());
    QVERIFY(inLibrary(program, [](TExamLibraryForm* window) {
        // After a month the due counts equal the counts of questions answered: 21 and 6.
        QCOMPARE(rowTexts(window->examList, 0),
                 QStringList({"TSA-410", "TSA-410", "21", "667 of 1000, Fail", "21", ""}));
        QTRY_COMPARE(rowTexts(window->examList, 1),
                     QStringList({"Networking", "NET-1", "6", "67 of 100, Fail", "6", "net.vexam"}));
        // Read aside, and given back: the exam played is TSA-410 still.
        QVERIFY(currentExam().shipped);
    }));
    QVERIFY(currentExam().shipped);
}

QTEST_MAIN(TestExamLibrary)
#include "tst_examlibrary.moc"
