/*
 * Checks the grading functions against table rows. sheetOf expands each row's compact sheet into
 * AnswerRecords. The exam score, its shown rounding, the grade, and one section's tally entry and
 * label are then compared with the row. Further slots check the score line and its spoken chart
 * text, the title line, and the spoken text of the six-section chart, all without an application
 * object.
 */
#include "grading/Grading.h"

#include <QtTest>

namespace {

// An answer sheet written compactly: "3+*96 3-*17" is 96 correct and 17 wrong items of section 3.
AnswerSheetArray sheetOf(const QString& text)
{
    AnswerSheetArray sheet;
    // Tokens are split on spaces with empty parts skipped, so runs of spaces are harmless and an
    // empty text gives an empty sheet.
    for (const QString& token : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = token.split('*');
        // A token without '*' stands for one record, so "1+" is a single correct item of section
        // 1.
        const int repeat = parts.size() > 1 ? parts[1].toInt() : 1;
        AnswerRecord record;
        // chopped(1) drops the trailing sign, so "3+" gives section 3; sections outside 1 to 6,
        // such as 0 or 7, are kept as written.
        record.Section = parts[0].chopped(1).toInt();
        record.Correct = parts[0].endsWith('+');
        for (int i = 0; i < repeat; ++i)
            sheet.push_back(record);
    }
    return sheet;
}

} // namespace

class TestGrading : public QObject {
    Q_OBJECT

private slots:
    void arithmetic_data();
    void arithmetic();
    void scoreLineText_data();
    void scoreLineText();
    void titleLineText_data();
    void titleLineText();
    void chartTexts();
};

void TestGrading::arithmetic_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<double>("score");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("percentage");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("tallied"); // items counted over all six sections

    QTest::newRow("all correct") << "1+*20" << 1000.0 << 1000 << "Pass" << 1 << 100 << "Planning (20/20) " << 20;
    QTest::newRow("none correct") << "1-*4" << 0.0 << 0 << "Fail" << 1 << 0 << "Planning (0/4) " << 4;
    // 17 of 20 gives 850.0 and passes, so a score equal to the pass mark is a pass.
    QTest::newRow("exactly 850") << "2+*17 2-*3" << 850.0 << 850 << "Pass" << 2 << 85
                                 << "Installation and Configuration (17/20) " << 20;
    // 96 of 113 gives 849.56, which is shown as 850 yet graded Fail, so the grade is taken from
    // the unrounded score.
    QTest::newRow("849.56 shows 850 and fails")
        << "3+*96 3-*17" << 96000.0 / 113 << 850 << "Fail" << 3 << 85 << "Managing Resources (96/113) " << 113;
    // 3 of 16 is 187.5, shown as 188, and 5 of 16 is 312.5, shown as 312: halves go to the even
    // neighbour.
    QTest::newRow("187.5 rounds up to even")
        << "4+*3 4-*13" << 187.5 << 188 << "Fail" << 4 << 19 << "Connectivity (3/16) " << 16;
    QTest::newRow("312.5 rounds down to even")
        << "5+*5 5-*11" << 312.5 << 312 << "Fail" << 5 << 31 << "Monitoring and Optimization (5/16) " << 16;
    QTest::newRow("916.67") << "6+*55 6-*5" << 55000.0 / 60 << 917 << "Pass" << 6 << 92 << "Troubleshooting (55/60) "
                            << 60;
    // Section percentages round halves to even too: 1 of 8 is 12.5, giving 12, and 3 of 8 is 37.5,
    // giving 38.
    QTest::newRow("section 12.5 to 12") << "1+ 1-*7" << 125.0 << 125 << "Fail" << 1 << 12 << "Planning (1/8) " << 8;
    QTest::newRow("section 37.5 to 38") << "1+*3 1-*5" << 375.0 << 375 << "Fail" << 1 << 38 << "Planning (3/8) " << 8;
    // The total uses every record, 7 of 12 giving 583, while section 4 counts only its own 9
    // items, 7 of 9 giving 78.
    QTest::newRow("sections mixed") << "4+*7 4-*2 1-*3" << 7000.0 / 12 << 583 << "Fail" << 4 << 78
                                    << "Connectivity (7/9) " << 12;
    // A section with no items gets 0 per cent and a 0/0 label instead of a division by zero.
    QTest::newRow("section without items")
        << "1+*4" << 1000.0 << 1000 << "Pass" << 6 << 0 << "Troubleshooting (0/0) " << 4;
    // Records of section 7 enter the score, 2 of 3 giving 667, but no section entry, so the tally
    // counts 1 item.
    QTest::newRow("section 7 counts in total only")
        << "1+ 7+ 7-" << 2000.0 / 3 << 667 << "Fail" << 1 << 100 << "Planning (1/1) " << 1;
    // 1 of 2 gives 500, and the tally sees only section 2's one wrong item.
    QTest::newRow("section 0 counts in total only")
        << "0+ 2-" << 500.0 << 500 << "Fail" << 2 << 0 << "Installation and Configuration (0/1) " << 1;
}

void TestGrading::arithmetic()
{
    QFETCH(QString, sheet);
    QFETCH(double, score);
    QFETCH(int, shown);
    QFETCH(QString, grade);
    QFETCH(int, section);
    QFETCH(int, percentage);
    QFETCH(QString, label);
    QFETCH(int, tallied);

    const AnswerSheetArray answers = sheetOf(sheet);
    const double actual = examScore(correctCount(answers), int(answers.size()));
    // QCOMPARE compares doubles fuzzily, so a quotient such as 96000.0 / 113 matches the computed
    // score.
    QCOMPARE(actual, score);
    QCOMPARE(shownScore(actual), shown);
    QCOMPARE(gradeText(actual), grade);

    const SectionTally tally = tallySections(answers);
    // Sections are numbered from 1 but stored from index 0, so the row's section must lie in 1 to
    // 6.
    const SectionEntry& entry = tally[section - 1];
    QCOMPARE(entry.percentage, percentage);
    QCOMPARE(sectionLabel(section, entry), label);
    int counted = 0;
    for (const SectionEntry& e : tally)
        counted += e.items;
    QCOMPARE(counted, tallied);
}

void TestGrading::scoreLineText_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("chart"); // what a screen reader is told of the total chart

    QTest::newRow("pass") << 55000.0 / 60 << "Passing Score: 850   Your Score: 917   Grade: Pass"
                          << "Required score: 850. Your score: 917.";
    // Both texts give the rounded score, so 849.56 reads 850 beside the 850 pass mark while the
    // grade stays Fail.
    QTest::newRow("850 both and fail") << 96000.0 / 113 << "Passing Score: 850   Your Score: 850   Grade: Fail"
                                       << "Required score: 850. Your score: 850.";
    QTest::newRow("zero") << 0.0 << "Passing Score: 850   Your Score: 0   Grade: Fail"
                          << "Required score: 850. Your score: 0.";
}

void TestGrading::scoreLineText()
{
    QFETCH(double, score);
    QFETCH(QString, line);
    QFETCH(QString, chart);
    QCOMPARE(scoreLine(score), line);
    QCOMPARE(totalChartText(score), chart);
}

void TestGrading::titleLineText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");

    QTest::newRow("default name") << "Your Name"
                                  << "Practice Exam A"
                                  << "Your Name,  Veldra 4,  Practice Exam A";
    // An empty name keeps its separator, so the line starts with a comma.
    QTest::newRow("empty name") << ""
                                << "User Exam"
                                << ",  Veldra 4,  User Exam";
}

void TestGrading::titleLineText()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, line);
    QCOMPARE(titleLine(name, title), line);
}

void TestGrading::chartTexts()
{
    // The sheet gives section 1 3 of 5, section 4 1 of 1 and section 6 0 of 1. All six sections
    // appear in order, empty ones as 0 of 0, and each sentence ends in a full stop and is joined
    // to the next by a space.
    QCOMPARE(sectionChartText(tallySections(sheetOf("1+*3 1-*2 4+ 6-"))),
             QStringLiteral("Planning: 3 of 5 correct, 60 per cent. "
                            "Installation and Configuration: 0 of 0 correct, 0 per cent. "
                            "Managing Resources: 0 of 0 correct, 0 per cent. "
                            "Connectivity: 1 of 1 correct, 100 per cent. "
                            "Monitoring and Optimization: 0 of 0 correct, 0 per cent. "
                            "Troubleshooting: 0 of 1 correct, 0 per cent."));
}

QTEST_APPLESS_MAIN(TestGrading)
#include "tst_grading.moc"
