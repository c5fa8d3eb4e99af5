/*
 * Checks csvCell and csvRow against the exact CSV text expected. A cell holding a comma, quote or
 * line break is quoted, with inner quotes doubled. A cell starting with =, +, -, @, a tab, a
 * carriage return or an apostrophe gets one more apostrophe in front, added before quoting, so it
 * sits inside the quotes. A row joins its cells with commas and ends with CR LF.
 */
#include "store/CsvCell.h"

#include <QtTest>

class TestCsvCell : public QObject {
    Q_OBJECT

private slots:
    void cell_data();
    void cell();
    void rowEndsWithCrLf();
};

void TestCsvCell::cell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");

    QTest::newRow("plain") << "Practice Exam A" << "Practice Exam A";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("a number") << "1000" << "1000";
    QTest::newRow("comma quoted") << "Smith, Jo" << "\"Smith, Jo\"";
    QTest::newRow("quote doubled") << "Jo \"JJ\"" << "\"Jo \"\"JJ\"\"\"";
    QTest::newRow("line break quoted") << "a\nb" << "\"a\nb\"";
    QTest::newRow("formula") << "=1+2" << "'=1+2";
    QTest::newRow("formula with quotes and commas")
        << "=HYPERLINK(\"http://x.example\", \"Click\")" << "\"'=HYPERLINK(\"\"http://x.example\"\", \"\"Click\"\")\"";
    QTest::newRow("plus") << "+1" << "'+1";
    QTest::newRow("minus") << "-5" << "'-5";
    QTest::newRow("at") << "@SUM(A1:A9)" << "'@SUM(A1:A9)";
    QTest::newRow("tab") << "\t=1" << "'\t=1";
    // The carriage return both triggers the apostrophe and forces quotes, as a line break does.
    QTest::newRow("carriage return, then quoted") << "\r=1" << "\"'\r=1\"";
    QTest::newRow("apostrophe before a formula kept, one more put before it") << "'=1" << "''=1";
    // Signs that come after the first character leave the cell unchanged.
    QTest::newRow("sign inside") << "R&D = 1 + 2 - 3 @ home" << "R&D = 1 + 2 - 3 @ home";
}

void TestCsvCell::cell()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(csvCell(text), cell);
}

void TestCsvCell::rowEndsWithCrLf()
{
    QCOMPARE(csvRow({"a", "=b", "c,d"}), QStringLiteral("a,'=b,\"c,d\"\r\n"));
    // A row with no cells is only the line end.
    QCOMPARE(csvRow({}), QStringLiteral("\r\n"));
}

QTEST_APPLESS_MAIN(TestCsvCell)
#include "tst_csvcell.moc"
