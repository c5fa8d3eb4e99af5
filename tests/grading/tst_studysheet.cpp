/*
 * Tests the study sheet printed from the review window for the items a graded exam got wrong or
 * that were marked. The helpers studyItemHeading and studyItemText are checked directly on
 * hand-built StudyItem values. The other tests run a whole exam through SheetExam: take answers,
 * marks and grades, then printSheet opens the review window and presses its study sheet button. A
 * DialogSeam print answerer writes the sheet to a PDF in a temporary folder. The PDF is read back
 * through pdfInfo, pdfText and pdfPage for page count, wording, page numbering, pictures and the
 * header's date.
 */
#include "exam/TestForm.h"
#include "fixtures/AltLetters.h"
#include "fixtures/Pdf.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"
#include "grading/StudySheet.h"
#include "platform/Clock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Practice exam A: questions 1, 8 and 15, keyed b; question 8 carries a note.
std::vector<TestQuestion> sheetBank()
{
    std::vector<TestQuestion> bank = sampleQuestions(21);
    for (TestQuestion& q : bank) {
        // The ampersand and tags must print literally, as the missed-item test checks.
        q.text = QStringLiteral("What does question %1 & <b>ask</b>?").arg(q.id);
        // Answer c is empty, so the sheet gives no line for letter c.
        q.answers = QStringList{"first", "second", "", "fourth"};
        q.explanation = QStringLiteral("Because of reason %1.").arg(q.id);
    }
    // Index 7 holds question 8, the only item with a note.
    bank[7].memo = QStringLiteral("Remember the <i>eighth</i>.");
    return bank;
}

struct SheetExam {
    // The default argument builds a fresh bank for each fixture.
    explicit SheetExam(std::vector<TestQuestion> bank = sheetBank()) : program(std::move(bank))
    {
        program.showExamWindow();
        // The answerer counts dialogs, sends output to pdf and records the document name. It
        // confirms every time.
        DialogSeam::setPrintAnswerer([this](QPrinter* printer) {
            ++dialogs;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            docName = printer->docName();
            return true;
        });
    }

    // Answers each item as answer(question) says (radio button 0 to 5, -1 none), marks those
    // marked(question) picks, grades and views the answers.
    void take(QAction* start, const std::function<int(qint64)>& answer,
              const std::function<bool(qint64)>& marked = [](qint64) { return false; })
    {
        program.start(start);
        for (int i = 0; i < windows().TestForm->session.ItemCount; ++i) {
            // The question number is read from the current record, so answer and marked decide by
            // question rather than by position in the shuffle.
            const qint64 question = windows().TestForm->session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger();
            // A negative choice leaves the item unanswered.
            if (answer(question) >= 0)
                windows().TestForm->RadioButton[answer(question)]->click();
            if (marked(question))
                windows().TestForm->MarkBox->click();
            windows().TestForm->NextButton->click();
        }
        // When the score window comes up, the hook presses BitBtn1, which takes the exam into
        // review.
        program.modal = [](QDialog* window) {
            if (window == windows().ScoreForm)
                windows().ScoreForm->BitBtn1->click();
            return ModalResult::OK;
        };
        windows().TestForm->GradeButton->click();
    }

    // Opens "Items &Review" and presses "Print Study &Sheet..." there.
    void printSheet()
    {
        program.modal = [this](QDialog* window) {
            return operate(window, [this] {
                // twice collects what lettersHeldTwice reports for the review window. The tests
                // require it to be empty.
                twice = lettersHeldTwice(windows().ReviewForm);
                buttonShown = windows().ReviewForm->studySheetButton->isVisible();
                // No caption of the row is cut short.
                const QList<QWidget*> row{windows().ReviewForm->studySheetButton, windows().ReviewForm->retakeButton,
                                          windows().ReviewForm->showBox};
                // A visible widget narrower than its size hint would clip its caption. It is
                // recorded by its text property or, lacking one, its accessible name.
                for (QWidget* w : row)
                    if (w->isVisible() && w->width() < w->sizeHint().width())
                        cutShort << (w->property("text").isValid() ? w->property("text").toString() : w->accessibleName());
                // The button is clicked only when visible, so during an exam nothing is printed
                // and notDuringTheExam can see the button stay hidden.
                if (buttonShown)
                    windows().ReviewForm->studySheetButton->click();
            });
        };
        windows().TestForm->Button1->click();
    }

    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir must stay above pdf, whose path is
    // built from it.
    QString pdf = dir.filePath("sheet.pdf");
    int dialogs = 0;
    QString docName;
    QStringList twice;
    QStringList cutShort;
    bool buttonShown = false;
    ProgramUnderTest program;
};

int pages(const QString& pdf)
{
    const QString info = pdfInfo(pdf);
    const qsizetype at = info.indexOf("Pages:");
    // pdfInfo's "Pages:" line, cut to the rest of that line and trimmed: "Pages:     3" gives 3.
    // Without such a line the result is 0.
    return at < 0 ? 0 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

QString oneLine(QString text)
{
    // Form feeds become spaces before simplifying, so text broken across pages or lines still
    // matches a one-line string.
    return text.replace('\f', ' ').simplified();
}

} // namespace

class TestStudySheet : public QObject {
    Q_OBJECT

private slots:
    void headings_data();
    void headings();
    void answersNameKeyAndChoice();
    void otherKindsNameTheAnswerAndTheKey_data();
    void otherKindsNameTheAnswerAndTheKey();
    void missedAndMarkedItemsPrinted();
    void sheetRunsOverAsManyPagesAsItNeeds();
    void exhibitsPrintedWithTheirItem();
    void headerDatedWhenGraded();
    void nothingMissedNothingPrinted();
    void notDuringTheExam();
};

void TestStudySheet::headings_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("heading");
    QTest::newRow("missed") << true << false << false << "Item 4, Connectivity: answered incorrectly";
    QTest::newRow("unanswered, marked") << false << false << true << "Item 4, Connectivity: not answered, marked";
    QTest::newRow("right, marked") << true << true << true << "Item 4, Connectivity: answered correctly, marked";
}

void TestStudySheet::headings()
{
    QFETCH(bool, answered);
    QFETCH(bool, correct);
    QFETCH(bool, marked);
    QFETCH(QString, heading);
    StudyItem item;
    item.item = 4;
    item.section = 4;
    // Choosing any one slot makes the item answered; false gives the "not answered" heading.
    item.chosen[2] = answered;
    item.correct = correct;
    item.marked = marked;
    QCOMPARE(studyItemHeading(item), heading);
}

void TestStudySheet::answersNameKeyAndChoice()
{
    StudyItem item;
    item.question = QStringLiteral("Which?");
    // Empty answers c, e and f get no line. Each printed letter carries tags for key and choice,
    // both where they coincide.
    item.answers = {"one", "two", "", "four", "", ""};
    item.key = {false, true, false, true, false, false};
    item.chosen = {true, true, false, false, false, false};
    item.explanation = QStringLiteral("So.");
    QCOMPARE(studyItemText(item), (QStringList{"Which?", "", "a.  one   [your answer]",
                                               "b.  two   [correct answer, your answer]", "d.  four   [correct answer]",
                                               "", "Explanation: So."}));
    item.note = QStringLiteral("Mine.");
    QCOMPARE(studyItemText(item).last(), QStringLiteral("Note: Mine."));
    // Feedback on an answer follows that answer.
    item.feedback[0] = QStringLiteral("One is too few.");
    // Feedback on c is dropped with its missing answer. mid(2, 3) takes the three lines after the
    // question and the blank line.
    item.feedback[2] = QStringLiteral("Not shown: there is no answer c.");
    QCOMPARE(studyItemText(item).mid(2, 3),
             (QStringList{"a.  one   [your answer]", "      Feedback: One is too few.",
                          "b.  two   [correct answer, your answer]"}));
}

void TestStudySheet::otherKindsNameTheAnswerAndTheKey_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("lines");
    const QString matchKey = R"({"pairs":[{"left":"Cat","right":"Meow"},{"left":"Dog","right":"Woof"}]})";
    QTest::newRow("short answer") << "shortanswer"
                                  << R"({"accepted":["Paris","Paris*"]})"
                                  << "London"
                                  << "Item 2, Installation and Configuration: answered incorrectly"
                                  << QStringList{"Your answer: London", "Correct answer: Paris or Paris*"};
    // A response of only a space counts as no answer.
    QTest::newRow("numerical, blank") << "numerical"
                                      << R"({"values":[{"value":2,"tolerance":0.5}]})"
                                      << " "
                                      << "Item 2, Installation and Configuration: not answered"
                                      << QStringList{"Your answer: no answer", "Correct answer: 2 ± 0.5"};
    // "1,-1" pairs Cat with right-hand entry 1, Woof, and leaves Dog unpaired, so 0 of 2 match.
    QTest::newRow("matching") << "matching" << matchKey << "1,-1"
                              << "Item 2, Installation and Configuration: answered incorrectly"
                              << QStringList{"Your answer: matched 0 of 2", "      Cat → Woof", "      Dog → (none)",
                                             "Correct answer: Cat → Meow; Dog → Woof"};
    // "1,0" lists the entries at positions 1 and 0, giving b then a.
    QTest::newRow("ordering") << "ordering"
                              << R"({"order":["a","b"]})"
                              << "1,0"
                              << "Item 2, Installation and Configuration: answered incorrectly"
                              << QStringList{"Your answer: 1. b; 2. a", "Correct answer: 1. a; 2. b"};
}

void TestStudySheet::otherKindsNameTheAnswerAndTheKey()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QString, response);
    QFETCH(QString, heading);
    QFETCH(QStringList, lines);
    StudyItem item;
    item.item = 2;
    item.section = 2;
    item.question = QStringLiteral("Which?");
    // The row's key text is parsed for its kind. The test takes both the kind lookup and the parse
    // to succeed.
    item.kindKey = std::make_shared<const ItemKey>(*keyFromText(*itemKindFromName(kind), key));
    item.response = response;
    item.explanation = QStringLiteral("So.");
    QCOMPARE(studyItemHeading(item), heading);
    // No answer slots a and b: the item has none.
    const QStringList expected = QStringList{"Which?", ""} + lines + QStringList{"", "Explanation: So."};
    QCOMPARE(studyItemText(item), expected);
}

void TestStudySheet::missedAndMarkedItemsPrinted()
{
    SheetExam exam;
    // 1 missed, 8 right and marked, 15 right.
    exam.take(
        windows().TestForm->Action[0], [](qint64 q) { return q == 1 ? 0 : 1; }, [](qint64 q) { return q == 8; });
    exam.printSheet();
    QVERIFY(exam.buttonShown);
    QVERIFY2(exam.twice.isEmpty(), qPrintable(exam.twice.join(", ")));
    QVERIFY2(exam.cutShort.isEmpty(), qPrintable(exam.cutShort.join(", ")));
    QCOMPARE(exam.dialogs, 1);
    QCOMPARE(exam.docName, QStringLiteral("Study Sheet"));
    // The two printed items fit on a single page.
    QCOMPARE(pages(exam.pdf), 1);
    const QString text = oneLine(pdfText(exam.pdf));
    QVERIFY2(text.contains(QStringLiteral("What does question 1 & <b>ask</b>?")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("a. first [your answer]")));
    QVERIFY(text.contains(QStringLiteral("b. second [correct answer]")));
    QVERIFY(text.contains(QStringLiteral("Explanation: Because of reason 1.")));
    QVERIFY(text.contains(QStringLiteral("What does question 8 & <b>ask</b>?")));
    QVERIFY(text.contains(QStringLiteral("answered correctly, marked")));
    QVERIFY(text.contains(QStringLiteral("b. second [correct answer, your answer]")));
    QVERIFY(text.contains(QStringLiteral("Note: Remember the <i>eighth</i>.")));
    // Question 15 is right and unmarked, so it is left out.
    QVERIFY(!text.contains(QStringLiteral("question 15")));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
    // The item on screen stays where it was.
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 1);
}

void TestStudySheet::sheetRunsOverAsManyPagesAsItNeeds()
{
    // Every question of "All Questions" missed; one of them longer than a page.
    std::vector<TestQuestion> bank = sampleQuestions(30);
    // Every question gets 120 words between Start and End markers, so lost text at a page break
    // shows as a missing marker.
    for (TestQuestion& q : bank) {
        QStringList words;
        for (int w = 0; w < 120; ++w)
            words << QStringLiteral("word%1").arg(w);
        q.text = QStringLiteral("Start%1 ").arg(q.id) + words.join(' ') + QStringLiteral(" End%1").arg(q.id);
        q.explanation = QStringLiteral("Explained %1.").arg(q.id);
    }
    QStringList many;
    for (int w = 0; w < 1500; ++w)
        many << QStringLiteral("long%1").arg(w);
    // Question 5 gets 1500 words, enough to run over more than one page.
    bank[4].text = QStringLiteral("Start5 ") + many.join(' ') + QStringLiteral(" End5");
    SheetExam exam(bank);
    exam.take(windows().TestForm->AllQAct, [](qint64) { return 0; });
    exam.printSheet();
    const int count = pages(exam.pdf);
    QVERIFY2(count >= 10, qPrintable(QString::number(count)));
    // SkipEmptyParts drops the empty piece after the last form feed, so the list holds one entry
    // per page.
    const QStringList pageTexts = pdfText(exam.pdf).split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), count);
    for (int n = 0; n < count; ++n)
        QVERIFY2(pageTexts[n].contains(QStringLiteral("Page %1 of %2").arg(n + 1).arg(count)), qPrintable(pageTexts[n]));
    // Nothing is lost at a page's foot: every question from its first word to its last, every explanation.
    const QString text = oneLine(pdfText(exam.pdf));
    for (int id = 1; id <= 30; ++id) {
        QVERIFY2(text.contains(QStringLiteral("Start%1 ").arg(id)), qPrintable(QString::number(id)));
        QVERIFY2(text.contains(QStringLiteral(" End%1").arg(id)), qPrintable(QString::number(id)));
        QVERIFY2(text.contains(QStringLiteral("Explained %1.").arg(id)), qPrintable(QString::number(id)));
    }
    // Every 50th word of the long question, with a space on each side so "long5" cannot match
    // inside "long50".
    for (int w = 0; w < 1500; w += 50)
        QVERIFY2(text.contains(QStringLiteral(" long%1 ").arg(w)), qPrintable(QString::number(w)));
    // An item carried onto the next page is named again at its top, as continued; one that fits
    // on its page is not.
    int carried = 0;
    for (const QString& pageText : pageTexts) {
        // Text after the running title, so that only the page body is searched for a continuation.
        const QString body = oneLine(pageText).section(QStringLiteral("Study Sheet"), 1);
        if (body.contains(QStringLiteral(" (continued)")))
            ++carried;
    }
    // The long question forces at least two carried pages. The first page cannot be a
    // continuation, so fewer than all pages can be carried.
    QVERIFY2(carried >= 2, qPrintable(QString::number(carried)));
    QVERIFY2(carried < count, qPrintable(QString::number(carried)));
}

void TestStudySheet::exhibitsPrintedWithTheirItem()
{
    // Question 1 shows two pictures; question 8's picture is gone; question 15 is answered right.
    std::vector<TestQuestion> bank = sheetBank();
    bank[0].text = QStringLiteral("Refer to the exhibit.");
    bank[0].pict1 = QStringLiteral("red.png");
    bank[0].pict2 = QStringLiteral("blue.bmp");
    bank[7].pict1 = QStringLiteral("gone.png");
    bank[14].pict1 = QStringLiteral("red.png");
    SheetExam exam(bank);
    // Written into the program's folder before the exam starts. Question 8's file is never
    // created.
    const struct {
        const char* file;
        const char* format;
        QSize size;
        QColor colour;
    } pictures[] = {{"red.png", "PNG", {300, 150}, Qt::red}, {"blue.bmp", "BMP", {120, 240}, Qt::blue}};
    for (const auto& picture : pictures) {
        QImage image(picture.size, QImage::Format_RGB32);
        image.fill(picture.colour);
        QVERIFY(image.save(exam.program.folder.file(picture.file), picture.format));
    }
    // Question 15 is right, so its red.png is not printed. The red count then comes only from
    // question 1.
    exam.take(windows().TestForm->Action[0], [](qint64 q) { return q == 15 ? 1 : 0; });
    exam.printSheet();
    QCOMPARE(pages(exam.pdf), 1);
    const QString text = oneLine(pdfText(exam.pdf));
    QVERIFY2(text.contains(QStringLiteral("gone.png cannot be found.")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Refer to the exhibit.")));
    // Each picture printed once at its size on the screen (96 dots an inch), counted at 48.
    const QImage page = pdfPage(exam.pdf, 48);
    int red = 0, blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The strict thresholds count only solid colour, leaving out anti-aliased edges and
            // text.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    // At 96 dots an inch rendered at 48, the 300×150 red picture covers 150×75 = 11250 pixels,
    // accepted between 9000 and 13500. The blue picture gives 60×120 = 7200, accepted between 5760
    // and 8640.
    QVERIFY2(red > 150 * 75 * 8 / 10 && red < 150 * 75 * 12 / 10, qPrintable(QString::number(red)));
    QVERIFY2(blue > 60 * 120 * 8 / 10 && blue < 60 * 120 * 12 / 10, qPrintable(QString::number(blue)));
}

void TestStudySheet::headerDatedWhenGraded()
{
    SheetExam exam;
    // The clock is set ten minutes before midnight while the exam is graded.
    ClockSeam::setNow(QDateTime(QDate(2026, 3, 4), QTime(23, 50)).toMSecsSinceEpoch());
    exam.take(windows().TestForm->Action[0], [](qint64) { return 0; });
    // Printed after midnight: the sheet gives the day the exam was graded.
    ClockSeam::setNow(QDateTime(QDate(2026, 3, 5), QTime(0, 30)).toMSecsSinceEpoch());
    exam.printSheet();
    // Reset right after printing so later code sees the real clock again.
    ClockSeam::reset();
    // The header is everything before the first item's heading.
    const QString header = oneLine(pdfText(exam.pdf)).section(QStringLiteral("Item 1"), 0, 0);
    QVERIFY2(header.contains(QLocale().toString(QDate(2026, 3, 4), QLocale::ShortFormat)), qPrintable(header));
    QVERIFY2(!header.contains(QLocale().toString(QDate(2026, 3, 5), QLocale::ShortFormat)), qPrintable(header));
}

void TestStudySheet::nothingMissedNothingPrinted()
{
    SheetExam exam;
    // Button 1 is right for every item and nothing is marked, so no item qualifies.
    exam.take(windows().TestForm->Action[0], [](qint64) { return 1; });
    exam.printSheet();
    // No print dialog opens. The last message tells the user the sheet would be empty.
    QCOMPARE(exam.dialogs, 0);
    QVERIFY(!QFile::exists(exam.pdf));
    QVERIFY2(exam.program.messages.last().contains(QStringLiteral("the study sheet would be empty")),
             qPrintable(exam.program.messages.join('\n')));
}

void TestStudySheet::notDuringTheExam()
{
    SheetExam exam;
    // Only started, never graded, so printSheet runs while the exam is still being answered.
    exam.program.start(windows().TestForm->Action[0]);
    exam.printSheet();
    QVERIFY(!exam.buttonShown);
    QVERIFY2(exam.twice.isEmpty(), qPrintable(exam.twice.join(", ")));
}

QTEST_MAIN(TestStudySheet)
#include "tst_studysheet.moc"
