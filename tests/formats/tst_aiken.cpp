/*
 * Checks the Aiken reader against data tables. grammar feeds well-formed text through readAiken
 * and expects no skipped lines and a fixed list of question summaries. skippedRecords feeds broken
 * records, mostly followed by good ones, and expects the exact skip messages with their line
 * numbers and the count of questions still taken. Each summary string holds the question text, the
 * options joined by semicolons, the key letters, single or multiple, then explanation and section,
 * which Aiken leaves empty. skippedRecords also expects detectFormat to call every such input
 * Aiken, so broken records do not stop a file being recognised.
 */
#include "QuestionSummary.h"
#include "formats/AikenReader.h"
#include "formats/QuestionFormat.h"

#include <QtTest>

class TestAiken : public QObject {
    Q_OBJECT

private slots:
    void grammar_data();
    void grammar();
    void skippedRecords_data();
    void skippedRecords();
};

void TestAiken::grammar_data()
{
    QTest::addColumn<QString>("aiken");
    QTest::addColumn<QStringList>("questions");

    QTest::newRow("dots") << "What is 2+2?\nA. 3\nB. 4\nC. 5\nANSWER: B"
                          << QStringList{"What is 2+2? | 3;4;5 | keys B | single |  | "};
    QTest::newRow("parentheses") << "Pick\nA) one\nB) two\nANSWER: A"
                                 << QStringList{"Pick | one;two | keys A | single |  | "};
    // The key letter is upper-cased in the summary, so "ANSWER:b" gives keys B, and no space is
    // needed after the colon.
    QTest::newRow("no space after colon, lower-case key")
        << "Pick\nA. one\nB. two\nANSWER:b" << QStringList{"Pick | one;two | keys B | single |  | "};
    // With no blank lines between them, an ANSWER line closes one question and the next line
    // starts another.
    QTest::newRow("questions without blank lines between")
        << "Q1\nA. a\nB. b\nANSWER: A\nQ2\nA. c\nB. d\nANSWER: B"
        << QStringList{"Q1 | a;b | keys A | single |  | ", "Q2 | c;d | keys B | single |  | "};
    QTest::newRow("blank lines and indentation") << "\n  Q1\n\n  A. a\n  B. b\n\n  ANSWER: A\n\n"
                                                 << QStringList{"Q1 | a;b | keys A | single |  | "};
    // Lines before the first option join into one question text, and the line break between them
    // is kept.
    QTest::newRow("question on two lines") << "First line\nsecond line\nA. a\nB. b\nANSWER: A"
                                           << QStringList{"First line\nsecond line | a;b | keys A | single |  | "};
    // Six options, A to F, is the most an item holds; a seventh is refused in skippedRecords_data.
    QTest::newRow("six options") << "Q\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nANSWER: F"
                                 << QStringList{"Q | 1;2;3;4;5;6 | keys F | single |  | "};
    // Text is taken as it stands: angle brackets and ampersands pass into the summary unescaped.
    QTest::newRow("markup is text") << "Is <b> & <i> HTML?\nA. yes\nB. no\nANSWER: A"
                                    << QStringList{"Is <b> & <i> HTML? | yes;no | keys A | single |  | "};
}

void TestAiken::grammar()
{
    QFETCH(QString, aiken);
    QFETCH(QStringList, questions);
    const ImportResult r = readAiken(aiken);
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), questions);
}

void TestAiken::skippedRecords_data()
{
    QTest::addColumn<QString>("aiken");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<int>("taken");

    // Appended after most bad records, so each row also checks that reading resumes and the good
    // question is counted in taken.
    const QString good = "Good\nA. a\nB. b\nANSWER: A\n";
    QTest::newRow("key names no option") << "Bad\nA. a\nB. b\nANSWER: D\n" + good
                                         << QStringList{"line 1: ANSWER \"D\" names none of the options AB"} << 1;
    // Two letters with no space between them are read as one key that names no option, not as two
    // keys.
    QTest::newRow("several keys") << "Bad\nA. a\nB. b\nANSWER: AB\n" + good
                                  << QStringList{"line 1: ANSWER \"AB\" names none of the options AB"} << 1;
    QTest::newRow("no answer line before the next question")
        << good + "Bad\nA. a\nB. b\n" + good << QStringList{"line 5: has no \"ANSWER:\" line after its options"} << 2;
    QTest::newRow("no answer line at the end") << good + "Bad\nA. a\nB. b\n"
                                               << QStringList{"line 5: has no \"ANSWER:\" line"} << 1;
    QTest::newRow("options out of order")
        << "Bad\nA. a\nC. c\nANSWER: A\n" + good << QStringList{"line 1: option C comes where B was expected"} << 1;
    QTest::newRow("seven options")
        << "Bad\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nG. 7\nANSWER: A\n" + good
        << QStringList{"line 1: has 7 answers, more than the 6 (a to f) an item holds; none is left out to fit"} << 1;
    // An ANSWER line with no question text before it is skipped on its own, and the good record
    // after it is still read.
    QTest::newRow("answer without a question")
        << "ANSWER: A\n" + good << QStringList{"line 1: \"ANSWER:\" without a question before it"} << 1;
    QTest::newRow("no options") << "Bad\nANSWER: A\n" + good
                                << QStringList{"line 1: has no options \"A.\", \"B.\", ..."} << 1;
    QTest::newRow("one option") << "Bad\nA. a\nANSWER: A\n" + good
                                << QStringList{"line 1: must hold at least 2 answers, not 1"} << 1;
    // A question that cannot be read ends where the next one starts, as in Moodle's importer.
    QTest::newRow("several keys with a space") << "Bad\nA. a\nB. b\nANSWER: A, B\n" + good
                                               << QStringList{"line 1: the answer line \"ANSWER: A, B\" is not "
                                                              "\"ANSWER: X\" with one letter"}
                                               << 1;
    // A malformed answer line is quoted in the message exactly as written; the blank line after it
    // separates the next question.
    QTest::newRow("answer line without a colon") << "Bad\nA. a\nB. b\nAnswer - B\n\n" + good
                                                 << QStringList{"line 1: the answer line \"Answer - B\" is not "
                                                                "\"ANSWER: X\" with one letter"}
                                                 << 1;
    // Each text followed by a blank line and no options is reported at its own line, 1 and 8,
    // while both good questions are taken.
    QTest::newRow("a question without options before the next")
        << "Bad, with no options\n\n" + good + "\nAlso bad\n\n" + good
        << QStringList{"line 1: has no options and no \"ANSWER:\" line",
                       "line 8: has no options and no \"ANSWER:\" line"}
        << 2;
    QTest::newRow("a broken question, then more")
        << good + "\nBad\nA. a\nC. c\nANSWER: C\n\n" + good + "\nBad again\nA. a\nB. b\n\n" + good
        << QStringList{"line 6: option C comes where B was expected",
                       "line 16: has no \"ANSWER:\" line after its options"}
        << 3;
    // Keys listed with commas are not read, so a file of only such questions takes none, yet
    // detectFormat must still call it Aiken.
    QTest::newRow("every question of another kind")
        << "Pick two\nA. a\nB. b\nC. c\nANSWER: A, C\n\nPick three\nA. a\nB. b\nC. c\nANSWER: A, B, C\n"
        << QStringList{"line 1: the answer line \"ANSWER: A, C\" is not \"ANSWER: X\" with one letter",
                       "line 7: the answer line \"ANSWER: A, B, C\" is not \"ANSWER: X\" with one letter"}
        << 0;
}

void TestAiken::skippedRecords()
{
    QFETCH(QString, aiken);
    QFETCH(QStringList, skipped);
    QFETCH(int, taken);
    const ImportResult r = readAiken(aiken);
    QCOMPARE(skippedLines(r), skipped);
    QCOMPARE(int(r.questions.size()), taken);
    QString why;
    // Even with records skipped, the format sniffed from the UTF-8 bytes must be Aiken; why
    // receives detectFormat's explanation and is not checked.
    QCOMPARE(detectFormat(aiken.toUtf8(), &why), std::optional<QuestionFormat>(QuestionFormat::Aiken));
}

QTEST_GUILESS_MAIN(TestAiken)
#include "tst_aiken.moc"
