/*
 * Tests reading and writing QTI short answer, numerical, matching and ordering questions, in both
 * the 2.1 and the 1.2 dialects. String builders in the anonymous namespace put together small but
 * complete XML documents. Each data row pairs one document with the lines that readBack is
 * expected to produce. readBack sends the bytes through readQti and turns each imported question
 * into one comparable line, and each skipped record into a "skipped:" line. roundTrip goes the
 * other way: it writes one key-bearing question next to a choice question with writeQti, reads the
 * bytes back and requires every field to survive.
 */
#include "QuestionSummary.h"
#include "formats/QtiReader.h"
#include "formats/QuestionFormat.h"
#include "formats/QuestionWriters.h"

#include <QtTest>

// Short answer, numerical, matching and ordering items in QTI 2.1 and 1.2, read and written.

namespace {

// The key in one line: "short Paris|paris", "short (case) York", "numerical 3.2±0.5|7±0",
// "matching a>x|b>y + z", "ordering a|b|c"; "choice" for a choice question.
QString keySummary(const ItemKey& key)
{
    // Declared before the switch because a case label may not jump past an initialised local, and
    // the numerical and matching branches both fill it.
    QStringList parts;
    switch (key.kind) {
    case ItemKind::Choice:
        return "choice";
    case ItemKind::ShortAnswer:
        // A typed star comes back escaped, as in "a\*b", while a bare star in the accepted list
        // stands for a wildcard, so the summary keeps that difference visible.
        return QString("short %1%2").arg(key.caseSensitive ? "(case) " : "", key.accepted.join('|'));
    case ItemKind::Numerical:
        for (const NumericAnswer& n : key.values)
            parts << QString("%1±%2").arg(n.value).arg(n.tolerance);
        // Values are joined by '|', so an exact 42 plus -7.5 within 2 prints "numerical
        // 42±0|-7.5±2".
        return "numerical " + parts.join('|');
    case ItemKind::Matching:
        for (const MatchPair& p : key.pairs)
            parts << p.left + '>' + p.right;
        // The extra right texts belong to no pair; they are added after " + " only when there are
        // any, so a list without distractors ends with no trailing separator.
        return "matching " + parts.join('|') +
               (key.extraRights.isEmpty() ? QString() : " + " + key.extraRights.join('|'));
    case ItemKind::Ordering:
        return "ordering " + key.order.join('|');
    }
    // Reached only when kind holds a value that none of the cases names.
    return QString();
}

// Each question as "text | key | explanation | category", then each skipped record.
QStringList readBack(const QByteArray& bytes)
{
    // Every call passes an empty SourcePictures, so no picture lookups are set up for these
    // documents.
    const ImportResult r = readQti(bytes, SourcePictures());
    QStringList got;
    for (const ImportedQuestion& q : r.questions) {
        // The category path is joined with '/', so {"Networking", "Ports"} becomes
        // "Networking/Ports". An empty category leaves the last field empty, which is why the 2.1
        // rows end in " | ".
        QString line = QStringList{q.text, keySummary(q.key), q.explanation, q.category.join('/')}.join(" | ");
        // A key-bearing kind must not also carry choice answers or the multiple flag; the marker
        // makes a stray answer list fail the comparison instead of passing unseen.
        if (q.key.kind != ItemKind::Choice && (!q.answers.isEmpty() || q.multiple))
            line += " | with answers";
        got << line;
    }
    // Skipped records come after all questions, so a row that expects only a skip expects no
    // question lines at all.
    for (const QString& s : skippedLines(r))
        got << "skipped: " + s;
    return got;
}

QString item21(const QString& declaration, const QString& body, const QString& processing = QString(),
               const QString& extra = QString())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" identifier=\"i\" title=\"t\" "
           "adaptive=\"false\" timeDependent=\"false\">\n" +
           declaration + "<outcomeDeclaration identifier=\"SCORE\" cardinality=\"single\" baseType=\"float\"/>\n" +
           "<itemBody>" + body + "</itemBody>\n" + processing + extra + "</assessmentItem>\n";
}

// With an empty correct list no correctResponse element is written at all, which is how the rows
// test mapping-only responses and undeclared keys. The mapping is placed after it, inside the same
// declaration.
QString declaration(const QString& cardinality, const QString& baseType, const QStringList& correct,
                    const QString& mapping = QString())
{
    QString xml = "<responseDeclaration identifier=\"RESPONSE\" cardinality=\"" + cardinality + "\" baseType=\"" +
                  baseType + "\">";
    if (!correct.isEmpty()) {
        xml += "<correctResponse>";
        for (const QString& c : correct)
            xml += "<value>" + c + "</value>";
        xml += "</correctResponse>";
    }
    return xml + mapping + "</responseDeclaration>\n";
}

// The standard match_correct template: the key is the correctResponse alone.
const QString MatchCorrect = "<responseProcessing template=\"http://www.imsglobal.org/question/qti_v2p1/rptemplates/"
                             "match_correct\"/>";

// Processing that scores the response when a comparison holds.
QString scoredWhen(const QString& condition)
{
    // The condition sits in responseIf and sets SCORE to 1, and the responseElse sets 0, so the
    // reader has to work out the accepted values from the condition itself.
    return "<responseProcessing><responseCondition><responseIf>" + condition +
           "<setOutcomeValue identifier=\"SCORE\"><baseValue baseType=\"float\">1</baseValue></setOutcomeValue>"
           "</responseIf><responseElse><setOutcomeValue identifier=\"SCORE\"><baseValue baseType=\"float\">0"
           "</baseValue></setOutcomeValue></responseElse></responseCondition></responseProcessing>";
}

// Compares RESPONSE with its correctResponse; the attributes carry the tolerance or rounding
// settings, and the element may be swapped for equalRounded.
QString equalCorrect(const QString& attributes, const QString& element = "equal")
{
    return "<" + element + " " + attributes +
           "><variable identifier=\"RESPONSE\"/><correct identifier=\"RESPONSE\"/></" + element + ">";
}

// Each entry is "identifier=text": section('=', 0, 0) takes the part before the first '=', and
// section('=', 1) takes everything after it, so "S1=DNS" gives identifier S1 and text DNS.
QString choicesOf(const QString& element, const QStringList& choices)
{
    QString xml;
    for (const QString& c : choices)
        xml += "<" + element + " identifier=\"" + c.section('=', 0, 0) + "\" matchMax=\"1\">" + c.section('=', 1) +
               "</" + element + ">";
    return xml;
}

// The prompt is fixed text. The expected line shows it joined to the body paragraph with a
// newline, as in "Ports.\nMatch each protocol to its port.".
QString matchInteraction(const QStringList& sources, const QStringList& targets)
{
    return "<matchInteraction responseIdentifier=\"RESPONSE\" shuffle=\"true\" maxAssociations=\"4\"><prompt>Match "
           "each protocol to its port.</prompt><simpleMatchSet>" +
           choicesOf("simpleAssociableChoice", sources) + "</simpleMatchSet><simpleMatchSet>" +
           choicesOf("simpleAssociableChoice", targets) + "</simpleMatchSet></matchInteraction>";
}

// The choices go in in the given order, so the correct order has to come from the declaration and
// not from their position.
QString orderInteraction(const QStringList& choices)
{
    return "<orderInteraction responseIdentifier=\"RESPONSE\" shuffle=\"true\"><prompt>Put the boot steps in "
           "order.</prompt>" +
           choicesOf("simpleChoice", choices) + "</orderInteraction>";
}

// Inside a sentence the expected text shows this interaction as "_____".
const QString TextEntry = "<textEntryInteraction responseIdentifier=\"RESPONSE\" expectedLength=\"15\"/>";

QString qti12(const QString& items)
{
    return "<?xml version=\"1.0\"?>\n<questestinterop><assessment ident=\"a\" title=\"Quiz\"><section ident=\"s\">" + items +
           "</section></assessment></questestinterop>";
}

// A Canvas item: its type, presentation and conditions, on a line of its own.
QString canvasItem(const QString& type, const QString& presentation, const QString& conditions,
                   const QString& feedback = QString())
{
    // The question_type metadata field names the kind, and points_possible is fixed at 1.0. The
    // conditions go inside resprocessing after the SCORE decvar, and feedback follows
    // resprocessing inside the item.
    return "\n<item ident=\"g1\" title=\"Question\"><itemmetadata><qtimetadata><qtimetadatafield><fieldlabel>"
           "question_type</fieldlabel><fieldentry>" +
           type +
           "</fieldentry></qtimetadatafield><qtimetadatafield><fieldlabel>points_possible</fieldlabel><fieldentry>1.0"
           "</fieldentry></qtimetadatafield></qtimetadata></itemmetadata><presentation>" +
           presentation +
           "</presentation><resprocessing><outcomes><decvar maxvalue=\"100\" minvalue=\"0\" varname=\"SCORE\" "
           "vartype=\"Decimal\"/></outcomes>" +
           conditions + "</resprocessing>" + feedback + "</item>";
}

QString material(const QString& text, const QString& type = "text/html")
{
    // The type defaults to text/html, so callers pass escaped markup such as "&lt;p&gt;", which is
    // expected back as plain text.
    return "<material><mattext texttype=\"" + type + "\">" + text + "</mattext></material>";
}

QString typedResponse(const QString& fibType = QString())
{
    // The fibtype attribute is left out when no type is given. "Decimal" and "Integer" mark a
    // number to type; the reader takes an untyped item with an "Integer" field as numerical.
    return "<response_str ident=\"response1\" rcardinality=\"Single\"><render_fib" +
           (fibType.isEmpty() ? QString() : " fibtype=\"" + fibType + "\"") +
           "><response_label ident=\"answer1\" rshuffle=\"No\"/></render_fib></response_str>";
}

// By default the condition sets SCORE to 100 with continue="No". Callers can swap the score for
// Add, a zero, SCORE.max or a displayfeedback, and can pass empty attributes to drop continue.
QString condition(const QString& asked, const QString& score = "<setvar action=\"Set\" varname=\"SCORE\">100</setvar>",
                  const QString& attributes = " continue=\"No\"")
{
    return "<respcondition" + attributes + "><conditionvar>" + asked + "</conditionvar>" + score + "</respcondition>";
}

QString equal(const QString& value, const QString& respident = "response1", const QString& element = "varequal")
{
    // The element can be changed to vargte, vargt or varlte, so the same helper writes the bound
    // comparisons.
    return "<" + element + " respident=\"" + respident + "\">" + value + "</" + element + ">";
}

// Canvas's numerical answer: a value, its range, or both.
QString between(const QString& low, const QString& high, const QString& lowElement = "vargte")
{
    // The lower element defaults to vargte; passing vargt gives the strict lower bound used for a
    // value stated to a number of digits.
    return "<and>" + equal(low, "response1", lowElement) + equal(high, "response1", "varlte") + "</and>";
}

// A Canvas matching list: its left text and every right text as a label.
QString matchList(const QString& ident, const QString& left, const QStringList& rights)
{
    // Each entry of rights is "ident=text", split at the first '=' as in choicesOf, and every list
    // repeats all of them as its labels.
    QString xml = "<response_lid ident=\"" + ident + "\">" + material(left, "text/plain") + "<render_choice>";
    for (const QString& r : rights)
        xml += "<response_label ident=\"" + r.section('=', 0, 0) + "\">" + material(r.section('=', 1), "text/plain") +
               "</response_label>";
    return xml + "</render_choice></response_lid>";
}

QString blackboardText(const QString& html)
{
    // Blackboard wraps HTML in mat_formattedtext inside a FORMATTED_TEXT_BLOCK flow; the html is
    // inserted unescaped.
    return "<flow class=\"FORMATTED_TEXT_BLOCK\"><material><mat_extension><mat_formattedtext type=\"HTML\">" + html +
           "</mat_formattedtext></mat_extension></material></flow>";
}

} // namespace

// Registers ItemKey with Qt's meta-type system so that addColumn<ItemKey> and QFETCH can carry it
// in roundTrip_data.
Q_DECLARE_METATYPE(ItemKey)

class TestQtiKinds : public QObject {
    Q_OBJECT

private slots:
    void read21_data();
    void read21();
    void read12_data();
    void read12();
    void roundTrip_data();
    void roundTrip();
};

// Rows cover each key-bearing kind in QTI 2.1, in each form its key can take, and the items that
// are still skipped, each with the exact message expected.
void TestQtiKinds::read21_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("expected");

    // Short answer: the correct response is matched as written; a mapping names the answers that score
    // fully and whether case matters.
    QTest::newRow("text entry in a sentence, correct response, explanation")
        << item21(declaration("single", "string", {"Paris"}),
                  "<p>The capital of France is " + TextEntry + ".</p>", MatchCorrect,
                  "<modalFeedback outcomeIdentifier=\"SCORE\" identifier=\"x\" showHide=\"hide\">It is "
                  "<b>Paris</b>.</modalFeedback>")
        << QStringList{"The capital of France is _____. | short (case) Paris | It is Paris. | "};
    // Only entries mapped to the full value of 1 become accepted answers, so the 0.5 for Yorkshire
    // is dropped. Every entry says caseSensitive="false", so no "(case)" prefix appears, and the
    // correctResponse York is not listed twice.
    QTest::newRow("text entry below the question, mapping of full and part marks")
        << item21(declaration("single", "string", {"York"},
                              "<mapping defaultValue=\"0\" upperBound=\"1\"><mapEntry mapKey=\"York\" "
                              "mappedValue=\"1\" caseSensitive=\"false\"/><mapEntry mapKey=\"Jorvik\" "
                              "mappedValue=\"1\" caseSensitive=\"false\"/><mapEntry mapKey=\"Yorkshire\" "
                              "mappedValue=\"0.5\" caseSensitive=\"false\"/></mapping>"),
                  "<p>Which city was Eboracum?</p><p>" + TextEntry + "</p>",
                  "<responseProcessing template=\"http://www.imsglobal.org/question/qti_v2p1/rptemplates/"
                  "map_response\"/>")
        << QStringList{"Which city was Eboracum? | short York|Jorvik |  | "};
    QTest::newRow("a star typed is a star")
        << item21(declaration("single", "string", {"a*b"}), "<p>Glob?</p>" + TextEntry, MatchCorrect)
        << QStringList{"Glob? | short (case) a\\*b |  | "};
    // With no correct response and a mapping whose best entry gives 0.5 of an upper bound of 1, no
    // answer scores fully, and the message reports that figure.
    QTest::newRow("mapping only, part marks only")
        << item21(declaration("single", "string", {},
                              "<mapping defaultValue=\"0\" upperBound=\"1\"><mapEntry mapKey=\"Philly\" "
                              "mappedValue=\"0.5\" caseSensitive=\"true\"/></mapping>"),
                  "<p>City?</p>" + TextEntry)
        << QStringList{"skipped: line 2: has no correct response, and its mapping gives only part marks (at most "
                       "0.5 of 1)"};
    QTest::newRow("text entry without a correct response")
        << item21(declaration("single", "string", {}), "<p>Name?</p>" + TextEntry)
        << QStringList{"skipped: line 2: has no correct response"};

    // Numerical: equal's tolerance, absolute or in percent, or equalRounded's figures.
    QTest::newRow("float, absolute tolerance")
        << item21(declaration("single", "float", {"3.2"}), "<p>Volts?</p>" + TextEntry,
                  scoredWhen(equalCorrect("toleranceMode=\"absolute\" tolerance=\"0.5 0.5\"")))
        << QStringList{"Volts? | numerical 3.2±0.5 |  | "};
    // A relative tolerance is a percentage of the correct value: 10% of 50 is 5, so 50±5.
    QTest::newRow("float, relative tolerance of one figure")
        << item21(declaration("single", "float", {"50"}), "<p>Ohms?</p>" + TextEntry,
                  scoredWhen(equalCorrect("toleranceMode=\"relative\" tolerance=\"10\"")))
        << QStringList{"Ohms? | numerical 50±5 |  | "};
    // Unequal margins around 10 give the range 9 to 13. The key keeps that range as its midpoint
    // 11 with half-width 2.
    QTest::newRow("tolerance wider above")
        << item21(declaration("single", "float", {"10"}), "<p>Amps?</p>" + TextEntry,
                  scoredWhen(equalCorrect("toleranceMode=\"absolute\" tolerance=\"1 3\"")))
        << QStringList{"Amps? | numerical 11±2 |  | "};
    // Three significant figures of 3.14159 give 3.14, and anything that rounds to it lies within
    // half a unit of the last figure, 0.005.
    QTest::newRow("rounded to significant figures")
        << item21(declaration("single", "float", {"3.14159"}), "<p>Pi?</p>" + TextEntry,
                  scoredWhen(equalCorrect("roundingMode=\"significantFigures\" figures=\"3\"", "equalRounded")))
        << QStringList{"Pi? | numerical 3.14±0.005 |  | "};
    // One decimal place turns 1234.56 into 1234.6, with half of 0.1, that is 0.05, as tolerance.
    QTest::newRow("rounded to decimal places")
        << item21(declaration("single", "float", {"1234.56"}), "<p>Sum?</p>" + TextEntry,
                  scoredWhen(equalCorrect("roundingMode=\"decimalPlaces\" figures=\"1\"", "equalRounded")))
        << QStringList{"Sum? | numerical 1234.6±0.05 |  | "};
    // Three significant figures of the integer 1234 round at the tens, to 1230, with half of 10 as
    // tolerance: 1230±5.
    QTest::newRow("rounded to tens")
        << item21(declaration("single", "integer", {"1234"}), "<p>Count?</p>" + TextEntry,
                  scoredWhen(equalCorrect("roundingMode=\"significantFigures\" figures=\"3\"", "equalRounded")))
        << QStringList{"Count? | numerical 1230±5 |  | "};
    // Each branch of the or becomes one value: match against the correct response gives 42±0, and
    // equal against a baseValue gives that number with its own tolerance, -7.5±2.
    QTest::newRow("integer, matched exactly, and a second value compared")
        << item21(declaration("single", "integer", {"42"}), "<p>Answer?</p>" + TextEntry,
                  scoredWhen("<or><match><variable identifier=\"RESPONSE\"/><correct identifier=\"RESPONSE\"/>"
                             "</match><equal toleranceMode=\"absolute\" tolerance=\"2\"><variable "
                             "identifier=\"RESPONSE\"/><baseValue baseType=\"float\">-7.5</baseValue></equal></or>"))
        << QStringList{"Answer? | numerical 42±0|-7.5±2 |  | "};
    // A range: the response at least one number and at most another, either operand first.
    const auto bound = [](const QString& element, const QString& number, bool responseFirst) {
        // With responseFirst false the number is the first operand, so gte with 6 first means 6 ≥
        // RESPONSE, the reverse of the usual reading.
        const QString response = "<variable identifier=\"RESPONSE\"/>";
        const QString value = "<baseValue baseType=\"float\">" + number + "</baseValue>";
        return "<" + element + ">" + (responseFirst ? response + value : value + response) + "</" + element + ">";
    };
    // With RESPONSE ≥ 4.95 and RESPONSE ≤ 5.05, the range has midpoint 5 and half-width 0.05, even
    // though no correct response is declared.
    QTest::newRow("range of gte and lte")
        << item21(declaration("single", "float", {}), "<p>Frequency?</p>" + TextEntry,
                  scoredWhen("<and>" + bound("gte", "4.95", true) + bound("lte", "5.05", true) + "</and>"))
        << QStringList{"Frequency? | numerical 5±0.05 |  | "};
    // With the number first, lt 1 means 1 < RESPONSE and gt 3 means 3 > RESPONSE, so the range is
    // 1 to 3, read as 2±1 next to the exact 2±0.
    QTest::newRow("range of gt and lt, the number first, beside the correct value")
        << item21(declaration("single", "float", {"2"}), "<p>Gain?</p>" + TextEntry,
                  scoredWhen("<or><match><variable identifier=\"RESPONSE\"/><correct identifier=\"RESPONSE\"/>"
                             "</match><and>" +
                             bound("lt", "1", false) + bound("gt", "3", false) + "</and></or>"))
        << QStringList{"Gain? | numerical 2±0|2±1 |  | "};
    // Moodle's QTI export compares the other way round: its range is empty, its correct value the key.
    QTest::newRow("a range whose bounds cross")
        << item21(declaration("single", "float", {"7"}), "<p>Days?</p>" + TextEntry,
                  scoredWhen("<and><not><isNull><variable identifier=\"RESPONSE\"/></isNull></not>" +
                             bound("gte", "6", false) + bound("lte", "8", false) + "</and>"))
        << QStringList{"Days? | numerical 7±0 |  | "};
    // The correct response of a float declaration must parse as a number; otherwise the item is
    // skipped with the value quoted.
    QTest::newRow("a correct response that is no number")
        << item21(declaration("single", "float", {"many"}), "<p>How many?</p>" + TextEntry, MatchCorrect)
        << QStringList{"skipped: line 2: its correct response \"many\" is no number"};
    // A text entry takes only string, float or integer responses; an identifier response is
    // skipped with its base type named.
    QTest::newRow("text entry of another base type")
        << item21(declaration("single", "identifier", {"A"}), "<p>Which?</p>" + TextEntry, MatchCorrect)
        << QStringList{"skipped: line 2: its textEntryInteraction has a response of base type \"identifier\", not "
                       "string, float or integer"};

    // Matching: sources are the left texts, targets the right ones, targets of no pair extra.
    const QStringList sources{"S1=DNS", "S2=HTTPS", "S3=SSH"};
    const QStringList targets{"T1=22", "T2=53", "T3=443", "T4=8080"};
    // The correct pairs are "source target" identifiers resolved through the choice texts. T4,
    // used by no pair, becomes the extra right text 8080.
    QTest::newRow("match, directed pairs, an extra target")
        << item21(declaration("multiple", "directedPair", {"S1 T2", "S2 T3", "S3 T1"}),
                  "<p>Ports.</p>" + matchInteraction(sources, targets), MatchCorrect)
        << QStringList{"Ports.\nMatch each protocol to its port. | matching DNS>53|HTTPS>443|SSH>22 + 8080 |  | "};
    // The pairs here come only from the mapping and are written target first, yet they give the
    // same key as before. The entry with -1 adds no pair, so 8080 still counts as extra.
    QTest::newRow("match, pairs written target first, by the mapping")
        << item21(declaration("multiple", "directedPair", {},
                              "<mapping defaultValue=\"0\"><mapEntry mapKey=\"T3 S2\" mappedValue=\"1\"/><mapEntry "
                              "mapKey=\"T2 S1\" mappedValue=\"1\"/><mapEntry mapKey=\"T1 S3\" mappedValue=\"1\"/>"
                              "<mapEntry mapKey=\"T4 S3\" mappedValue=\"-1\"/></mapping>"),
                  matchInteraction(sources, targets))
        << QStringList{"Match each protocol to its port. | matching DNS>53|HTTPS>443|SSH>22 + 8080 |  | "};
    // Every source must appear in some pair; SSH is left out, so the item is skipped instead of
    // being read with a gap.
    QTest::newRow("match leaving a source unmatched")
        << item21(declaration("multiple", "directedPair", {"S1 T2", "S2 T3"}), matchInteraction(sources, targets))
        << QStringList{"skipped: line 2: leaves \"SSH\" unmatched; every left text here has its match"};
    // A source listed in two pairs (S1 with T2 and with T4) makes the item skipped, since a left
    // text here takes one match.
    QTest::newRow("match of one source to two targets")
        << item21(declaration("multiple", "directedPair", {"S1 T2", "S1 T4", "S2 T3", "S3 T1"}),
                  matchInteraction(sources, targets))
        << QStringList{"skipped: line 2: matches \"DNS\" more than once; a left text here has one match"};
    // T9 is not among the declared targets, and the message quotes the whole pair.
    QTest::newRow("match naming no choice")
        << item21(declaration("multiple", "directedPair", {"S1 T9"}), matchInteraction(sources, targets))
        << QStringList{"skipped: line 2: its correct response pairs \"S1 T9\", which are not its choices"};
    // An associate pair has no direction. "D B" becomes left>right because B comes before D among
    // the choices, and the unpaired E is the extra text.
    QTest::newRow("associate: pairs either way round, the earlier choice left")
        << item21(declaration("multiple", "pair", {"A C", "D B"}),
                  "<p>Pair the opposites.</p><associateInteraction responseIdentifier=\"RESPONSE\" "
                  "maxAssociations=\"2\">" +
                      choicesOf("simpleAssociableChoice", {"A=up", "B=left", "C=down", "D=right", "E=sideways"}) +
                      "</associateInteraction>",
                  MatchCorrect)
        << QStringList{"Pair the opposites. | matching up>down|left>right + sideways |  | "};

    // Ordering: the correct response in order, every choice in it.
    const QStringList steps{"B=Kernel", "D=Login", "A=Firmware", "C=Init"};
    // The choices are listed B, D, A, C, but the correct response A, B, C, D decides the order:
    // Firmware, Kernel, Init, Login.
    QTest::newRow("order")
        << item21(declaration("ordered", "identifier", {"A", "B", "C", "D"}), orderInteraction(steps), MatchCorrect)
        << QStringList{"Put the boot steps in order. | ordering Firmware|Kernel|Init|Login |  | "};
    // Only 2 of the 4 choices are in the correct response, and an ordering must cover them all.
    QTest::newRow("order of some choices only")
        << item21(declaration("ordered", "identifier", {"A", "B"}), orderInteraction(steps), MatchCorrect)
        << QStringList{"skipped: line 2: its correct order puts 2 of its 4 choices in order; an ordering item here "
                       "orders all"};
    // No processing is passed here, and the duplicate still causes the skip, with the repeated
    // identifier quoted.
    QTest::newRow("order naming a choice twice")
        << item21(declaration("ordered", "identifier", {"A", "B", "A", "D"}), orderInteraction(steps))
        << QStringList{"skipped: line 2: its correct order names \"A\" twice"};

    // What stays skipped.
    QTest::newRow("essay")
        << item21(declaration("single", "string", {}),
                  "<p>Discuss.</p><extendedTextInteraction responseIdentifier=\"RESPONSE\"/>")
        << QStringList{"skipped: line 2: holds an extendedTextInteraction, an essay: there is no answer to grade"};
    // One text entry and one order interaction in a single body give a count of 2 in the message.
    QTest::newRow("two interactions")
        << item21(declaration("single", "string", {"x"}),
                  "<p>Type " + TextEntry + "</p>" + orderInteraction(steps), MatchCorrect)
        << QStringList{"skipped: line 2: holds 2 interactions: a question here has one"};
    QTest::newRow("hotspot")
        << item21(declaration("single", "identifier", {"A"}),
                  "<hotspotInteraction responseIdentifier=\"RESPONSE\" maxChoices=\"1\"/>")
        << QStringList{"skipped: line 2: holds a hotspotInteraction, which is not taken: only choice, text entry, "
                       "match, associate and order interactions are"};
    // A pattern of any other form is not read: the correct response is the key.
    QTest::newRow("a pattern not read")
        << item21(declaration("single", "string", {"42"}), "<p>Number?</p>" + TextEntry,
                  scoredWhen("<patternMatch pattern=\"[0-9]+\"><variable identifier=\"RESPONSE\"/></patternMatch>"))
        << QStringList{"Number? | short (case) 42 |  | "};
    QTest::newRow("inline choice")
        << item21(declaration("single", "identifier", {"A"}),
                  "<p>Pick <inlineChoiceInteraction responseIdentifier=\"RESPONSE\"/></p>")
        << QStringList{"skipped: line 2: holds an inlineChoiceInteraction, which is not taken: only choice, text "
                       "entry, match, associate and order interactions are"};
    // An empty declaration leaves the fixed SCORE outcome but no RESPONSE, so the text entry has
    // nothing to bind to.
    QTest::newRow("undeclared response")
        << item21(QString(), "<p>Name?</p>" + TextEntry)
        << QStringList{"skipped: line 2: declares no response \"RESPONSE\" for its textEntryInteraction"};
}

// The document must first be detected as QTI, so a change in detection shows up here before any
// parsing is compared. The reason string is not checked.
void TestQtiKinds::read21()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, expected);
    QString why;
    QCOMPARE(detectFormat(xml.toUtf8(), &why), std::optional<QuestionFormat>(QuestionFormat::Qti));
    QCOMPARE(readBack(xml.toUtf8()), expected);
}

// Rows cover 1.2 items in the forms that canvasItem, a bare item and blackboardItem build. Each
// question is expected to carry the category "Quiz" from the assessment title.
void TestQtiKinds::read12_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("expected");

    // The question text is escaped HTML, so the reader has to unescape it and strip the tags to
    // give the plain expected text.
    const QString question = material("&lt;p&gt;Which daemon runs scheduled jobs?&lt;/p&gt;");
    // Three varequal elements in one condition give three accepted answers. The literal "*" comes
    // back escaped as "\*", and with no case attribute the match ignores case.
    QTest::newRow("Canvas short answer, explanation")
        << qti12(canvasItem("short_answer_question", question + typedResponse(),
                            condition(equal("cron") + equal("crond") + equal("*")),
                            "<itemfeedback ident=\"general_fb\"><flow_mat>" + material("It reads crontabs.") +
                                "</flow_mat></itemfeedback>"))
        << QStringList{"Which daemon runs scheduled jobs? | short cron|crond|\\* | It reads crontabs. | Quiz"};
    // A case="Yes" attribute on varequal marks the answer as case-sensitive, so the summary gains
    // "(case)".
    QTest::newRow("Common Cartridge fill in, case kept")
        << qti12(canvasItem("cc.fib.v0p1", material("Capital of France?") + typedResponse(),
                            condition("<varequal respident=\"response1\" case=\"Yes\">Paris</varequal>")))
        << QStringList{"Capital of France? | short (case) Paris |  | Quiz"};
    // A condition that sets SCORE to 0 marks no answer as right, so the item has nothing to accept
    // and is skipped.
    QTest::newRow("Canvas short answer that scores nothing")
        << qti12(canvasItem("short_answer_question", question + typedResponse(),
                            condition(equal("atd"), "<setvar action=\"Set\" varname=\"SCORE\">0</setvar>")))
        << QStringList{"skipped: line 3: has no answer that scores"};

    // Canvas gives each answer a condition: an exact value (with its range of one point), a value with
    // its margin's range, a range alone, a value to so many digits (above the lower bound).
    QTest::newRow("Canvas numerical, each form of answer")
        << qti12(canvasItem(
               "numerical_question", material("How many?") + typedResponse("Decimal"),
               condition("<or>" + equal("42.0") + between("42.0", "42.0") + "</or>") +
                   condition("<or>" + equal("6.0") + between("5.0", "7.0") + "</or>") +
                   condition(between("4.95", "5.05")) +
                   condition("<or>" + equal("8.0") + between("7.95", "8.05", "vargt") + "</or>")))
        << QStringList{"How many? | numerical 42±0|6±1|5±0.05|8±0.05 |  | Quiz"};
    // A single vargte of 100 has no upper bound, so no value with a tolerance can be derived and
    // the item is skipped.
    QTest::newRow("Canvas numerical above a bound only")
        << qti12(canvasItem("numerical_question", material("Big?") + typedResponse("Decimal"),
                            condition(equal("100", "response1", "vargte"))))
        << QStringList{"skipped: line 3: accepts numbers beyond one bound or between bounds that are no numbers; a "
                       "numerical item here has values within a tolerance"};
    // No question_type metadata here: the Integer fib type alone makes a varequal 22 a numerical
    // 22±0.
    QTest::newRow("an item without a type, a number to type")
        << qti12("\n<item ident=\"n\" title=\"n\"><presentation>" + material("Port of SSH?") +
                 typedResponse("Integer") + "</presentation><resprocessing>" + condition(equal("22")) +
                 "</resprocessing></item>")
        << QStringList{"Port of SSH? | numerical 22±0 |  | Quiz"};

    // Canvas's matching: a list per left text, every right text (and the distractors) its labels, a
    // condition per left text naming its right one.
    const QStringList rights{"11=53", "12=443", "13=22", "14=8080"};
    // Each condition has empty attributes, so there is no continue="No", and each adds 33.33
    // instead of setting the score. A pair counts when its label scores.
    const auto add = [](const QString& respident, const QString& label) {
        return condition(equal(label, respident), "<setvar varname=\"SCORE\" action=\"Add\">33.33</setvar>",
                         QString());
    };
    // The conditions pick labels 11, 12 and 13 (53, 443 and 22), so the label 14, which no
    // condition names, is the extra 8080.
    QTest::newRow("Canvas matching with a distractor")
        << qti12(canvasItem("matching_question",
                            material("Match the ports.") + matchList("response_1", "DNS", rights) +
                                matchList("response_2", "HTTPS", rights) + matchList("response_3", "SSH", rights),
                            add("response_1", "11") + add("response_2", "12") + add("response_3", "13")))
        << QStringList{"Match the ports. | matching DNS>53|HTTPS>443|SSH>22 + 8080 |  | Quiz"};
    // HTTPS has its list but no condition gives any of its labels a score, so the item is skipped
    // with that left text named.
    QTest::newRow("Canvas matching leaving a left text without its match")
        << qti12(canvasItem("matching_question",
                            material("Match.") + matchList("response_1", "DNS", rights) +
                                matchList("response_2", "HTTPS", rights),
                            add("response_1", "11")))
        << QStringList{"skipped: line 3: gives \"HTTPS\" no match that scores"};

    // Canvas's ordering (New Quizzes): one ordered list, the right order in one condition.
    QTest::newRow("Canvas ordering")
        << qti12(canvasItem("ordering_question",
                            material("Boot order?") +
                                "<response_lid ident=\"response1\" rcardinality=\"Ordered\"><render_extension>"
                                "<ims_render_object shuffle=\"No\"><flow_label>"
                                "<response_label ident=\"b\">" + material("Kernel") + "</response_label>"
                                "<response_label ident=\"a\">" + material("Firmware") + "</response_label>"
                                "<response_label ident=\"c\">" + material("Init") + "</response_label>"
                                "</flow_label></ims_render_object></render_extension></response_lid>",
                            condition(equal("a") + equal("b") + equal("c"))))
        << QStringList{"Boot order? | ordering Firmware|Kernel|Init |  | Quiz"};

    // A text with several blanks is skipped by its type alone, even though conditions are passed
    // empty.
    QTest::newRow("Canvas blanks in the text")
        << qti12(canvasItem("fill_in_multiple_blanks_question", material("Roses are [a]"), QString()))
        << QStringList{"skipped: line 3: is a fill_in_multiple_blanks_question question, blanks within its text "
                       "(cloze), which are not taken"};

    // Blackboard: the kind in bbmd_questiontype, texts in flows, the full score SCORE.max.
    const auto blackboardItem = [](const QString& type, const QString& presentation, const QString& conditions) {
        // Two flows are opened before the presentation and never closed here, so each presentation
        // argument must close both, as the rows do with their trailing "</flow></flow>".
        return "\n<item title=\"q\" maxattempts=\"0\"><itemmetadata><bbmd_questiontype>" + type +
               "</bbmd_questiontype></itemmetadata><presentation><flow class=\"Block\"><flow "
               "class=\"QUESTION_BLOCK\">" +
               presentation + "</presentation><resprocessing scoremodel=\"SumOfScores\"><outcomes><decvar "
                              "defaultval=\"0\" maxvalue=\"1.0\" minvalue=\"0\" varname=\"SCORE\" "
                              "vartype=\"Decimal\"/></outcomes>" +
               conditions + "</resprocessing></item>";
    };
    // SCORE.max stands for full marks, so the condition that sets it gives the answer. The
    // "<other/>" condition sets 0 and adds no answer.
    QTest::newRow("Blackboard fill in the blank")
        << qti12(blackboardItem(
               "Fill in the Blank",
               blackboardText("&lt;p&gt;Command to list files?&lt;/p&gt;") +
                   "</flow><flow class=\"RESPONSE_BLOCK\"><response_str ident=\"response\" rcardinality=\"Single\">"
                   "<render_fib fibtype=\"String\" prompt=\"Box\" rows=\"1\"/></response_str></flow></flow>",
               condition("<varequal case=\"Yes\" respident=\"response\">ls</varequal>",
                         "<setvar action=\"Set\" variablename=\"SCORE\">SCORE.max</setvar>", " title=\"correct\"") +
                   condition("<other/>", "<setvar action=\"Set\" variablename=\"SCORE\">0</setvar>",
                             " title=\"incorrect\"")))
        << QStringList{"Command to list files? | short (case) ls |  | Quiz"};
    // Blackboard's matching: each left text beside its list of empty labels, the right texts in a block
    // of their own in the labels' order; the conditions only show feedback.
    const auto blackboardList = [](const QString& left, const QString& ident, const QStringList& labels) {
        // The labels are empty, so a label's text can only come from its position among the right
        // texts that follow.
        QString xml = "<flow class=\"Block\">" + blackboardText(left) + "<response_lid ident=\"" + ident +
                      "\" rcardinality=\"Single\"><render_choice shuffle=\"No\"><flow_label class=\"Block\">";
        for (const QString& l : labels)
            xml += "<response_label ident=\"" + l + "\" shuffle=\"Yes\"/>";
        return xml + "</flow_label></render_choice></response_lid></flow>";
    };
    // These conditions only show feedback, with no setvar. The row shows that the reader still
    // takes the label each one names as that list's match.
    const auto shows = [](const QString& respident, const QString& label) {
        return condition("<varequal case=\"No\" respident=\"" + respident + "\">" + label + "</varequal>",
                         "<displayfeedback feedbacktype=\"Response\" linkrefid=\"correct\"/>", QString());
    };
    // L1 names A2, the second label, which is matched by position to the second right text,
    // Network. L2 names B1, which gives Transport. Session belongs to no pair and becomes the
    // extra.
    QTest::newRow("Blackboard matching")
        << qti12(blackboardItem(
               "Matching",
               blackboardText("Match the layers.") + "</flow><flow class=\"RESPONSE_BLOCK\">" +
                   blackboardList("IP", "L1", {"A1", "A2", "A3"}) + blackboardList("TCP", "L2", {"B1", "B2", "B3"}) +
                   "</flow><flow class=\"RIGHT_MATCH_BLOCK\"><flow class=\"Block\">" + blackboardText("Transport") +
                   "</flow><flow class=\"Block\">" + blackboardText("Network") + "</flow><flow class=\"Block\">" +
                   blackboardText("Session") + "</flow></flow></flow>",
               shows("L1", "A2") + shows("L2", "B1") +
                   condition("<other/>", "<setvar action=\"Set\" variablename=\"SCORE\">0</setvar>",
                             " title=\"incorrect\"")))
        << QStringList{"Match the layers. | matching IP>Network|TCP>Transport + Session |  | Quiz"};
}

// The same detection and comparison as read21, applied to the 1.2 rows.
void TestQtiKinds::read12()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, expected);
    QString why;
    QCOMPARE(detectFormat(xml.toUtf8(), &why), std::optional<QuestionFormat>(QuestionFormat::Qti));
    QCOMPARE(readBack(xml.toUtf8()), expected);
}

// Each row gives a question text and a key built with the shortAnswer, numerical, matching or
// ordering helpers. roundTrip writes them with every other field fixed.
void TestQtiKinds::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ItemKey>("key");

    // The bool is what keySummary shows as "(case)"; here it is true, and false in the next rows
    // where any case is accepted.
    QTest::newRow("short answer, as written") << "Capital of France?" << shortAnswer({"Paris"}, true);
    QTest::newRow("short answers in any case, in a gap of two lines")
        << "Jobs are scheduled\nby the _____ daemon." << shortAnswer({"cron", "crond", "Cron"}, false);
    // The C++ literal "\\*.c" is the text \*.c, a literal star, which must stay escaped through
    // the writer and reader.
    QTest::newRow("short answer with a star") << "Glob of every C file?" << shortAnswer({"\\*.c"}, false);
    // Wildcards are patterns that responseProcessing matches, letters as classes where case does not matter.
    QTest::newRow("short answers with wildcards, case folded")
        << "Which file configures the resolver?" << shortAnswer({"resolv.conf", "/etc/resolv*", "a\\*[b]-(c)?"}, false);
    QTest::newRow("short answer with a wildcard, case kept") << "Any unit file?" << shortAnswer({"*.Service"}, true);
    QTest::newRow("numerical, exact") << "Answer?" << numerical({{42, 0}});
    // The tolerances include zero, one much smaller than its value (1e-9 within 1e-10), and one
    // larger than its value (0.1 within 0.3).
    QTest::newRow("numerical, values with tolerances")
        << "Volts?\n(either supply)" << numerical({{3.2, 0.5}, {-7, 0}, {1e-9, 1e-10}, {0.1, 0.3}});
    // The right text "53" is paired twice, and there are two extra right texts, so the writer
    // cannot treat the right texts as unique.
    QTest::newRow("matching, a right text twice, extra ones")
        << "Match each service to its port."
        << matching({{"DNS", "53"}, {"HTTPS", "443"}, {"DNS over TCP", "53"}}, {"8080", "25"});
    QTest::newRow("ordering") << "Boot order?" << ordering({"Firmware", "Boot loader", "Kernel", "Init & login"});
    // Texts that are markup, lined up or of several lines stay as they are.
    QTest::newRow("a gap in lined-up text")
        << "Filesystem   Size\n/dev/sdb1    _____ <b>G</b>" << numerical({{500, 0}});
    QTest::newRow("matching texts of markup, spaces and lines")
        << "Match <these> & those."
        << matching({{"a  b", "<b>x</b> & y"}, {"line one\nline two", "c\td"}}, {"\u05DB\u05DF \U0001F44D"});
    QTest::newRow("ordering texts of markup and lines") << "Order:" << ordering({"<i>first</i>", "second\nline", "a   third"});
}

// Writing and reading back must preserve the text, the key, the explanation and the category
// exactly. The choice question checks that the new kinds can share one file with a choice question
// without upsetting it.
void TestQtiKinds::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(ItemKey, key);
    ImportedQuestion q;
    q.text = text;
    q.key = key;
    q.explanation = "Because.";
    q.category = {"Networking", "Ports"};
    ImportedQuestion choice;
    choice.text = "And a choice question?";
    choice.answers = QStringList{"yes", "no"};
    // Marks the first answer as the key, which the final comparison expects as "keys A".
    choice.keys[0] = true;
    const ExportResult written = writeQti({q, choice});
    // Both questions must be written and nothing reported as lost, before the read-back is
    // examined.
    QCOMPARE(written.written, 2);
    QVERIFY(written.notCarried.empty());
    const ImportResult read = readQti(written.bytes, SourcePictures());
    QCOMPARE(skippedLines(read), QStringList());
    QCOMPARE(read.questions.size(), size_t(2));
    const ImportedQuestion& back = read.questions[0];
    QCOMPARE(back.text, q.text);
    // Comparing the summaries first makes QCOMPARE print the two keys on failure. The QVERIFY
    // after it only reports false, but it checks every field that operator== covers.
    QCOMPARE(keySummary(back.key), keySummary(q.key));
    QVERIFY(back.key == q.key);
    QCOMPARE(back.explanation, q.explanation);
    QCOMPARE(back.category, q.category);
    // A key-bearing question must come back with no choice answers of its own.
    QVERIFY(back.answers.isEmpty());
    // The choice question comes second and is checked through summary, so a key-bearing item in
    // front of it must not shift or change its answers.
    QCOMPARE(summary(read.questions[1]), "And a choice question? | yes;no | keys A | single |  | ");
}

// Because TestQtiKinds is a Q_OBJECT class defined in this .cpp, the generated .moc file has to be
// included after it.
QTEST_MAIN(TestQtiKinds)
#include "tst_qtikinds.moc"
