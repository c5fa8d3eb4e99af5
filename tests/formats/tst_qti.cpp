#include "QuestionSummary.h"
#include "formats/QtiReader.h"
#include "formats/QuestionFormat.h"
#include "formats/ZipWriter.h"
#include "store/Error.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString item21(const QString& body, const QString& correct, const QString& extra = QString(),
               const QString& cardinality = "single")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" identifier=\"i\" title=\"t\" "
           "adaptive=\"false\" timeDependent=\"false\">\n"
           "<responseDeclaration identifier=\"RESPONSE\" cardinality=\"" +
           cardinality + "\" baseType=\"identifier\"><correctResponse>" + correct +
           "</correctResponse></responseDeclaration>\n"
           "<itemBody>" +
           body + "</itemBody>\n" + extra + "</assessmentItem>\n";
}

// A DOCTYPE that declares one long entity, and a text that uses it many times: what would take
// memory by the gigabyte were it expanded.
QString withEntity(const QString& root, const QString& xml)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [<!ENTITY e \"" + QString(400, 'x') + "\">]>\n" +
           QString(xml).replace("TEXT", QString("&e;").repeated(1000));
}

const QString DoctypeRefused =
    "a DOCTYPE, which this program does not read (the entities it may declare are not expanded)";

QString choices(const QString& maxChoices, const QStringList& answers)
{
    QString xml =
        "<choiceInteraction responseIdentifier=\"RESPONSE\" shuffle=\"true\" maxChoices=\"" + maxChoices + "\">";
    for (const QString& a : answers)
        xml += a;
    return xml + "</choiceInteraction>";
}

QString qti12(const QString& items)
{
    return "<?xml version=\"1.0\"?><questestinterop><assessment ident=\"a\" title=\"Quiz one\"><section "
           "ident=\"root_section\">" +
           items + "</section></assessment></questestinterop>";
}

QString canvasItem(const QString& type, const QString& text, const QString& cardinality, const QStringList& labels,
                   const QString& condition, const QString& extra = QString())
{
    QString xml = "<item ident=\"x\" title=\"Question\"><itemmetadata><qtimetadata><qtimetadatafield><fieldlabel>"
                  "question_type</fieldlabel><fieldentry>" +
                  type +
                  "</fieldentry></qtimetadatafield></qtimetadata></itemmetadata><presentation><material><mattext "
                  "texttype=\"text/html\">" +
                  text + "</mattext></material><response_lid ident=\"response1\" rcardinality=\"" + cardinality +
                  "\"><render_choice>";
    for (const QString& l : labels)
        xml += "<response_label ident=\"" + l.section('=', 0, 0) + "\"><material><mattext texttype=\"text/plain\">" +
               l.section('=', 1) + "</mattext></material></response_label>";
    xml += "</render_choice></response_lid></presentation><resprocessing><outcomes><decvar maxvalue=\"100\" "
           "minvalue=\"0\" varname=\"SCORE\" vartype=\"Decimal\"/></outcomes>" +
           condition + "</resprocessing>" + extra + "</item>";
    return xml;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

Q_DECLARE_METATYPE(std::vector<CompanionFile>)

class TestQti : public QObject {
    Q_OBJECT

private slots:
    void items21_data();
    void items21();
    void items12_data();
    void items12();
    void refusals_data();
    void refusals();
    void doctypeRefusedAlike_data();
    void doctypeRefusedAlike();
    void doctypeInAPackage();
    void packageFolder();
    void packageZip();
    void packageListingOnlyTheTest();
    void mediaNotBrought_data();
    void qti12Packages_data();
    void qti12Packages();
    void mediaNotBrought();
    void zipRefusals_data();
    void zipRefusals();
    void damagedZipRefusesThePackage();
};

void TestQti::items21_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("expected"); // a summary, or "skipped: line N: reason"

    const QStringList abc{"<simpleChoice identifier=\"A\">one</simpleChoice>",
                          "<simpleChoice identifier=\"B\">two</simpleChoice>",
                          "<simpleChoice identifier=\"C\">three</simpleChoice>"};
    QTest::newRow("single") << item21("<p>Pick <b>one</b>.</p>" + choices("1", abc), "<value>B</value>")
                            << QStringList{"Pick one. | one;two;three | keys B | single |  | "};
    QTest::newRow("multiple, maxChoices 0")
        << item21("<p>Pick</p>" + choices("0", abc), "<value>A</value><value>C</value>", QString(), "multiple")
        << QStringList{"Pick | one;two;three | keys AC | multiple |  | "};
    QTest::newRow("maxChoices 2 with one key is still multiple")
        << item21("<p>Pick</p>" + choices("2", abc), "<value>C</value>", QString(), "multiple")
        << QStringList{"Pick | one;two;three | keys C | multiple |  | "};
    QTest::newRow("identifiers of any form, prompt and markup in choices")
        << item21("<div>Intro<br/>line</div>" +
                      choices("1", {"<prompt>Which?</prompt>",
                                    "<simpleChoice identifier=\"choice_1\"><p>x &amp; <i>y</i></p></simpleChoice>",
                                    "<simpleChoice identifier=\"Choice-Two\">z<feedbackInline outcomeIdentifier=\"F\" "
                                    "identifier=\"f\">no</feedbackInline></simpleChoice>"}),
                  "<value>Choice-Two</value>")
        << QStringList{"Intro\nline\nWhich? | x & y;z | keys B | single |  |  | feedback ;no"};
    // As IMS's own examples give feedback on a choice: inside it, or a modalFeedback on the outcome
    // that responseProcessing sets to the response.
    QTest::newRow("feedback on choices")
        << item21(
               "<p>Q</p>" +
                   choices("1", {"<simpleChoice identifier=\"A\">one<feedbackInline outcomeIdentifier=\"FEEDBACK\" "
                                 "identifier=\"A\" showHide=\"show\">Yes, <b>one</b>.</feedbackInline></simpleChoice>",
                                 "<simpleChoice identifier=\"B\">two</simpleChoice>",
                                 "<simpleChoice identifier=\"C\">three</simpleChoice>"}),
               "<value>A</value>",
               "<outcomeDeclaration identifier=\"FEEDBACK\" cardinality=\"single\" baseType=\"identifier\"/>"
               "<responseProcessing><responseCondition><responseIf><match><variable identifier=\"RESPONSE\"/>"
               "<correct identifier=\"RESPONSE\"/></match><setOutcomeValue identifier=\"SCORE\"><baseValue "
               "baseType=\"float\">1</baseValue></setOutcomeValue></responseIf></responseCondition>"
               "<setOutcomeValue identifier=\"FEEDBACK\"><variable identifier=\"RESPONSE\"/></setOutcomeValue>"
               "</responseProcessing>"
               "<modalFeedback outcomeIdentifier=\"FEEDBACK\" identifier=\"C\" showHide=\"show\"><p>Not three."
               "</p></modalFeedback>"
               "<modalFeedback outcomeIdentifier=\"SCORE_FB\" identifier=\"A\" "
               "showHide=\"show\">General.</modalFeedback>")
        << QStringList{"Q | one;two;three | keys A | single | General. |  | feedback Yes, one.;;Not three."};
    QTest::newRow("modal feedback is the explanation")
        << item21("<p>Q</p>" + choices("1", abc), "<value>A</value>",
                  "<modalFeedback outcomeIdentifier=\"FEEDBACK\" identifier=\"A\" showHide=\"show\"><p>Because."
                  "</p></modalFeedback>")
        << QStringList{"Q | one;two;three | keys A | single | Because. | "};
    QTest::newRow("aligned text in pre") << item21("<div><pre>a   b\n  c</pre></div>" + choices("1", abc),
                                                   "<value>A</value>")
                                         << QStringList{"a   b\n  c | one;two;three | keys A | single |  | "};
    QTest::newRow("a text entry's response is no identifier")
        << item21("<p>Type <textEntryInteraction responseIdentifier=\"RESPONSE\"/></p>", "<value>x</value>")
        << QStringList{"skipped: line 2: its textEntryInteraction has a response of base type \"identifier\", not "
                       "string, float or integer"};
    QTest::newRow("two interactions") << item21(choices("1", abc) + choices("1", abc), "<value>A</value>")
                                      << QStringList{"skipped: line 2: holds 2 interactions: a question here has one"};
    // Template items draw their values at random: the names of the variables are no answers.
    QTest::newRow("template item")
        << item21("<p>Pick <printedVariable identifier=\"X\"/></p>" +
                      choices("1", {"<simpleChoice identifier=\"Choix0\"><printedVariable identifier=\"A\"/>"
                                    "</simpleChoice>",
                                    "<simpleChoice identifier=\"Choix1\"><printedVariable identifier=\"B\"/>"
                                    "</simpleChoice>"}),
                  "<value>Choix0</value>",
                  "<templateDeclaration identifier=\"X\" cardinality=\"single\" baseType=\"integer\"/>"
                  "<templateProcessing><setTemplateValue identifier=\"X\"><randomInteger min=\"1\" max=\"9\"/>"
                  "</setTemplateValue></templateProcessing>")
        << QStringList{"skipped: line 2: is a template item: values drawn at random, which a stored question cannot "
                       "hold"};
    QTest::newRow("no key")
        << item21("<p>Q</p>" + choices("1", abc), QString())
        << QStringList{"skipped: line 2: a single-response question needs exactly one correct answer, not 0"};
}

// Both versions are recognised as QTI and read into the same summaries.
static void readsAsExpected()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, expected);
    QString why;
    QCOMPARE(detectFormat(xml.toUtf8(), &why), std::optional<QuestionFormat>(QuestionFormat::Qti));
    const ImportResult r = readQti(xml.toUtf8(), SourcePictures());
    QStringList got = summaries(r);
    for (const QString& s : skippedLines(r))
        got << "skipped: " + s;
    QCOMPARE(got, expected);
}

void TestQti::items21()
{
    readsAsExpected();
}

void TestQti::items12_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("expected");

    const QString oneRight = "<respcondition continue=\"No\"><conditionvar><varequal respident=\"response1\">2"
                             "</varequal></conditionvar><setvar action=\"Set\" varname=\"SCORE\">100</setvar>"
                             "</respcondition>";
    QTest::newRow("Canvas multiple choice with general feedback")
        << qti12(canvasItem("multiple_choice_question", "&lt;p&gt;Which &amp;amp; why?&lt;/p&gt;", "Single",
                            {"1=red", "2=green", "3=blue"}, oneRight,
                            "<itemfeedback ident=\"general_fb\"><flow_mat><material><mattext texttype=\"text/html\">"
                            "&lt;p&gt;Green.&lt;/p&gt;</mattext></material></flow_mat></itemfeedback>"))
        << QStringList{"Which & why? | red;green;blue | keys B | single | Green. | Quiz one"};
    // Canvas gives each answer's feedback a condition of its own that shows "<answer>_fb".
    QTest::newRow("Canvas feedback on answers")
        << qti12(canvasItem("multiple_choice_question", "Which?", "Single", {"1=red", "2=green", "3=blue"},
                            "<respcondition continue=\"Yes\"><conditionvar><varequal respident=\"response1\">1"
                            "</varequal></conditionvar><displayfeedback feedbacktype=\"Response\" linkrefid=\"1_fb\"/>"
                            "</respcondition><respcondition continue=\"Yes\"><conditionvar><varequal "
                            "respident=\"response1\">2</varequal></conditionvar><displayfeedback "
                            "feedbacktype=\"Response\" linkrefid=\"2_fb\"/></respcondition>" +
                                oneRight.chopped(16) +
                                "<displayfeedback feedbacktype=\"Response\" linkrefid=\"correct_fb\"/>"
                                "</respcondition>",
                            "<itemfeedback ident=\"correct_fb\"><flow_mat><material><mattext texttype=\"text/html\">"
                            "Well done.</mattext></material></flow_mat></itemfeedback><itemfeedback ident=\"1_fb\">"
                            "<flow_mat><material><mattext texttype=\"text/html\">&lt;p&gt;Red is "
                            "&lt;b&gt;warm&lt;/b&gt;.&lt;/p&gt;</mattext></material></flow_mat></itemfeedback>"
                            "<itemfeedback ident=\"2_fb\"><flow_mat><material><mattext texttype=\"text/plain\">Yes."
                            "</mattext></material></flow_mat></itemfeedback>"))
        << QStringList{"Which? | red;green;blue | keys B | single |  | Quiz one | feedback Red is warm.;Yes.;"};
    QTest::newRow("Canvas multiple answers")
        << qti12(canvasItem("multiple_answers_question", "Pick", "Multiple", {"1=a", "2=b", "3=c"},
                            "<respcondition continue=\"No\"><conditionvar><and><varequal respident=\"response1\">1"
                            "</varequal><not><varequal respident=\"response1\">2</varequal></not><varequal "
                            "respident=\"response1\">3</varequal></and></conditionvar><setvar action=\"Set\" "
                            "varname=\"SCORE\">100</setvar></respcondition>"))
        << QStringList{"Pick | a;b;c | keys AC | multiple |  | Quiz one"};
    QTest::newRow("Canvas true/false")
        << qti12(canvasItem("true_false_question", "Sky blue?", "Single", {"10=True", "20=False"},
                            "<respcondition><conditionvar><varequal respident=\"response1\">10</varequal>"
                            "</conditionvar><setvar action=\"Set\" varname=\"SCORE\">100</setvar></respcondition>"))
        << QStringList{"Sky blue? | True;False | keys A | single |  | Quiz one"};
    QTest::newRow("Canvas essay is skipped")
        << qti12(canvasItem("essay_question", "Write", "Single", {"1=a", "2=b"}, oneRight) +
                 canvasItem("multiple_choice_question", "Good", "Single", {"1=a", "2=b"}, oneRight))
        << QStringList{"Good | a;b | keys B | single |  | Quiz one",
                       "skipped: line 1: is an essay_question question: only choice, short answer, numerical, matching "
                       "and ordering questions are taken"};
    // A Canvas "fill in multiple blanks" item without its type: a choice list for each blank.
    QTest::newRow("several blanks")
        << qti12("<item ident=\"f\" title=\"Blanks\"><presentation><material><mattext>Roses are [c1], violets "
                 "are [c2]</mattext></material><response_lid ident=\"response_c1\"><material><mattext>c1</mattext>"
                 "</material><render_choice><response_label ident=\"1\"><material><mattext>red</mattext></material>"
                 "</response_label><response_label ident=\"2\"><material><mattext>blue</mattext></material>"
                 "</response_label></render_choice></response_lid><response_lid ident=\"response_c2\"><material>"
                 "<mattext>c2</mattext></material><render_choice><response_label ident=\"3\"><material><mattext>"
                 "blue</mattext></material></response_label><response_label ident=\"4\"><material><mattext>red"
                 "</mattext></material></response_label></render_choice></response_lid></presentation><resprocessing>"
                 "<respcondition><conditionvar><varequal respident=\"response_c1\">1</varequal></conditionvar>"
                 "<setvar varname=\"SCORE\" action=\"Add\">50</setvar></respcondition><respcondition><conditionvar>"
                 "<varequal respident=\"response_c2\">3</varequal></conditionvar><setvar varname=\"SCORE\" "
                 "action=\"Add\">50</setvar></respcondition></resprocessing></item>")
        << QStringList{"skipped: line 1: has several blanks (2 choice lists): a question here has one"};
    QTest::newRow("Blackboard true/false")
        << "<questestinterop><assessment title=\"Pool\"><section><item title=\"tf\"><itemmetadata>"
           "<bbmd_questiontype>True/False</bbmd_questiontype></itemmetadata><presentation><flow "
           "class=\"Block\"><flow class=\"QUESTION_BLOCK\"><flow class=\"FORMATTED_TEXT_BLOCK\"><material>"
           "<mat_extension><mat_formattedtext type=\"HTML\">&lt;p&gt;DNS uses port 53.&lt;/p&gt;"
           "</mat_formattedtext></mat_extension></material></flow></flow><flow class=\"RESPONSE_BLOCK\">"
           "<response_lid ident=\"response\" rcardinality=\"Single\"><render_choice><flow_label class=\"Block\">"
           "<response_label ident=\"true\"><flow_mat class=\"Block\"><material><mattext>true</mattext></material>"
           "</flow_mat></response_label><response_label ident=\"false\"><flow_mat class=\"Block\"><material>"
           "<mattext>false</mattext></material></flow_mat></response_label></flow_label></render_choice>"
           "</response_lid></flow></flow></presentation><resprocessing><respcondition title=\"correct\">"
           "<conditionvar><varequal respident=\"response\" case=\"No\">TRUE</varequal></conditionvar>"
           "<setvar variablename=\"SCORE\" action=\"Set\">SCORE.max</setvar></respcondition></resprocessing>"
           "</item></section></assessment></questestinterop>"
        << QStringList{"DNS uses port 53. | True;False | keys A | single |  | Pool"};
    QTest::newRow("Blackboard: flows, correct by title, section title")
        << "<questestinterop><assessment title=\"Pool\"><section title=\"Connectivity\"><item title=\"q\">"
           "<itemmetadata><bbmd_questiontype>Multiple Answer</bbmd_questiontype><qtimetadata><qtimetadatafield>"
           "<fieldlabel>bbmd_questiontype</fieldlabel><fieldentry>Multiple Answer</fieldentry></qtimetadatafield>"
           "</qtimetadata></itemmetadata><presentation><flow class=\"Block\"><flow class=\"QUESTION_BLOCK\"><flow "
           "class=\"FORMATTED_TEXT_BLOCK\"><material><mat_extension><mat_formattedtext "
           "type=\"HTML\">&lt;p&gt;Which two?&lt;/p&gt;</mat_formattedtext>"
           "</mat_extension></material></flow>"
           "</flow><flow class=\"RESPONSE_BLOCK\"><response_lid ident=\"response\" rcardinality=\"Multiple\">"
           "<render_choice><flow_label class=\"Block\"><response_label ident=\"a1\"><flow_mat><material><mattext>one"
           "</mattext></material></flow_mat></response_label></flow_label><flow_label class=\"Block\"><response_label "
           "ident=\"a2\"><flow_mat><material><mattext>two</mattext></material></flow_mat></response_label></flow_label>"
           "<flow_label class=\"Block\"><response_label ident=\"a3\"><flow_mat><material><mattext>three</mattext>"
           "</material></flow_mat></response_label></flow_label></render_choice></response_lid></flow></flow>"
           "</presentation><resprocessing><respcondition title=\"correct\"><conditionvar><and><varequal "
           "respident=\"response\">a1</varequal><varequal respident=\"response\">a3</varequal><not><varequal "
           "respident=\"response\">a2</varequal></not></and></conditionvar><setvar variablename=\"SCORE\" "
           "action=\"Set\">SCORE.max</setvar></respcondition><respcondition title=\"incorrect\"><conditionvar>"
           "<other/></conditionvar><setvar variablename=\"SCORE\" action=\"Set\">0</setvar></respcondition>"
           "</resprocessing></item></section></assessment></questestinterop>"
        << QStringList{"Which two? | one;two;three | keys AC | multiple |  | Pool/Connectivity"};
    // Blackboard names each answer's feedback as the answer, and the whole response's "correct" and "incorrect".
    const auto blackboardFeedback = [](const QString& ident, const QString& html) {
        return "<itemfeedback ident=\"" + ident +
               "\" view=\"All\"><solution view=\"All\" feedbackstyle=\"Complete\"><solutionmaterial><flow_mat "
               "class=\"Block\"><flow_mat class=\"FORMATTED_TEXT_BLOCK\"><material><mat_extension><mat_formattedtext "
               "type=\"HTML\">" +
               html +
               "</mat_formattedtext></mat_extension></material></flow_mat></flow_mat></solutionmaterial>"
               "</solution></itemfeedback>";
    };
    QTest::newRow("Blackboard feedback on answers")
        << "<questestinterop><assessment title=\"Pool\"><section><item title=\"q\"><itemmetadata>"
           "<bbmd_questiontype>Multiple Choice</bbmd_questiontype></itemmetadata><presentation><flow class=\"Block\">"
           "<material><mat_extension><mat_formattedtext type=\"HTML\">Port of DNS?</mat_formattedtext>"
           "</mat_extension></material><response_lid ident=\"response\" rcardinality=\"Single\"><render_choice>"
           "<response_label ident=\"p53\"><flow_mat><material><mattext>53</mattext></material></flow_mat>"
           "</response_label><response_label ident=\"p80\"><flow_mat><material><mattext>80</mattext></material>"
           "</flow_mat></response_label></render_choice></response_lid></flow></presentation><resprocessing>"
           "<respcondition title=\"correct\"><conditionvar><varequal respident=\"response\" case=\"No\">p53"
           "</varequal></conditionvar><setvar variablename=\"SCORE\" action=\"Set\">SCORE.max</setvar>"
           "<displayfeedback linkrefid=\"correct\" feedbacktype=\"Response\"/></respcondition><respcondition "
           "title=\"incorrect\"><conditionvar><other/></conditionvar><setvar variablename=\"SCORE\" action=\"Set\">0"
           "</setvar><displayfeedback linkrefid=\"incorrect\" feedbacktype=\"Response\"/></respcondition>"
           "<respcondition><conditionvar><varequal "
           "respident=\"response\" case=\"No\">p80</varequal></conditionvar><setvar variablename=\"SCORE\" "
           "action=\"Set\">0</setvar><displayfeedback linkrefid=\"p80\" feedbacktype=\"Response\"/></respcondition>"
           "</resprocessing>" +
               blackboardFeedback("correct", "&lt;p&gt;Good.&lt;/p&gt;") +
               blackboardFeedback("incorrect", "Not quite.") +
               blackboardFeedback("p80", "&lt;p&gt;That is &lt;i&gt;HTTP&lt;/i&gt;.&lt;/p&gt;") +
               "</item></section></assessment></questestinterop>"
        << QStringList{"Port of DNS? | 53;80 | keys A | single |  | Pool | feedback ;That is HTTP."};
}

void TestQti::items12()
{
    readsAsExpected();
}

void TestQti::refusals_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("reason");
    QTest::newRow("QTI 3.0") << "<?xml version=\"1.0\"?>\n<qti-assessment-item "
                                "xmlns=\"http://www.imsglobal.org/xsd/imsqtiasi_v3p0\" identifier=\"i\"/>"
                             << "line 2: this is QTI 3.0 (<qti-assessment-item>); QTI 2.1 and 1.2 are read";
    QTest::newRow("manifest without items") << "<manifest><resources/></manifest>"
                                            << "line 1: the manifest lists no QTI items (QTI 2 items or QTI 1.2 "
                                               "assessments)";
    QTest::newRow("QTI 3.0 package")
        << "<manifest>\n<resources>\n<resource type=\"imsqti_item_xmlv3p0\" href=\"i.xml\"/>\n</resources>\n</manifest>"
        << "line 3: this is a QTI 3.0 package (imsqti_item_xmlv3p0 resources); QTI 2.1 and 1.2 are read";
    QTest::newRow("item outside the package")
        << "<manifest><resources><resource type=\"imsqti_item_xmlv2p1\" href=\"../other.xml\"/></resources></manifest>"
        << "line 1: imsmanifest.xml: the item \"../other.xml\" is a path that climbs out of the picture folder "
           "with \"..\"";
    QTest::newRow("a DOCTYPE in an item")
        << withEntity("assessmentItem", item21("<p>TEXT</p>" + choices("1", {"<simpleChoice identifier=\"A\">a"
                                                                             "</simpleChoice>"}),
                                               "<value>A</value>"))
        << "line 2: not XML: " + DoctypeRefused;
    QTest::newRow("a DOCTYPE in QTI 1.2") << withEntity("questestinterop", qti12("TEXT"))
                                          << "line 2: not XML: " + DoctypeRefused;
    QTest::newRow("a DOCTYPE in a manifest") << withEntity("manifest", "<manifest>TEXT</manifest>")
                                             << "line 2: not XML: " + DoctypeRefused;
}

void TestQti::refusals()
{
    QFETCH(QString, xml);
    QFETCH(QString, reason);
    const ImportResult r = readQti(xml.toUtf8(), SourcePictures(QDir::tempPath()));
    QCOMPARE(r.questions.size(), size_t(0));
    QCOMPARE(skippedLines(r), QStringList{reason});
}

void TestQti::doctypeRefusedAlike_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("Moodle XML") << withEntity("quiz", "<quiz><question type=\"category\"><category><text>TEXT</text>"
                                                      "</category></question></quiz>");
    QTest::newRow("QTI 2.1") << withEntity("assessmentItem", item21("<p>TEXT</p>", "<value>A</value>"));
    QTest::newRow("QTI 1.2") << withEntity("questestinterop", qti12("TEXT"));
    QTest::newRow("a content package") << withEntity("manifest", "<manifest>TEXT</manifest>");
}

// Recognising a file says the same of a DOCTYPE whatever XML format it holds.
void TestQti::doctypeRefusedAlike()
{
    QFETCH(QString, xml);
    QString why;
    QCOMPARE(detectFormat(xml.toUtf8(), &why), std::nullopt);
    QCOMPARE(why, "XML that cannot be read: " + DoctypeRefused);
}

void TestQti::doctypeInAPackage()
{
    const QString answers = choices(
        "1", {"<simpleChoice identifier=\"A\">a</simpleChoice>", "<simpleChoice identifier=\"B\">b</simpleChoice>"});
    const QByteArray zip = zipArchive(
        {{"imsmanifest.xml", "<manifest><resources>"
                             "<resource type=\"imsqti_test_xmlv2p1\" href=\"test.xml\"/>\n"
                             "<resource type=\"imsqti_item_xmlv2p1\" href=\"good.xml\"/>"
                             "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/bad.xml\"/>"
                             "</resources></manifest>"},
         {"test.xml", withEntity("assessmentTest", "<assessmentTest><assessmentSection title=\"TEXT\">"
                                                   "<assessmentItemRef href=\"good.xml\"/></assessmentSection>"
                                                   "</assessmentTest>")
                          .toUtf8()},
         {"good.xml", item21("<p>Good</p>" + answers, "<value>A</value>").toUtf8()},
         {"items/bad.xml", withEntity("assessmentItem", item21("<p>TEXT</p>" + answers, "<value>A</value>")).toUtf8()}});
    const ImportResult r = readQuestions(zip, QuestionFormat::Qti, SourcePictures());
    QCOMPARE(summaries(r), QStringList{"Good | a;b | keys A | single |  | "});
    QCOMPARE(skippedLines(r), QStringList{"line 2: items/bad.xml: not XML: " + DoctypeRefused});
    QCOMPARE(r.remarks.size(), size_t(1));
    QCOMPARE(r.remarks.front().text,
             "imsmanifest.xml: the test's XML is broken at line 2: " + DoctypeRefused + "; its sections are not read");
}

void TestQti::packageFolder()
{
    QTemporaryDir dir;
    const QString answers = choices(
        "1", {"<simpleChoice identifier=\"A\">a</simpleChoice>", "<simpleChoice identifier=\"B\">b</simpleChoice>"});
    writeFile(dir.filePath("items/one.xml"),
              item21("<p>One <img src=\"../media/pic.png\" alt=\"\"/></p>" + answers, "<value>A</value>").toUtf8());
    writeFile(dir.filePath("items/two.xml"),
              item21("<p>Two <object type=\"image/png\" data=\"../media/pic.png\"/></p>" + answers, "<value>B</value>")
                  .toUtf8());
    writeFile(dir.filePath("items/three.xml"),
              item21("<p>Three <img src=\"../../secret.png\"/></p>" + answers, "<value>B</value>").toUtf8());
    writeFile(dir.filePath("media/pic.png"), "picture");
    writeFile(dir.filePath("tests/test.xml"),
              "<assessmentTest><testPart><assessmentSection title=\"Planning\"><assessmentItemRef "
              "href=\"../items/one.xml\"/></assessmentSection><assessmentSection title=\"Outer\"><assessmentSection "
              "title=\"Inner\"><assessmentItemRef href=\"../items/two.xml\"/></assessmentSection></assessmentSection>"
              "</testPart></assessmentTest>");
    const QByteArray manifest = "<manifest>\n<resources>\n"
                                "<resource type=\"imsqti_test_xmlv2p1\" href=\"tests/test.xml\"/>\n"
                                "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/one.xml\"/>\n"
                                "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/two.xml\"/>\n"
                                "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/three.xml\"/>\n"
                                "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/missing.xml\"/>\n"
                                "</resources></manifest>";
    writeFile(dir.filePath("imsmanifest.xml"), manifest);
    const ImportResult r = readQuestions(manifest, QuestionFormat::Qti, SourcePictures(dir.path()));
    QCOMPARE(summaries(r), (QStringList{"One | a;b | keys A | single |  | Planning",
                                        "Two | a;b | keys B | single |  | Outer/Inner"}));
    QCOMPARE(r.questions[0].pictures.at(0).bytes, QByteArray("picture"));
    QCOMPARE(r.questions[1].pictures.at(0).bytes, QByteArray("picture"));
    QCOMPARE(skippedLines(r), (QStringList{"line 2: items/three.xml: the picture \"../secret.png\" is a path that "
                                           "climbs out of the picture folder with \"..\"",
                                           "line 7: imsmanifest.xml: the item \"items/missing.xml\" cannot be read: no "
                                           "such file"}));
}

void TestQti::packageZip()
{
    const QString answers = choices(
        "1", {"<simpleChoice identifier=\"A\">a</simpleChoice>", "<simpleChoice identifier=\"B\">b</simpleChoice>"});
    const QByteArray zip = zipArchive(
        {{"imsmanifest.xml", "<manifest>\n<resources>\n"
                             "<resource type=\"imsqti_test_xmlv2p1\" href=\"tests/test.xml\"/>\n"
                             "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/one.xml\"/>\n"
                             "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/two%20b.xml\"/>\n"
                             "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/three.xml\"/>\n"
                             "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/missing.xml\"/>\n"
                             "</resources></manifest>"},
         {"items/one.xml",
          item21("<p>One <img src=\"../media/pic.png\" alt=\"\"/></p>" + answers, "<value>A</value>").toUtf8()},
         {"items/two b.xml",
          item21("<p>Two <object type=\"image/png\" data=\"../media/my%20pic.png\"/></p>" + answers,
                 "<value>B</value>")
              .toUtf8()},
         {"items/three.xml",
          item21("<p>Three <img src=\"../../secret.png\"/></p>" + answers, "<value>B</value>").toUtf8()},
         {"media/pic.png", "picture"},
         {"media/my pic.png", "another picture"},
         {"tests/test.xml",
          "<assessmentTest><testPart><assessmentSection title=\"Planning\"><assessmentItemRef "
          "href=\"../items/one.xml\"/></assessmentSection><assessmentSection title=\"Outer\"><assessmentSection "
          "title=\"Inner\"><assessmentItemRef href=\"../items/two%20b.xml\"/></assessmentSection></assessmentSection>"
          "</testPart></assessmentTest>"}});
    QString why;
    QCOMPARE(detectFormat(zip, &why), std::optional<QuestionFormat>(QuestionFormat::Qti));
    // Nothing is read from beside the package: the folder given is not looked at.
    const ImportResult r = readQuestions(zip, QuestionFormat::Qti, SourcePictures(QDir::rootPath()));
    QCOMPARE(summaries(r), (QStringList{"One | a;b | keys A | single |  | Planning",
                                        "Two | a;b | keys B | single |  | Outer/Inner"}));
    QCOMPARE(r.questions[0].pictures.at(0).name, QString("pic.png"));
    QCOMPARE(r.questions[0].pictures.at(0).bytes, QByteArray("picture"));
    QCOMPARE(r.questions[1].pictures.at(0).bytes, QByteArray("another picture"));
    QCOMPARE(skippedLines(r), (QStringList{"line 2: items/three.xml: the picture \"../secret.png\" is a path "
                                           "that climbs out of the picture folder with \"..\"",
                                           "line 7: imsmanifest.xml: the item \"items/missing.xml\" is not in the "
                                           "package"}));
}

void TestQti::packageListingOnlyTheTest()
{
    // As some QTI 2.2 tools write a package: the manifest names the test, and the test its items.
    const QString answers = choices(
        "1", {"<simpleChoice identifier=\"A\">a</simpleChoice>", "<simpleChoice identifier=\"B\">b</simpleChoice>"});
    const QByteArray zip = zipArchive(
        {{"imsmanifest.xml", "<manifest>\n<resources>\n"
                             "<resource type=\"imsqti_test_xmlv2p2\" href=\"test.xml\"/>\n"
                             "</resources></manifest>"},
         {"items/two.xml", item21("<p>Two</p>" + answers, "<value>B</value>").toUtf8()},
         {"items/one.xml", item21("<p>One</p>" + answers, "<value>A</value>").toUtf8()},
         {"test.xml", "<assessmentTest><testPart><assessmentSection title=\"Planning\"><assessmentItemRef "
                      "href=\"items/one.xml\"/><assessmentItemRef href=\"items/two.xml\"/><assessmentItemRef "
                      "href=\"items/gone.xml\"/></assessmentSection></testPart></assessmentTest>"}});
    const ImportResult r = readQuestions(zip, QuestionFormat::Qti, SourcePictures());
    QCOMPARE(summaries(r), (QStringList{"One | a;b | keys A | single |  | Planning",
                                        "Two | a;b | keys B | single |  | Planning"}));
    // The item that is not there is named where the test names it.
    QCOMPARE(skippedLines(r), QStringList{"line 1: test.xml: the item \"items/gone.xml\" is not in the package"});
}

void TestQti::mediaNotBrought_data()
{
    QTest::addColumn<QByteArray>("item"); // items/one.xml of a package holding media/pic.png
    QTest::addColumn<QString>("summary");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QStringList>("remarks");

    const QString answers = choices(
        "1", {"<simpleChoice identifier=\"A\">a</simpleChoice>", "<simpleChoice identifier=\"B\">b</simpleChoice>"});
    auto item = [&](const QString& body) { return item21(body + answers, "<value>A</value>").toUtf8(); };
    QTest::newRow("QTI 2: a picture not in the package")
        << item("<p>One <img src=\"../media/gone.png\"/> <img src=\"../media/pic.png\"/></p>")
        << "One | a;b | keys A | single |  | " << 1
        << QStringList{"line 2: items/one.xml: picture not in the file: ../media/gone.png"};
    QTest::newRow("QTI 2: a web picture and a data: picture")
        << item("<p>One <img src=\"https://example.org/x.png\"/><img src=\"data:image/png;base64,cGljdHVyZQ==\"/></p>")
        << "One | a;b | keys A | single |  | " << 1
        << QStringList{"line 2: items/one.xml: picture not in the file: https://example.org/x.png"};
    QTest::newRow("QTI 2: a video, an HTML passage and MathML")
        << item("<p>One <object type=\"video/mp4\" data=\"../media/v.mp4\"/> <object type=\"text/html\" "
                "data=\"p.html\"/> <m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mi>x</m:mi></m:math></p>")
        << "One x | a;b | keys A | single |  | " << 0
        << QStringList{"line 2: items/one.xml: not shown by this program: a video (../media/v.mp4), an HTML passage "
                       "(p.html), a MathML formula (its symbols shown as text)"};
    QTest::newRow("QTI 1.2: a picture not in the package, a video")
        << qti12("<item ident=\"x\" title=\"Q\"><presentation><material><mattext>Which?</mattext><matimage "
                 "uri=\"gone.png\"/><matvideo uri=\"clip.mp4\"/></material><response_lid ident=\"r\" "
                 "rcardinality=\"Single\"><render_choice><response_label ident=\"1\"><material><mattext>a</mattext>"
                 "</material></response_label><response_label ident=\"2\"><material><mattext>b</mattext></material>"
                 "</response_label></render_choice></response_lid></presentation><resprocessing><respcondition>"
                 "<conditionvar><varequal respident=\"r\">1</varequal></conditionvar><setvar>100</setvar>"
                 "</respcondition></resprocessing></item>")
               .toUtf8()
        << "Which? | a;b | keys A | single |  | Quiz one" << 0
        << QStringList{"line 1: picture not in the file: gone.png",
                       "line 1: not shown by this program: a video (clip.mp4)"};
}

// A question whose picture the package left behind comes without it, and one holding what this
// program cannot show comes with its text; the report names both.
void TestQti::mediaNotBrought()
{
    QFETCH(QByteArray, item);
    QFETCH(QString, summary);
    QFETCH(int, pictures);
    QFETCH(QStringList, remarks);
    const QByteArray zip =
        zipArchive({{"imsmanifest.xml", "<manifest>\n<resources>\n"
                                        "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/one.xml\"/>\n"
                                        "</resources></manifest>"},
                    {"items/one.xml", item},
                    {"media/pic.png", "picture"}});
    const ImportResult r = item.contains("questestinterop") ? readQti(item, SourcePictures(QDir::tempPath() + "/none"))
                                                            : readQti(zip, SourcePictures());
    QCOMPARE(skippedLines(r), QStringList());
    QCOMPARE(summaries(r), QStringList{summary});
    QCOMPARE(int(r.questions[0].pictures.size()), pictures);
    QCOMPARE(remarkLines(r), remarks);
}

using Entries = std::vector<CompanionFile>;

void TestQti::qti12Packages_data()
{
    QTest::addColumn<Entries>("package");
    QTest::addColumn<QStringList>("questions"); // summaries, each with its pictures' bytes after " + "
    QTest::addColumn<QStringList>("report");    // skipped and remarks, by line

    const QString right = "<resprocessing><respcondition><conditionvar><varequal respident=\"r\">1</varequal>"
                          "</conditionvar><setvar action=\"Set\">100</setvar></respcondition></resprocessing>";
    auto item = [&](const QString& metadata, const QString& text) {
        return "<item ident=\"i\" title=\"Q\"><itemmetadata><qtimetadata>" + metadata +
               "</qtimetadata></itemmetadata><presentation><material><mattext texttype=\"text/html\">" +
               QString(text).toHtmlEscaped() +
               "</mattext></material><response_lid ident=\"r\" rcardinality=\"Single\"><render_choice>"
               "<response_label ident=\"1\"><material><mattext>a</mattext></material></response_label>"
               "<response_label ident=\"2\"><material><mattext>b</mattext></material></response_label>"
               "</render_choice></response_lid></presentation>" +
               right + "</item>";
    };
    auto field = [](const QString& label, const QString& entry) {
        return "<qtimetadatafield><fieldlabel>" + label + "</fieldlabel><fieldentry>" + entry +
               "</fieldentry></qtimetadatafield>";
    };
    auto quiz = [](const QString& title, const QString& items) {
        return ("<?xml version=\"1.0\"?>\n<questestinterop xmlns=\"http://www.imsglobal.org/xsd/ims_qtiasiv1p2\">"
                "<assessment ident=\"a\" title=\"" +
                title + "\"><section ident=\"root_section\">" + items + "</section></assessment></questestinterop>")
            .toUtf8();
    };
    auto manifest = [](const QString& resources) {
        return ("<?xml version=\"1.0\"?>\n<manifest identifier=\"m\" "
                "xmlns:bb=\"http://www.blackboard.com/content-packaging/\">"
                "\n<organizations/>\n<resources>\n" +
                resources + "</resources>\n</manifest>")
            .toUtf8();
    };
    const QString choice = field("question_type", "multiple_choice_question");

    // Canvas's QTI export: the quiz in a folder of its own, its pictures in web_resources/ by a token.
    QTest::newRow("Canvas QTI export")
        << Entries{{"imsmanifest.xml",
                    manifest("<resource identifier=\"g1\" type=\"imsqti_xmlv1p2\">\n<file href=\"g1/g1.xml\"/>"
                             "<dependency identifierref=\"g1m\"/></resource>\n<resource identifier=\"g1m\" "
                             "type=\"associatedcontent/imscc_xmlv1p1/learning-application-resource\" "
                             "href=\"g1/assessment_meta.xml\"><file href=\"g1/assessment_meta.xml\"/></resource>\n")},
                   {"non_cc_assessments/", ""},
                   {"g1/assessment_meta.xml", "<quiz identifier=\"g1\"><title>Quiz</title></quiz>"},
                   {"g1/g1.xml", quiz("Routing", item(choice, "<p>Map <img src=\"$IMS-CC-FILEBASE$/Uploaded%20Media/"
                                                              "map.png\"> and <img src=\"%24IMS_CC_FILEBASE%24/"
                                                              "gone.png\"></p>"))},
                   {"web_resources/Uploaded Media/map.png", "map"}}
        << QStringList{"Map and | a;b | keys A | single |  | Routing + map"}
        << QStringList{"remark line 2: g1/g1.xml: picture not in the file: gone.png"};
    // A course cartridge holds each quiz twice: for Common Cartridge and in full; question banks only in full.
    QTest::newRow("Canvas course cartridge (.imscc)")
        << Entries{{"imsmanifest.xml",
                    manifest("<resource identifier=\"g2\" type=\"imsqti_xmlv1p2/imscc_xmlv1p1/assessment\">\n"
                             "<file href=\"g2/assessment_qti.xml\"/><dependency identifierref=\"g2m\"/></resource>\n"
                             "<resource identifier=\"g2m\" type=\"associatedcontent/imscc_xmlv1p1/"
                             "learning-application-resource\" href=\"g2/assessment_meta.xml\">\n<file "
                             "href=\"g2/assessment_meta.xml\"/><file href=\"non_cc_assessments/g2.xml.qti\"/>"
                             "</resource>\n<resource identifier=\"b1\" type=\"associatedcontent/imscc_xmlv1p1/"
                             "learning-application-resource\" href=\"non_cc_assessments/b1.xml.qti\">\n<file "
                             "href=\"non_cc_assessments/b1.xml.qti\"/></resource>\n")},
                   {"g2/assessment_qti.xml",
                    quiz("Week 1", item(field("cc_profile", "cc.multiple_choice.v0p1"), "The cartridge's copy"))},
                   {"g2/assessment_meta.xml", "<quiz identifier=\"g2\"/>"},
                   {"non_cc_assessments/g2.xml.qti", quiz("Week 1", item(choice, "The full copy"))},
                   {"non_cc_assessments/b1.xml.qti",
                    "<questestinterop><objectbank ident=\"b1\"><qtimetadata>" + field("bank_title", "Pool A").toUtf8() +
                        "</qtimetadata>" +
                        item(field("question_type", "multiple_answers_question"), "From the bank").toUtf8() +
                        item(field("question_type", "essay_question"), "Write").toUtf8() +
                        "</objectbank></questestinterop>"}}
        << QStringList{"The full copy | a;b | keys A | single |  | Week 1",
                       "From the bank | a;b | keys A | multiple |  | Pool A"}
        << QStringList{"skipped line 1: non_cc_assessments/b1.xml.qti: is an essay_question question: only choice, "
                       "short answer, numerical, matching and ordering questions are taken"};
    QTest::newRow("a cartridge without the full copy it lists")
        << Entries{{"imsmanifest.xml",
                    manifest("<resource identifier=\"g3\" type=\"imsqti_xmlv1p2/imscc_xmlv1p1/assessment\">\n"
                             "<file href=\"g3/assessment_qti.xml\"/><dependency identifierref=\"g3m\"/></resource>\n"
                             "<resource identifier=\"g3m\" type=\"associatedcontent/imscc_xmlv1p1/"
                             "learning-application-resource\" href=\"g3/assessment_meta.xml\">\n<file "
                             "href=\"non_cc_assessments/g3.xml.qti\"/></resource>\n")},
                   {"g3/assessment_qti.xml",
                    quiz("Week 2", item(field("cc_profile", "cc.true_false.v0p1"), "The cartridge's copy"))}}
        << QStringList{"The cartridge's copy | a;b | keys A | single |  | Week 2"}
        << QStringList{"skipped line 7: imsmanifest.xml: the assessment \"non_cc_assessments/g3.xml.qti\" is not in "
                       "the package"};
    QTest::newRow("Common Cartridge kinds")
        << Entries{{"imsmanifest.xml",
                    manifest("<resource identifier=\"q\" type=\"imsqti_xmlv1p2/imscc_xmlv1p2/assessment\">\n"
                             "<file href=\"q/assessment_qti.xml\"/></resource>\n")},
                   {"q/assessment_qti.xml",
                    quiz("Quiz", item(field("cc_profile", "cc.multiple_response.v0p1"), "Several") +
                                     item(field("cc_profile", "cc.essay.v0p1"), "Discuss"))}}
        << QStringList{"Several | a;b | keys A | multiple |  | Quiz"}
        << QStringList{"skipped line 2: q/assessment_qti.xml: is a cc.essay.v0p1 question: only choice, short answer, "
                       "numerical, matching and ordering questions are taken"};
    // Blackboard: each pool or test in a res file the manifest names in bb:file; a survey has no key.
    QTest::newRow("Blackboard export")
        << Entries{{"imsmanifest.xml",
                    manifest(
                        "<resource bb:file=\"res00001.dat\" bb:title=\"Pool\" identifier=\"res00001\" "
                        "type=\"assessment/x-bb-qti-pool\" xml:base=\"res00001\"/>\n<resource "
                        "bb:file=\"res00002.dat\" bb:title=\"Opinions\" identifier=\"res00002\" "
                        "type=\"assessment/x-bb-qti-survey\" xml:base=\"res00002\"/>\n<resource "
                        "bb:file=\"res00003.dat\" identifier=\"res00003\" type=\"course/x-bb-coursesetting\"/>\n")},
                   {"res00001.dat",
                    quiz("Pool", item(field("bbmd_questiontype", "Multiple Choice"),
                                      "<p>Which? <img src=\"@X@EmbeddedFile.requestUrlStub@X@bbcswebdav/xid-12_1\">"
                                      "<img src=\"@X@EmbeddedFile.location@X@beside.gif\"></p>") +
                                     item(field("bbmd_questiontype", "Multiple Choice"),
                                          "<p>Gone <img src=\"@X@EmbeddedFile.requestUrlStub@X@bbcswebdav/xid-99_1\">"
                                          "</p>"))},
                   {"res00001/beside.gif", "beside"},
                   {"csfiles/home_dir/map__xid-12_1.png", "map"},
                   {"csfiles/home_dir/map__xid-12_10.png", "another map"},
                   {"res00002.dat", quiz("Opinions", QString())},
                   {"res00003.dat", "<COURSE/>"}}
        << QStringList{"Which? | a;b | keys A | single |  | Pool + map, beside",
                       "Gone | a;b | keys A | single |  | Pool"}
        << QStringList{"skipped line 6: imsmanifest.xml: res00002.dat is a survey: its questions have no right answers",
                       "remark line 2: res00001.dat: picture not in the file: "
                       "@X@EmbeddedFile.requestUrlStub@X@bbcswebdav/xid-99_1"};
    // Respondus and others: the pictures named from the package's root rather than the quiz's folder.
    QTest::newRow("Respondus package")
        << Entries{{"imsmanifest.xml", manifest("<resource identifier=\"r\" type=\"imsqti_xmlv1p2\" "
                                                "href=\"exam1/quiz.xml\"/>\n")},
                   {"exam1/quiz.xml",
                    quiz("Exam 1", "<item ident=\"i\"><presentation><material><mattext>Look</mattext><matimage "
                                   "imagtype=\"image/png\" uri=\"org0/images/pic.png\"/></material><response_lid "
                                   "ident=\"r\"><render_choice><response_label ident=\"1\"><material><mattext>a"
                                   "</mattext></material></response_label><response_label ident=\"2\"><material>"
                                   "<mattext>b</mattext></material></response_label></render_choice></response_lid>"
                                   "</presentation>" +
                                       right + "</item>")},
                   {"org0/images/pic.png", "pic"}}
        << QStringList{"Look | a;b | keys A | single |  | Exam 1 + pic"} << QStringList();
    QTest::newRow("an assessment the manifest names that is not there")
        << Entries{{"imsmanifest.xml", manifest("<resource identifier=\"r\" type=\"imsqti_xmlv1p2\" "
                                                "href=\"exam1/quiz.xml\"/>\n")}}
        << QStringList()
        << QStringList{"skipped line 5: imsmanifest.xml: the assessment \"exam1/quiz.xml\" is not in the package"};
}

// QTI 1.2 packages as Canvas, Blackboard and Respondus write them.
void TestQti::qti12Packages()
{
    QFETCH(Entries, package);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, report);
    const QByteArray zip = zipArchive(package);
    QString why;
    QCOMPARE(detectFormat(zip, &why), std::optional<QuestionFormat>(QuestionFormat::Qti));
    const ImportResult r = readQti(zip, SourcePictures());
    QStringList got;
    for (const ImportedQuestion& q : r.questions) {
        QStringList pictures;
        for (const ImportedPicture& p : q.pictures)
            pictures << QString::fromUtf8(p.bytes);
        got << summary(q) + (pictures.isEmpty() ? QString() : " + " + pictures.join(", "));
    }
    QCOMPARE(got, questions);
    QCOMPARE(skippedThenRemarks(r), report);
}

void TestQti::zipRefusals_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("why");   // as the recognition names it
    QTest::addColumn<QString>("error"); // when QTI is insisted on
    const QString noManifest = "a zip archive without an imsmanifest.xml at its root, so no QTI content package";
    const QString noManifestError =
        "The zip archive is no QTI content package: the manifest \"imsmanifest.xml\" is not in the package.";
    QTest::newRow("no manifest") << zipArchive({{"items/one.xml", "<assessmentItem/>"}}) << noManifest
                                 << noManifestError;
    QTest::newRow("manifest in a folder") << zipArchive({{"package/imsmanifest.xml", "<manifest/>"}}) << noManifest
                                          << noManifestError;
    QTest::newRow("an entry that climbs out")
        << zipArchive({{"imsmanifest.xml", "<manifest/>"}, {"../../.bashrc", "rm -rf ~"}})
        << "a zip archive that is refused: the entry \"../../.bashrc\" climbs out of the archive with \"..\""
        << "The package is refused: the entry \"../../.bashrc\" climbs out of the archive with \"..\".";
    QTest::newRow("an absolute entry")
        << zipArchive({{"imsmanifest.xml", "<manifest/>"}, {"/tmp/x.png", "x"}})
        << "a zip archive that is refused: the entry \"/tmp/x.png\" has an absolute path"
        << "The package is refused: the entry \"/tmp/x.png\" has an absolute path.";
}

void TestQti::zipRefusals()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, why);
    QFETCH(QString, error);
    QString got;
    QCOMPARE(detectFormat(zip, &got), std::nullopt);
    QCOMPARE(got, why);
    try {
        readQuestions(zip, QuestionFormat::Qti, SourcePictures());
        QFAIL("the package was read");
    } catch (const VeldraError& e) {
        QCOMPARE(e.message(), error);
    }
}

void TestQti::damagedZipRefusesThePackage()
{
    const QString answers = choices(
        "1", {"<simpleChoice identifier=\"A\">a</simpleChoice>", "<simpleChoice identifier=\"B\">b</simpleChoice>"});
    // Bytes that deflating cannot shrink, so that they are stored as they are and can be hit.
    QByteArray picture;
    for (quint32 seed = 1; picture.size() < 300; seed = seed * 1103515245 + 12345)
        picture.append(char(seed >> 24));
    QByteArray zip = zipArchive(
        {{"imsmanifest.xml", "<manifest><resources>"
                             "<resource type=\"imsqti_item_xmlv2p1\" href=\"good.xml\"/>"
                             "<resource type=\"imsqti_item_xmlv2p1\" href=\"bad.xml\"/>"
                             "</resources></manifest>"},
         {"good.xml", item21("<p>Good</p>" + answers, "<value>A</value>").toUtf8()},
         {"bad.xml", item21("<p>Bad <img src=\"pic.png\"/></p>" + answers, "<value>A</value>").toUtf8()},
         {"pic.png", picture}});
    const qsizetype at = zip.indexOf(picture);
    QVERIFY(at > 0);
    zip[at + 100] = char(zip[at + 100] ^ 0x10);
    QString why;
    QCOMPARE(detectFormat(zip, &why), std::optional<QuestionFormat>(QuestionFormat::Qti));
    try {
        readQuestions(zip, QuestionFormat::Qti, SourcePictures());
        QFAIL("a package with damaged data was read");
    } catch (const VeldraError& e) {
        QCOMPARE(e.message(),
                 QString("The package is refused: the entry \"pic.png\" is damaged: its data does not match its CRC."));
    }
}

QTEST_GUILESS_MAIN(TestQti)
#include "tst_qti.moc"
