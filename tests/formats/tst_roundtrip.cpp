/*
 * Checks that each question format's writer produces output that detection recognises as that
 * format and that the import reads back as the same questions, less what the format cannot carry.
 * The helpers build two sets of questions: choice questions with markup, right-to-left text,
 * emoji, very long text and pictures, and one question of each other kind. Each set is written
 * with the format's writer, its companion pictures are saved in a temporary directory, and the
 * result is imported again. asCarried derives the expected result for each format. Other tests
 * check the remarks naming what was not carried, the written counts, exact GIFT, Moodle XML and
 * Aiken text, and the layout of the QTI package's sections.
 */
#include "QuestionSummary.h"
#include "formats/QuestionFormat.h"
#include "formats/QuestionWriters.h"
#include "formats/ZipArchive.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a choice question whose keys string names the right answers by letter: each letter sets
// the key at its offset from 'A', so "AC" marks answers 0 and 2.
ImportedQuestion question(const QString& text, const QStringList& answers, const QString& keys, bool multiple,
                          const QString& explanation = QString(), const QStringList& category = QStringList())
{
    ImportedQuestion q;
    q.text = text;
    q.answers = answers;
    for (const QChar k : keys)
        q.keys[k.unicode() - 'A'] = true;
    q.multiple = multiple;
    q.explanation = explanation;
    q.category = category;
    return q;
}

// Words up to exactly the store's 64 kB.
QString longestText()
{
    QString text;
    // Appends "words " while a whole copy still fits, then pads with 'x' to exactly 65536
    // characters: 10922 copies make 65532 characters, and 4 'x' follow.
    while (text.size() + 6 <= 64 * 1024)
        text += "words ";
    return text + QString(64 * 1024 - text.size(), 'x');
}

std::vector<ImportedQuestion> richQuestions()
{
    std::vector<ImportedQuestion> qs;
    // Markup, ampersands and both kinds of quote in every text field; its feedback has an empty
    // entry and a line break.
    qs.push_back(question("Is A & B <b>bold</b> or \"quoted\" 'text'?", {"<i>one</i>", "a & b", "c > d"}, "B", false,
                          "Because <b> is markup & no more.", {"Planning"}));
    qs.back().feedback = QStringList{"No: <i> is markup & no more.", QString(), "c > d, so\nnot this one"};
    // Hebrew and Arabic with emoji outside the BMP, which QString holds as surrogate pairs; this
    // one is multiple response with two right answers.
    qs.push_back(question("\u05DE\u05D4 \u05D4\u05E9\u05DD? \U0001F600 \u0645\u0631\u062D\u0628\u0627",
                          {"\u05DB\u05DF \U0001F44D", "\u05DC\u05D0", "\u0646\u0639\u0645", "\U0001F937"}, "AC", true,
                          "\u05D4\u05E1\u05D1\u05E8 \U0001F4A1", {"Practice Exam A", "Connectivity"}));
    qs.back().feedback = QStringList{"\u05DB\u05DF \U0001F44D", "\u05DC\u05D0", QString(), "\U0001F937"};
    qs.push_back(question("Line one\nline two\n\nline four", {"first", "second"}, "A", false, "One\nTwo",
                          {"Practice Exam A", "Connectivity"}));
    // Question text at the full 64 kB, with an explanation of 8 kB.
    qs.push_back(question(longestText(), {"a", "b"}, "B", false, QString(8 * 1024, 'e'), {"Troubleshooting"}));
    // Multiple response with only one right answer, which CSV reads back as single response (see
    // asCarried).
    qs.push_back(question("Six answers, one of them right", {"1", "2", "3", "4", "5", "6"}, "F", true, QString(),
                          {"Troubleshooting"}));
    qs.push_back(question("Six answers, all right", {"1", "2", "3", "4", "5", "6"}, "ABCDEF", true));
    qs.push_back(question("The sky is blue.", {"True", "False"}, "A", false, "Mostly.", {"TCP/IP", "Basics"}));
    qs.back().feedback = QStringList{"Yes, by day.", "It is, by day."};
    // Texts holding the characters GIFT treats specially (%, =, leading -, braces, ~, #, :,
    // backslash), plus leading [html] and [plain] markers that must stay literal text.
    qs.push_back(question("[html] is where the text starts",
                          {"%5% of it", "=1+1", "-1", "{braces} ~ = # : \\", "[html] <b>first</b>"}, "C", false,
                          "\\n is no line break here"));
    qs.back().feedback = QStringList{"[plain] %5% {x} ~ = # : \\", QString(), "#1", QString(), "[html] <b>"};
    // Two pictures with the same file name in one question, and a third picture in the next
    // question; the round trip compares the bytes of each, so the writer must keep them apart.
    ImportedQuestion pictured = question("Which picture?", {"left", "right"}, "B", false, "See both.", {"Planning"});
    // The length is given explicitly so that all 13 bytes, which begin with the PNG signature, are
    // kept.
    pictured.pictures.push_back({"map.png", QByteArray("\x89PNG\r\n\x1a\nfirst", 13)});
    pictured.pictures.push_back({"map.png", QByteArray("second picture")});
    qs.push_back(pictured);
    ImportedQuestion pictured2 = question("Another with the same picture name", {"a", "b"}, "A", false);
    pictured2.pictures.push_back({"net work.gif", QByteArray("third")});
    qs.push_back(pictured2);
    // A second line that looks like an Aiken answer label must stay part of the question text.
    qs.push_back(question("Which holds?\nA. this line is part of the question", {"a", "b"}, "A", false));
    // Runs of spaces and tabs inside the texts must come back unchanged.
    qs.push_back(question("Filesystem   Size  Used\n/dev/sdb1    500G  300G\n\nWhy?", {"a  b", "c\td"}, "A", false,
                          "Columns  stay\tlined up."));
    return qs;
}

// Builds a question of a non-choice kind; answers, keys and multiple keep their defaults, and the
// ItemKey carries the kind and its answer data.
ImportedQuestion otherKind(const QString& text, const ItemKey& key, const QString& explanation = QString(),
                           const QStringList& category = QStringList())
{
    ImportedQuestion q;
    q.text = text;
    q.key = key;
    q.explanation = explanation;
    q.category = category;
    return q;
}

// One question of each kind beside choice questions, with the texts each format must take care of.
std::vector<ImportedQuestion> kindQuestions()
{
    std::vector<ImportedQuestion> qs;
    ItemKey shortAnswer;
    shortAnswer.kind = ItemKind::ShortAnswer;
    // Accepted answers holding a wildcard and characters GIFT treats specially.
    shortAnswer.accepted = QStringList{"Paris", "Par*", "a=b #c {d} ~e: f", "x < y & z", "%5", "[plain] \\*star"};
    qs.push_back(otherKind("Capital of France?", shortAnswer, "Because.", {"Planning"}));
    // A picture makes GIFT write the texts as HTML, the short answers still as typed.
    qs.back().pictures.push_back({"map.png", QByteArray("\x89PNG\r\n\x1a\nmap", 11)});
    ItemKey numerical;
    numerical.kind = ItemKind::Numerical;
    // Pairs of value and tolerance; the GIFT test below shows a tolerance of zero is written
    // without ":0". The tiny and repeating values test the precision of the written numbers.
    numerical.values = {{3, 2}, {0.1, 0}, {-1000, 0.5}, {1e-7, 1e-9}, {2.0 / 3, 1.0 / 3}};
    qs.push_back(otherKind("How many?\nCount them.", numerical, QString(), {"Practice Exam A", "Connectivity"}));
    ItemKey matching;
    matching.kind = ItemKind::Matching;
    matching.pairs = {{"H2O & co", "water"}, {"NaCl <salt>", "salt: table = #1"}, {"[html]", "~x"}};
    // Right texts that match no left text.
    matching.extraRights = QStringList{"sugar", "- minus"};
    qs.push_back(otherKind("Match the formulas", matching, "See the table.", {"Planning"}));
    ItemKey ordering;
    ordering.kind = ItemKind::Ordering;
    ordering.order = QStringList{"first step", "second: then", "third = last", "fourth ~ #"};
    qs.push_back(otherKind("Put in order", ordering, "In time.", {"Troubleshooting"}));
    return qs;
}

// Dispatches to the writer for the format; a value not listed yields a default ExportResult.
ExportResult write(QuestionFormat format, const std::vector<ImportedQuestion>& qs)
{
    switch (format) {
    case QuestionFormat::Gift:
        return writeGift(qs);
    case QuestionFormat::Aiken:
        return writeAiken(qs);
    case QuestionFormat::Csv:
        return writeCsv(qs);
    case QuestionFormat::MoodleXml:
        return writeMoodleXml(qs);
    case QuestionFormat::Qti:
        return writeQti(qs);
    }
    return {};
}

// The questions as the format brings them back: what it cannot carry is gone.
std::vector<ImportedQuestion> asCarried(QuestionFormat format, std::vector<ImportedQuestion> qs)
{
    std::vector<ImportedQuestion> carried;
    for (ImportedQuestion& q : qs) {
        // Aiken drops multiple-response questions entirely and, for the rest, clears every field
        // it cannot hold.
        if (format == QuestionFormat::Aiken) {
            if (q.multiple)
                continue;
            q.explanation.clear();
            q.category.clear();
            q.pictures.clear();
            // Blank lines are dropped, each line is trimmed and the lines are joined with single
            // spaces, so "Line one\nline two\n\nline four" becomes "Line one line two line four".
            QStringList lines = q.text.split('\n', Qt::SkipEmptyParts);
            for (QString& line : lines)
                line = line.trimmed();
            q.text = lines.join(' ');
            q.feedback.clear();
        }
        if (format == QuestionFormat::Csv)
            q.feedback.clear();
        // CSV reads a multiple-response question with a single right answer back as single
        // response.
        if (format == QuestionFormat::Csv && q.keyCount() == 1)
            q.multiple = false;
        carried.push_back(q);
    }
    return carried;
}

// The export read back as an import of its format would read it, its pictures written beside it;
// it must be told as its format and skip nothing.
void readBack(const ExportResult& out, QuestionFormat format, ImportResult& back)
{
    // The directory is removed when it goes out of scope, so the import must run before this
    // function returns.
    QTemporaryDir dir;
    for (const CompanionFile& f : out.companions) {
        // Creates the parent directories first, so companion paths with a subdirectory can be
        // written.
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(f.path)).path()));
        QFile file(dir.filePath(f.path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
    }
    QString why;
    QCOMPARE(detectFormat(out.bytes, &why), std::optional<QuestionFormat>(format));
    back = readQuestions(out.bytes, format, SourcePictures(dir.path()));
    // A failing QVERIFY or QCOMPARE here returns only from this helper, so callers check
    // QTest::currentTestFailed afterwards.
    QCOMPARE(skippedLines(back), QStringList());
}

} // namespace

// Data-driven tests over the five formats; each _data slot feeds the rows of the slot of the same
// name.
class TestRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void backAsWritten_data();
    void backAsWritten();
    void whatIsNotCarriedIsNamed_data();
    void whatIsNotCarriedIsNamed();
    void otherKindsBackAsWritten_data();
    void otherKindsBackAsWritten();
    void otherKindsNotCarried_data();
    void otherKindsNotCarried();
    void giftShortAnswersAreWrittenAsTyped();
    void wrongAnswersWeighNegative();
    void aikenQuestionOnOneLine();
    void qtiTestHasASectionPerCategory();
};

void TestRoundTrip::backAsWritten_data()
{
    QTest::addColumn<QuestionFormat>("format");
    QTest::newRow("GIFT") << QuestionFormat::Gift;
    QTest::newRow("Aiken") << QuestionFormat::Aiken;
    QTest::newRow("CSV") << QuestionFormat::Csv;
    QTest::newRow("Moodle XML") << QuestionFormat::MoodleXml;
    QTest::newRow("QTI") << QuestionFormat::Qti;
}

void TestRoundTrip::backAsWritten()
{
    QFETCH(QuestionFormat, format);
    const std::vector<ImportedQuestion> written = richQuestions();
    const ExportResult out = write(format, written);
    ImportResult back;
    readBack(out, format, back);
    // Stops here when readBack failed, since its checks could not end this function.
    if (QTest::currentTestFailed())
        return;
    const std::vector<ImportedQuestion> expected = asCarried(format, written);
    // Aiken leaves out questions 2, 5 and 6 of the twelve, so written must be 9 there, and 12 for
    // the formats that keep every question.
    QCOMPARE(out.written, int(expected.size()));
    QCOMPARE(back.questions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Compares the summaries, then compares picture bytes on their own.
        QCOMPARE(summary(back.questions[i]), summary(expected[i]));
        QCOMPARE(back.questions[i].pictures.size(), expected[i].pictures.size());
        for (size_t p = 0; p < expected[i].pictures.size(); ++p)
            QCOMPARE(back.questions[i].pictures[p].bytes, expected[i].pictures[p].bytes);
    }
}

void TestRoundTrip::whatIsNotCarriedIsNamed_data()
{
    QTest::addColumn<QuestionFormat>("format");
    QTest::addColumn<QStringList>("remarks");
    QTest::newRow("GIFT") << QuestionFormat::Gift << QStringList();
    QTest::newRow("Moodle XML") << QuestionFormat::MoodleXml << QStringList();
    QTest::newRow("QTI") << QuestionFormat::Qti << QStringList();
    // Question numbers in the remarks start from 1 and follow richQuestions' order.
    QTest::newRow("CSV") << QuestionFormat::Csv
                         << QStringList{"feedback on answers: questions 1, 2, 7, 8",
                                        "multiple response with one right answer, which CSV reads back as single "
                                        "response: question 5"};
    // Questions Aiken does not write (2, 5 and 6) appear only in the multiple-response remark, not
    // under explanations or categories; question 4 has no line break and so is not listed under
    // line breaks.
    QTest::newRow("Aiken") << QuestionFormat::Aiken
                           << QStringList{
                                  "explanations: questions 1, 3, 4, 7, 8, 9, 12",
                                  "feedback on answers: questions 1, 7, 8",
                                  "categories: questions 1, 3, 4, 7, 9",
                                  "multiple response, which Aiken does not carry: not written: questions 2, 5, 6",
                                  "line breaks in the question text (written on one line): questions 3, 11, 12",
                                  "pictures: questions 9, 10"};
}

void TestRoundTrip::whatIsNotCarriedIsNamed()
{
    QFETCH(QuestionFormat, format);
    QFETCH(QStringList, remarks);
    QStringList got;
    // Only the remark texts are compared, in the order the writer reports them.
    for (const SourceRemark& r : write(format, richQuestions()).notCarried)
        got << r.text;
    QCOMPARE(got, remarks);
}

void TestRoundTrip::otherKindsBackAsWritten_data()
{
    QTest::addColumn<QuestionFormat>("format");
    // Aiken and QTI have no rows here; what they do with these kinds is covered by
    // otherKindsNotCarried or not at all.
    QTest::newRow("GIFT") << QuestionFormat::Gift;
    QTest::newRow("CSV") << QuestionFormat::Csv;
    QTest::newRow("Moodle XML") << QuestionFormat::MoodleXml;
}

void TestRoundTrip::otherKindsBackAsWritten()
{
    QFETCH(QuestionFormat, format);
    const std::vector<ImportedQuestion> written = kindQuestions();
    const ExportResult out = write(format, written);
    QStringList notCarried;
    for (const SourceRemark& r : out.notCarried)
        notCarried << r.text;
    QCOMPARE(notCarried, QStringList());
    ImportResult back;
    readBack(out, format, back);
    if (QTest::currentTestFailed())
        return;
    // The import must raise no remarks of its own either.
    QCOMPARE(remarkLines(back), QStringList());
    QCOMPARE(out.written, int(written.size()));
    QStringList expected;
    for (const ImportedQuestion& q : written)
        expected << summary(q);
    QCOMPARE(summaries(back), expected);
    // The short-answer question's picture must come back with its bytes unchanged.
    QCOMPARE(back.questions[0].pictures.size(), size_t(1));
    QCOMPARE(back.questions[0].pictures[0].bytes, written[0].pictures[0].bytes);
}

void TestRoundTrip::otherKindsNotCarried_data()
{
    QTest::addColumn<QuestionFormat>("format");
    QTest::addColumn<QStringList>("remarks");
    QTest::addColumn<int>("written");
    // None of the eight questions is a choice question, so Aiken writes none of them.
    QTest::newRow("Aiken") << QuestionFormat::Aiken
                           << QStringList{"short answer questions, which Aiken does not carry: not written: questions "
                                          "1, 5, 6",
                                          "numerical questions, which Aiken does not carry: not written: question 2",
                                          "matching questions, which Aiken does not carry: not written: questions 3, 7",
                                          "ordering questions, which Aiken does not carry: not written: questions 4, 8"}
                           << 0;
    // GIFT writes questions 1 to 5, question 5 with a remark that its case sensitivity is lost,
    // and leaves out questions 6, 7 and 8.
    QTest::newRow("GIFT")
        << QuestionFormat::Gift
        << QStringList{"case-sensitive short answers (GIFT has no mark for it: read back as not case-sensitive): "
                       "question 5",
                       "short answers holding \"->\", which GIFT reads as matching: not written: question 6",
                       "matching left texts holding \"->\", which GIFT cannot tell from the arrow: not written: "
                       "question 7",
                       "ordering texts holding a line break, a brace, \"####\" or a leading \"//\" or blank, "
                       "which GIFT's ordering cannot carry: not written: question 8"}
        << 5;
    // CSV leaves out question 7 for its arrow and question 8 for its seven items, writing 6.
    QTest::newRow("CSV") << QuestionFormat::Csv
                         << QStringList{"matching left texts holding \"->\", which a cell cannot tell from the arrow: "
                                        "not written: question 7",
                                        "ordering questions of more than 6 answer cells, the sheet's a to f: not "
                                        "written: question 8"}
                         << 6;
    QTest::newRow("Moodle XML") << QuestionFormat::MoodleXml << QStringList() << 8;
}

void TestRoundTrip::otherKindsNotCarried()
{
    QFETCH(QuestionFormat, format);
    QFETCH(QStringList, remarks);
    QFETCH(int, written);
    // The four questions added below become questions 5 to 8 in the remarks.
    std::vector<ImportedQuestion> qs = kindQuestions();
    ItemKey caseSensitive;
    caseSensitive.kind = ItemKind::ShortAnswer;
    caseSensitive.accepted = QStringList{"Na"};
    caseSensitive.caseSensitive = true;
    qs.push_back(otherKind("Symbol of sodium?", caseSensitive));
    ItemKey arrow;
    arrow.kind = ItemKind::ShortAnswer;
    arrow.accepted = QStringList{"p->next"};
    qs.push_back(otherKind("Next node?", arrow));
    ItemKey arrowLeft;
    arrowLeft.kind = ItemKind::Matching;
    arrowLeft.pairs = {{"a -> b", "1"}, {"c", "2"}};
    qs.push_back(otherKind("Match", arrowLeft));
    ItemKey lines;
    lines.kind = ItemKind::Ordering;
    // The line break and the brace trip GIFT, and the seven items exceed the six answer cells of
    // CSV.
    lines.order = QStringList{"one\ntwo", "three", "four {x}", "5", "6", "7", "8"};
    qs.push_back(otherKind("Order", lines));
    const ExportResult out = write(format, qs);
    QStringList got;
    for (const SourceRemark& r : out.notCarried)
        got << r.text;
    QCOMPARE(got, remarks);
    QCOMPARE(out.written, written);
}

void TestRoundTrip::giftShortAnswersAreWrittenAsTyped()
{
    // Moodle keeps a short answer as written, whatever the question's format: markup is no markup there.
    const QString gift = QString::fromUtf8(writeGift(kindQuestions()).bytes);
    // The picture makes GIFT write the question as [html] with an img tag whose '=' is escaped,
    // while the short answer stays [plain].
    QVERIFY2(gift.contains("[html]Capital of France?<br><img src\\=\"pictures/map.png\"> {\n\t=[plain]Paris\n"),
             qPrintable(gift));
    // The markup characters in the short answer are written raw, not as HTML entities.
    QVERIFY2(gift.contains("\t=[plain]x < y & z\n"), qPrintable(gift));
    // The text's line break is written as an escaped \n; the numerical answer block opens with
    // "{#", and a tolerance of zero drops the colon.
    QVERIFY2(gift.contains("How many?\\nCount them. {#\n\t=3:2\n\t=0.1\n\t=-1000:0.5\n"), qPrintable(gift));
}

void TestRoundTrip::wrongAnswersWeighNegative()
{
    // In Moodle a student who ticks every box of a multiple-response question scores nothing.
    const std::vector<ImportedQuestion> qs{question("Pick", {"a", "b", "c", "d"}, "AB", true),
                                           question("One", {"a", "b", "c"}, "B", false)};
    const QString gift = QString::fromUtf8(writeGift(qs).bytes);
    // Two right answers of four weigh 50% each and the two wrong ones -50% each, so ticking all
    // four scores 50+50-50-50 = 0.
    QVERIFY2(gift.contains("~%50%a\n\t~%50%b\n\t~%-50%c\n\t~%-50%d\n"), qPrintable(gift));
    // Single response uses = for the right answer and ~ for the others, with no weights.
    QVERIFY2(gift.contains("\t~a\n\t=b\n\t~c\n"), qPrintable(gift));
    const QString xml = QString::fromUtf8(writeMoodleXml(qs).bytes);
    // Moodle XML carries the same weights: 50 and -50 twice each for the first question, then 100
    // for its right answer and 0 for its two wrong ones.
    QCOMPARE(xml.count("fraction=\"50\""), 2);
    QCOMPARE(xml.count("fraction=\"-50\""), 2);
    QCOMPARE(xml.count("fraction=\"100\""), 1);
    QCOMPARE(xml.count("fraction=\"0\""), 2);
}

void TestRoundTrip::aikenQuestionOnOneLine()
{
    // The blank line and the leading indent go away, and the lines are joined with single spaces;
    // a blank line follows the ANSWER line.
    const ExportResult out = writeAiken({question("Read this:\n\n  int x = 1;\nWhat is x?", {"1", "2"}, "A", false)});
    QCOMPARE(QString::fromUtf8(out.bytes), QString("Read this: int x = 1; What is x?\nA. 1\nB. 2\nANSWER: A\n\n"));
}

void TestRoundTrip::qtiTestHasASectionPerCategory()
{
    std::vector<ImportedQuestion> qs;
    // As a bank lists them: the categories of two practice exams in turn.
    for (int i = 0; i < 6; ++i)
        qs.push_back(question(QString("Q%1").arg(i), {"a", "b"}, "A", false, QString(),
                              {i % 2 ? "Practice Exam B" : "Practice Exam A", i < 4 ? "Planning" : "Connectivity"}));
    const ExportResult out = writeQti(qs);
    const ZipArchive zip(out.bytes);
    QString problem;
    // The QTI export is a zip package whose test.xml holds the sections.
    const std::optional<QByteArray> test = zip.read("test.xml", &problem);
    QVERIFY2(test, qPrintable(problem));
    QStringList titles;
    QXmlStreamReader xml(*test);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("assessmentSection"))
            titles << xml.attributes().value("title").toString();
    // Titles come in document order of the start tags, so each exam's section appears once with
    // its subcategories nested in it, even though the questions alternate between exams.
    QCOMPARE(titles, (QStringList{"Practice Exam A", "Planning", "Connectivity", "Practice Exam B", "Planning",
                                  "Connectivity"}));
    // Read back with an empty picture source; the comparison by index requires the questions in
    // the order written, not grouped by section.
    const ImportResult back = readQuestions(out.bytes, QuestionFormat::Qti, SourcePictures());
    QCOMPARE(summaries(back).size(), qsizetype(6));
    for (size_t i = 0; i < qs.size(); ++i)
        QCOMPARE(back.questions[i].category, qs[i].category);
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
