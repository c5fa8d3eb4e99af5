/*
 * Checks printing of the current exam item. The answer layout functions are compared as plain line
 * lists. The whole print path is driven through the exam window, with the print dialog replaced by
 * a callback that sends the output to a PDF in a temporary folder. PrintExam starts practice exam
 * A and installs that callback, which counts dialogs, keeps each printer and the document name,
 * and by its return value lets printing go ahead or not.
 */
#include "exam/TestForm.h"
#include "fixtures/Pdf.h"
#include "fixtures/ProgramUnderTest.h"
#include "exam/ItemReportPage.h"

#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Answers = QStringList;

// Fills the six answer slots in order and leaves those past the list empty; the list may hold at
// most six answers.
std::array<QString, 6> sixSlots(const QStringList& answers)
{
    std::array<QString, 6> all;
    for (int n = 0; n < answers.size(); ++n)
        all[n] = answers[n];
    return all;
}

// Three questions of practice exam A (ids 1, 8 and 15 of sampleQuestions), the second one with
// texts that look like markup and mnemonics.
std::vector<TestQuestion> printBank(const QString& longText = QString())
{
    std::vector<TestQuestion> bank = sampleQuestions(15);
    for (TestQuestion& q : bank) {
        // Every question gets the same markup-like text, or longText when given, with its id
        // inside so the printed item can be matched to its question.
        q.text = longText.isEmpty() ? QString("What & <b>is</b> question %1?").arg(q.id) : longText;
        // The third answer is empty, so the printout can be checked to have no c line.
        q.answers = QStringList{"&first", "<i>second</i>", "", "fourth"};
        q.explanation = QString("Because & <u>so</u> %1.").arg(q.id);
    }
    return bank;
}

struct PrintExam {
    // The exam is started before the dialog callback is installed; the callback captures this and
    // writes into the fields below.
    explicit PrintExam(std::vector<TestQuestion> bank = printBank()) : program(std::move(bank))
    {
        program.showExamWindow();
        program.start(windows().TestForm->Action[0]);
        DialogSeam::setPrintAnswerer([this](QPrinter* printer) {
            ++dialogs;
            seen.push_back(printer);
            // Redirecting the printer to the PDF file before returning makes the print land where
            // the tests read it.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            docName = printer->docName();
            // Returning false stands for cancelling the dialog.
            return confirm;
        });
    }

    QTemporaryDir dir;
    // pdf is built from dir, which is declared first and so is constructed first.
    QString pdf = dir.filePath("item.pdf");
    bool confirm = true;
    int dialogs = 0;
    std::vector<QPrinter*> seen;
    QString docName;
    // Declared last, program is constructed after the fields the callback uses and destroyed
    // before them.
    ProgramUnderTest program;
};

// Reads the number after "Pages:" in pdfInfo's output, 6 being that label's length; a missing
// label or an unreadable number gives 0.
int pages(const QString& pdf)
{
    const QString info = pdfInfo(pdf);
    const qsizetype at = info.indexOf("Pages:");
    return at < 0 ? 0 : info.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

} // namespace

class TestItemPrint : public QObject {
    Q_OBJECT

private slots:
    void answersBlock_data();
    void answersBlock();
    void kindAnswersBlock_data();
    void kindAnswersBlock();
    void printsTheItemOnOnePage();
    void cancelPrintsNothing();
    void dialogSettingsStayForTheNextPrint();
    void overlongItemIsCutToOnePage();
};

void TestItemPrint::answersBlock_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("lines");
    // Each answer is followed by a blank line. An empty b still shows its letter, each empty or
    // absent c to f leaves one blank line, and one more blank line precedes the explanation. With
    // two answers that gives 4 lines, 4 blanks for c to f, 1 more blank, then the explanation.
    QTest::newRow("two answers") << Answers{"yes", "no"}
                                 << QStringList{"a.  yes", "", "b.  no", "", "", "", "", "", "", "Why."};
    QTest::newRow("four answers") << Answers{"1", "2", "3", "4"}
                                  << QStringList{"a.  1", "", "b.  2", "", "c.  3", "",
                                                 "d.  4", "", "",      "", "",      "Why."};
    QTest::newRow("six answers") << Answers{"1", "2", "3", "4", "5", "6"}
                                 << QStringList{"a.  1", "",      "b.  2", "",      "c.  3", "", "d.  4",
                                                "",      "e.  5", "",      "f.  6", "",      "", "Why."};
    QTest::newRow("empty b and a gap") << Answers{"1", "", "", "4", "", "6"}
                                       << QStringList{"a.  1", "", "b.  ",  "", "", "d.  4",
                                                      "",      "", "f.  6", "", "", "Why."};
    // Answer texts go out as stored, with no escaping of & or tags.
    QTest::newRow("texts as stored") << Answers{"&x", "<b>y</b>"}
                                     << QStringList{"a.  &x", "", "b.  <b>y</b>", "", "", "", "", "", "", "Why."};
}

void TestItemPrint::answersBlock()
{
    QFETCH(Answers, answers);
    QFETCH(QStringList, lines);
    // The leading :: reaches the free function, which the slot of the same name would otherwise
    // hide.
    QCOMPARE(::answersBlock(sixSlots(answers), "Why."), lines);
}

void TestItemPrint::kindAnswersBlock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("lines");
    // Blanks to write on are runs of 16 underscores, and a typed answer gets two of them.
    const QString line = QStringLiteral("________________");
    QTest::newRow("short answer") << "shortanswer" << R"({"accepted":["x"]})" << QStringList()
                                  << QStringList{"Answer: " + line + line, "", "Why."};
    QTest::newRow("numerical") << "numerical" << R"({"values":[{"value":1,"tolerance":0}]})" << QStringList()
                               << QStringList{"Answer: " + line + line, "", "Why."};
    // Lefts are listed in key order, each with an arrow and a blank. The rights to choose from,
    // extraRights included, follow in the shown order.
    QTest::newRow("matching, texts as shown")
        << "matching" << R"({"pairs":[{"left":"A & B","right":"1"},{"left":"C","right":"2"}],"extraRights":["3"]})"
        << QStringList{"3", "1", "2"}
        << QStringList{"A & B   \u2192 " + line, "", "C   \u2192 " + line, "", "Choose from: 3; 1; 2", "", "Why."};
    // Items are listed in the shown order, not the key's, each after a blank for its number.
    QTest::newRow("ordering, in the order shown")
        << "ordering" << R"({"order":["x","y","z"]})" << QStringList{"z", "x", "y"}
        << QStringList{"Put these in order (number each):", "", "____  z", "", "____  x", "", "____  y", "", "",
                       "Why."};
}

void TestItemPrint::kindAnswersBlock()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, lines);
    QCOMPARE(::kindAnswersBlock(*keyFromText(*itemKindFromName(kind), key), shown, "Why."), lines);
}

void TestItemPrint::printsTheItemOnOnePage()
{
    PrintExam exam;
    // Moving to item 2 first checks that the print takes the current item and leaves the exam on
    // it.
    windows().TestForm->NextButton->click();
    const int id = int(windows().TestForm->session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger());
    QVERIFY(windows().TestForm->PrintItem1->isEnabled());
    windows().TestForm->PrintItem1->trigger();
    QCOMPARE(exam.dialogs, 1);
    QCOMPARE(exam.docName, QString("Report"));
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 2); // still on the same item
    QCOMPARE(exam.program.messages, QStringList());

    QCOMPARE(pages(exam.pdf), 1);
    const QString text = pdfText(exam.pdf);
    const QString flat = text.simplified();
    QVERIFY2(flat.contains(QString("What & <b>is</b> question %1?").arg(id)), qPrintable(flat));
    QVERIFY(flat.contains("Item Number: 2"));
    QVERIFY(flat.contains("Veldra 4, Practice Exam A"));
    QVERIFY(flat.contains(QString("Because & <u>so</u> %1.").arg(id)));
    QVERIFY(flat.contains("a. &first"));
    QVERIFY(flat.contains("b. <i>second</i>"));
    QVERIFY(flat.contains("d. fourth"));
    QVERIFY(!flat.contains("c. "));
    QVERIFY(flat.contains("Tessarin"));
    // The explanation comes after the answers, the footer last.
    QVERIFY(flat.indexOf("d. fourth") < flat.indexOf("Because"));
    // The footer text also appears in the title line, so its last occurrence is the one compared.
    QVERIFY(flat.indexOf("Because") < flat.lastIndexOf("Veldra 4"));

    // The mark covers the rule that runs into it, which would otherwise strike through its letters.
    const int dpi = 200;
    // Positions are in millimetres: a 6.35 mm margin and the rule 19.315 mm below it. From 60 to
    // 100 mm past the margin the rule runs unbroken, while from 29 to 38 mm, where the mark sits,
    // almost no dark run is found at that height.
    const QImage page = pdfPage(exam.pdf, dpi);
    const double margin = 6.35, ruleY = margin + 19.315;
    QVERIFY(longestDarkRunMm(page, dpi, margin + 60, margin + 100, ruleY) > 39.5);
    QVERIFY(longestDarkRunMm(page, dpi, margin + 29, margin + 38, ruleY) < 4);
}

void TestItemPrint::cancelPrintsNothing()
{
    PrintExam exam;
    // The callback reports a cancel, so the dialog is shown once and nothing is written.
    exam.confirm = false;
    windows().TestForm->PrintItem1->trigger();
    QCOMPARE(exam.dialogs, 1);
    QVERIFY(!QFile::exists(exam.pdf));
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 1);
}

void TestItemPrint::dialogSettingsStayForTheNextPrint()
{
    PrintExam exam;
    int copiesOffered = 0;
    // Replaces the callback from PrintExam: the first dialog sets the PDF output and two copies,
    // and the second records what it is offered.
    DialogSeam::setPrintAnswerer([&](QPrinter* printer) {
        ++exam.dialogs;
        if (exam.dialogs == 1) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(exam.pdf);
            printer->setCopyCount(2);
        } else {
            // The next print opens with what was chosen last time.
            exam.docName = printer->outputFileName();
            copiesOffered = printer->copyCount();
        }
        return true;
    });
    windows().TestForm->PrintItem1->trigger();
    // Removing the first PDF, which also proves it was written, lets the later existence check
    // prove the second print.
    QVERIFY(QFile::remove(exam.pdf));
    windows().TestForm->NextButton->click();
    windows().TestForm->PrintItem1->trigger();
    QCOMPARE(exam.dialogs, 2);
    // docName is reused here to hold the file name the second dialog was offered.
    QCOMPARE(exam.docName, exam.pdf);
    QCOMPARE(copiesOffered, 2);
    QVERIFY(QFile::exists(exam.pdf));
    QVERIFY(pdfText(exam.pdf).contains("Item Number: 2"));
}

void TestItemPrint::overlongItemIsCutToOnePage()
{
    QStringList words;
    for (int i = 0; i < 3000; ++i)
        words << QString("word%1").arg(i);
    PrintExam exam(printBank(words.join(' ')));
    windows().TestForm->PrintItem1->trigger();
    QCOMPARE(pages(exam.pdf), 1);
    const QString flat = pdfText(exam.pdf).simplified();
    QVERIFY(flat.contains("word0 word1"));
    // The last word being absent shows the text was cut rather than carried onto a second page.
    QVERIFY(!flat.contains("word2999"));
    // The footer keeps its place under the cut text.
    QVERIFY(flat.contains("Tessarin Learning Press"));
}

QTEST_MAIN(TestItemPrint)
#include "tst_itemprint.moc"
