/*
 * Tests CSV question import and export, from splitting raw bytes into cells up to whole sheets
 * read as questions. CsvRows and sniffCsvSeparator split cells, and csvCell guards written cells
 * while csvCellText undoes the guard. readCsv and readQuestions turn sheets into questions across
 * layouts, encodings, skipped rows, non-choice types and exhibit pictures found beside the sheet.
 * Sheets whose header names match no known column are read through columns or an encoding chosen
 * by hand. Expected line numbers count physical lines, so a cell holding line breaks shifts every
 * later row. Results are compared as summary strings such as "Q | a;b | keys A | single |
 * explanation | section".
 */
#include "QuestionSummary.h"
#include "formats/CsvCells.h"
#include "formats/CsvReader.h"
#include "formats/QuestionWriters.h"
#include "formats/QuestionFormat.h"
#include "formats/TextDecoding.h"
#include "store/Error.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The profile header: twelve columns in the order the data rows below fill them, so each profile
// row holds eleven commas.
const QString Header = "section,question,a,b,c,d,e,f,correct,explanation,exhibit1,exhibit2\r\n";
// The profile header plus a type column, for rows that are not choice questions; a row with the
// type left empty still reads as a choice question.
const QString KindsHeader = "section,question,a,b,c,d,e,f,correct,explanation,exhibit1,exhibit2,type\r\n";

// The sheet is told as CSV and read as these questions, skipping none.
void readsAs(const QString& csv, const QStringList& questions)
{
    QString why;
    // Both checks run on the same UTF-8 bytes, so a sheet that reads well but is not sniffed as
    // CSV still fails; the reason written to why is not checked.
    QCOMPARE(detectFormat(csv.toUtf8(), &why), std::optional<QuestionFormat>(QuestionFormat::Csv));
    const ImportResult r = readCsv(csv.toUtf8(), SourcePictures());
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), questions);
}

} // namespace

class TestCsvFormat : public QObject {
    Q_OBJECT

private slots:
    void cells_data();
    void cells();
    void formulaGuard_data();
    void formulaGuard();
    void grammar_data();
    void grammar();
    void encodings_data();
    void encodings();
    void skippedRows_data();
    void skippedRows();
    void otherKinds_data();
    void otherKinds();
    void otherKindsSkipped_data();
    void otherKindsSkipped();
    void exhibitsAreReadBesideTheSheet();
    void exhibitsNotBesideTheSheet_data();
    void exhibitsNotBesideTheSheet();
    void columnsLeftOutAreCounted();
    void chosenColumns_data();
    void chosenColumns();
    void chosenEncoding_data();
    void chosenEncoding();
    void sheetOfAnyHeaderIsRecognised_data();
    void sheetOfAnyHeaderIsRecognised();
};

void TestCsvFormat::cells_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("rows"); // cells joined by "|", rows by their line: "2:a|b"

    QTest::newRow("plain") << "a,b\r\nc,d\r\n" << QChar(',') << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("quoted separator and quote") << "\"a,b\",\"say \"\"hi\"\"\"\n"
                                                << QChar(',') << QStringList{"1:a,b|say \"hi\""};
    QTest::newRow("line breaks in a cell")
        << "\"one\r\ntwo\nthree\",x\ny,z" << QChar(',') << QStringList{"1:one\ntwo\nthree|x", "4:y|z"};
    // Two separators give three empty cells; a trailing separator likewise adds one empty cell, as
    // in the row below.
    QTest::newRow("empty cells") << ",,\n" << QChar(',') << QStringList{"1:||"};
    QTest::newRow("semicolon") << "a;\"b;c\"\n" << QChar(';') << QStringList{"1:a|b;c"};
    // Tabs win over the single comma here, so "b,c" stays one cell.
    QTest::newRow("tab") << "a\tb,c\td\n" << QChar('\t') << QStringList{"1:a|b,c|d"};
    // A lone CR ends a row just as LF or CR LF does, and counts as a line.
    QTest::newRow("CR alone ends a row") << "a,b\rc,d" << QChar(',') << QStringList{"1:a|b", "2:c|d"};
    QTest::newRow("no line end at the end") << "a" << QChar(',') << QStringList{"1:a"};
    QTest::newRow("separator at the end") << "a,b," << QChar(',') << QStringList{"1:a|b|"};
    // A quote opens quoting only at the start of a cell; anywhere else it is kept as text.
    QTest::newRow("quotes inside an unquoted cell") << "ab\"c,d\"e\n" << QChar(',') << QStringList{"1:ab\"c|d\"e"};
    // After a closing quote, later text is added unquoted: "ab"cd reads abcd, and in the second
    // cell the doubled quote gives one quote while the last quote is kept as text, giving x"yz".
    QTest::newRow("text after the closing quote") << "\"ab\"cd,\"x\"\"y\"z\"\n"
                                                  << QChar(',') << QStringList{"1:abcd|x\"yz\""};
    QTest::newRow("empty quoted cells") << "\"\",\"\"\"\",x\n" << QChar(',') << QStringList{"1:|\"|x"};
    QTest::newRow("CR alone in a quoted cell") << "\"a\rb\",c\rd" << QChar(',') << QStringList{"1:a\rb|c", "3:d"};
    QTest::newRow("every separator in quotes") << "\"a,b;c\td\re\nf\",z\n"
                                               << QChar(',') << QStringList{"1:a,b;c\td\re\nf|z"};
    QTest::newRow("characters of several bytes")
        << "\u00e9,\"\u00fc,\u20ac\",\u00df\u00df\u00df\u00df\n"
        << QChar(',') << QStringList{"1:\u00e9|\u00fc,\u20ac|\u00df\u00df\u00df\u00df"};
    // A leading byte-order mark is dropped before the first cell.
    QTest::newRow("byte-order mark") << "\ufeffa,b\n" << QChar(',') << QStringList{"1:a|b"};
    // What ends a cell is searched for many bytes at a time: it may fall anywhere in such a block.
    for (const int n : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 63, 64, 65}) {
        const QString x(n, 'x');
        const QString y(n, 'y');
        QTest::addRow("cells of %d characters", n)
            << x + "," + y + "\n" + x + "\r\n\"" + y + "\"\"" + x + "\r\n" + y + "\",\"" + x + "\"" + y + "\r" + x
            << QChar(',')
            << QStringList{"1:" + x + "|" + y, "2:" + x, "3:" + y + "\"" + x + "\n" + y + "|" + x + y, "5:" + x};
    }
}

void TestCsvFormat::cells()
{
    QFETCH(QString, csv);
    QFETCH(QChar, separator);
    QFETCH(QStringList, rows);
    const QByteArray bytes = csv.toUtf8();
    // The separator must be sniffed from the bytes before the rows are split with it.
    QCOMPARE(QChar(sniffCsvSeparator(bytes)), separator);
    QStringList got;
    CsvRows parsed(bytes, separator.toLatin1(), true);
    // next fills row and returns false once the input is used up; row.line is the physical line on
    // which the row starts.
    for (CsvRow row; parsed.next(row);)
        got << QString::number(row.line) + ":" + row.cells.join('|');
    QCOMPARE(got, rows);
    // unclosedLine stays 0 while every quoted cell is closed; the unclosed case is checked through
    // readCsv in skippedRows_data.
    QCOMPARE(parsed.unclosedLine(), 0);
}

void TestCsvFormat::formulaGuard_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");

    // A text starting with =, +, -, @ or a tab gets one leading apostrophe in the written cell.
    QTest::newRow("=") << "=1+2"
                       << "'=1+2";
    QTest::newRow("+") << "+1"
                       << "'+1";
    QTest::newRow("-") << "-5 degrees"
                       << "'-5 degrees";
    QTest::newRow("@") << "@SUM(A1)"
                       << "'@SUM(A1)";
    QTest::newRow("tab") << "\tx"
                         << "'\tx";
    // A leading CR is guarded like the others and, being a line break, the cell is also quoted.
    QTest::newRow("CR") << "\rx"
                        << "\"'\rx\"";
    QTest::newRow("plain") << "plain"
                           << "plain";
    QTest::newRow("= later") << "a=b"
                             << "a=b";
    // An apostrophe before plain text is left alone, but before a guarded character one more is
    // added, so stripping one on reading gives '=x back.
    QTest::newRow("quote before text") << "'quoted"
                                       << "'quoted";
    QTest::newRow("quote before a formula") << "'=x"
                                            << "''=x";
    // Cells holding the separator are quoted after the guard is applied, so =a,b becomes "'=a,b".
    QTest::newRow("separator") << "a,b"
                               << "\"a,b\"";
    QTest::newRow("formula and separator") << "=a,b"
                                           << "\"'=a,b\"";
}

void TestCsvFormat::formulaGuard()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    // The written cell must also parse back, as a one-row sheet, to exactly the original text.
    QCOMPARE(csvCell(text), cell);
    const QByteArray bytes = cell.toUtf8();
    CsvRows rows(bytes, ',', true);
    CsvRow row;
    QVERIFY(rows.next(row));
    CsvRow rest;
    // A cell holding a CR must still be one row, so its quoting has to enclose the line break.
    QVERIFY(!rows.next(rest));
    QCOMPARE(csvCellText(row.cells.value(0)), text);
}

void TestCsvFormat::grammar_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("questions");

    // In profile rows, the explanation and section columns fill the last two summary fields; one
    // key letter gives single, several give multiple.
    QTest::newRow("single") << Header + "Planning,What?,yes,no,,,,,A,Because.,,\r\n"
                            << QStringList{"What? | yes;no | keys A | single | Because. | Planning"};
    // Keys separated by ";" inside one cell give AC and a multiple-response question.
    QTest::newRow("multiple") << Header + "3,Pick,a,b,c,,,,A;C,,,\r\n"
                              << QStringList{"Pick | a;b;c | keys AC | multiple |  | 3"};
    // Keys are also read in lower case with a comma and space, or as letters side by side like BC.
    QTest::newRow("keys in other spellings")
        << Header + ",Pick,a,b,c,,,,\"a, c\",,,\r\n,Pick,a,b,c,,,,BC,,,\r\n"
        << QStringList{"Pick | a;b;c | keys AC | multiple |  | ", "Pick | a;b;c | keys BC | multiple |  | "};
    // Columns are found by header name, not by position, and absent ones such as c to f and
    // section read as empty.
    QTest::newRow("columns in another order, some left out") << "correct,question,b,a\nB,Q,second,first\n"
                                                             << QStringList{"Q | first;second | keys B | single |  | "};
    // Header names match with the spaces around them trimmed and in any letter case.
    QTest::newRow("header in capitals and spaces") << " Question , A , B , Correct \nQ,x,y,A\n"
                                                   << QStringList{"Q | x;y | keys A | single |  | "};
    // With ";" as the separator, a comma inside a cell is plain text.
    QTest::newRow("semicolons") << "section;question;a;b;correct\nOne;Q;x, y;z;A\n"
                                << QStringList{"Q | x, y;z | keys A | single |  | One"};
    QTest::newRow("tabs") << "question\ta\tb\tcorrect\nQ\tx\ty\tB\n" << QStringList{"Q | x;y | keys B | single |  | "};
    QTest::newRow("multi-line cells") << Header + ",\"Line 1\nLine 2\",\"a\r\nb\",c,,,,,B,\"x\ny\",,\r\n"
                                      << QStringList{"Line 1\nLine 2 | a\nb;c | keys B | single | x\ny | "};
    // One leading apostrophe is stripped on reading, undoing the guard that csvCell adds when
    // writing.
    QTest::newRow("guarded formula cells") << Header + ",'=1+1?,'-1,'+1,'@x,,,,C,'=no,,\r\n"
                                           << QStringList{"=1+1? | -1;+1;@x | keys C | single | =no | "};
    // Rows that are empty or hold only empty cells give neither a question nor a skip entry.
    QTest::newRow("blank rows are passed over") << Header + "\r\n,Q,a,b,,,,,A,,,\r\n,,,,,,,,,,,\r\n"
                                                << QStringList{"Q | a;b | keys A | single |  | "};
    QTest::newRow("six answers") << Header + ",Q,1,2,3,4,5,6,F,,,\r\n"
                                 << QStringList{"Q | 1;2;3;4;5;6 | keys F | single |  | "};
    // The layouts of the common Moodle CSV question plugins.
    QTest::newRow("questiontext, A to D, Answer 1 and 2")
        << "questionname,questiontext,A,B,C,D,Answer 1,Answer 2\n"
           "Q1,The dmesg command,Shows logins,Shows syslog,Shows kernel messages,Shows daemons,C,\n"
           "Q2,Which are even?,2,3,4,5,A,C\n"
        << QStringList{"The dmesg command | Shows logins;Shows syslog;Shows kernel messages;Shows daemons | keys C | "
                       "single |  | ",
                       "Which are even? | 2;3;4;5 | keys AC | multiple |  | "};
    // In these layouts A to D are the answers and "Answer 1" and "Answer 2" each hold one key
    // letter, two filled giving multiple; the extended layout's further columns, with spaces after
    // the commas in their names, are ignored without any row being skipped.
    QTest::newRow("the extended layout's columns are passed over")
        << "questionname,questiontext,A,B,C,D,Answer 1,Answer 2,answernumbering, correctfeedback, "
           "partiallycorrectfeedback, incorrectfeedback, defaultmark\n"
           "Q1,Pick,a,b,c,d,B,,123,Right.,Partly.,Wrong.,1\n"
        << QStringList{"Pick | a;b;c;d | keys B | single |  | "};
    // The choices cell is split on ";", and the answer is either an option's text, Paris being the
    // second option and so key B, or a letter.
    QTest::newRow("one choices cell and the answer's text")
        << "question,choices,answer\n\"Capital of France?\",\"London;Paris;Rome\",Paris\nPick,\"x;y;z\",C\n"
        << QStringList{"Capital of France? | London;Paris;Rome | keys B | single |  | ",
                       "Pick | x;y;z | keys C | single |  | "};
    // With no choices, Y and N make a True/False question with key A or B; "yes" against
    // True;False picks True.
    QTest::newRow("true/false as Y and N")
        << "question,choices,answer\nThe sky is blue,,Y\nFire is cold,,N\nWater is wet,True;False,yes\n"
        << QStringList{"The sky is blue | True;False | keys A | single |  | ",
                       "Fire is cold | True;False | keys B | single |  | ",
                       "Water is wet | True;False | keys A | single |  | "};
    // In the profile, a row with no answers and T or false in correct becomes the same True/False
    // question.
    QTest::newRow("true/false rows in the profile")
        << Header + ",Sky is blue,,,,,,,T,,,\r\n,Fire is cold,,,,,,,false,,,\r\n"
        << QStringList{"Sky is blue | True;False | keys A | single |  | ",
                       "Fire is cold | True;False | keys B | single |  | "};
}

void TestCsvFormat::grammar()
{
    QFETCH(QString, csv);
    QFETCH(QStringList, questions);
    readsAs(csv, questions);
}

void TestCsvFormat::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");

    // One sheet with accented letters, a euro sign and curly quotes, so any wrong decoding changes
    // the summary.
    const QString sheet = "question,a,b,correct\nCaf\u00e9 \u20ac?,na\u00efve,\u201cquoted\u201d,A\n";
    QTest::newRow("UTF-8") << sheet.toUtf8() << "UTF-8";
    // A UTF-8 byte-order mark in front is still reported as plain UTF-8.
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + sheet.toUtf8() << "UTF-8";
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QTest::newRow("UTF-16 LE") << QByteArray(le.encode(sheet)) << "UTF-16 LE";
    QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    QTest::newRow("UTF-16 BE") << QByteArray(be.encode(sheet)) << "UTF-16 BE";
    // The same sheet as single-byte Windows-1252 bytes, which are not valid UTF-8; the expected
    // summary below is the same for every row.
    const QByteArray windows1252("question,a,b,correct\nCaf\xE9 \x80?,na\xEFve,\x93quoted\x94,A\n");
    QTest::newRow("Windows-1252") << windows1252 << "Windows-1252";
    // A UTF-8 mark does not decide the encoding on its own: when the bytes after it are not UTF-8
    // the reader still reports Windows-1252.
    QTest::newRow("UTF-8 mark before bytes that are not UTF-8") << "\xEF\xBB\xBF" + windows1252 << "Windows-1252";
}

void TestCsvFormat::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QString why;
    QCOMPARE(detectFormat(bytes, &why), std::optional<QuestionFormat>(QuestionFormat::Csv));
    // readQuestions decodes before parsing and records the encoding it settled on in r.encoding.
    const ImportResult r = readQuestions(bytes, QuestionFormat::Csv, SourcePictures());
    QCOMPARE(r.encoding, encoding);
    QCOMPARE(summaries(r), QStringList{"Caf\u00e9 \u20ac? | na\u00efve;\u201cquoted\u201d | keys A | single |  | "});
}

void TestCsvFormat::skippedRows_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<int>("taken");

    // A valid profile row placed around bad ones, so taken counts the rows read on either side of
    // each skip.
    const QString good = ",Good,a,b,,,,,A,,,\r\n";
    QTest::newRow("letter beyond F") << Header + good + ",Bad,a,b,,,,,G,,,\r\n" + good
                                     << QStringList{"line 3: \"correct\" holds \"G\", not letters A to F"} << 2;
    // A key letter within A to F that points at an empty answer is refused, and the row is
    // skipped.
    QTest::newRow("key on an empty answer") << Header + ",Bad,a,b,,,,,C,,,\r\n"
                                            << QStringList{"line 2: \"correct\" names C, which has no answer"} << 0;
    QTest::newRow("no key") << Header + ",Bad,a,b,,,,,,,,\r\n" + good
                            << QStringList{"line 2: a single-response question needs exactly one correct answer, not 0"}
                            << 1;
    // Answers must be filled from a onward without holes.
    QTest::newRow("gap in the answers") << Header + ",Bad,a,,c,,,,A,,,\r\n"
                                        << QStringList{"line 2: answer b is empty"} << 0;
    // A row with more cells than the header has columns is skipped, not cut to fit.
    QTest::newRow("too many cells") << Header + ",Bad,a,b,,,,,A,,,,extra\r\n" + good
                                    << QStringList{"line 2: has 13 cells, the header names 12 columns"} << 1;
    QTest::newRow("line of a row after a multi-line cell")
        << Header + ",\"two\nlines\",a,b,,,,,A,,,\r\n,Bad,a,b,,,,,,,,\r\n"
        << QStringList{"line 4: a single-response question needs exactly one correct answer, not 0"} << 1;
    // The unclosed quote runs to the end of the input and swallows the good row after it, so only
    // the first good row is taken.
    QTest::newRow("unclosed quote") << Header + good + ",\"never closed,a,b,,,,,A,,,\r\n" + good
                                    << QStringList{"line 3: a quoted cell is never closed"} << 1;
    QTest::newRow("missing column") << "question,a,correct\nQ,x,A\n"
                                    << QStringList{"line 1: the header row has no column \"b\""} << 0;
    // An exhibit path climbing out with ".." skips the whole row, not just the picture.
    QTest::newRow("exhibit outside the folder")
        << Header + ",Bad,a,b,,,,,A,,../x.png,\r\n"
        << QStringList{"line 2: the picture \"../x.png\" is a path that climbs out of the picture folder with \"..\""}
        << 0;
}

void TestCsvFormat::skippedRows()
{
    QFETCH(QString, csv);
    QFETCH(QStringList, skipped);
    QFETCH(int, taken);
    const ImportResult r = readCsv(csv.toUtf8(), SourcePictures());
    QCOMPARE(skippedLines(r), skipped);
    QCOMPARE(int(r.questions.size()), taken);
}

void TestCsvFormat::otherKinds_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("questions");

    // For a short answer the answer cells are the accepted answers, a "*" kept as written, and
    // correct must be empty or "case-sensitive".
    QTest::newRow("short answer") << KindsHeader + "Planning,Capital?,Paris,Par*,,,,,,Because.,,,shortanswer\r\n"
                                  << QStringList{otherKind("Capital?", shortAnswerKey({"Paris", "Par*"}), "Because.",
                                                           "Planning")};
    // "Short Answer", with a capital and a space, is accepted in the type column.
    QTest::newRow("case-sensitive short answer") << KindsHeader + ",Symbol?,Na,,,,,,case-sensitive,,,,Short Answer\r\n"
                                                 << QStringList{otherKind("Symbol?", shortAnswerKey({"Na"}, true))};
    // A numerical cell is value:tolerance, or a range lo..hi read as its midpoint with half its
    // width as tolerance: 1..5 gives 3 with 2; a bare 7 gets tolerance 0, and -1e3:0.5 gives -1000
    // with 0.5.
    QTest::newRow("numerical") << KindsHeader + ",How many?,3:2,1..5,7,-1e3:0.5,,,,,,,numerical\r\n"
                               << QStringList{
                                      otherKind("How many?", numericalKey({{3, 2}, {3, 2}, {7, 0}, {-1000, 0.5}}))};
    // Matching cells are "left -> right" with or without spaces; "'-> fish", its guard stripped,
    // has no left side and is kept apart as an unmatched right-hand item.
    QTest::newRow("matching") << KindsHeader + ",Match,cat -> mammal,eagle->bird,'-> fish,,,,,,,,matching\r\n"
                              << QStringList{
                                     otherKind("Match", matchingKey({{"cat", "mammal"}, {"eagle", "bird"}}, {"fish"}))};
    // Ordering takes the answer cells in their column order as the correct order.
    QTest::newRow("ordering") << KindsHeader + ",Order,one,two,three,,,,,,,,ordering\r\n"
                              << QStringList{otherKind("Order", orderingKey({"one", "two", "three"}))};
    // An empty type, "choice" and "truefalse" all read as ordinary choice questions.
    QTest::newRow("choice rows beside them")
        << KindsHeader + ",Pick,a,b,,,,,B,,,,\r\n,Pick,a,b,,,,,A,,,,choice\r\n,Tell,True,False,,,,,A,,,,truefalse\r\n"
        << QStringList{"Pick | a;b | keys B | single |  | ", "Pick | a;b | keys A | single |  | ",
                       "Tell | True;False | keys A | single |  | "};
    // A sheet holding only a numerical row can leave out the correct column.
    QTest::newRow("a sheet without \"correct\"") << "question,a,b,type\nHow many?,3,,numerical\n"
                                                 << QStringList{otherKind("How many?", numericalKey({{3, 0}}))};
}

void TestCsvFormat::otherKinds()
{
    QFETCH(QString, csv);
    QFETCH(QStringList, questions);
    readsAs(csv, questions);
}

void TestCsvFormat::otherKindsSkipped_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QStringList>("skipped");

    QTest::newRow("a type this program does not take")
        << KindsHeader + ",Write,,,,,,,,,,,essay\r\n"
        << QStringList{"line 2: the type \"essay\" is none this program takes: choice, shortanswer, numerical, "
                       "matching or ordering"};
    // The comma is inside quotes so it is not a separator, yet "1,5" is still not read as a
    // number.
    QTest::newRow("a decimal comma") << KindsHeader + ",How much?,\"1,5\",,,,,,,,,,numerical\r\n"
                                     << QStringList{"line 2: \"1,5\" is not a number with its tolerance"};
    QTest::newRow("a matching cell without an arrow")
        << KindsHeader + ",Match,a -> 1,b,,,,,,,,,matching\r\n"
        << QStringList{"line 2: the matching cell \"b\" is not \"left -> right\""};
    QTest::newRow("letters for a short answer")
        << KindsHeader + ",Who?,Ann,,,,,,A,,,,shortanswer\r\n"
        << QStringList{"line 2: \"correct\" holds \"A\": for a short answer it is empty or \"case-sensitive\""};
    // Matching needs at least two pairs and a short answer at least one accepted answer; a
    // question below these minimums is skipped.
    QTest::newRow("one pair") << KindsHeader + ",Match,a -> 1,,,,,,,,,,matching\r\n"
                              << QStringList{"line 2: the matching question's key has 1 pairs, fewer than 2"};
    QTest::newRow("no accepted answer")
        << KindsHeader + ",Who?,,,,,,,,,,,shortanswer\r\n"
        << QStringList{"line 2: the short answer question's key has 0 accepted answers, fewer than 1"};
}

void TestCsvFormat::otherKindsSkipped()
{
    QFETCH(QString, csv);
    QFETCH(QStringList, skipped);
    const ImportResult r = readCsv(csv.toUtf8(), SourcePictures());
    QCOMPARE(skippedLines(r), skipped);
    // Every row here is skipped, so no question comes through.
    QCOMPARE(r.questions.size(), size_t(0));
}

void TestCsvFormat::columnsLeftOutAreCounted()
{
    // The header repeats "a" and then adds 1000 unknown columns, for which the data row holds
    // empty cells.
    QString header = "question,a,b,correct,a";
    QString row = "Q,x,y,A,x";
    for (int n = 1; n <= 1000; ++n) {
        header += QString(",extra%1").arg(n);
        row += ',';
    }
    // Neither the unknown columns nor the repeated "a" skip the row: one question is read and each
    // oddity becomes a remark.
    const ImportResult r = readCsv((header + '\n' + row + '\n').toUtf8(), SourcePictures());
    QCOMPARE(r.questions.size(), size_t(1));
    QStringList remarks;
    for (const SourceRemark& m : r.remarks)
        remarks << m.text;
    // Unknown columns are counted in full, the count written with a thousands separator, but only
    // the first five are named.
    QCOMPARE(remarks, (QStringList{"1,000 columns are not the profile's and are left out: \"extra1\", \"extra2\", "
                                   "\"extra3\", \"extra4\", \"extra5\" and 995 more",
                                   "the column \"a\" comes twice; the first is read"}));
}

void TestCsvFormat::exhibitsAreReadBesideTheSheet()
{
    // One picture sits in a subfolder and one beside the sheet; each file's bytes are its own
    // relative path, so the reads can be told apart.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("pictures");
    for (const char* name : {"pictures/one.png", "two.bmp"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    const ImportResult r =
        readCsv((Header + ",Q,a,b,,,,,A,,pictures/one.png,two.bmp\r\n").toUtf8(), SourcePictures(dir.path()));
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(r.questions.at(0).pictures.size(), size_t(2));
    // The picture's name is the file name without its folder.
    QCOMPARE(r.questions[0].pictures[0].name, QString("one.png"));
    QCOMPARE(r.questions[0].pictures[0].bytes, QByteArray("pictures/one.png"));
    QCOMPARE(r.questions[0].pictures[1].bytes, QByteArray("two.bmp"));

    // A question with only its second exhibit keeps it second, read and written.
    const ImportResult second = readCsv((Header + ",Q,a,b,,,,,A,,,two.bmp\r\n").toUtf8(), SourcePictures(dir.path()));
    QCOMPARE(second.questions.at(0).pictures.size(), size_t(1));
    // exhibit(n) looks a picture up by its slot, 1 or 2, and gives null for an empty slot even
    // though the pictures list holds one entry.
    QVERIFY(!second.questions[0].exhibit(1));
    QCOMPARE(second.questions[0].exhibit(2)->bytes, QByteArray("two.bmp"));
    // Written back, the picture stays in exhibit2 with exhibit1 empty, and its path is written
    // under pictures/ though it was read from beside the sheet.
    const QString written = QString::fromUtf8(writeCsv(second.questions).bytes);
    QVERIFY2(written.contains(",A,,,pictures/two.bmp,\r\n"), qPrintable(written));
}

void TestCsvFormat::exhibitsNotBesideTheSheet_data()
{
    QTest::addColumn<QString>("exhibits");     // the two cells
    QTest::addColumn<QStringList>("pictures"); // the bytes of exhibit 1 and 2, "-" where there is none
    QTest::addColumn<QString>("remark");

    // With the second cell empty, a missing first picture leaves both slots empty.
    QTest::newRow("the first not there") << "gone.png," << QStringList{"-", "-"}
                                         << "line 2: picture not in the file: gone.png";
    QTest::newRow("the first not there, the second kept second")
        << "gone.png,two.bmp" << QStringList{"-", "two.bmp"} << "line 2: picture not in the file: gone.png";
    QTest::newRow("the second not there")
        << "two.bmp,gone.png" << QStringList{"two.bmp", "-"} << "line 2: picture not in the file: gone.png";
    // Several missing pictures share one remark line; a web address also counts as not in the
    // file.
    QTest::newRow("both not there") << "gone.png,https://example.org/b.png" << QStringList{"-", "-"}
                                    << "line 2: pictures not in the file: gone.png, https://example.org/b.png";
}

// A sheet whose pictures were left behind still brings its questions, and names what it left.
void TestCsvFormat::exhibitsNotBesideTheSheet()
{
    QFETCH(QString, exhibits);
    QFETCH(QStringList, pictures);
    QFETCH(QString, remark);
    QTemporaryDir dir;
    // Only two.bmp exists in the folder, and its bytes are its own name, which the pictures column
    // names.
    QFile f(dir.filePath("two.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("two.bmp");
    f.close();
    const ImportResult r =
        readCsv((Header + ",Q,a,b,,,,,A,," + exhibits + "\r\n").toUtf8(), SourcePictures(dir.path()));
    // Missing pictures never skip the row; they only add a remark.
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), QStringList{"Q | a;b | keys A | single |  | "});
    for (int n = 1; n <= 2; ++n) {
        const ImportedPicture* exhibit = r.questions[0].exhibit(n);
        // Each slot is checked by its number, so a missing first picture must not move the second
        // into slot 1.
        QCOMPARE(exhibit ? QString::fromUtf8(exhibit->bytes) : QString("-"), pictures[n - 1]);
    }
    QCOMPARE(remarkLines(r), QStringList{remark});
}

// The test main and the moc include come before the remaining slot definitions, which still
// compile and run because the class already declares those slots.
QTEST_GUILESS_MAIN(TestCsvFormat)
#include "tst_csvformat.moc"

void TestCsvFormat::chosenColumns_data()
{
    // columns is the text a user types, mapping profile names to the sheet's header names or to
    // column numbers counted from 1.
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("problem");
    // A header of its own, as a teacher's sheet has it.
    QTest::newRow("by header names") << "question=Frage,a=Antwort 1,b=Antwort 2,c=Antwort 3,correct=Richtig"
                                     << QStringList{"Wer? | x;y;z | keys B | single |  | ",
                                                    "Wo? | p;q;r | keys AC | multiple |  | "}
                                     << QString();
    // Numbers count from 1: explanation=1 maps the Nr column, so the explanations become 1 and 2.
    QTest::newRow("by numbers") << "question=2,a=3,b=4,c=5,correct=6,explanation=1"
                                << QStringList{"Wer? | x;y;z | keys B | single | 1 | ",
                                               "Wo? | p;q;r | keys AC | multiple | 2 | "}
                                << QString();
    // Each name left of "=" must be a profile column; the message lists all of them.
    QTest::newRow("not the profile's name") << "frage=2" << QStringList{}
                                            << "\"frage=2\" does not name one of the columns section, question, a, b, "
                                               "c, d, e, f, correct, explanation, exhibit1, exhibit2, type";
    QTest::newRow("no such header") << "question=Question" << QStringList{}
                                    << "the sheet's header has no column \"Question\"";
    // The sheet has six columns, so 7 lies beyond it.
    QTest::newRow("beyond the sheet") << "question=7" << QStringList{} << "the sheet has no column 7: it has 6";
    // Text of only blanks and commas chooses nothing and is refused.
    QTest::newRow("nothing") << " , " << QStringList{} << "no column is chosen";
}

void TestCsvFormat::chosenColumns()
{
    QFETCH(QString, columns);
    QFETCH(QStringList, questions);
    QFETCH(QString, problem);
    const QByteArray sheet = "Nr;Frage;Antwort 1;Antwort 2;Antwort 3;Richtig\n"
                             "1;Wer?;x;y;z;B\n"
                             "2;Wo?;p;q;r;A;C\n";
    // "A;C" holds the separator: the cell is quoted, as a spreadsheet writes it.
    QByteArray quoted = sheet;
    quoted.replace("r;A;C", "r;\"A;C\"");
    // csvHeaderCells gives the sheet's header row split into cells, here on ";".
    const QStringList header = csvHeaderCells(quoted);
    QCOMPARE(header, (QStringList{"Nr", "Frage", "Antwort 1", "Antwort 2", "Antwort 3", "Richtig"}));
    QString why;
    const CsvColumnChoice chosen = csvColumnsFromText(columns, header, &why);
    // On a problem, why holds the message and the choice is empty; on success why stays empty.
    QCOMPARE(why, problem);
    if (!problem.isEmpty()) {
        QVERIFY(chosen.isEmpty());
        return;
    }
    // Read by its header's names, the sheet gives nothing; by the columns chosen, every question.
    QCOMPARE(readQuestions(quoted, QuestionFormat::Csv, SourcePictures()).taken(), 0);
    // The last argument pairs an encoding, left empty here, with the column choice.
    const ImportResult r = readQuestions(quoted, QuestionFormat::Csv, SourcePictures(), {}, {QString(), chosen});
    QCOMPARE(summaries(r), questions);
    QCOMPARE(skippedLines(r), QStringList{});
}

void TestCsvFormat::chosenEncoding_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    // Encodings the reader does not land on without a choice, as the last check in chosenEncoding
    // shows, each paired with text it can encode.
    QTest::newRow("GBK") << "GBK" << QString::fromUtf8("\u4f60\u597d\u5417") << QString();
    QTest::newRow("Shift_JIS") << "Shift_JIS" << QString::fromUtf8("\u65e5\u672c\u8a9e") << QString();
    QTest::newRow("Windows-1251") << "Windows-1251" << QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442")
                                  << QString();
    QTest::newRow("unknown") << "Klingon-7" << QString("x")
                             << "The encoding \"Klingon-7\" is not one this program knows.";
}

void TestCsvFormat::chosenEncoding()
{
    QFETCH(QString, encoding);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    // An unknown encoding name gives an invalid encoder, and the sheet is then written as UTF-8.
    QStringEncoder encoder(encoding.toLatin1().constData());
    const QString csv = Header + "," + text + ",a,b,,,,,A,,,\r\n";
    const QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(csv)) : csv.toUtf8();
    try {
        // For an unknown name recodedAsUtf8 throws VeldraError with the row's message; reaching
        // the next line means the row expected no problem.
        const QByteArray utf8 = recodedAsUtf8(bytes, encoding);
        QVERIFY(problem.isEmpty());
        // The recoded UTF-8 is read with the chosen encoding named, and r.encoding must report
        // that name rather than UTF-8.
        const ImportResult r = readQuestions(utf8, QuestionFormat::Csv, SourcePictures(), {}, {encoding, {}});
        QCOMPARE(r.encoding, encoding);
        QCOMPARE(summaries(r), QStringList{text + " | a;b | keys A | single |  | "});
    } catch (const VeldraError& e) {
        QCOMPARE(e.message(), problem);
    }
    // Without the choice the bytes are not UTF-8, and the text is not what was written.
    if (problem.isEmpty())
        QVERIFY(summaries(readQuestions(bytes, QuestionFormat::Csv, SourcePictures())).value(0) !=
                text + " | a;b | keys A | single |  | ");
}

void TestCsvFormat::sheetOfAnyHeaderIsRecognised_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sheet");
    // Any header followed by a data row and split by a separator is sniffed as CSV, even with no
    // known column name.
    QTest::newRow("header of its own") << QByteArray("Nr;Frage;Antwort\n1;Wer?;x\n") << true;
    QTest::newRow("tabs") << QByteArray("a\tb\tc\n1\t2\t3\n") << true;
    // A comma in prose, a single line, or commas in a comment before GIFT text are not enough for
    // CSV.
    QTest::newRow("prose with a comma") << QByteArray("Just prose, nothing more.\nAnd more.\n") << false;
    QTest::newRow("one line") << QByteArray("a,b,c") << false;
    QTest::newRow("GIFT with commas before") << QByteArray("// a, b, c\nQ {=a ~b}\n") << false;
}

void TestCsvFormat::sheetOfAnyHeaderIsRecognised()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sheet);
    QString why;
    const std::optional<QuestionFormat> format = detectFormat(bytes, &why);
    // The optional compares false with QuestionFormat::Csv when nothing was detected, so a failed
    // detection matches sheet being false.
    QCOMPARE(format == QuestionFormat::Csv, sheet);
    if (sheet) {
        // Read by its header's names it gives nothing, and says why, so that its columns can be chosen.
        const ImportResult r = readQuestions(bytes, QuestionFormat::Csv, SourcePictures());
        QCOMPARE(r.taken(), 0);
        // The first skip message names a missing header column, which is the case the chosen
        // columns above resolve.
        QVERIFY2(skippedLines(r).value(0).contains("the header row has no column"),
                 qPrintable(skippedLines(r).join('|')));
    }
}
