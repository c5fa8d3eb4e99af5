/*
 * Tests for readMoodleXml, and for detectFormat on Moodle XML quiz files. The helpers in the
 * anonymous namespace build questions as strings in the shape Moodle exports them, and quiz wraps
 * them in a declaration and a <quiz> root, encoded as UTF-8. Each test reads bytes into an
 * ImportResult and compares its questions through summaries. Skipped and remark messages are
 * compared through skippedLines and remarkLines, which prefix each message with its source line.
 * Pictures are looked up through a SourcePictures argument: a default one in most tests, and a
 * temporary folder in oldPictures.
 */
#include "QuestionSummary.h"
#include "formats/MoodleXmlReader.h"
#include "formats/QuestionFormat.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray quiz(const QString& questions)
{
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + questions + "</quiz>\n").toUtf8();
}

QString multichoice(const QString& text, const QString& answers, const QString& extra = QString())
{
    // extra goes between the question text and the answers, where settings such as <single> sit.
    // The trailing newline puts each question on its own line, which is what the expected line
    // numbers rely on.
    return "<question type=\"multichoice\"><name><text>n</text></name>"
           "<questiontext format=\"html\"><text>" +
           text + "</text></questiontext>" + extra + answers + "</question>\n";
}

// As Moodle exports it: every answer with a feedback element, most of them empty.
QString answer(int fraction, const QString& text, const QString& feedback = QString())
{
    // The fraction fills %1 first. Text and feedback then fill %2 and %3 in one multi-argument
    // call, so a % inside the text is not read as a placeholder.
    return QString("<answer fraction=\"%1\" format=\"html\"><text>%2</text><feedback format=\"html\"><text>%3</text>"
                   "</feedback></answer>")
        .arg(fraction)
        .arg(text, feedback);
}

// yes carries 100 and no carries 0, which summaries show as keys A.
const QString TwoAnswers = answer(100, "yes") + answer(0, "no");

// A question of another kind, its elements after its text.
QString question(const QString& type, const QString& text, const QString& elements)
{
    // Unlike multichoice, nothing else is added: elements holds whatever this kind needs after its
    // text.
    return "<question type=\"" + type + "\"><name><text>n</text></name><questiontext format=\"html\"><text>" + text +
           "</text></questiontext>" + elements + "</question>\n";
}

// A short-answer or numerical answer as Moodle exports it: its text plain.
QString plainAnswer(const QString& fraction, const QString& text, const QString& more = QString())
{
    // more goes inside the answer after its feedback, which is where a <tolerance> is placed.
    return "<answer fraction=\"" + fraction + "\" format=\"moodle_auto_format\"><text>" + text +
           "</text><feedback format=\"html\"><text></text></feedback>" + more + "</answer>";
}

QString subquestion(const QString& left, const QString& right)
{
    // The left text is HTML, and the text it matches sits in a nested answer element.
    return "<subquestion format=\"html\"><text>" + left + "</text><answer><text>" + right +
           "</text></answer></subquestion>";
}

} // namespace

class TestMoodleXml : public QObject {
    Q_OBJECT

private slots:
    void grammar_data();
    void grammar();
    void skippedQuestions_data();
    void skippedQuestions();
    void otherKinds_data();
    void otherKinds();
    void embeddedPictures();
    void picturesLeftBehind();
    void oldPictures();
    void brokenXmlKeepsWhatCameBefore();
    void refusedFiles_data();
    void refusedFiles();
    void otherEncodings_data();
    void otherEncodings();
    void bytesThatAreNotUtf8SkipTheirQuestion();
    void recognisedBehindALongProlog();
};

// Each expected summary reads: text | answers | keys | single or multiple | explanation |
// category. A feedback field is added only when some answer has feedback.
void TestMoodleXml::grammar_data()
{
    QTest::addColumn<QString>("questions");
    QTest::addColumn<QStringList>("expected");

    // The all-or-nothing plugin's kind, as its export writes it: right answers 100, wrong ones 0.
    QTest::newRow("multichoiceset")
        << "<question type=\"multichoiceset\"><name><text>n</text></name><questiontext format=\"html\"><text>"
           "<![CDATA[<p>Which are odd?</p>]]></text></questiontext><shuffleanswers>true</shuffleanswers>"
           "<answernumbering>abc</answernumbering>" +
               answer(100, "1") + answer(0, "2") + answer(100, "3") + "</question>\n"
        << QStringList{"Which are odd? | 1;2;3 | keys AC | multiple |  | "};
    // With <single>true</single>, only the answer at 100 is keyed.
    QTest::newRow("single") << multichoice("Q?", TwoAnswers, "<single>true</single>")
                            << QStringList{"Q? | yes;no | keys A | single |  | "};
    // In a multiple-response question each answer with a positive fraction is keyed: the two at 50
    // give AB, and the one at -100 is left out.
    QTest::newRow("multiple with fractions")
        << multichoice("Q?", answer(50, "a") + answer(50, "b") + answer(-100, "c"), "<single>false</single>")
        << QStringList{"Q? | a;b;c | keys AB | multiple |  | "};
    // A single-response question keys only the full-mark answer, so b at 50 is not keyed.
    QTest::newRow("single with partial credit keys the full mark")
        << multichoice("Q?", answer(100, "a") + answer(50, "b") + answer(0, "c"), "<single>true</single>")
        << QStringList{"Q? | a;b;c | keys A | single |  | "};
    // 33.33333 and 66.66667 are both positive and so both keyed, although they only reach 100
    // together.
    QTest::newRow("decimal fractions") << multichoice("Q?",
                                                      QString("<answer fraction=\"33.33333\"><text>a</text></answer>"
                                                              "<answer fraction=\"66.66667\"><text>b</text></answer>"
                                                              "<answer fraction=\"0\"><text>c</text></answer>"),
                                                      "<single>false</single>")
                                       << QStringList{"Q? | a;b;c | keys AB | multiple |  | "};
    // Fractions are read as numbers. +50, the padded 050 and 1e2 are positive and keyed as A, B
    // and D, while -0 and -1000000000 are not.
    QTest::newRow("fractions written otherwise")
        << multichoice("Q?",
                       QString("<answer fraction=\"+50\"><text>a</text></answer>"
                               "<answer fraction=\" 050 \"><text>b</text></answer>"
                               "<answer fraction=\"-0\"><text>c</text></answer>"
                               "<answer fraction=\"1e2\"><text>d</text></answer>"
                               "<answer fraction=\"-1000000000\"><text>e</text></answer>"),
                       "<single>false</single>")
        << QStringList{"Q? | a;b;c;d;e | keys ABD | multiple |  | "};
    // The general feedback is unescaped by XML and then converted from HTML, so
    // &lt;p&gt;Because.&lt;/p&gt; becomes plain Because.
    QTest::newRow("general feedback is the explanation")
        << multichoice("Q?", TwoAnswers,
                       "<generalfeedback format=\"html\"><text>&lt;p&gt;Because.&lt;/p&gt;</text>"
                       "</generalfeedback>")
        << QStringList{"Q? | yes;no | keys A | single | Because. | "};
    // The feedbacks are joined with ; in answer order, and the empty middle one stands for maybe.
    // &amp;amp; is decoded twice, once as XML and once as HTML, and comes out as &. The CDATA
    // paragraph break becomes a newline.
    QTest::newRow("feedback on answers")
        << multichoice("Q?",
                       answer(100, "yes", "&lt;p&gt;Right: &lt;b&gt;yes&lt;/b&gt; &amp;amp; no more.&lt;/p&gt;") +
                           answer(0, "maybe") + answer(0, "no", "<![CDATA[<p>Wrong,</p><p>it is yes.</p>]]>"),
                       "<single>true</single>")
        << QStringList{"Q? | yes;maybe;no | keys A | single |  |  | feedback Right: yes & no more.;;Wrong,\nit is "
                       "yes."};
    // Text escaped once for XML is HTML after parsing, and &amp;amp; becomes &amp; and then &.
    QTest::newRow("escaped HTML") << multichoice("&lt;p&gt;Is &lt;b&gt;this&lt;/b&gt; &amp;amp; that?&lt;/p&gt;",
                                                 TwoAnswers)
                                  << QStringList{"Is this & that? | yes;no | keys A | single |  | "};
    // Inside CDATA the markup reaches the HTML step untouched, so &lt;b&gt; there is an HTML
    // entity and shows as <b>.
    QTest::newRow("CDATA HTML") << multichoice("<![CDATA[<p>One</p><p>Two<br>Three &lt;b&gt;</p>]]>", TwoAnswers)
                                << QStringList{"One\nTwo\nThree <b> | yes;no | keys A | single |  | "};
    // A CDATA section cannot contain ]]>, so the text is split over two sections, and the reader
    // must join adjacent sections into one text.
    QTest::newRow("split CDATA") << multichoice("<![CDATA[<p>Has ]]]]><![CDATA[> in it</p>]]>", TwoAnswers)
                                 << QStringList{"Has ]]> in it | yes;no | keys A | single |  | "};
    // With plain_text the unescaped text is kept rather than parsed as HTML, so <b> stays as
    // written. This question also has no <name>.
    QTest::newRow("plain_text keeps markup")
        << "<question type=\"multichoice\"><questiontext format=\"plain_text\"><text>Is &lt;b&gt; a tag?</text>"
           "</questiontext>" +
               TwoAnswers + "</question>"
        << QStringList{"Is <b> a tag? | yes;no | keys A | single |  | "};
    // moodle_auto_format keeps the newline where HTML would collapse it into a space.
    QTest::newRow("auto-format keeps line breaks")
        << "<question type=\"multichoice\"><questiontext format=\"moodle_auto_format\"><text>one\ntwo</text>"
           "</questiontext>" +
               TwoAnswers + "</question>"
        << QStringList{"one\ntwo | yes;no | keys A | single |  | "};
    // A truefalse question is always summarised as True;False, and the key marks whichever of the
    // two carries 100.
    QTest::newRow("truefalse true")
        << "<question type=\"truefalse\"><questiontext format=\"html\"><text>Sky blue?</text>"
           "</questiontext><answer fraction=\"100\"><text>true</text></answer>"
           "<answer fraction=\"0\"><text>false</text></answer></question>"
        << QStringList{"Sky blue? | True;False | keys A | single |  | "};
    // Here false carries 100, so the key is B.
    QTest::newRow("truefalse false, answers in the other order")
        << "<question type=\"truefalse\"><questiontext format=\"html\"><text>Fire cold?</text>"
           "</questiontext><answer fraction=\"0\"><text>true</text></answer>"
           "<answer fraction=\"100\"><text>false</text></answer></question>"
        << QStringList{"Fire cold? | True;False | keys B | single |  | "};
    // false comes first in the file, yet the answers still read True;False. The feedback follows
    // that order, so the true answer's feedback comes first.
    QTest::newRow("truefalse with feedback, false first")
        << "<question type=\"truefalse\"><questiontext format=\"html\"><text>Fire cold?</text></questiontext>"
           "<answer fraction=\"100\" format=\"moodle_auto_format\"><text>false</text><feedback format=\"html\">"
           "<text>Right, it is hot.</text></feedback></answer><answer fraction=\"0\" format=\"moodle_auto_format\">"
           "<text>true</text><feedback format=\"html\"><text>No: touch it.</text></feedback></answer></question>"
        << QStringList{"Fire cold? | True;False | keys B | single |  |  | feedback No: touch it.;Right, it is hot."};
    // A category question sets the category for the questions after it, until the next one. The
    // context and top are dropped, whether $course$ or $system$, and // in Net//works is read as a
    // slash.
    QTest::newRow("categories") << "<question type=\"category\"><category><text>$course$/top/Net//works/Routing</text>"
                                   "</category></question>" +
                                       multichoice("Q1", TwoAnswers) +
                                       "<question type=\"category\"><category><text>$system$/top/Planning</text>"
                                       "</category></question>" +
                                       multichoice("Q2", TwoAnswers)
                                << QStringList{"Q1 | yes;no | keys A | single |  | Net/works/Routing",
                                               "Q2 | yes;no | keys A | single |  | Planning"};
    // A hex character reference above U+FFFF and the HTML entity &#169; both decode in the
    // question text.
    QTest::newRow("right-to-left, emoji, entities")
        << multichoice("\u05E9\u05DC\u05D5\u05DD &#x1F600; &#169;", TwoAnswers)
        << QStringList{"\u05E9\u05DC\u05D5\u05DD \U0001F600 \u00A9 | yes;no | keys A | single |  | "};
}

void TestMoodleXml::grammar()
{
    QFETCH(QString, questions);
    QFETCH(QStringList, expected);
    const QByteArray bytes = quiz(questions);
    QString why;
    // Every row must also be recognised as Moodle XML before it is read.
    QCOMPARE(detectFormat(bytes, &why), std::optional<QuestionFormat>(QuestionFormat::MoodleXml));
    // A default SourcePictures gives the reader no folder to look in.
    const ImportResult r = readMoodleXml(bytes, SourcePictures());
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), expected);
}

// In each row one question is skipped with its reason, and a Good question is still read. Good's
// place fixes the line number of the skipped question.
void TestMoodleXml::skippedQuestions_data()
{
    QTest::addColumn<QString>("questions");
    QTest::addColumn<QStringList>("skipped");

    const QString good = multichoice("Good", TwoAnswers);
    QTest::newRow("other types")
        << "<question type=\"essay\"><questiontext><text>E</text></questiontext></question>\n" + good +
               "<question type=\"description\"/>\n<question type=\"calculated\"/>\n"
               "<question type=\"multianswer\"/>\n"
        << QStringList{"line 3: is an essay question: there is nothing to grade",
                       "line 5: is a description, not a question",
                       "line 6: is a calculated question: only choice, short-answer, numerical, matching and "
                       "ordering questions are taken",
                       "line 7: is a cloze question (answers embedded in its text), which is not taken yet"};
    QTest::newRow("short answer without full credit")
        << good + question("shortanswer", "Who?", plainAnswer("50", "Ann"))
        << QStringList{"line 4: is a short answer question without an answer of full credit: there is no key to "
                       "grade by"};
    QTest::newRow("numerical that is no number")
        << good + question("numerical", "How many?", plainAnswer("100", "four", "<tolerance>0</tolerance>"))
        << QStringList{"line 4: the numerical answer \"four\" is not a number"};
    QTest::newRow("numerical with a negative tolerance")
        << good + question("numerical", "How many?", plainAnswer("100", "4", "<tolerance>-1</tolerance>"))
        << QStringList{"line 4: the tolerance \"-1\" is not a number of 0 or more"};
    QTest::newRow("numerical of any number")
        << good + question("numerical", "How many?", plainAnswer("100", "*"))
        << QStringList{"line 4: is a numerical question whose answer of full credit is any number (\"*\")"};
    QTest::newRow("matching of one pair")
        << good + question("matching", "Match", subquestion("a", "1"))
        << QStringList{"line 4: the matching question's key has 1 pairs, fewer than 2"};
    QTest::newRow("ordering of one text")
        << good + question("ordering", "Order", answer(1, "only"))
        << QStringList{"line 4: the ordering question's key has 1 texts to order, fewer than 2"};
    // There is no <single> element, yet the reason speaks of a single-response question. Without
    // the setting, a multichoice question is therefore taken as single-response, as Good is too.
    QTest::newRow("two full marks in a single")
        << multichoice("Bad", answer(100, "a") + answer(100, "b")) + good
        << QStringList{"line 3: a single-response question needs exactly one correct answer, not 2"};
    // With every fraction at 0, the count of correct answers is 0.
    QTest::newRow("no key") << good + multichoice("Bad", answer(0, "a") + answer(0, "b"))
                            << QStringList{
                                   "line 4: a single-response question needs exactly one correct answer, not 0"};
    // Three TwoAnswers plus x make 7 answers, one more than a to f. The whole question is skipped
    // rather than cut down.
    QTest::newRow("seven answers")
        << multichoice("Bad", TwoAnswers + TwoAnswers + TwoAnswers + answer(0, "x")) + good
        << QStringList{"line 3: has 7 answers, more than the 6 (a to f) an item holds; none is left out to fit"};
    // A child of <quiz> other than <question> is skipped, with its tag named.
    QTest::newRow("not a question element")
        << "<comment>x</comment>\n" + good << QStringList{"line 3: <comment> is not a question"};
}

void TestMoodleXml::skippedQuestions()
{
    QFETCH(QString, questions);
    QFETCH(QStringList, skipped);
    const ImportResult r = readMoodleXml(quiz(questions), SourcePictures());
    QCOMPARE(skippedLines(r), skipped);
    // Every row must leave exactly the Good question, summarised the same way.
    QCOMPARE(summaries(r), QStringList{"Good | yes;no | keys A | single |  | "});
}

// Short-answer, numerical, matching and ordering questions, expected as otherKind strings built
// with the key helpers. The remarks name what was left out.
void TestMoodleXml::otherKinds_data()
{
    QTest::addColumn<QString>("questions");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("remarks");

    // usecase 0 gives a key that is not case sensitive, and the pattern Par* is kept in the key as
    // written.
    QTest::newRow("short answer") << question("shortanswer", "Capital of &lt;b&gt;France&lt;/b&gt;?",
                                              "<usecase>0</usecase>" + plainAnswer("100", "Paris") +
                                                  plainAnswer("100", "Par*"))
                                  << QStringList{otherKind("Capital of France?", shortAnswerKey({"Paris", "Par*"}))}
                                  << QStringList();
    QTest::newRow("case-sensitive short answer")
        << question("shortanswer", "Symbol of sodium?", "<usecase>1</usecase>" + plainAnswer("100", "Na"))
        << QStringList{otherKind("Symbol of sodium?", shortAnswerKey({"Na"}, true))} << QStringList();
    // A short answer is plain text in Moodle: markup in it is what the candidate types.
    QTest::newRow("short answer as text") << question("shortanswer", "Tag?", plainAnswer("100", "&lt;b&gt;"))
                                          << QStringList{otherKind("Tag?", shortAnswerKey({"<b>"}))} << QStringList();
    QTest::newRow("short answer with partial credit and feedback")
        << question("shortanswer", "Who?",
                    plainAnswer("100", "Ann") + plainAnswer("50", "Annie") + plainAnswer("0", "*") +
                        "<answer fraction=\"100\"><text>Anne</text><feedback><text>Yes</text></feedback></answer>")
        << QStringList{otherKind("Who?", shortAnswerKey({"Ann", "Anne"}))}
        << QStringList{"line 3: an answer of partial credit left out: an item is graded right or wrong",
                       "line 3: the feedback on its answers is left out: a short answer item keeps none"};
    // Each full-credit answer becomes a value and tolerance pair: -1e3 is read as -1000, with
    // tolerance 0 when none is given. The wildcard at 0 and the unit settings add nothing and give
    // no remark.
    QTest::newRow("numerical") << question("numerical", "How many?",
                                           plainAnswer("100", "3", "<tolerance>0.5</tolerance>") +
                                               plainAnswer("100", "-1e3") + plainAnswer("0", "*") +
                                               "<unitgradingtype>0</unitgradingtype><showunits>3</showunits>")
                               << QStringList{otherKind("How many?", numericalKey({{3, 0.5}, {-1000, 0}}))}
                               << QStringList();
    // 100.0000000 counts as full credit. The remark names m, the first unit and the one with
    // multiplier 1.
    QTest::newRow("numerical with units")
        << question("numerical", "How long?",
                    plainAnswer("100.0000000", "1.5", "<tolerance>0.1</tolerance>") +
                        "<units><unit><multiplier>1</multiplier><unit_name>m</unit_name></unit>"
                        "<unit><multiplier>100</multiplier><unit_name>cm</unit_name></unit></units>")
        << QStringList{otherKind("How long?", numericalKey({{1.5, 0.1}}))}
        << QStringList{"line 3: units are not asked for: the number alone is graded, in m"};
    // Subquestions with both sides become pairs, and the CDATA paragraph is reduced to cat. One
    // with an empty left side adds fish as an extra choice, and one empty on both sides is
    // dropped.
    QTest::newRow("matching")
        << question("matching", "Match",
                    "<shuffleanswers>true</shuffleanswers>" + subquestion("<![CDATA[<p>cat</p>]]>", "mammal") +
                        subquestion("eagle", "bird") + subquestion("", "fish") + subquestion("", ""))
        << QStringList{otherKind("Match", matchingKey({{"cat", "mammal"}, {"eagle", "bird"}}, {"fish"}))}
        << QStringList();
    // The answers form the key in file order, and their HTML is converted, so the escaped bold tag
    // gives Object. The layout and select settings give no remark.
    QTest::newRow("ordering")
        << question("ordering", "Put these words in order.",
                    "<layouttype>VERTICAL</layouttype><selecttype>ALL</selecttype><selectcount>3</selectcount>" +
                        answer(1, "Modular") + answer(2, "&lt;b&gt;Object&lt;/b&gt;") + answer(3, "Oriented"))
        << QStringList{otherKind("Put these words in order.", orderingKey({"Modular", "Object", "Oriented"}))}
        << QStringList();
}

void TestMoodleXml::otherKinds()
{
    QFETCH(QString, questions);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, remarks);
    const ImportResult r = readMoodleXml(quiz(questions), SourcePictures());
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), expected);
    // remarkLines gives the remarks with their line numbers, in order.
    QCOMPARE(remarkLines(r), remarks);
}

void TestMoodleXml::embeddedPictures()
{
    const QByteArray one = "first picture";
    const QByteArray two = "second picture";
    const QByteArray three = "third";
    const QString text =
        "<![CDATA[<p>See <img src=\"@@PLUGINFILE@@/net%20map.png\" alt=\"map\"> and "
        "<img src=\"@@PLUGINFILE@@/sub/r%C3%A9seau.gif\"> and <img src=\"@@PLUGINFILE@@/c.png\"></p>]]>"
        "<file name=\"net map.png\" path=\"/\" encoding=\"base64\">" +
        QString::fromLatin1(one.toBase64()) +
        "</file><file name=\"r\u00e9seau.gif\" path=\"/sub/\" encoding=\"base64\">\n" +
        QString::fromLatin1(two.toBase64()) + "\n</file><file name=\"c.png\" path=\"/\" encoding=\"base64\">" +
        QString::fromLatin1(three.toBase64()) + "</file>";
    const ImportResult r = readMoodleXml(quiz(multichoice(text, TwoAnswers)), SourcePictures());
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(r.questions.size(), size_t(1));
    const ImportedQuestion& q = r.questions[0];
    // The images leave no text behind, so only See and and remains.
    QCOMPARE(q.text, QString("See and and"));
    QCOMPARE(q.pictures.size(), size_t(2));
    QCOMPARE(q.pictures[0].name, QString("net map.png"));
    QCOMPARE(q.pictures[0].bytes, one);
    QCOMPARE(q.pictures[1].name, QString("r\u00e9seau.gif"));
    QCOMPARE(q.pictures[1].bytes, two);
    // A question keeps at most two pictures, and the third is named in a remark.
    QCOMPARE(r.remarks.size(), size_t(1));
    QCOMPARE(r.remarks[0].text, QString("only the first two pictures are taken; left out: c.png"));
}

void TestMoodleXml::picturesLeftBehind()
{
    // A course export whose <file> went missing, a web picture and one given inline as a data: URL.
    const QByteArray png("\x89PNG\r\n\x1a\nbytes", 13);
    const ImportResult r = readMoodleXml(
        quiz(multichoice("<![CDATA[<p>See <img src=\"@@PLUGINFILE@@/gone%20map.png\"></p>]]>", TwoAnswers) +
             multichoice("<![CDATA[Web <img src=\"https://example.org/a.png\">]]>", TwoAnswers) +
             multichoice("<![CDATA[Inline <img src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64()) +
                             "\">]]>",
                         TwoAnswers) +
             multichoice("<![CDATA[Broken <img src=\"data:image/png;base64,!!\">]]>", TwoAnswers)),
        SourcePictures());
    // The question with bad base64 is skipped whole, so only three summaries remain.
    QCOMPARE(summaries(r), (QStringList{"See | yes;no | keys A | single |  | ", "Web | yes;no | keys A | single |  | ",
                                        "Inline | yes;no | keys A | single |  | "}));
    // A missing picture leaves its question with no pictures rather than skipping it.
    QCOMPARE(r.questions[0].pictures.size(), size_t(0));
    QCOMPARE(r.questions[2].pictures.size(), size_t(1));
    // A data: URL carries no file name, and the picture is given the name picture.png.
    QCOMPARE(r.questions[2].pictures[0].name, QString("picture.png"));
    QCOMPARE(r.questions[2].pictures[0].bytes, png);
    // The absent file is reported by its decoded name, and the web picture by its address. Both
    // come as remarks, not as skipped questions.
    QCOMPARE(remarkLines(r), (QStringList{"line 3: picture not in the file: gone map.png",
                                          "line 4: picture not in the file: https://example.org/a.png"}));
    QCOMPARE(skippedLines(r), QStringList{"line 6: the picture in a data: URL is not valid base64"});

    // An embedded page is named as not shown, and the question comes with its text.
    const ImportResult page =
        readMoodleXml(quiz(multichoice("<![CDATA[Read <iframe src=\"https://example.org/p\"></iframe>]]>", TwoAnswers)),
                      SourcePictures());
    QCOMPARE(summaries(page), QStringList{"Read | yes;no | keys A | single |  | "});
    // The iframe is reported as a remark on its question's line.
    QCOMPARE(remarkLines(page),
             QStringList{"line 3: not shown by this program: an embedded page (https://example.org/p)"});
}

// Given a folder, the reader can load an old-style <image> with no <image_base64> from a file of
// that name in the folder.
void TestMoodleXml::oldPictures()
{
    QTemporaryDir dir;
    // beside.png is written into the temporary folder the reader is pointed at afterwards.
    QFile beside(dir.filePath("beside.png"));
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.write("beside");
    beside.close();
    const QByteArray bytes =
        quiz(multichoice("Q1", TwoAnswers,
                         "<image>old/pic.png</image><image_base64>" +
                             QString::fromLatin1(QByteArray("old").toBase64()) + "</image_base64>") +
             multichoice("Q2", TwoAnswers, "<image>beside.png</image>") +
             multichoice("Q3", TwoAnswers, "<image>x.png</image><image_base64>!!</image_base64>"));
    const ImportResult r = readMoodleXml(bytes, SourcePictures(dir.path()));
    QCOMPARE(r.questions.size(), size_t(2));
    // The picture's name is the last part of old/pic.png.
    QCOMPARE(r.questions[0].pictures.at(0).name, QString("pic.png"));
    QCOMPARE(r.questions[0].pictures.at(0).bytes, QByteArray("old"));
    QCOMPARE(r.questions[1].pictures.at(0).bytes, QByteArray("beside"));
    QCOMPARE(skippedLines(r), QStringList{"line 5: the picture \"x.png\" is not valid base64"});
}

void TestMoodleXml::brokenXmlKeepsWhatCameBefore()
{
    const QByteArray bytes =
        quiz(multichoice("Good", TwoAnswers)).replace("</quiz>", "<question type=\"x\"><oops></question>");
    const ImportResult r = readMoodleXml(bytes, SourcePictures());
    QCOMPARE(summaries(r), QStringList{"Good | yes;no | keys A | single |  | "});
    QCOMPARE(r.skipped.size(), size_t(1));
    QVERIFY2(r.skipped[0].text.startsWith("the XML is broken here"), qPrintable(r.skipped[0].text));
    QCOMPARE(r.skipped[0].line, 4);
}

// Each of these files yields one skipped line. Only the last row also keeps a question, the one
// read before the error.
void TestMoodleXml::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("skipped");

    QTest::newRow("a DOCTYPE with an entity")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY big \"aaaaaaaa\">]>\n<quiz>&big;</quiz>")
        << "line 2: not XML: a DOCTYPE, which this program does not read (the entities it may declare are not "
           "expanded)";
    QTest::newRow("an encoding no one knows")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-nothing\"?>\n<quiz/>")
        << "line 1: not XML this program reads: the encoding \"x-nothing\" is not one this program reads";
    QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?>\n\n<questestinterop/>")
                                  << "line 3: the file holds <questestinterop>, not Moodle's <quiz>";
    QTest::newRow("an entity XML does not know")
        << quiz(multichoice("Good", TwoAnswers) + multichoice("caf&eacute;", TwoAnswers))
        << "line 4: the XML is broken here (the entity &eacute; is not one XML defines); nothing after it is read";
}

void TestMoodleXml::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, skipped);
    const ImportResult r = readMoodleXml(bytes, SourcePictures());
    QCOMPARE(skippedLines(r), QStringList{skipped});
    // The comparison gives true, and so a count of 1, only for the row named an entity XML does
    // not know, and 0 for every other row.
    QCOMPARE(r.questions.size(), size_t(QTest::currentDataTag() == QByteArray("an entity XML does not know")));
}

void TestMoodleXml::otherEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // One document, with its declared encoding filled in per row. The accented question and answer
    // must read the same in each encoding.
    const QString document = "<?xml version=\"1.0\" encoding=\"%1\"?>\n<quiz>\n" +
                             multichoice("Caf\u00E9?", answer(100, "Na\u00EFve") + answer(0, "No")) + "</quiz>\n";
    // WriteBom puts a byte order mark before the big-endian UTF-16 text.
    QStringEncoder utf16(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16 with its mark") << QByteArray(utf16(document.arg("UTF-16")));
    // toLatin1 writes é and ï as single bytes, which matches the ISO-8859-1 declaration.
    QTest::newRow("ISO-8859-1") << document.arg("ISO-8859-1").toLatin1();
    // The mark is prepended by hand before the UTF-8 text.
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + document.arg("UTF-8").toUtf8();
}

void TestMoodleXml::otherEncodings()
{
    QFETCH(QByteArray, bytes);
    const ImportResult r = readMoodleXml(bytes, SourcePictures());
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), QStringList{"Caf\u00E9? | Na\u00EFve;No | keys A | single |  | "});
    // A byte order mark or a wider encoding must not change the question's line, which stays 3.
    QCOMPARE(r.questions[0].line, 3);
}

void TestMoodleXml::bytesThatAreNotUtf8SkipTheirQuestion()
{
    QByteArray bytes = quiz(multichoice("Caf\u00E9?", TwoAnswers) + multichoice("Good", TwoAnswers));
    // The two UTF-8 bytes of é are replaced by the single Latin-1 byte, which is not valid UTF-8
    // in a file declared UTF-8.
    bytes.replace("Caf\xC3\xA9?", "Caf\xE9?");
    const ImportResult r = readMoodleXml(bytes, SourcePictures());
    // Only the question holding the bad byte is skipped, and the read goes on to Good.
    QCOMPARE(skippedLines(r), QStringList{"line 3: the question holds bytes that are not UTF-8"});
    QCOMPARE(summaries(r), QStringList{"Good | yes;no | keys A | single |  | "});
}

void TestMoodleXml::recognisedBehindALongProlog()
{
    // Far more than the first part the recognition reads.
    const QByteArray comment = "<!--" + QByteArray(200000, 'x') + "-->\n";
    // The comment of about 200000 bytes is placed before <quiz>, so the root starts far into the
    // file.
    const QByteArray bytes = quiz(multichoice("Q?", TwoAnswers)).replace("<quiz>", comment + "<quiz>");
    QString why;
    QCOMPARE(detectFormat(bytes, &why), std::optional<QuestionFormat>(QuestionFormat::MoodleXml));
    // The reader must get through the same prolog and return the question.
    QCOMPARE(summaries(readMoodleXml(bytes, SourcePictures())), QStringList{"Q? | yes;no | keys A | single |  | "});
}

QTEST_GUILESS_MAIN(TestMoodleXml)
#include "tst_moodlexml.moc"
