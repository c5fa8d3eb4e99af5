/*
 * Checks the note window opened from an exam item: editing, saving, cancelling and leaving it, and
 * where a saved note ends up in the bank file. NoteExam starts practice exam B over a bank whose
 * questions already carry notes. openNote replaces the program's modal hook so the window is
 * shown, driven by the test's callback, then closed. Results are read back through the window, the
 * exam's current record and a separate Table on the bank file.
 */
#include "exam/TestForm.h"
#include "fixtures/BankNotes.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/NoteUnit.h"
#include "platform/DBMemo.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Registered so a list of questions can serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<TestQuestion>)

namespace {

// 21 questions; exam B holds 2, 9 and 16, each with an earlier note naming it.
std::vector<TestQuestion> notedBank()
{
    std::vector<TestQuestion> bank = sampleQuestions(21);
    for (TestQuestion& q : bank)
        q.memo = QString("earlier %1").arg(q.id);
    return bank;
}

// A Table of its own, apart from the exam's, shows what reached the file; the record number taken
// is the question id.
QString bankMemoOnDisk(int id)
{
    Table t;
    t.setSession(&testSession());
    t.setTableName("veldra.DAT");
    t.open();
    t.setRecNo(id);
    return t.fieldByName("U_MEMO").asString();
}

int currentQuestion()
{
    return int(windows().TestForm->session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger());
}

// Writes these questions over the bank's file in place, as copying another file over it would,
// while the exam has it open.
void overwriteBank(std::vector<TestQuestion> questions)
{
    // The block ends the other folder and its file once their bytes are read.
    QByteArray bytes;
    {
        ProgramFolder other;
        other.writeBank(std::move(questions));
        QFile written(other.file("veldra.DAT"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        bytes = written.readAll();
    }
    QFile bank("veldra.DAT");
    // Truncating and writing keeps the file the exam holds open instead of replacing it.
    QVERIFY(bank.open(QIODevice::ReadWrite | QIODevice::Truncate));
    QCOMPARE(bank.write(bytes), bytes.size());
}

struct NoteExam {
    explicit NoteExam(std::vector<TestQuestion> bank = notedBank()) : program(std::move(bank))
    {
        program.showExamWindow();
        program.start(windows().TestForm->Action[1]); // practice exam B, the bank filtered on it
    }

    // Opens the note window as "&Note" does and does what the test wants while it is up; the
    // window is then closed by its close box unless the test closed it.
    void openNote(const std::function<void()>& whileShown)
    {
        // Every other modal window is answered OK unseen. The note window is shown and events are
        // processed so it is filled before the callback runs.
        program.modal = [whileShown](QDialog* window) {
            if (window != windows().NoteForm)
                return ModalResult::OK;
            window->show();
            QApplication::processEvents();
            whileShown();
            // The callback may already have closed it, by Exit, Esc or the close box.
            if (window->isVisible())
                window->close();
            return ModalResult::Cancel;
        };
        // Clicking the exam's Note button opens the window by the program's own path.
        windows().TestForm->NoteButton->click();
    }

    static void type(const QString& text)
    {
        // Moving to the end first makes typed text add to the existing note; typeOver selects all
        // so that typing replaces it.
        windows().NoteForm->DBMemo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(windows().NoteForm->DBMemo1, text);
    }

    static void typeOver(const QString& text)
    {
        windows().NoteForm->DBMemo1->selectAll();
        QTest::keyClicks(windows().NoteForm->DBMemo1, text);
    }

    // "Save Note" and "Cancel" go together: both (2) or neither (0); 1 is a fault.
    static int enabledButtons()
    {
        return int(windows().NoteForm->Button1->isEnabled()) + int(windows().NoteForm->Button2->isEnabled());
    }

    ProgramUnderTest program;
};

} // namespace

class TestNotes : public QObject {
    Q_OBJECT

private slots:
    void windowShowsTheItemAndItsNote();
    void savedNoteIsOnDiskAndComesBack();
    void unsavedNoteIsDropped_data();
    void unsavedNoteIsDropped();
    void cancelRestoresTheStoredNote();
    void emptiedNoteIsSavedEmpty();
    void noteReachesItsQuestionUnderTheFilter();
    void savedNoteIsInLaterExams();
    void itemIsNotLaidOutAgainWhileTheWindowIsOpen();
    void storeErrorKeepsTheWindowAsItWas();
    void bankOverwrittenDuringTheExam_data();
    void bankOverwrittenDuringTheExam();
};

void TestNotes::windowShowsTheItemAndItsNote()
{
    NoteExam exam;
    const int id = currentQuestion();
    exam.openNote([&] {
        QCOMPARE(windows().NoteForm->windowTitle(), QString("Tessarin"));
        QCOMPARE(windows().NoteForm->Label2->text(), QString("Practice Exam B,  Item ID: %1").arg(id));
        // On opening, the note shows its stored text and Save and Cancel are off, while Exit stays
        // on.
        QCOMPARE(windows().NoteForm->DBMemo1->toPlainText(), QString("earlier %1").arg(id));
        QCOMPARE(NoteExam::enabledButtons(), 0);
        QVERIFY(windows().NoteForm->Button3->isEnabled());
    });
    // The item line puts two spaces between the exam title and the item id.
    QCOMPARE(noteItemLine("Practice Exam B", 137), QString("Practice Exam B,  Item ID: 137"));
}

void TestNotes::savedNoteIsOnDiskAndComesBack()
{
    NoteExam exam;
    const int id = currentQuestion();
    const QString note = QString("earlier %1 & <b>more</b>\nsecond line").arg(id);
    exam.openNote([&] {
        NoteExam::type(" & <b>more</b>");
        // Return in the memo becomes the newline in the expected note.
        QTest::keyClick(windows().NoteForm->DBMemo1, Qt::Key_Return);
        NoteExam::type("second line");
        QCOMPARE(NoteExam::enabledButtons(), 2);
        windows().NoteForm->Button1->click();
        QCOMPARE(NoteExam::enabledButtons(), 0);
        QVERIFY(windows().NoteForm->isVisible()); // the window stays open after saving
        // On disk when Save returns: another connection reads it.
        QCOMPARE(bankMemoOnDisk(id), note);
    });
    // After saving, no message was shown, and the note comes back both in a reopened window and in
    // the exam's current record.
    QVERIFY(exam.program.messages.isEmpty());
    exam.openNote([&] { QCOMPARE(windows().NoteForm->DBMemo1->toPlainText(), note); });
    QCOMPARE(windows().TestForm->session.dtCurrentSet.fieldByName("U_MEMO").asString(), note);
}

void TestNotes::unsavedNoteIsDropped_data()
{
    QTest::addColumn<QString>("how");
    // The three ways of leaving without saving must each discard the typed text.
    QTest::newRow("Exit") << "exit";
    QTest::newRow("close box") << "close";
    QTest::newRow("Esc") << "esc";
}

void TestNotes::unsavedNoteIsDropped()
{
    QFETCH(QString, how);
    NoteExam exam;
    const int id = currentQuestion();
    exam.openNote([&] {
        NoteExam::type(" typed");
        if (how == "exit")
            windows().NoteForm->Button3->click();
        else if (how == "close")
            windows().NoteForm->close();
        else
            QTest::keyClick(windows().NoteForm->DBMemo1, Qt::Key_Escape);
        QVERIFY(!windows().NoteForm->isVisible());
    });
    // The exam's set is back in Browse, with no edit left pending.
    QCOMPARE(windows().TestForm->session.dtCurrentSet.state(), TableState::Browse);
    exam.openNote([&] {
        QCOMPARE(windows().NoteForm->DBMemo1->toPlainText(), QString("earlier %1").arg(id));
        QCOMPARE(NoteExam::enabledButtons(), 0);
    });
    // Moving on does not write the dropped text either.
    windows().TestForm->NextButton->click();
    // Returning to item 1 reads the question's record again.
    windows().TestForm->session.dtCurrentSet.setRecNo(1);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.fieldByName("U_MEMO").asString(), QString("earlier %1").arg(id));
    QCOMPARE(bankMemoOnDisk(id), QString("earlier %1").arg(id));
}

void TestNotes::cancelRestoresTheStoredNote()
{
    NoteExam exam;
    const int id = currentQuestion();
    exam.openNote([&] {
        NoteExam::type(" typed");
        // Cancel puts the stored note back without closing the window, so only the later "!" is
        // saved.
        windows().NoteForm->Button2->click();
        QCOMPARE(windows().NoteForm->DBMemo1->toPlainText(), QString("earlier %1").arg(id));
        QCOMPARE(NoteExam::enabledButtons(), 0);
        NoteExam::type("!");
        QCOMPARE(NoteExam::enabledButtons(), 2);
        windows().NoteForm->Button1->click();
    });
    QCOMPARE(bankMemoOnDisk(id), QString("earlier %1!").arg(id));
}

void TestNotes::emptiedNoteIsSavedEmpty()
{
    NoteExam exam;
    const int id = currentQuestion();
    exam.openNote([&] {
        windows().NoteForm->DBMemo1->selectAll();
        // Emptying the memo counts as a change, and saving stores an empty note instead of keeping
        // the old one.
        QTest::keyClick(windows().NoteForm->DBMemo1, Qt::Key_Delete);
        QCOMPARE(NoteExam::enabledButtons(), 2);
        windows().NoteForm->Button1->click();
    });
    QCOMPARE(bankMemoOnDisk(id), QString());
    QCOMPARE(windows().TestForm->session.dtCurrentSet.fieldByName("U_MEMO").asString(), QString());
}

void TestNotes::noteReachesItsQuestionUnderTheFilter()
{
    NoteExam exam;
    // The question set is filtered to exam B, so item numbers differ from question ids, yet each
    // note must still reach its own question.
    QVERIFY(windows().TestForm->session.dtQSet.filtered());
    // Save a note on every item of exam B; each lands on its own question and nowhere else.
    QList<int> ids;
    for (int item = 1; item <= windows().TestForm->session.ItemCount; ++item) {
        windows().TestForm->session.dtCurrentSet.setRecNo(item);
        const int id = currentQuestion();
        ids << id;
        exam.openNote([&] {
            NoteExam::typeOver(QString("note on %1").arg(id));
            windows().NoteForm->Button1->click();
        });
    }
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<int>{2, 9, 16}));
    // Every question outside exam B keeps its earlier note.
    for (int id = 1; id <= 21; ++id)
        QCOMPARE(bankMemoOnDisk(id), ids.contains(id) ? QString("note on %1").arg(id) : QString("earlier %1").arg(id));
}

void TestNotes::savedNoteIsInLaterExams()
{
    auto exam = std::make_unique<NoteExam>();
    const int id = currentQuestion();
    exam->openNote([&] {
        NoteExam::typeOver("kept");
        windows().NoteForm->Button1->click();
    });
    // The exam is closed before the windows are torn down.
    windows().TestForm->CloseCurrentExam();

    // Every window made again over the same folder, as a restart would.
    destroyWindows();
    createWindows();
    // The bank is read by a relative file name, so the folder is set to the program's before
    // starting again.
    QDir::setCurrent(exam->program.folder.path());
    // Both exam B and the set of all questions must show the saved note.
    for (QAction* start : {windows().TestForm->Action[1], windows().TestForm->AllQAct}) {
        exam->program.showExamWindow();
        exam->program.start(start);
        QVERIFY(windows().TestForm->session.ExamMode == ExamRunning);
        bool found = false;
        for (int item = 1; item <= windows().TestForm->session.ItemCount; ++item) {
            windows().TestForm->session.dtCurrentSet.setRecNo(item);
            // Only the item holding the noted question is checked, and found proves it was in each
            // set.
            if (currentQuestion() != id)
                continue;
            found = true;
            QCOMPARE(windows().TestForm->session.dtCurrentSet.fieldByName("U_MEMO").asString(), QString("kept"));
            exam->openNote([&] { QCOMPARE(windows().NoteForm->DBMemo1->toPlainText(), QString("kept")); });
        }
        QVERIFY(found);
        windows().TestForm->CloseCurrentExam();
    }
}

void TestNotes::itemIsNotLaidOutAgainWhileTheWindowIsOpen()
{
    NoteExam exam;
    windows().TestForm->NextButton->click();
    const int recNo = windows().TestForm->session.dtCurrentSet.recNo();
    // The header is written by every layout of the item; a mark on it shows whether one happened.
    windows().TestForm->Label1->setText("unchanged");
    // Cancel, Save and plain typing are all done while the window is up; none of them may lay out
    // the exam item again or move it off its record.
    exam.openNote([&] {
        NoteExam::type(" a");
        windows().NoteForm->Button2->click();
        NoteExam::type(" b");
        windows().NoteForm->Button1->click();
        NoteExam::type(" c");
    });
    QCOMPARE(windows().TestForm->Label1->text(), QString("unchanged"));
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), recNo);
}

void TestNotes::storeErrorKeepsTheWindowAsItWas()
{
    NoteExam exam;
    const int id = currentQuestion();
    exam.openNote([&] {
        NoteExam::type(" locked out");
        // Another user of the bank holds it for itself while the note is saved.
        auto other = std::make_unique<Table>();
        other->setSession(&testSession());
        other->setTableName("veldra.DAT");
        other->setExclusive(true);
        other->open();
        windows().NoteForm->Button1->click();
        // A failed save shows one message naming the file. It leaves the window open with the edit
        // and both buttons on, so the save can be tried again.
        QCOMPARE(exam.program.messages.size(), 1);
        QVERIFY(exam.program.messages[0].contains("veldra.DAT"));
        QVERIFY(windows().NoteForm->isVisible());
        QCOMPARE(NoteExam::enabledButtons(), 2);
        // The question set is left in Browse, not stuck in an edit.
        QCOMPARE(windows().TestForm->session.dtQSet.state(), TableState::Browse);
        QCOMPARE(windows().NoteForm->DBMemo1->toPlainText(), QString("earlier %1 locked out").arg(id));
        // Once the lock is released, the same text saves and the buttons turn off.
        other.reset();
        windows().NoteForm->Button1->click();
        QCOMPARE(NoteExam::enabledButtons(), 0);
    });
    // No second message came from the successful save.
    QCOMPARE(exam.program.messages.size(), 1);
    QCOMPARE(bankMemoOnDisk(id), QString("earlier %1 locked out").arg(id));
}

void TestNotes::bankOverwrittenDuringTheExam_data()
{
    QTest::addColumn<std::vector<TestQuestion>>("replacement");
    QTest::addColumn<bool>("saved");
    std::vector<TestQuestion> others = sampleQuestions(21);
    for (TestQuestion& q : others)
        q.text = QString("Another question %1").arg(q.id);
    // Different text at the same numbers and a bank without the question both refuse the save;
    // only the same questions again accept it.
    QTest::newRow("other questions at the same numbers") << others << false;
    QTest::newRow("the question gone") << sampleQuestions(1) << false;
    QTest::newRow("the same questions again") << notedBank() << true;
}

void TestNotes::bankOverwrittenDuringTheExam()
{
    QFETCH(std::vector<TestQuestion>, replacement);
    QFETCH(bool, saved);
    NoteExam exam;
    const int id = currentQuestion();
    const QString note = QString("earlier %1 and more").arg(id);
    exam.openNote([&] {
        NoteExam::type(" and more");
        // The file is rewritten after typing, while the window is open, just before Save.
        overwriteBank(replacement);
        windows().NoteForm->Button1->click();
        QVERIFY(windows().NoteForm->isVisible());
        QCOMPARE(windows().TestForm->session.dtQSet.state(), TableState::Browse);
        // A refused save keeps both buttons on; an accepted one turns them off.
        QCOMPARE(NoteExam::enabledButtons(), saved ? 0 : 2);
    });
    const BankNotes notes = notesIn("veldra.DAT");
    if (saved) {
        QVERIFY(exam.program.messages.isEmpty());
        QCOMPARE(notes.at(id), note);
        return;
    }
    QCOMPARE(exam.program.messages.size(), 1);
    // The message must start with the bank's name, and QVERIFY2 prints the whole message on
    // failure.
    QVERIFY2(exam.program.messages[0].startsWith("The note was not saved in the question bank \"veldra.DAT\""),
             qPrintable(exam.program.messages[0]));
    // The note must have landed on no question at all.
    for (const auto& [question, memo] : notes)
        QVERIFY2(memo != note, qPrintable(QString("the note landed on question %1").arg(question)));
    // The exam's record still holds the typed note even though the file did not get it.
    QCOMPARE(windows().TestForm->session.dtCurrentSet.fieldByName("U_MEMO").asString(), note);
}

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
