/*
 * Packs questions into a zipped QTI 2.1 content package: one assessmentItem document per question,
 * a test.xml assessmentTest that nests item references in sections by category path, and an
 * imsmanifest.xml that lists every item with its picture files. writeQti drives it all, collecting
 * hrefs and picture paths while it writes the items, because both the test and the manifest are
 * built from them afterwards. Choice questions are written here; other kinds pass through
 * writeKeyDeclaration, writeKeyBody and writeKeyProcessing, with this file supplying only the
 * SCORE outcome and the pictures.
 */
#include "formats/HtmlText.h"
#include "formats/QtiItemParts.h"
#include "formats/QuestionWriters.h"
#include "formats/QtiReader.h"
#include "formats/ZipWriter.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

namespace {

// Used as the default namespace of both the item documents and the test document.
const QString Qti21 = "http://www.imsglobal.org/xsd/imsqti_v2p1";

// match_correct's rules written out, with the choices made kept as FEEDBACK, so that each chosen
// answer shows its feedback.
void writeProcessingWithFeedback(QXmlStreamWriter& xml)
{
    xml.writeStartElement("responseProcessing");
    writeScoring(xml, [&] {
        xml.writeStartElement("match");
        xml.writeEmptyElement("variable");
        xml.writeAttribute("identifier", "RESPONSE");
        xml.writeEmptyElement("correct");
        xml.writeAttribute("identifier", "RESPONSE");
        // Closes match; the two variable/correct elements were written empty, so they need no end
        // call.
        xml.writeEndElement();
    });
    // Written after writeScoring returns, so FEEDBACK is set from RESPONSE outside whatever
    // condition the scoring emits, for right and wrong answers alike.
    xml.writeStartElement("setOutcomeValue");
    xml.writeAttribute("identifier", "FEEDBACK");
    xml.writeEmptyElement("variable");
    xml.writeAttribute("identifier", "RESPONSE");
    xml.writeEndElement();
    xml.writeEndElement();
}

// Each picture gets its own p with an empty alt; the same paths are listed as file entries of the
// item's manifest resource.
void writePictures(QXmlStreamWriter& xml, const QStringList& picturePaths)
{
    for (const QString& path : picturePaths) {
        xml.writeStartElement("p");
        xml.writeEmptyElement("img");
        xml.writeAttribute("src", path);
        xml.writeAttribute("alt", QString());
        xml.writeEndElement();
    }
}

// A choice question's declarations, body and processing.
void writeChoiceItem(QXmlStreamWriter& xml, const ImportedQuestion& q, const QStringList& picturePaths)
{
    const bool feedback = q.hasFeedback();
    xml.writeStartElement("responseDeclaration");
    xml.writeAttribute("identifier", "RESPONSE");
    xml.writeAttribute("cardinality", q.multiple ? "multiple" : "single");
    xml.writeAttribute("baseType", "identifier");
    xml.writeStartElement("correctResponse");
    // Answers are identified by letter from their index, so keys parallel to three answers with
    // only keys[1] set give the single value B.
    for (int i = 0; i < q.answers.size(); ++i)
        if (q.keys[i])
            xml.writeTextElement("value", QString(QChar('A' + i)));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement("outcomeDeclaration");
    xml.writeAttribute("identifier", "SCORE");
    xml.writeAttribute("cardinality", "single");
    xml.writeAttribute("baseType", "float");
    xml.writeEndElement();
    // FEEDBACK is declared only when it will be set, with the response's cardinality so it can
    // hold the chosen identifiers.
    if (feedback) {
        xml.writeStartElement("outcomeDeclaration");
        xml.writeAttribute("identifier", "FEEDBACK");
        xml.writeAttribute("cardinality", q.multiple ? "multiple" : "single");
        xml.writeAttribute("baseType", "identifier");
        xml.writeEndElement();
    }

    xml.writeStartElement("itemBody");
    writeText(xml, "div", q.text);
    writePictures(xml, picturePaths);
    xml.writeStartElement("choiceInteraction");
    xml.writeAttribute("responseIdentifier", "RESPONSE");
    xml.writeAttribute("shuffle", "false");
    // In QTI a maxChoices of 0 puts no limit on how many choices may be made.
    xml.writeAttribute("maxChoices", q.multiple ? "0" : "1");
    for (int i = 0; i < q.answers.size(); ++i) {
        xml.writeStartElement("simpleChoice");
        xml.writeAttribute("identifier", QString(QChar('A' + i)));
        writeText(xml, "div", q.answers[i]);
        // value(i) yields an empty string past the end of feedback, so a shorter feedback list
        // simply leaves the later answers without feedbackInline.
        if (!q.feedback.value(i).isEmpty()) {
            xml.writeStartElement("feedbackInline");
            xml.writeAttribute("outcomeIdentifier", "FEEDBACK");
            xml.writeAttribute("identifier", QString(QChar('A' + i)));
            xml.writeAttribute("showHide", "show");
            writeLines(xml, q.feedback[i]);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();

    // The match_correct template never sets FEEDBACK, so its rules are written out by hand only
    // when there is feedback to show.
    if (feedback) {
        writeProcessingWithFeedback(xml);
    } else {
        xml.writeEmptyElement("responseProcessing");
        xml.writeAttribute("template", "http://www.imsglobal.org/question/qti_v2p1/rptemplates/match_correct");
    }
}

// A question of another kind: its key's declaration, body and processing.
void writeKeyItem(QXmlStreamWriter& xml, const ImportedQuestion& q, const QStringList& picturePaths)
{
    writeKeyDeclaration(xml, q.key);
    xml.writeStartElement("outcomeDeclaration");
    xml.writeAttribute("identifier", "SCORE");
    xml.writeAttribute("cardinality", "single");
    xml.writeAttribute("baseType", "float");
    xml.writeEndElement();
    xml.writeStartElement("itemBody");
    // writeKeyBody decides where in the body the pictures go by calling back into this lambda; the
    // body element itself is opened and closed here.
    writeKeyBody(xml, q, [&] { writePictures(xml, picturePaths); });
    xml.writeEndElement();
    writeKeyProcessing(xml, q.key);
}

QByteArray itemXml(const ImportedQuestion& q, const QString& identifier, const QStringList& picturePaths)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("assessmentItem");
    xml.writeDefaultNamespace(Qti21);
    xml.writeAttribute("identifier", identifier);
    // The title is the question text with whitespace collapsed, cut to 60 characters.
    xml.writeAttribute("title", q.text.simplified().left(60));
    xml.writeAttribute("adaptive", "false");
    xml.writeAttribute("timeDependent", "false");
    if (q.key.kind == ItemKind::Choice)
        writeChoiceItem(xml, q, picturePaths);
    else
        writeKeyItem(xml, q, picturePaths);
    // The explanation follows responseProcessing. Under QTI's showHide="hide" it is hidden only
    // when SCORE equals EXPLANATION, and a float SCORE never does, so it is always shown.
    if (!q.explanation.isEmpty()) {
        xml.writeStartElement("modalFeedback");
        xml.writeAttribute("outcomeIdentifier", "SCORE");
        xml.writeAttribute("identifier", "EXPLANATION");
        xml.writeAttribute("showHide", "hide");
        writeText(xml, "div", q.explanation);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// A category's section: its items, and the sections of the categories below it.
struct TestSection {
    QString title;
    std::vector<int> items;
    std::vector<TestSection> children;

    // Finds a child by title with a linear search and appends one if none matches. The returned
    // reference stays valid only until this children vector grows again.
    TestSection& child(const QString& name)
    {
        for (TestSection& c : children)
            if (c.title == name)
                return c;
        children.push_back({name, {}, {}});
        return children.back();
    }
};

void writeSection(QXmlStreamWriter& xml, const TestSection& section, const QStringList& hrefs, int& sections)
{
    xml.writeStartElement("assessmentSection");
    // sections is shared across the recursion, so identifiers run section1, section2… in
    // depth-first order and never repeat.
    xml.writeAttribute("identifier", QString("section%1").arg(++sections));
    xml.writeAttribute("title", section.title);
    xml.writeAttribute("visible", "true");
    for (const int i : section.items) {
        xml.writeEmptyElement("assessmentItemRef");
        // The ref identifier is the href's base name, e.g. item00003.xml gives item00003, the same
        // identifier the manifest uses for that item's resource.
        xml.writeAttribute("identifier", QFileInfo(hrefs[i]).completeBaseName());
        xml.writeAttribute("href", hrefs[i]);
    }
    for (const TestSection& c : section.children)
        writeSection(xml, c, hrefs, sections);
    xml.writeEndElement();
}

// The test groups the items by category, a section for each part of its path shared by the categories
// below it, so the categories come back.
QByteArray testXml(const std::vector<ImportedQuestion>& questions, const QStringList& hrefs)
{
    TestSection top;
    for (size_t i = 0; i < questions.size(); ++i) {
        const QStringList& category = questions[i].category;
        TestSection* section = &top;
        // A category of Math then Algebra walks top→Math→Algebra, creating whichever is missing.
        // An empty category goes to a single section with an empty title.
        for (const QString& part : category.isEmpty() ? QStringList{QString()} : category)
            section = &section->child(part);
        section->items.push_back(int(i));
    }
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("assessmentTest");
    xml.writeDefaultNamespace(Qti21);
    xml.writeAttribute("identifier", "questions");
    xml.writeAttribute("title", "Questions");
    xml.writeStartElement("testPart");
    xml.writeAttribute("identifier", "part");
    xml.writeAttribute("navigationMode", "nonlinear");
    xml.writeAttribute("submissionMode", "simultaneous");
    // The root section is not written itself; its children become the test part's top-level
    // sections.
    int sections = 0;
    for (const TestSection& c : top.children)
        writeSection(xml, c, hrefs, sections);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace

ExportResult writeQti(const std::vector<ImportedQuestion>& questions)
{
    ExportResult result;
    PictureNames names(PictureFolderName);
    QStringList hrefs;
    std::vector<QStringList> files;
    // The manifest entry is placed first so it comes first in the zip; its bytes are filled in at
    // the end, once every href and picture path is known.
    std::vector<CompanionFile> entries{{ManifestName, QByteArray()}};
    for (size_t n = 0; n < questions.size(); ++n) {
        const ImportedQuestion& q = questions[n];
        // Numbers start at 1 and are zero-padded to five digits, so the first question becomes
        // item00001.
        const QString id = QString("item%1").arg(n + 1, 5, 10, QChar('0'));
        QStringList pictures;
        for (const ImportedPicture& p : q.pictures) {
            bool isNew = false;
            // The entry for a picture is added only when take reports it as new; otherwise the
            // item just refers to the path take returned, without storing the bytes again.
            const QString path = names.take(p, &isNew);
            if (isNew)
                entries.push_back({path, p.bytes});
            pictures << path;
        }
        const QString href = id + ".xml";
        entries.push_back({href, itemXml(q, id, pictures)});
        hrefs << href;
        files.push_back(pictures);
        ++result.written;
    }
    entries.push_back({"test.xml", testXml(questions, hrefs)});

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("manifest");
    xml.writeDefaultNamespace("http://www.imsglobal.org/xsd/imscp_v1p1");
    xml.writeAttribute("identifier", "manifest");
    // The element is required in a manifest but left empty; the resources alone describe the
    // package.
    xml.writeEmptyElement("organizations");
    xml.writeStartElement("resources");
    xml.writeStartElement("resource");
    xml.writeAttribute("identifier", "test");
    xml.writeAttribute("type", "imsqti_test_xmlv2p1");
    xml.writeAttribute("href", "test.xml");
    xml.writeEmptyElement("file");
    xml.writeAttribute("href", "test.xml");
    xml.writeEndElement();
    // hrefs and files were filled in the same loop, so index i gives each item's file together
    // with the pictures it references.
    for (int i = 0; i < hrefs.size(); ++i) {
        xml.writeStartElement("resource");
        xml.writeAttribute("identifier", QFileInfo(hrefs[i]).completeBaseName());
        xml.writeAttribute("type", "imsqti_item_xmlv2p1");
        xml.writeAttribute("href", hrefs[i]);
        xml.writeEmptyElement("file");
        xml.writeAttribute("href", hrefs[i]);
        for (const QString& picture : files[size_t(i)]) {
            xml.writeEmptyElement("file");
            xml.writeAttribute("href", picture);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // The placeholder added at the start now receives the finished manifest before the entries are
    // zipped.
    entries.front().bytes = bytes;
    result.bytes = zipArchive(entries);
    return result;
}
