/*
 * Qt Test suite for the GIFT question reader: each case feeds GIFT text or raw bytes to readGift
 * (or to detectFormat and readQuestions) and checks the ImportResult it returns. Data-driven slots
 * come in pairs, where the _data slot declares columns and adds named rows and its partner fetches
 * one row per run, so a row's name shows in any failure report. Results are flattened to strings
 * by summaries, skippedLines, remarkLines and skippedThenRemarks, and expected strings for
 * non-choice kinds come from otherKind and its key builders. A default SourcePictures is passed
 * where no picture file is read; picture cases build real files in QTemporaryDir folders, which
 * are removed when the test ends.
 */
#include "QuestionSummary.h"
#include "formats/GiftReader.h"
#include "formats/ImportPictures.h"
#include "formats/ImportPictures.h"
#include "formats/QuestionFormat.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// QtTest finds the test functions through the private slots below and runs them in the order they
// are declared; a slot named X_data feeds rows to the slot named X.
class TestGift : public QObject {
    Q_OBJECT

private slots:
    void grammar_data();
    void grammar();
    void skippedRecords_data();
    void skippedRecords();
    void otherKinds_data();
    void otherKinds();
    void lineEndsAndMark_data();
    void lineEndsAndMark();
    void encodingsAndWhiteSpace_data();
    void encodingsAndWhiteSpace();
    void categoriesFollowTheirLine();
    void htmlPicturesAreReadBesideTheFile();
    void picturesThatLeaveTheFolderAreRefused();
    void moodleExportWithoutItsPictures();
    void pictureNamedManyTimesIsReadAndDecodedOnce();
    void remarksOnQuestionsTaken_data();
    void remarksOnQuestionsTaken();
};

void TestGift::grammar_data()
{
    // A summary reads "text | answers | keys | single or multiple | explanation | category", and a
    // seventh "feedback" field is added only when some answer carries feedback.
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("question");

    // Keys are letters by answer position: Paris is the first answer, so the key is A.
    QTest::newRow("one right, others wrong") << "Capital of France? {=Paris ~London ~Rome}"
                                             << "Capital of France? | Paris;London;Rome | keys A | single |  | ";
    QTest::newRow("answers on their own lines") << "Pick one {\n  ~red\n  =green\n  ~blue\n}"
                                                << "Pick one | red;green;blue | keys B | single |  | ";
    // Two answers marked = give two keys, and that alone makes the question multiple.
    QTest::newRow("two = answers make it multiple") << "Pick {=a =b ~c}"
                                                    << "Pick | a;b;c | keys AB | multiple |  | ";
    // With no = at all the weights decide: a and b at 50% become keys A and B, while c at -100% is
    // not a key.
    QTest::newRow("positive weights without =") << "Pick {~%50%a ~%50%b ~%-100%c}"
                                                << "Pick | a;b;c | keys AB | multiple |  | ";
    // Only a at 100% is positive, yet a weighted question stays multiple even with a single key.
    QTest::newRow("one positive weight is still multiple") << "Pick {~%100%a ~%0%b}"
                                                           << "Pick | a;b | keys A | multiple |  | ";
    // Weights need not be whole numbers: 33.33333, 33.33333 and 33.33334 are all positive, so a, b
    // and c become keys ABC and d at -100% does not.
    QTest::newRow("decimal weights") << "Pick {~%33.33333%a ~%33.33333%b ~%33.33334%c ~%-100%d}"
                                     << "Pick | a;b;c;d | keys ABC | multiple |  | ";
    // Once an = answer is present the weights are not read as keys: b at 50% stays a wrong choice
    // and the question is single.
    QTest::newRow("with = the weights do not choose") << "Pick {=a ~%50%b ~c}"
                                                      << "Pick | a;b;c | keys A | single |  | ";
    // Text after # in an answer is that answer's feedback, listed in answer order.
    QTest::newRow("per-answer feedback is kept")
        << "Q {=yes#Right! ~no#Wrong, it is yes}"
        << "Q | yes;no | keys A | single |  |  | feedback Right!;Wrong, it is yes";
    // An answer without feedback leaves an empty slot between the semicolons, and escaped \#, \=
    // and \~ inside feedback come out as plain characters.
    QTest::newRow("feedback on some answers")
        << "Q {=a#Good ~b ~%0%c#It is \\#1, not \\= or \\~}"
        << "Q | a;b;c | keys A | single |  |  | feedback Good;;It is #1, not = or ~";
    QTest::newRow("feedback on weighted answers") << "Q {~%50%a#Half ~%50%b ~%-100%c#No}"
                                                  << "Q | a;b;c | keys AB | multiple |  |  | feedback Half;;No";
    // Text after #### is the general feedback, which becomes the explanation in the fifth field.
    QTest::newRow("general feedback is the explanation") << "Q {=yes ~no ####Because it is.}"
                                                         << "Q | yes;no | keys A | single | Because it is. | ";
    // The ::title:: is dropped along with the space after it, so only "What?" remains.
    QTest::newRow("title is not part of the text") << "::Q1:: What? {=a ~b}"
                                                   << "What? | a;b | keys A | single |  | ";
    // An escaped colon inside the title does not end it, so the title still closes at the second
    // "::".
    QTest::newRow("title holding escaped colons") << "::a\\:b:: Text {=a ~b}"
                                                  << "Text | a;b | keys A | single |  | ";
    QTest::newRow("escapes") << "Braces \\{x\\} eq \\= tilde \\~ hash \\# colon \\: slash \\\\ {=a\\=b ~c\\~d ~e\\#f}"
                             << "Braces {x} eq = tilde ~ hash # colon : slash \\ | a=b;c~d;e#f | keys A | single |  | ";
    // The two characters backslash and n in GIFT become a real line break.
    QTest::newRow("\\n is a line break") << "Line one\\nline two {=a ~b}"
                                         << "Line one\nline two | a;b | keys A | single |  | ";
    // A real line break inside the question text is kept as it is.
    QTest::newRow("text on several lines") << "First line\nsecond line {=a ~b}"
                                           << "First line\nsecond line | a;b | keys A | single |  | ";
    // {T} gives the fixed answers True;False with True (A) as the key.
    QTest::newRow("T") << "Sky is blue {T}"
                       << "Sky is blue | True;False | keys A | single |  | ";
    QTest::newRow("F") << "Sky is green {F}"
                       << "Sky is green | True;False | keys B | single |  | ";
    // After TRUE the first # holds feedback for the wrong choice (False) and the second for the
    // right one (True), so in answer order the feedback reads Yes.;No, it is.
    QTest::newRow("TRUE with feedback and general feedback")
        << "Water is wet {TRUE#No, it is.#Yes.####It is made of water.}"
        << "Water is wet | True;False | keys A | single | It is made of water. |  | feedback Yes.;No, it is.";
    QTest::newRow("FALSE") << "Fire is cold {FALSE}"
                           << "Fire is cold | True;False | keys B | single |  | ";
    // Answers placed mid-sentence make a missing-word question: the braces become a
    // five-underscore blank and the text after them is kept.
    QTest::newRow("missing word") << "The {=cat ~dog} sat on the mat."
                                  << "The _____ sat on the mat. | cat;dog | keys A | single |  | ";
    // [plain] keeps tags as literal text.
    QTest::newRow("[plain] keeps markup as text") << "[plain]Is <b> a tag? {=yes ~no}"
                                                  << "Is <b> a tag? | yes;no | keys A | single |  | ";
    // Without a marker a text is in Moodle's auto-format, where HTML shows as HTML.
    QTest::newRow("no prefix shows HTML as HTML") << "Is <b>this</b> bold? {=<p>respuesta 1</p> ~no}"
                                                  << "Is this bold? | respuesta 1;no | keys A | single |  | ";
    // Tags are removed and entities such as &amp; decoded, while a real line break still gives a
    // line break.
    QTest::newRow("no prefix: line breaks stay with HTML") << "First &amp; <i>one</i>\nsecond {=a ~b}"
                                                           << "First & one\nsecond | a;b | keys A | single |  | ";
    // A lone < that opens no tag is kept as text rather than dropped.
    QTest::newRow("no prefix: a lone < is text") << "Is 3 < 4? {=yes ~no}"
                                                 << "Is 3 < 4? | yes;no | keys A | single |  | ";
    QTest::newRow("[moodle] is the auto-format") << "[moodle]Is <b>this</b> bold? {=yes ~no}"
                                                 << "Is this bold? | yes;no | keys A | single |  | ";
    // An arrow inside a choice marked with ~ does not make it a matching answer.
    QTest::newRow("an answer with a ~ is a choice even with ->") << "Which is the next node? {=p->next ~p.next ~*p}"
                                                                 << "Which is the next node? | p->next;p.next;*p | "
                                                                    "keys A | single |  | ";
    // Each answer may carry its own format marker: [plain]<blue> keeps its angle brackets while
    // [html]<b>red</b> loses its tags.
    QTest::newRow("answers in a format of their own") << "[html]<p>Colour?</p> {=[plain]<blue> ~[html]<b>red</b>}"
                                                      << "Colour? | <blue>;red | keys A | single |  | ";
    QTest::newRow("[plain] answer in a plain question") << "Colour? {=[plain]blue ~[markdown]*red*}"
                                                        << "Colour? | blue;*red* | keys A | single |  | ";
    // Answer feedback and general feedback each take their own marker: [html] strips the <b>,
    // while [plain] keeps <i>why</i> as text.
    QTest::newRow("feedback in a format of its own")
        << "Q {=yes#[html]<b>Right</b> ~no####[plain]<i>why</i>}"
        << "Q | yes;no | keys A | single | <i>why</i> |  | feedback Right;";
    // General feedback without a marker of its own is read in the question's [html] format, so its
    // <p> tags go.
    QTest::newRow("general feedback in the question's format") << "[html]Q {=yes ~no####<p>Because</p>}"
                                                               << "Q | yes;no | keys A | single | Because | ";
    // Feedback that spans lines keeps its line breaks, in the per-answer feedback and in the
    // explanation.
    QTest::newRow("feedback over several lines")
        << "Q {\n=yes#Right,\nwell done\n~no#Wrong,\nsorry\n####It is\nyes.\n}"
        << "Q | yes;no | keys A | single | It is\nyes. |  | feedback Right,\nwell "
           "done;Wrong,\nsorry";
    // "maybe" has no mark before it but counts as a wrong answer, so yes is the third answer and
    // the key is C.
    QTest::newRow("text before the first answer is a wrong one") << "Q {maybe ~no =yes}"
                                                                 << "Q | maybe;no;yes | keys C | single |  | ";
    // As with TRUE, the first feedback after T belongs to False and the second to True.
    QTest::newRow("T with feedback") << "Sky is blue {T#No, it is.#Yes.}"
                                     << "Sky is blue | True;False | keys A | single |  |  | feedback Yes.;No, it is.";
    // The feedback on a wrong choice comes first: for {F} that is the one on True.
    QTest::newRow("F with feedback")
        << "Sky is green {F#It is not.#Right, it is not.}"
        << "Sky is green | True;False | keys B | single |  |  | feedback It is not.;Right, "
           "it is not.";
    // A single feedback after T goes to the wrong choice False, leaving True's slot empty.
    QTest::newRow("T with feedback on the wrong choice only") << "Sky is blue {T#No, it is.}"
                                                              << "Sky is blue | True;False | keys A | single |  |  | "
                                                                 "feedback ;No, it is.";
    // [markdown] text is not rendered, so the asterisks stay.
    QTest::newRow("[markdown] is kept as written") << "[markdown]Is *this* bold? {=yes ~no}"
                                                   << "Is *this* bold? | yes;no | keys A | single |  | ";
    // With [html], separate paragraphs become a line break, &nbsp; becomes U+00A0 inside the
    // answer and &lt;b&gt; in the explanation becomes <b>.
    QTest::newRow("[html] is made plain, answers too")
        << "[html]<p>Is <b>this</b> &amp; that</p><p>bold?</p> {=<i>yes</i> ~no&nbsp;way ####<p>See &lt;b&gt;</p>}"
        << "Is this & that\nbold? | yes;no\u00A0way | keys A | single | See <b> | ";
    // The format marker may follow the title, and &lt; is then decoded.
    QTest::newRow("title then format") << "::T::[html]A&lt;B? {=yes ~no}"
                                       << "A<B? | yes;no | keys A | single |  | ";
    // Six answers is the most a question can hold; the seven-answer case further down is skipped.
    QTest::newRow("six answers") << "Q {=1 ~2 ~3 ~4 ~5 ~6}"
                                 << "Q | 1;2;3;4;5;6 | keys A | single |  | ";
    // Hebrew letters and an emoji outside the BMP pass through unchanged.
    QTest::newRow("right-to-left and emoji") << "\u05E9\u05DC\u05D5\u05DD? \U0001F600 {=\u05DB\u05DF ~\u05DC\u05D0}"
                                             << "\u05E9\u05DC\u05D5\u05DD? \U0001F600 | \u05DB\u05DF;\u05DC\u05D0 | "
                                                "keys A | single |  | ";
    // Whole-line // comments are dropped even inside a record, between its text and its braces.
    QTest::newRow("comment lines inside a record") << "// about this one\nQ\n// not an answer\n{=a ~b}"
                                                   << "Q | a;b | keys A | single |  | ";
    // // counts as a comment only at the start of a line, so a URL in the text is kept whole.
    QTest::newRow("// inside a line is text") << "See http://example.org {=a ~b}"
                                              << "See http://example.org | a;b | keys A | single |  | ";
    // The $course$/top/ prefix is stripped, leaving Networks/Routing in the sixth field.
    QTest::newRow("category line") << "$CATEGORY: $course$/top/Networks/Routing\n\nQ {=a ~b}"
                                   << "Q | a;b | keys A | single |  | Networks/Routing";
    QTest::newRow("category without a context") << "$CATEGORY: Planning\n\nQ {=a ~b}"
                                                << "Q | a;b | keys A | single |  | Planning";
    // A doubled slash in a category path is one literal slash in a name, giving TCP/IP rather than
    // two levels.
    QTest::newRow("category with a slash in a name") << "$CATEGORY: $course$/top/TCP//IP\n\nQ {=a ~b}"
                                                     << "Q | a;b | keys A | single |  | TCP/IP";
    // The category line needs no blank line before the question it applies to.
    QTest::newRow("category line right above the question") << "$CATEGORY: Planning\nQ {=a ~b}"
                                                            << "Q | a;b | keys A | single |  | Planning";
}

void TestGift::grammar()
{
    QFETCH(QString, gift);
    QFETCH(QString, question);
    // The text is handed over as UTF-8 bytes, since the reader works on bytes and picks the
    // encoding itself.
    const ImportResult r = readGift(gift.toUtf8(), SourcePictures());
    // Every grammar row must yield exactly one question and skip nothing.
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), QStringList{question});
}

void TestGift::skippedRecords_data()
{
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QStringList>("skipped");
    // taken is the number of questions read, so a skipped record can be shown not to stop the
    // reading of later ones.
    QTest::addColumn<int>("taken");

    // A record that always parses, placed around the bad one so line numbers and counts can be
    // checked.
    const QString good = "Good {=a ~b}";
    QTest::newRow("essay") << good + "\n\nWrite about it {}\n\n" + good
                           << QStringList{"line 3: is an essay question (empty answers): there is nothing to grade"}
                           << 2;
    // Only %50% and %0% are given, and no answer with full credit exists, so the record is
    // dropped.
    QTest::newRow("short answer without an answer of full credit")
        << "Who? {=%50%Ann =%0%Bob}\n\n" + good
        << QStringList{"line 1: is a short answer question without an answer of full credit: there is no key to "
                       "grade by"}
        << 1;
    QTest::newRow("numerical without an answer of full credit")
        << good + "\n\nHow many? {#=%50%4:1}"
        << QStringList{"line 3: is a numerical question without an answer of full credit: there is no key to grade "
                       "by"}
        << 1;
    QTest::newRow("numerical that is no number")
        << "How many? {#four}\n\n" + good << QStringList{"line 1: \"four\" is not a number with its tolerance"} << 1;
    // A decimal comma is not accepted as a decimal point.
    QTest::newRow("numerical with a decimal comma")
        << "How much? {#1,5}\n\n" + good << QStringList{"line 1: \"1,5\" is not a number with its tolerance"} << 1;
    // A range has to go upward: 5..1 is refused instead of being swapped.
    QTest::newRow("range running downwards")
        << "How many? {#5..1}\n\n" + good << QStringList{"line 1: the range \"5..1\" runs downwards"} << 1;
    QTest::newRow("numerical without a number")
        << "How many? {#}\n\n" + good << QStringList{"line 1: is a numerical question without a number"} << 1;
    // A matching question needs two pairs or more.
    QTest::newRow("matching of one pair")
        << "Match {=a -> 1}\n\n" + good << QStringList{"line 1: the matching question's key has 1 pairs, fewer than 2"}
        << 1;
    QTest::newRow("matching answer without an arrow")
        << "Match {=a -> 1 =b -> 2 =c}\n\n" + good << QStringList{"line 1: a matching answer has no \"->\": \"c\""}
        << 1;
    QTest::newRow("description") << "Just some words.\n\n" + good
                                 << QStringList{"line 1: has no answers in { }: a description is not a question"} << 1;
    QTest::newRow("unclosed brace") << good + "\n\n\nBroken {=a ~b\n\n" + good
                                    << QStringList{"line 4: the answers have no closing \"}\""} << 2;
    QTest::newRow("unclosed title") << "::Title Q {=a ~b}\n\n" + good
                                    << QStringList{"line 1: the title has no closing \"::\""} << 1;
    // Two answer blocks in one record make it a cloze question, which is skipped.
    QTest::newRow("cloze") << "A {=a ~b} and B {=c ~d}\n\n" + good
                           << QStringList{"line 1: is a cloze question (answers embedded in its text), which is not "
                                          "taken yet"}
                           << 1;
    // Moodle's {1:SHORTANSWER:...} syntax is also recognised as cloze.
    QTest::newRow("Moodle's embedded answers") << "The capital is {1:SHORTANSWER:=Paris}.\n\n" + good
                                               << QStringList{"line 1: is a cloze question (answers embedded in its "
                                                              "text), which is not taken yet"}
                                               << 1;
    QTest::newRow("no right answer")
        << "Q {~a ~b}\n\n" + good
        << QStringList{"line 1: a multiple-response question needs at least one correct answer"} << 1;
    // Nothing is dropped to fit: the whole question is skipped.
    QTest::newRow("seven answers")
        << "Q {=1 ~2 ~3 ~4 ~5 ~6 ~7}\n\n" + good
        << QStringList{"line 1: has 7 answers, more than the 6 (a to f) an item holds; none is left out to fit"} << 1;
    QTest::newRow("one answer") << "Q {~%100%a}\n\n" + good
                                << QStringList{"line 1: must hold at least 2 answers, not 1"} << 1;
    // Answers are named by letter in messages, so the empty second answer is "answer b".
    QTest::newRow("empty answer") << "Q {=a ~ ~c}" << QStringList{"line 1: answer b is empty"} << 0;
    // "Q" plus 70000 x's gives 70001 bytes, above the 65536-byte limit, so nothing is taken.
    QTest::newRow("text over the limit") << "Q" + QString(70000, 'x') + " {=a ~b}"
                                         << QStringList{"line 1: question text is too long: 70001 bytes, at most "
                                                        "65536 (64 kB) are allowed"}
                                         << 0;
    QTest::newRow("lines count comments and blank lines")
        << "// head\n// more\n\n" + good + "\n\n\n// note\nBad {~a ~b}"
        << QStringList{"line 8: a multiple-response question needs at least one correct answer"} << 1;
}

void TestGift::skippedRecords()
{
    QFETCH(QString, gift);
    QFETCH(QStringList, skipped);
    QFETCH(int, taken);
    const ImportResult r = readGift(gift.toUtf8(), SourcePictures());
    QCOMPARE(skippedLines(r), skipped);
    // The count is cast to int to match the int column in QCOMPARE, because the container reports
    // its size as size_t.
    QCOMPARE(int(r.questions.size()), taken);
}

void TestGift::otherKinds_data()
{
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("question");
    // Remarks are notes on questions that were taken, as opposed to skipped lines.
    QTest::addColumn<QStringList>("remarks");

    // When every answer is marked = and none with ~, the question becomes a short answer with each
    // text accepted.
    QTest::newRow("short answer") << "Who wrote it? {=Ann =Anne}"
                                  << otherKind("Who wrote it?", shortAnswerKey({"Ann", "Anne"})) << QStringList();
    QTest::newRow("one short answer") << "Capital of France? {=Paris}"
                                      << otherKind("Capital of France?", shortAnswerKey({"Paris"})) << QStringList();
    // Moodle reads text without a mark as an answer of full credit, and only capitals as true or false.
    QTest::newRow("an answer without =") << "Capital? {Paris}" << otherKind("Capital?", shortAnswerKey({"Paris"}))
                                         << QStringList();
    // Only capitals mean true or false, so lower-case "true" is a short-answer text.
    QTest::newRow("true in lower case") << "Sky is blue {true}" << otherKind("Sky is blue", shortAnswerKey({"true"}))
                                        << QStringList();
    // The * wildcard stays in the accepted text, while the escapes are resolved.
    QTest::newRow("wildcard and escapes kept")
        << "Name? {=Par* =a\\=b =c\\#d}" << otherKind("Name?", shortAnswerKey({"Par*", "a=b", "c#d"})) << QStringList();
    // Only full-credit answers make up the key: Annie at 50% and Bob at 0% are dropped with one
    // remark, and the general feedback still becomes the explanation.
    QTest::newRow("partial credit left out")
        << "Who? {=Ann =%50%Annie =%0%Bob ####Ann wrote it.}"
        << otherKind("Who?", shortAnswerKey({"Ann"}), "Ann wrote it.")
        << QStringList{"line 1: an answer of partial credit left out: an item is graded right or wrong"};
    // As Moodle exports a short answer: each answer weighed, with its feedback mark.
    QTest::newRow("short answer as Moodle exports it")
        << "// question: 7  name: capital\n::capital::[html]<p>Capital of <b>France</b>?</p>{\n\t=%100%Paris#Yes\n"
           "\t=%100%paris#\n\t=%25%Lyon#No\n}"
        << otherKind("Capital of France?", shortAnswerKey({"Paris", "paris"}))
        << QStringList{"line 2: an answer of partial credit left out: an item is graded right or wrong",
                       "line 2: the feedback on its answers is left out: a short answer item keeps none"};
    // 3:2 means the value 3 with a tolerance of 2.
    QTest::newRow("numerical with a tolerance")
        << "How many? {#3:2}" << otherKind("How many?", numericalKey({{3, 2}})) << QStringList();
    // A range is stored as its midpoint and half-width: 1..5 gives 3 with tolerance 2.
    QTest::newRow("numerical range") << "How many? {#1..5}" << otherKind("How many?", numericalKey({{3, 2}}))
                                     << QStringList();
    // -5..-1 gives midpoint -3 and half-width 2.
    QTest::newRow("negative range") << "Below zero? {#-5..-1}" << otherKind("Below zero?", numericalKey({{-3, 2}}))
                                    << QStringList();
    // A number with no tolerance gets tolerance 0.
    QTest::newRow("exact number") << "Year? {#1969}" << otherKind("Year?", numericalKey({{1969, 0}})) << QStringList();
    // Several = answers give several accepted values, and exponent form is read, so 1e3 is 1000.
    QTest::newRow("decimals and exponents")
        << "Constants? {#=3.14159:0.0005 =1e3:2.5}"
        << otherKind("Constants?", numericalKey({{3.14159, 0.0005}, {1000, 2.5}})) << QStringList();
    QTest::newRow("numerical with partial credit")
        << "How many? {#=3:2 =%50%4:1}" << otherKind("How many?", numericalKey({{3, 2}}))
        << QStringList{"line 1: an answer of partial credit left out: an item is graded right or wrong"};
    QTest::newRow("numerical answers on lines of their own, with feedback")
        << "::Apollo:: When did Apollo 11 land? {#\n    =1969:0    # Right.\n    =%50%1969:2  # Close.\n}"
        << otherKind("When did Apollo 11 land?", numericalKey({{1969, 0}}))
        << QStringList{"line 1: an answer of partial credit left out: an item is graded right or wrong",
                       "line 1: the feedback on its answers is left out: a numerical item keeps none"};
    // A short answer can also sit mid-sentence, and it gets the same five-underscore blank.
    QTest::newRow("missing-word short answer") << "Two plus {=two =2} equals four."
                                               << otherKind("Two plus _____ equals four.", shortAnswerKey({"two", "2"}))
                                               << QStringList();
    // The ~ answer with empty value and its feedback are left out, and only the feedback remark is
    // made; the #### text becomes the explanation.
    QTest::newRow("numerical as Moodle exports it")
        << "::n::[html]How many?{#\n\t=%100%3:0.5#Right\n\t~#Wrong\n\t####Count them.\n}"
        << otherKind("How many?", numericalKey({{3, 0.5}}), "Count them.")
        << QStringList{"line 1: the feedback on its answers is left out: a numerical item keeps none"};
    // Answers of the form "left -> right" build the matching key as pairs.
    QTest::newRow("matching") << "Match the animals {\n=cat -> mammal\n=eagle -> bird\n=salmon -> fish\n}"
                              << otherKind("Match the animals",
                                           matchingKey({{"cat", "mammal"}, {"eagle", "bird"}, {"salmon", "fish"}}))
                              << QStringList();
    // An empty left side turns the right text 3 into an extra right-hand text with no pair.
    QTest::newRow("matching with a right text of no left one")
        << "Match {=a -> 1 =b -> 2 = -> 3 ####Count.}"
        << otherKind("Match", matchingKey({{"a", "1"}, {"b", "2"}}, {"3"}), "Count.") << QStringList();
    // Both sides are read in the question's [html] format, so H<sub>2</sub>O becomes H2O, and the
    // escaped colon is resolved.
    QTest::newRow("matching texts in the question's format")
        << "[html]Match {=<b>H</b><sub>2</sub>O -> water =NaCl -> salt\\: table}"
        << otherKind("Match", matchingKey({{"H2O", "water"}, {"NaCl", "salt: table"}})) << QStringList();
    // After ">" the first line holds the ordering options, and each following line is one item in
    // its correct order.
    QTest::newRow("ordering as the plugin exports it")
        << "::Moodle::[html]Put these words in order.{>3 ALL VERTICAL ALL_OR_NOTHING SHOW\nModular\nObject\n"
           "Oriented\n}"
        << otherKind("Put these words in order.", orderingKey({"Modular", "Object", "Oriented"})) << QStringList();
    // Leading and trailing spaces and tabs are trimmed from each item, and the #### text becomes
    // the explanation.
    QTest::newRow("ordering without options, blank lines left out")
        << "Order {>2\n  first \n\tsecond\nthird\n####Count.}"
        << otherKind("Order", orderingKey({"first", "second", "third"}), "Count.") << QStringList();
    // A word on the option line that follows the options is taken as the first item.
    QTest::newRow("ordering's first text on its option line")
        << "Order {>2 RANDOM one\ntwo}" << otherKind("Order", orderingKey({"one", "two"})) << QStringList();
}

void TestGift::otherKinds()
{
    QFETCH(QString, gift);
    QFETCH(QString, question);
    QFETCH(QStringList, remarks);
    const ImportResult r = readGift(gift.toUtf8(), SourcePictures());
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), QStringList{question});
    QCOMPARE(remarkLines(r), remarks);
}

void TestGift::lineEndsAndMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The same two records appear in each row; only the line endings or a leading byte-order mark
    // differ.
    QTest::newRow("LF") << QByteArray("// c\nQ1 {=a ~b}\n\nQ2\n{=c ~d}\n");
    QTest::newRow("CRLF") << QByteArray("// c\r\nQ1 {=a ~b}\r\n\r\nQ2\r\n{=c ~d}\r\n");
    QTest::newRow("CR alone") << QByteArray("// c\rQ1 {=a ~b}\r\rQ2\r{=c ~d}\r");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF// c\nQ1 {=a ~b}\n\nQ2\n{=c ~d}\n");
}

void TestGift::lineEndsAndMark()
{
    QFETCH(QByteArray, bytes);
    // detectFormat writes its reason into why; only the detected format is checked here.
    QString why;
    QCOMPARE(detectFormat(bytes, &why), std::optional<QuestionFormat>(QuestionFormat::Gift));
    const ImportResult r = readQuestions(bytes, QuestionFormat::Gift, SourcePictures());
    QCOMPARE(summaries(r), (QStringList{"Q1 | a;b | keys A | single |  | ", "Q2 | c;d | keys A | single |  | "}));
    QCOMPARE(r.questions[0].line, 2);
    QCOMPARE(r.questions[1].line, 4);
    // A file with a UTF-8 byte-order mark still reports plain "UTF-8".
    QCOMPARE(r.encoding, QString("UTF-8"));
}

void TestGift::encodingsAndWhiteSpace_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("encoding");
    // UTF-16 text with CRLF line ends, turned into raw bytes by the UTF-16 LE row below.
    const QString utf16 = "Q1 {=a ~b}\r\n\r\nGr\u00F6\u00DFe? {=c ~d}";
    QTest::newRow("UTF-8")
        << QByteArray("Gr\xC3\xB6\xC3\x9F" "e? {=gro\xC3\x9F ~klein}")
        << QStringList{"Gr\u00F6\u00DFe? | gro\u00DF;klein | keys A | single |  | "} << "UTF-8";
    // 0x93 and 0x94 are curly quotes in Windows-1252, so the file falls back to that encoding.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x93" "quoted\x94? {=oui ~non}")
                                  << QStringList{"Caf\u00E9 \u201Cquoted\u201D? | oui;non | keys A | single |  | "}
                                  << "Windows-1252";
    // One byte that is not valid UTF-8, even after a first question in plain ASCII, makes the
    // whole file Windows-1252, so Q1 still reads the same.
    QTest::newRow("a byte no UTF-8 has, late in the file")
        << QByteArray("Q1 {=a ~b}\n\nQ2 \xE9 {=c ~d}")
        << QStringList{"Q1 | a;b | keys A | single |  | ", "Q2 \u00E9 | c;d | keys A | single |  | "}
        << "Windows-1252";
    // Bytes that only look like UTF-8 make the file Windows-1252.
    const auto oneQuestion = [](const QString& text) { return QStringList{text + " | a;b | keys A | single |  | "}; };
    // C0 AF is a too-long form, so it is refused as UTF-8 and each byte maps to its own
    // Windows-1252 character.
    QTest::newRow("an overlong form") << QByteArray("Q \xC0\xAF {=a ~b}") << oneQuestion("Q \u00C0\u00AF")
                                      << "Windows-1252";
    // ED A0 80 would encode a surrogate, which UTF-8 does not allow, so the bytes read as
    // Windows-1252 and 0x80 becomes the euro sign.
    QTest::newRow("an encoded surrogate") << QByteArray("Q \xED\xA0\x80 {=a ~b}")
                                          << oneQuestion("Q \u00ED\u00A0\u20AC") << "Windows-1252";
    // F4 90 80 80 would decode past U+10FFFF, so it is also refused.
    QTest::newRow("past U+10FFFF") << QByteArray("Q \xF4\x90\x80\x80 {=a ~b}")
                                   << oneQuestion("Q \u00F4\u0090\u20AC\u20AC") << "Windows-1252";
    // A three-byte sequence cut short after two bytes is refused.
    QTest::newRow("a sequence cut short") << QByteArray("Q \xE2\x82 {=a ~b}") << oneQuestion("Q \u00E2\u201A")
                                          << "Windows-1252";
    // A valid four-byte sequence keeps the file UTF-8 and becomes a surrogate pair in the QString.
    QTest::newRow("four bytes of UTF-8") << QByteArray("Q \xF0\x9F\x98\x80 {=a ~b}")
                                         << oneQuestion(QString("Q ") + QChar(0xD83D) + QChar(0xDE00)) << "UTF-8";
    // The FF FE mark is followed by the QString's UTF-16 code units, copied in the machine's own
    // byte order.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE", 2) +
                                      QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2)
                               << QStringList{"Q1 | a;b | keys A | single |  | ",
                                              "Gr\u00F6\u00DFe? | c;d | keys A | single |  | "}
                               << "UTF-16 LE";
    // A line holding only no-break spaces counts as blank, so it ends Q1's record.
    QTest::newRow("a line of no-break spaces ends a record")
        << QByteArray("Q1 {=a ~b}\n\xC2\xA0\xC2\xA0\nQ2 {=c ~d}")
        << QStringList{"Q1 | a;b | keys A | single |  | ", "Q2 | c;d | keys A | single |  | "} << "UTF-8";
    // A comment may follow a no-break space, so Q0 is never read.
    QTest::newRow("a comment after a no-break space") << QByteArray("\xC2\xA0// Q0 {=x ~y}\nQ1 {=a ~b}")
                                                      << QStringList{"Q1 | a;b | keys A | single |  | "} << "UTF-8";
    // Spaces, a tab and a no-break space in front of $CATEGORY do not stop it from being seen.
    QTest::newRow("a category after white space of all kinds")
        << QByteArray(" \t\xC2\xA0$CATEGORY: Planning\n\nQ1 {=a ~b}")
        << QStringList{"Q1 | a;b | keys A | single |  | Planning"} << "UTF-8";
}

void TestGift::encodingsAndWhiteSpace()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, questions);
    QFETCH(QString, encoding);
    const ImportResult r = readGift(bytes, SourcePictures());
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), questions);
    QCOMPARE(r.encoding, encoding);
}

void TestGift::categoriesFollowTheirLine()
{
    // Six questions and four category lines: Q0 comes before any category, and One and Two are
    // each named twice.
    const ImportResult r = readGift("Q0 {=a ~b}\n\n$CATEGORY: One\n\nQ1 {=a ~b}\n\nQ2 {=a ~b}\n\n"
                                    "$CATEGORY: $course$/top/Two\n\nQ3 {=a ~b}\n\n"
                                    "$CATEGORY: One\n\nQ4 {=a ~b}\n\n$CATEGORY: $course$/top/Two\n\nQ5 {=a ~b}",
                                    SourcePictures());
    QStringList categories;
    // Each question is written as text=category name so the assignment can be checked in order.
    for (const ImportedQuestion& q : r.questions)
        categories << q.text + "=" + categoryName(q.category);
    // A category named again is the same category.
    QCOMPARE(categories, (QStringList{"Q0=(no category)", "Q1=One", "Q2=One", "Q3=Two", "Q4=One", "Q5=Two"}));
    // The category list has three entries, though the four category lines name only One and Two.
    QCOMPARE(r.categories.size(), size_t(3));
}

void TestGift::htmlPicturesAreReadBesideTheFile()
{
    QTemporaryDir dir;
    // The picture sits in a subfolder and its name contains a space, so the src path has to be
    // resolved relative to the folder given to SourcePictures.
    QDir(dir.path()).mkdir("img");
    QFile picture(dir.filePath("img/net work.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write("picture bytes");
    picture.close();
    const ImportResult r = readGift(
        "[html]<p>Look:</p><img src=\"img/net work.png\"> {=a ~b}\n\n[html]Gone <img src='nothere.png'> {=a ~b}",
        SourcePictures(dir.path()));
    QCOMPARE(r.questions.size(), size_t(2));
    QCOMPARE(r.questions[0].text, QString("Look:"));
    QCOMPARE(r.questions[0].pictures.size(), size_t(1));
    // The stored name is the file name only, without the img/ folder.
    QCOMPARE(r.questions[0].pictures[0].name, QString("net work.png"));
    QCOMPARE(r.questions[0].pictures[0].bytes, QByteArray("picture bytes"));
    // A picture that is not there leaves the question without it, named in the report.
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(r.questions[1].text, QString("Gone"));
    QCOMPARE(r.questions[1].pictures.size(), size_t(0));
    QCOMPARE(r.remarks.size(), size_t(1));
    QCOMPARE(r.remarks[0].line, 3);
    QCOMPARE(r.remarks[0].text, QString("picture not in the file: nothere.png"));
}

void TestGift::remarksOnQuestionsTaken_data()
{
    QTest::addColumn<QString>("gift");
    // skippedThenRemarks lists skipped lines first and remarks after them, each line with its own
    // prefix.
    QTest::addColumn<QStringList>("report"); // skipped, then remarks

    QTest::newRow("a video and MathML are named, the text comes")
        << "[html]<p>Watch <video src=\"clip.mp4\"></video></p> {=a ~b}\n\n"
           "[html]Solve <math><mi>x</mi></math> {=[html]<math><mn>1</mn></math> ~2}"
        << QStringList{"remark line 1: not shown by this program: a video (clip.mp4)",
                       "remark line 3: not shown by this program: a MathML formula (its symbols shown as text), a "
                       "MathML formula (its symbols shown as text)"};
    // A question skipped for another reason is named once, with that reason alone.
    QTest::newRow("nothing said of a skipped question's pictures")
        << "[html]Gone <img src='nothere.png'> <video src='v.mp4'></video> {~a ~b}"
        << QStringList{"skipped line 1: a multiple-response question needs at least one correct answer"};
}

void TestGift::remarksOnQuestionsTaken()
{
    QFETCH(QString, gift);
    QFETCH(QStringList, report);
    // The folder named here is not created by the test, so no picture can be found in it.
    const ImportResult r = readGift(gift.toUtf8(), SourcePictures(QDir::tempPath() + "/no such folder"));
    QCOMPARE(skippedThenRemarks(r), report);
}

void TestGift::pictureNamedManyTimesIsReadAndDecodedOnce()
{
    QTemporaryDir dir;
    // The picture is a real 300 by 200 PNG, so decoding it takes actual work and can be counted.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(dir.filePath("big.png")));
    QString gift;
    // Forty records all name the same file.
    for (int n = 0; n < 40; ++n)
        gift += QString("[html]Q%1 <img src=\"big.png\"> {=a ~b}\n\n").arg(n);
    const ImportResult r = readGift(gift.toUtf8(), SourcePictures(dir.path()));
    QCOMPARE(r.questions.size(), size_t(40));
    PictureCheck check;
    for (const ImportedQuestion& q : r.questions) {
        QCOMPARE(q.pictures.size(), size_t(1));
        // One file's bytes, shared: not forty copies of it in memory.
        QCOMPARE(q.pictures[0].bytes.constData(), r.questions[0].pictures[0].bytes.constData());
        // PictureCheck must find no problem with any question's picture.
        QCOMPARE(check.problem(q), QString());
    }
    // Across forty checks the image was decoded only once.
    QCOMPARE(check.decoded(), 1);
}

void TestGift::picturesThatLeaveTheFolderAreRefused()
{
    QTemporaryDir outer;
    QDir(outer.path()).mkdir("source");
    QFile secret(outer.filePath("secret.png"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("not yours");
    secret.close();
    // A symbolic link inside the source folder points at the file outside it.
    QVERIFY(QFile::link(outer.filePath("secret.png"), outer.filePath("source/link.png")));
    // Three records try three ways out of the folder: a path climbing with "..", an absolute path,
    // and the link.
    const ImportResult r = readGift(QString("[html]<img src=\"../secret.png\"> Q {=a ~b}\n\n"
                                            "[html]<img src=\"" +
                                            outer.filePath("secret.png") +
                                            "\"> Q {=a ~b}\n\n"
                                            "[html]<img src=\"link.png\"> Q {=a ~b}")
                                        .toUtf8(),
                                    SourcePictures(outer.filePath("source")));
    // All three records are skipped, so none is taken.
    QCOMPARE(r.questions.size(), size_t(0));
    QCOMPARE(skippedLines(r),
             (QStringList{
                 "line 1: the picture \"../secret.png\" is a path that climbs out of the picture folder with \"..\"",
                 "line 3: the picture \"" + outer.filePath("secret.png") +
                     "\" is an absolute path: an exhibit names a picture inside the picture folder",
                 QString("line 5: the picture \"link.png\" is a link that leads out of the folder %1, to %2")
                     .arg(QDir::toNativeSeparators(QDir(outer.filePath("source")).absolutePath()),
                          QDir::toNativeSeparators(QFileInfo(outer.filePath("secret.png")).canonicalFilePath()))}));
}

void TestGift::moodleExportWithoutItsPictures()
{
    // Moodle's GIFT export keeps its picture links but not the pictures; an SVG comes inline.
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
    const ImportResult r = readGift(
        "// question: 12  name: Router\n::Router::[html]<p>Which port? <img src\\=\"@@PLUGINFILE@@/ports.png\" "
        "alt\\=\"\"></p>{\n\t=<p>WAN</p>\n\t~<p>LAN</p>\n}\n\n"
        "[html]Shape <img src\\=\"data:image/svg+xml;base64," +
            svg.toBase64() + "\"> {=square ~round}\n",
        SourcePictures());
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), (QStringList{"Which port? | WAN;LAN | keys A | single |  | ",
                                        "Shape | square;round | keys A | single |  | "}));
    QCOMPARE(r.remarks.size(), size_t(1));
    QCOMPARE(r.remarks[0].line, 2);
    QCOMPARE(r.remarks[0].text, QString("picture not in the file: ports.png"));
    QCOMPARE(r.questions[1].pictures.size(), size_t(1));
    // A data: picture has no file name of its own, so it is stored as picture.svg, holding the
    // decoded base64 bytes.
    QCOMPARE(r.questions[1].pictures[0].name, QString("picture.svg"));
    QCOMPARE(r.questions[1].pictures[0].bytes, svg);
    // SVG is a picture the program shows.
    PictureCheck check;
    QCOMPARE(check.problem(r.questions[1]), QString());
}

// Builds main() around a QCoreApplication, without a GUI application, and runs every TestGift
// slot.
QTEST_GUILESS_MAIN(TestGift)
#include "tst_gift.moc"
