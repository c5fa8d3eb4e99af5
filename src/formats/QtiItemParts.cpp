/*
 * Writes the parts of a QTI 2.1 item for a question whose key is short answer, numerical, matching
 * or ordering: the responseDeclaration, the interaction in the itemBody, and the
 * responseProcessing. Every part uses the one response identifier "RESPONSE". Choice identifiers
 * (L1, R1, C1 …) come from positions in the key, so the declaration's correct values and the
 * body's choices agree without a shared table. writeKeyDeclaration and writeKeyProcessing must
 * make the same decision about wildcards and mappings, or the processing would reference a mapping
 * or correct response that the declaration never wrote.
 */
#include "formats/QtiItemParts.h"

#include "formats/QtiInteractions.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// The single response each item declares, and the one every interaction and variable here refers
// to.
const QString Response = QStringLiteral("RESPONSE");
// The marker in a question's text where a text entry goes; only its first occurrence is replaced.
const QString Gap = QStringLiteral("_____");
// The base of the standard response-processing templates; "match_correct" or "map_response" is
// appended to it.
const QString Template = QStringLiteral("http://www.imsglobal.org/question/qti_v2p1/rptemplates/");

bool isTextEntry(const ItemKey& key)
{
    return key.kind == ItemKind::ShortAnswer || key.kind == ItemKind::Numerical;
}

// Writes the shortest form that reads back as the same double, so 0.1 is written as "0.1", not
// "0.10000000000000001".
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// An accepted answer as typed: "\*" is a star.
QString typedAnswer(const QString& accepted)
{
    // For example, "2\*3" becomes "2*3"; an unescaped star is left as it stands.
    return QString(accepted).replace("\\*", "*");
}

bool hasWildcards(const ItemKey& key)
{
    // A star that does not follow a backslash: "a*b" has a wildcard, and "a\*b" does not. Only
    // short answers are checked.
    static const QRegularExpression wildcard("(^|[^\\\\])\\*");
    return key.kind == ItemKind::ShortAnswer &&
           std::any_of(key.accepted.begin(), key.accepted.end(),
                       [](const QString& accepted) { return accepted.contains(wildcard); });
}

QString identifier(const char* prefix, qsizetype index)
{
    // One-based, so index 0 with prefix "L" gives "L1".
    return QString("%1%2").arg(QLatin1String(prefix)).arg(index + 1);
}

void writeValue(QXmlStreamWriter& xml, const QString& value)
{
    xml.writeTextElement("value", value);
}

void writeTextEntry(QXmlStreamWriter& xml)
{
    xml.writeEmptyElement("textEntryInteraction");
    xml.writeAttribute("responseIdentifier", Response);
    xml.writeAttribute("expectedLength", "20");
}

void writeChoice(QXmlStreamWriter& xml, const char* element, const QString& id, const QString& text, int matchMax)
{
    xml.writeStartElement(element);
    xml.writeAttribute("identifier", id);
    // A negative matchMax leaves the attribute out, which is what order choices pass.
    if (matchMax >= 0)
        xml.writeAttribute("matchMax", QString::number(matchMax));
    writeText(xml, "div", text);
    xml.writeEndElement();
}

// Spaces that line something up, which HTML would run together outside <pre>.
bool isAligned(const QString& text)
{
    // Two spaces in a row, a tab, or a line that starts with a space counts as alignment.
    return text.contains("  ") || text.contains('\t') || text.contains("\n ");
}

void writeMatch(QXmlStreamWriter& xml, const ItemKey& key)
{
    const QStringList rights = matchRights(key);
    xml.writeStartElement("matchInteraction");
    xml.writeAttribute("responseIdentifier", Response);
    xml.writeAttribute("shuffle", "true");
    // One association per pair, and each left choice has matchMax 1, so each left can be matched
    // once.
    xml.writeAttribute("maxAssociations", QString::number(key.pairs.size()));
    xml.writeStartElement("simpleMatchSet");
    for (size_t i = 0; i < key.pairs.size(); ++i)
        writeChoice(xml, "simpleAssociableChoice", identifier("L", qsizetype(i)), key.pairs[i].left, 1);
    xml.writeEndElement();
    xml.writeStartElement("simpleMatchSet");
    for (int i = 0; i < rights.size(); ++i) {
        // A right that several lefts pair with may be matched that many times. For example, two
        // pairs that share a right give it matchMax 2. A right that no pair uses still gets 1.
        const auto uses = std::count_if(key.pairs.begin(), key.pairs.end(),
                                        [&](const MatchPair& p) { return p.right == rights[i]; });
        writeChoice(xml, "simpleAssociableChoice", identifier("R", i), rights[i], int(std::max<qsizetype>(uses, 1)));
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeOrder(QXmlStreamWriter& xml, const ItemKey& key)
{
    xml.writeStartElement("orderInteraction");
    xml.writeAttribute("responseIdentifier", Response);
    xml.writeAttribute("shuffle", "true");
    for (int i = 0; i < key.order.size(); ++i)
        writeChoice(xml, "simpleChoice", identifier("C", i), key.order[i], -1);
    xml.writeEndElement();
}

void setScore(QXmlStreamWriter& xml, const char* value)
{
    xml.writeStartElement("setOutcomeValue");
    xml.writeAttribute("identifier", "SCORE");
    xml.writeStartElement("baseValue");
    xml.writeAttribute("baseType", "float");
    xml.writeCharacters(value);
    xml.writeEndElement();
    xml.writeEndElement();
}

// equal with the value's tolerance either side, the first value being the correct response.
void writeEqual(QXmlStreamWriter& xml, const NumericAnswer& answer, bool first)
{
    xml.writeStartElement("equal");
    // The same tolerance is written for both sides: 0.5 becomes "0.5 0.5". A tolerance of zero or
    // less compares exactly.
    if (answer.tolerance > 0) {
        xml.writeAttribute("toleranceMode", "absolute");
        xml.writeAttribute("tolerance", numberText(answer.tolerance) + ' ' + numberText(answer.tolerance));
    } else {
        xml.writeAttribute("toleranceMode", "exact");
    }
    xml.writeEmptyElement("variable");
    xml.writeAttribute("identifier", Response);
    // The first value is compared with the correct response, which writeKeyDeclaration sets from
    // key.values.front(). Every later value is written as a literal float.
    if (first) {
        xml.writeEmptyElement("correct");
        xml.writeAttribute("identifier", Response);
    } else {
        xml.writeStartElement("baseValue");
        xml.writeAttribute("baseType", "float");
        xml.writeCharacters(numberText(answer.value));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

void writeLines(QXmlStreamWriter& xml, const QString& text)
{
    // Each '\n' becomes a <br/>, so "a\nb" is written as a, <br/>, b. A trailing newline ends with
    // a <br/> and an empty text.
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            xml.writeEmptyElement("br");
        xml.writeCharacters(lines[i]);
    }
}

void writeText(QXmlStreamWriter& xml, const QString& element, const QString& text)
{
    xml.writeStartElement(element);
    // Aligned text goes whole into <pre> so its spaces and newlines are kept.
    if (isAligned(text))
        xml.writeTextElement("pre", text);
    else
        writeLines(xml, text);
    xml.writeEndElement();
}

void writeScoring(QXmlStreamWriter& xml, const std::function<void()>& condition)
{
    xml.writeStartElement("responseCondition");
    xml.writeStartElement("responseIf");
    // The condition's expression is written before setScore, because responseIf takes its
    // expression first.
    condition();
    setScore(xml, "1");
    xml.writeEndElement();
    xml.writeStartElement("responseElse");
    setScore(xml, "0");
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeKeyDeclaration(QXmlStreamWriter& xml, const ItemKey& key)
{
    xml.writeStartElement("responseDeclaration");
    xml.writeAttribute("identifier", Response);
    switch (key.kind) {
    // A choice key gets only the identifier here.
    case ItemKind::Choice:
        break;
    case ItemKind::ShortAnswer:
        xml.writeAttribute("cardinality", "single");
        xml.writeAttribute("baseType", "string");
        // Answers with a wildcard are patterns that responseProcessing matches, every answer then.
        if (hasWildcards(key))
            break;
        xml.writeStartElement("correctResponse");
        // The first accepted answer becomes the correct response; an empty list yields an empty
        // value.
        writeValue(xml, typedAnswer(key.accepted.value(0)));
        xml.writeEndElement();
        // A correct response is matched as it is: other answers, or case folded, need a mapping.
        if (key.accepted.size() > 1 || !key.caseSensitive) {
            xml.writeStartElement("mapping");
            xml.writeAttribute("defaultValue", "0");
            xml.writeAttribute("upperBound", "1");
            for (const QString& accepted : key.accepted) {
                xml.writeEmptyElement("mapEntry");
                xml.writeAttribute("mapKey", typedAnswer(accepted));
                xml.writeAttribute("mappedValue", "1");
                xml.writeAttribute("caseSensitive", key.caseSensitive ? "true" : "false");
            }
            xml.writeEndElement();
        }
        break;
    case ItemKind::Numerical:
        xml.writeAttribute("cardinality", "single");
        xml.writeAttribute("baseType", "float");
        xml.writeStartElement("correctResponse");
        // The first value, or 0 when there are none.
        writeValue(xml, numberText(key.values.empty() ? 0 : key.values.front().value));
        xml.writeEndElement();
        break;
    case ItemKind::Matching:
        xml.writeAttribute("cardinality", "multiple");
        xml.writeAttribute("baseType", "directedPair");
        xml.writeStartElement("correctResponse");
        for (size_t i = 0; i < key.pairs.size(); ++i)
            writeValue(xml, identifier("L", qsizetype(i)) + ' ' +
                                identifier("R", matchRights(key).indexOf(key.pairs[i].right)));
        xml.writeEndElement();
        break;
    case ItemKind::Ordering:
        xml.writeAttribute("cardinality", "ordered");
        xml.writeAttribute("baseType", "identifier");
        xml.writeStartElement("correctResponse");
        // The key's order is the correct order, C1 to Cn. The body shuffles the choices.
        for (int i = 0; i < key.order.size(); ++i)
            writeValue(xml, identifier("C", i));
        xml.writeEndElement();
        break;
    }
    xml.writeEndElement();
}

void writeKeyBody(QXmlStreamWriter& xml, const ImportedQuestion& q, const std::function<void()>& picturesAfterText)
{
    // Only text entries look for a gap, and only its first position is used.
    const qsizetype gap = isTextEntry(q.key) ? q.text.indexOf(Gap) : -1;
    if (gap >= 0) {
        const bool aligned = isAligned(q.text);
        xml.writeStartElement("div");
        // When the text is aligned, both parts and the entry sit inside one <pre>, so the entry
        // stays in its place within the lines.
        if (aligned)
            xml.writeStartElement("pre");
        const auto write = [&](const QString& part) {
            if (aligned)
                xml.writeCharacters(part);
            else
                writeLines(xml, part);
        };
        write(q.text.left(gap));
        writeTextEntry(xml);
        // The rest of the text after the gap; any later "_____" stays as plain text.
        write(q.text.mid(gap + Gap.size()));
        if (aligned)
            xml.writeEndElement();
        xml.writeEndElement();
        // In this case the pictures follow the text that holds the entry.
        picturesAfterText();
        return;
    }
    writeText(xml, "div", q.text);
    picturesAfterText();
    // With no gap, a text entry goes in its own paragraph below the text and the pictures.
    if (isTextEntry(q.key)) {
        xml.writeStartElement("p");
        writeTextEntry(xml);
        xml.writeEndElement();
    } else if (q.key.kind == ItemKind::Matching) {
        writeMatch(xml, q.key);
    } else if (q.key.kind == ItemKind::Ordering) {
        writeOrder(xml, q.key);
    }
}

void writeKeyProcessing(QXmlStreamWriter& xml, const ItemKey& key)
{
    // Wildcard answers get one patternMatch each, wrapped in <or> only when there are several.
    if (hasWildcards(key)) {
        xml.writeStartElement("responseProcessing");
        writeScoring(xml, [&] {
            if (key.accepted.size() > 1)
                xml.writeStartElement("or");
            for (const QString& accepted : key.accepted) {
                xml.writeStartElement("patternMatch");
                xml.writeAttribute("pattern", answerPattern(accepted, key.caseSensitive));
                xml.writeEmptyElement("variable");
                xml.writeAttribute("identifier", Response);
                xml.writeEndElement();
            }
            if (key.accepted.size() > 1)
                xml.writeEndElement();
        });
        xml.writeEndElement();
        return;
    }
    if (key.kind != ItemKind::Numerical) {
        // This must match the test in writeKeyDeclaration: more than one answer, or case folded,
        // means a mapping was declared.
        const bool mapped = key.kind == ItemKind::ShortAnswer && (key.accepted.size() > 1 || !key.caseSensitive);
        xml.writeEmptyElement("responseProcessing");
        xml.writeAttribute("template", Template + (mapped ? "map_response" : "match_correct"));
        return;
    }
    xml.writeStartElement("responseProcessing");
    // Numerical keys are scored by an equal per accepted value, and any one that holds scores 1.
    writeScoring(xml, [&] {
        if (key.values.size() > 1)
            xml.writeStartElement("or");
        for (size_t i = 0; i < key.values.size(); ++i)
            writeEqual(xml, key.values[i], i == 0);
        if (key.values.size() > 1)
            xml.writeEndElement();
    });
    xml.writeEndElement();
}
