/*
 * Checks the printed score report from start to finish. fill loads the report's bar series and
 * labels as grading would, and printToPdf renders the report into a PDF in a temporary folder.
 * Each test reads that file back through the Pdf fixture helpers as text, as metadata or as a page
 * image. One test checks the words on the single page. One replaces the print dialog through
 * DialogSeam with an answer that refuses. The data-driven test measures dark pixel runs along two
 * horizontal rules.
 */
#include "fixtures/Pdf.h"
#include "grading/Grading.h"
#include "grading/ScoreReport.h"

#include "platform/Dialogs.h"
#include "store/CurrentExam.h"
#include "store/Fields.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The report as grading leaves it for 3 of 4 items in section 1 and one wrong in section 4.
void fill(ScoreReport& report)
{
    // Clearing first leaves the series with exactly the two bars added below, whatever the report
    // held before.
    report.Series2.clear();
    report.Series2.add(750, QStringLiteral("Your score"), QColor(0, 128, 0));
    report.Series2.add(850, QStringLiteral("Required score"), QColor(0, 0, 255));
    report.ppLabel1 = titleLine(QStringLiteral("Ann Smith"), QStringLiteral("Practice Exam A"));
    report.ppLabel2 = productName();
    report.ppLabel4 = scoreLine(750);
    report.HorizBarSeries2.clear();
    SectionTally tally = emptyTally();
    // Index s - 1 holds section s. Section 1 gets 3 right of 4 at 75 per cent, which the page
    // shows as "(3/4)".
    tally[0] = {4, 3, 75};
    tally[3] = {1, 0, 0};
    // Bars are added from section 6 down to section 1, the same label order the score window test
    // expects of the real report.
    for (int s = 6; s >= 1; --s)
        report.HorizBarSeries2.add(tally[s - 1].percentage, sectionLabel(s, tally[s - 1]), QColor(255, 0, 0));
}

// Renders the report into a PDF in dir and returns its path.
QString printToPdf(ScoreReport& report, const QTemporaryDir& dir)
{
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // The printer is prepared before PDF output is chosen; the "Title: Score Report" checked in
    // the PDF's info below comes from this preparation.
    ScoreReport::preparePrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    report.render(printer);
    return pdf;
}

} // namespace

class TestScoreReport : public QObject {
    Q_OBJECT

private slots:
    void printsOnePageWithTheResults();
    void cancelledPrintDialogPrintsNothing();
    void opaqueLabelsInterruptTheirRules_data();
    void opaqueLabelsInterruptTheirRules();
};

void TestScoreReport::printsOnePageWithTheResults()
{
    QTemporaryDir dir;
    ScoreReport report;
    fill(report);
    const QString pdf = printToPdf(report, dir);

    const QString text = pdfText(pdf);
    // Exactly one form feed means the whole report must fit on a single page.
    QCOMPARE(text.count('\f'), 1); // one form feed per page
    // simplified collapses runs of spaces and line breaks to one space, so the labels' multi-space
    // gaps match the single-spaced strings below.
    const QString flat = text.simplified();
    QVERIFY(flat.contains(QStringLiteral("Ann Smith, Veldra 4, Practice Exam A")));
    QVERIFY(flat.contains(QStringLiteral("Passing Score: 850 Your Score: 750 Grade: Fail")));
    QVERIFY(flat.contains(QStringLiteral("Examination Score Report")));
    QVERIFY(flat.contains(QStringLiteral("Tessarin")));
    QVERIFY(flat.contains(QStringLiteral("Your score")));
    QVERIFY(flat.contains(QStringLiteral("Required score")));
    QVERIFY(flat.contains(QStringLiteral("Planning (3/4)")));
    QVERIFY(flat.contains(QStringLiteral("Connectivity (0/1)")));
    QVERIFY(flat.contains(QStringLiteral("Troubleshooting (0/0)")));
    // Every section name must appear, including sections whose tally stayed empty, because fill
    // adds a bar for each of the six.
    for (int s = 1; s <= sectionCount(); ++s)
        QVERIFY2(flat.contains(SectionNames()[s - 1]), qPrintable(SectionNames()[s - 1]));
    // The spaces on both sides make the figures match as whole words, not as parts of longer
    // numbers.
    QVERIFY(flat.contains(QStringLiteral(" 900 1000 ")));
    QVERIFY(flat.contains(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));

    // MultilineOption lets ^ and $ match at each line of pdfInfo's output rather than only at its
    // ends.
    const QRegularExpression title(QStringLiteral("^Title:\\s+Score Report$"), QRegularExpression::MultilineOption);
    QVERIFY(pdfInfo(pdf).contains(title));
}

void TestScoreReport::cancelledPrintDialogPrintsNothing()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ScoreReport report;
    fill(report);
    int asked = 0;
    QString docName;
    DialogSeam::setPrintAnswerer([&](QPrinter* printer) {
        ++asked;
        docName = printer->docName();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return false;
    });
    report.print(nullptr);
    DialogSeam::reset();
    QCOMPARE(asked, 1);
    QCOMPARE(docName, QStringLiteral("Score Report"));
    QVERIFY(!QFile::exists(pdf));
}

void TestScoreReport::opaqueLabelsInterruptTheirRules_data()
{
    // In millimetres from the band's corner: the rule's height, a stretch of it under the label and a
    // stretch of it in the open.
    QTest::addColumn<double>("ruleY");
    QTest::addColumn<double>("underFrom");
    QTest::addColumn<double>("underTo");
    QTest::addColumn<double>("openFrom");
    QTest::addColumn<double>("openTo");
    QTest::newRow("the mark") << 13.229 << 28.0 << 42.0 << 60.0 << 100.0;
    QTest::newRow("Sections") << 90.223 << 18.0 << 32.0 << 60.0 << 100.0;
}

void TestScoreReport::opaqueLabelsInterruptTheirRules()
{
    QFETCH(double, ruleY);
    QFETCH(double, underFrom);
    QFETCH(double, underTo);
    QFETCH(double, openFrom);
    QFETCH(double, openTo);
    QTemporaryDir dir;
    ScoreReport report;
    fill(report);
    const int dpi = 200;
    const QImage page = pdfPage(printToPdf(report, dir), dpi);
    QVERIFY(!page.isNull());
    // The page margin of 6.35 mm is added to every band coordinate to get the position on the
    // page.
    const double margin = 6.35;
    // The open stretch must be dark along nearly its whole length: for 60 to 100 mm the run must
    // exceed 39.5 mm.
    QVERIFY(longestDarkRunMm(page, dpi, margin + openFrom, margin + openTo, margin + ruleY) > openTo - openFrom - 0.5);
    // Under the label only the letters' strokes are dark, never a stretch of the rule.
    QVERIFY(longestDarkRunMm(page, dpi, margin + underFrom, margin + underTo, margin + ruleY) < 4);
}

QTEST_MAIN(TestScoreReport)
#include "tst_scorereport.moc"
