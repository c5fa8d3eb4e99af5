#include "formats/QtiReader.h"

#include "formats/HtmlText.h"
#include "formats/LinkedPictures.h"
#include "formats/Qti12Kinds.h"
#include "formats/QtiInteractions.h"
#include "formats/XmlElement.h"
#include "formats/XmlMarkup.h"
#include "formats/ZipArchive.h"
#include "store/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

using Node = XmlElement::Node;

struct Choice {
    QString identifier;
    QString html;
    QString feedbackHtml; // its feedbackInline or feedbackBlock, or the modalFeedback of its identifier
};

// What a text entry leaves in the question's text: the gap the answer fills.
const QString Gap = QStringLiteral("_____");

// One QTI 2.x item as read from its XML.
struct Item21 {
    QString bodyHtml;
    QString promptHtml;
    QString feedbackHtml;
    std::vector<Choice> choices;
    QString responseIdentifier;
    int maxChoices = 1;
    int choiceInteractions = 0;
    // The interactions of the other kinds taken, their choices' texts still HTML.
    std::vector<QtiInteraction> interactions;
    QStringList otherInteractions;
    QStringList objectSources;
    QHash<QString, QtiResponse> responses; // by identifier
    // What responseProcessing asks of the one interaction's response.
    QtiProcessing processing;
    // The outcomes responseProcessing sets to a response as given (FEEDBACK to RESPONSE), by outcome:
    // a modalFeedback on one of them that bears a choice's identifier shows when that choice is made.
    QHash<QString, QString> responseOutcomes;
    // Template variables: its values are drawn at random for each candidate, so no one text is the question.
    bool templated = false;
};

// A choice's text, the feedback inside it not part of it: that is the choice's feedback.
QString choiceMarkup(XmlScanner& scanner, QString* feedbackHtml)
{
    return readMarkup(scanner, [feedbackHtml](XmlScanner& s, QString&) {
        if (!localName(s.name()).startsWith("feedback"))
            return false;
        *feedbackHtml += readMarkup(s);
        return true;
    });
}

// The choices of an interaction of another kind (an order's simpleChoice, an associate's or a match
// set's simpleAssociableChoice), its prompt into the item's.
void readChoices(XmlScanner& scanner, Item21& item, QtiInteraction& interaction)
{
    while (nextChildElement(scanner)) {
        const QByteArrayView child = localName(scanner.name());
        if (child == "prompt") {
            item.promptHtml += readMarkup(scanner);
        } else if (child == "simpleChoice" || child == "simpleAssociableChoice") {
            QtiChoice choice;
            choice.identifier = xmlAttribute(scanner, "identifier");
            QString feedback;
            choice.text = choiceMarkup(scanner, &feedback);
            interaction.choices.push_back(choice);
        } else if (child == "simpleMatchSet") {
            // The second set holds the targets.
            QtiInteraction set;
            readChoices(scanner, item, set);
            (interaction.choices.empty() ? interaction.choices : interaction.targets) = set.choices;
        } else {
            skipElement(scanner);
        }
    }
}

bool takeInBody(XmlScanner& scanner, Item21& item, QString& html)
{
    const QByteArrayView name = localName(scanner.name());
    if (name == "choiceInteraction") {
        ++item.choiceInteractions;
        item.responseIdentifier = xmlAttribute(scanner, "responseIdentifier");
        const QString maxChoices = xmlAttribute(scanner, "maxChoices");
        item.maxChoices = maxChoices.isEmpty() ? 1 : maxChoices.toInt();
        while (nextChildElement(scanner)) {
            const QByteArrayView child = localName(scanner.name());
            if (child == "prompt") {
                item.promptHtml += readMarkup(scanner);
            } else if (child == "simpleChoice") {
                Choice choice;
                choice.identifier = xmlAttribute(scanner, "identifier");
                choice.html = choiceMarkup(scanner, &choice.feedbackHtml);
                item.choices.push_back(choice);
            } else {
                skipElement(scanner);
            }
        }
        return true;
    }
    if (isKeyedInteraction(name)) {
        QtiInteraction interaction;
        interaction.name = xmlText(name);
        interaction.responseIdentifier = xmlAttribute(scanner, "responseIdentifier");
        item.responseIdentifier = interaction.responseIdentifier;
        if (name == "textEntryInteraction") {
            skipElement(scanner);
            html += Gap;
        } else {
            readChoices(scanner, item, interaction);
        }
        item.interactions.push_back(interaction);
        return true;
    }
    if (name.endsWith("Interaction")) {
        item.otherInteractions << xmlText(name);
        skipElement(scanner);
        return true;
    }
    if (name == "object" && xmlAttribute(scanner, "type").startsWith(QLatin1String("image"))) {
        item.objectSources << xmlAttribute(scanner, "data");
        skipElement(scanner);
        return true;
    }
    if (name == "feedbackInline" || name == "feedbackBlock" || name == "rubricBlock") {
        skipElement(scanner);
        return true;
    }
    return false;
}

// The outcomes set to a response as given, under the node (a responseProcessing or a part of it).
void readResponseOutcomes(const XmlElement::Node& node, Item21& item)
{
    for (const XmlElement::Node* c = node.firstChild(); c; c = c->nextSibling()) {
        if (localName(c->name()) != "setOutcomeValue") {
            readResponseOutcomes(*c, item);
            continue;
        }
        for (const XmlElement::Node* value = c->firstChild(); value; value = value->nextSibling())
            if (localName(value->name()) == "variable")
                item.responseOutcomes.insert(xmlText(c->attribute("identifier")),
                                             xmlText(value->attribute("identifier")));
    }
}

Item21 readItem21(XmlScanner& scanner)
{
    Item21 item;
    XmlElement element;
    while (nextChildElement(scanner)) {
        const QByteArrayView name = localName(scanner.name());
        if (name == "responseDeclaration") {
            const QString identifier = xmlAttribute(scanner, "identifier");
            if (element.read(scanner))
                item.responses.insert(identifier, readResponseDeclaration(element.root()));
        } else if (name == "itemBody") {
            item.bodyHtml =
                readMarkup(scanner, [&](XmlScanner& s, QString& html) { return takeInBody(s, item, html); });
        } else if (name == "responseProcessing") {
            if (element.read(scanner)) {
                readResponseOutcomes(element.root(), item);
                if (item.interactions.size() == 1)
                    item.processing = readProcessing(element.root(), item.interactions.front().responseIdentifier);
            }
        } else if (name == "modalFeedback") {
            // One shown for a choice (on the outcome that holds the response, its identifier the
            // choice's) is that choice's feedback; the first of the others is the explanation.
            const QString identifier = xmlAttribute(scanner, "identifier");
            const bool onResponse =
                !item.responseIdentifier.isEmpty() &&
                item.responseOutcomes.value(xmlAttribute(scanner, "outcomeIdentifier")) == item.responseIdentifier;
            const QString html = readMarkup(scanner);
            const auto choice = std::find_if(item.choices.begin(), item.choices.end(),
                                             [&](const Choice& c) { return c.identifier == identifier; });
            if (onResponse && choice != item.choices.end())
                choice->feedbackHtml += html;
            else if (item.feedbackHtml.isEmpty())
                item.feedbackHtml = html;
        } else if (name == "templateDeclaration" || name == "templateProcessing") {
            item.templated = true;
            skipElement(scanner);
        } else {
            skipElement(scanner);
        }
    }
    return item;
}

// The scanner of a document's bytes stands on its first element; false, with the document skipped,
// when there is none.
bool atFirstElement(XmlScanner& scanner, ImportResult& result, const QString& where)
{
    if (scanner.next() == XmlScanner::StartElement)
        return true;
    const QString reason = QString("not XML: %1").arg(scanner.errorString());
    result.skip(scanner.lineNumber(), where.isEmpty() ? reason : where + ": " + reason);
    return false;
}

// A picture a package's item links to: relative to the item, else from the package's root (QTI 1.2
// tools name them either way); Canvas names them from its web_resources folder after a token
// ("$IMS-CC-FILEBASE$/Uploaded Media/map.png", spelt "$IMS_CC_FILEBASE$" by older versions).
LinkedPicture packagePicture(const SourcePictures& files, const QString& source)
{
    static const QRegularExpression canvasBase(QStringLiteral("^(\\$|%24)IMS[-_]CC[-_]FILE_?BASE(\\$|%24)/?"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch token = canvasBase.match(source); token.hasMatch()) {
        const QString name = source.mid(token.capturedLength());
        for (const QString& path : {"web_resources/" + name, name}) {
            LinkedPicture linked = linkedPicture(files.root(), path);
            if (linked.missing.isEmpty())
                return linked;
        }
        LinkedPicture linked;
        linked.missing = name;
        return linked;
    }
    // Blackboard: a file beside the resource, or one of its content collection named by its id
    // ("@X@EmbeddedFile.requestUrlStub@X@bbcswebdav/xid-12_1" is csfiles/home_dir/map__xid-12_1.png).
    static const QString BlackboardFile = QStringLiteral("@X@EmbeddedFile.location@X@");
    static const QString BlackboardStub = QStringLiteral("@X@EmbeddedFile.requestUrlStub@X@");
    if (source.startsWith(BlackboardFile))
        return packagePicture(files, source.mid(BlackboardFile.size()));
    if (source.startsWith(BlackboardStub)) {
        const QString path = files.findByStem("csfiles/home_dir", "__" + source.section('/', -1));
        LinkedPicture linked;
        if (path.isEmpty())
            linked.missing = source;
        else
            linked = linkedPicture(files.root(), path);
        return linked;
    }
    LinkedPicture linked = linkedPicture(files, source);
    if (linked.missing == source && !files.isRoot()) {
        LinkedPicture fromRoot = linkedPicture(files.root(), source);
        if (fromRoot.picture)
            return fromRoot;
    }
    return linked;
}

// Takes the question with the pictures it links to, relative to the item, and names what it came
// without and what of it cannot be shown.
void takeWithMedia(ImportedQuestion& q, const LinkedMedia& media, const SourcePictures& files, ImportResult& result)
{
    QStringList missing;
    const QString problem = addLinkedPictures(
        media.images, [&](const QString& source) { return packagePicture(files, source); }, q, &missing);
    if (problem.isEmpty())
        takeWithRemarks(std::move(q), missing, media.unshown, result);
    else
        result.skip(q.line, problem);
}

// What the import says of a file of a package, while this lives, names that file: the lines are
// lines of that file.
class NamedFile {
public:
    NamedFile(ImportResult& result, const QString& file)
        : result_(result), file_(file), skipped_(result.skipped.size()), remarks_(result.remarks.size())
    {
    }
    ~NamedFile()
    {
        if (file_.isEmpty())
            return;
        for (size_t i = skipped_; i < result_.skipped.size(); ++i)
            result_.skipped[i].text = file_ + ": " + result_.skipped[i].text;
        for (size_t i = remarks_; i < result_.remarks.size(); ++i)
            result_.remarks[i].text = file_ + ": " + result_.remarks[i].text;
    }
    NamedFile(const NamedFile&) = delete;
    NamedFile& operator=(const NamedFile&) = delete;

private:
    ImportResult& result_;
    QString file_;
    size_t skipped_;
    size_t remarks_;
};

// The assessmentItem the scanner stands on.
void takeItem21(XmlScanner& scanner, const SourcePictures& files, const QStringList& category, const QString& where,
                ImportResult& result)
{
    const int line = scanner.lineNumber();
    const NamedFile named(result, where);
    auto skip = [&](const QString& reason) { result.skip(line, reason); };
    if (localName(scanner.name()) != "assessmentItem") {
        skip(QString("holds <%1>, not a QTI assessmentItem").arg(xmlText(scanner.name())));
        return;
    }
    const Item21 item = readItem21(scanner);
    if (scanner.failed()) {
        skip(QString("the XML is broken at line %1: %2").arg(scanner.lineNumber()).arg(scanner.errorString()));
        return;
    }
    if (item.templated) {
        skip("is a template item: values drawn at random, which a stored question cannot hold");
        return;
    }
    if (item.otherInteractions.contains("extendedTextInteraction")) {
        skip("holds an extendedTextInteraction, an essay: there is no answer to grade");
        return;
    }
    if (!item.otherInteractions.isEmpty()) {
        skip(QString("holds %1, which is not taken: only choice, text entry, match, associate and order "
                     "interactions are")
                 .arg(withArticle(item.otherInteractions.first())));
        return;
    }
    const int interactions = item.choiceInteractions + int(item.interactions.size());
    if (interactions != 1) {
        skip(interactions == 0 ? "holds no interaction"
                               : QString("holds %1 interactions: a question here has one").arg(interactions));
        return;
    }
    if (int(item.choices.size()) > MaxAnswers) {
        skip(tooManyAnswers(qsizetype(item.choices.size())));
        return;
    }
    ImportedQuestion q;
    q.line = line;
    q.category = category;
    LinkedMedia media;
    q.text = media.add(htmlToPlain(item.bodyHtml + "<div>" + item.promptHtml + "</div>")).trimmed();
    media.images << item.objectSources;
    if (!item.interactions.empty()) {
        // A gap on a line of its own at the end is where the answer is typed: below the question.
        static const QRegularExpression trailingGap("\\n\\s*" + Gap + "$");
        q.text.remove(trailingGap);
        QtiInteraction interaction = item.interactions.front();
        for (std::vector<QtiChoice>* set : {&interaction.choices, &interaction.targets})
            for (QtiChoice& choice : *set)
                choice.text = media.add(htmlToPlain(choice.text)).trimmed();
        const auto response = item.responses.constFind(interaction.responseIdentifier);
        QString problem =
            QString("declares no response \"%1\" for its %2").arg(interaction.responseIdentifier, interaction.name);
        const std::optional<ItemKey> key = response == item.responses.constEnd()
                                               ? std::nullopt
                                               : interactionKey(interaction, *response, item.processing, &problem);
        if (!key) {
            skip(problem);
            return;
        }
        q.key = *key;
    }
    const QStringList keys = item.responses.value(item.responseIdentifier).correct;
    for (size_t i = 0; i < item.choices.size(); ++i) {
        q.answers << media.add(htmlToPlain(item.choices[i].html)).trimmed();
        q.feedback << media.add(htmlToPlain(item.choices[i].feedbackHtml)).trimmed();
        q.keys[i] = keys.contains(item.choices[i].identifier);
    }
    q.explanation = media.add(htmlToPlain(item.feedbackHtml)).trimmed();
    q.multiple = item.choiceInteractions == 1 && item.maxChoices != 1;
    takeWithMedia(q, media, files, result);
}

// An item of a package, from its own file.
void takeItemFile(const QByteArray& bytes, const SourcePictures& files, const QStringList& category,
                  const QString& where, ImportResult& result)
{
    QString problem;
    const std::optional<QByteArray> utf8 = xmlDocument(bytes, &problem);
    if (!utf8) {
        result.skip(1, where + ": not XML this program reads: " + problem);
        return;
    }
    XmlScanner scanner(*utf8);
    if (atFirstElement(scanner, result, where))
        takeItem21(scanner, files, category, where, result);
}

// A file of a package as another names it: its path, and the file and line that name it (the
// manifest, or the test that refers to an item).
struct NamedAt {
    QString href;
    QString namedIn;
    int line = 0;
    QString pictures; // the folder its pictures are named from, when not its own
};

// An item's href in the manifest -> the section path the test gives it, and in *refs the items in the
// test's order; what is read before a fault in the test, the fault then in *problem.
QHash<QString, QStringList> testSections(const QByteArray& bytes, const QString& testFolder, QString* problem,
                                         std::vector<NamedAt>* refs, const QString& testFile)
{
    QHash<QString, QStringList> sections;
    const std::optional<QByteArray> utf8 = xmlDocument(bytes, problem);
    if (!utf8)
        return sections;
    XmlScanner scanner(*utf8);
    QStringList path;
    for (XmlScanner::Token t = scanner.next(); t != XmlScanner::EndOfDocument; t = scanner.next()) {
        if (t == XmlScanner::Invalid) {
            *problem =
                QString("the test's XML is broken at line %1: %2").arg(scanner.lineNumber()).arg(scanner.errorString());
            break;
        }
        const QByteArrayView name = t == XmlScanner::Characters ? QByteArrayView() : localName(scanner.name());
        if (t == XmlScanner::StartElement && name == "assessmentSection") {
            path << xmlAttribute(scanner, "title").trimmed();
        } else if (t == XmlScanner::EndElement && name == "assessmentSection") {
            path.removeLast();
        } else if (t == XmlScanner::StartElement && name == "assessmentItemRef") {
            const QString href = xmlAttribute(scanner, "href");
            QStringList named = path;
            named.removeAll(QString());
            const QString path = QDir::cleanPath(testFolder.isEmpty() ? href : testFolder + '/' + href);
            sections.insert(path, named);
            refs->push_back({path, testFile, scanner.lineNumber(), QString()});
        }
    }
    return sections;
}

void readQti12File(const QByteArray& bytes, const SourcePictures& files, const QString& where, ImportResult& result);

// A resource a manifest lists, with the files it names.
struct Resource {
    QString identifier;
    QString type;
    QString href; // the resource's own file, or its first <file>
    QStringList files;
    QStringList dependencies;
    QString base; // Blackboard's folder of the resource's own files (xml:base)
    int line = 0;
};

Resource readResource(XmlScanner& scanner)
{
    Resource resource;
    resource.identifier = xmlAttribute(scanner, "identifier");
    resource.type = xmlAttribute(scanner, "type");
    resource.line = scanner.lineNumber();
    resource.base = QDir::cleanPath(xmlAttribute(scanner, "base"));
    // Blackboard names a resource's file in bb:file.
    const QString own =
        xmlAttribute(scanner, "href").isEmpty() ? xmlAttribute(scanner, "file") : xmlAttribute(scanner, "href");
    while (nextChildElement(scanner)) {
        const QByteArrayView name = localName(scanner.name());
        if (name == "file")
            resource.files << QDir::cleanPath(xmlAttribute(scanner, "href"));
        else if (name == "dependency")
            resource.dependencies << xmlAttribute(scanner, "identifierref");
        skipElement(scanner);
    }
    resource.href = own.isEmpty() ? resource.files.value(0) : QDir::cleanPath(own);
    return resource;
}

// Canvas writes each quiz twice, for Common Cartridge and in full in non_cc_assessments/; the full one
// is read, and its question banks are only there.
bool isCanvasFullQti(const QString& file)
{
    return file.startsWith("non_cc_assessments/") && file.endsWith(".qti");
}

// The QTI 1.2 files of a package, each with the manifest line that names it: Canvas (a quiz's
// imsqti_xmlv1p2 resource, or its full copy in non_cc_assessments/ in place of the cartridge's),
// Respondus (imsqti_xmlv1p2) and Blackboard (assessment/x-bb-qti-test and -pool, in res00001.dat ...).
// A Blackboard survey has no right answers: it is named as skipped.
std::vector<NamedAt> qti12Files(const std::vector<Resource>& resources, const SourcePictures& package,
                                ImportResult& result)
{
    QHash<QString, const Resource*> byIdentifier;
    for (const Resource& resource : resources)
        byIdentifier.insert(resource.identifier, &resource);
    std::vector<NamedAt> files;
    QSet<QString> taken;
    auto take = [&](const QString& file, int line, const QString& pictures = QString()) {
        if (!file.isEmpty() && !taken.contains(file)) {
            taken.insert(file);
            files.push_back({file, ManifestName, line, pictures});
        }
    };
    for (const Resource& resource : resources) {
        if (resource.type == "assessment/x-bb-qti-survey") {
            result.skip(
                resource.line,
                QString("%1: %2 is a survey: its questions have no right answers").arg(ManifestName, resource.href));
        } else if (resource.type.startsWith("assessment/x-bb-qti")) {
            take(resource.href, resource.line, resource.base == "." ? QString() : resource.base);
        } else if (resource.type.startsWith("imsqti_xmlv1p2")) {
            QString full;
            for (const QString& dependency : resource.dependencies)
                if (const Resource* meta = byIdentifier.value(dependency))
                    for (const QString& file : meta->files)
                        if (isCanvasFullQti(file))
                            full = file;
            // A cartridge that lists the full copy without holding it still has the other.
            bool absent = false;
            QString problem;
            if (!full.isEmpty() && !package.readFile(full, "assessment", &problem, &absent) && absent)
                full.clear();
            take(full.isEmpty() ? resource.href : full, resource.line);
        } else {
            for (const QString& file : resource.files)
                if (isCanvasFullQti(file))
                    take(file, resource.line);
        }
    }
    return files;
}

// The manifest the scanner stands on.
void readManifest(XmlScanner& scanner, const SourcePictures& files, ImportResult& result)
{
    const int manifestLine = scanner.lineNumber();
    std::vector<Resource> resources;
    while (nextChildElement(scanner)) {
        if (localName(scanner.name()) != "resources") {
            skipElement(scanner);
            continue;
        }
        while (nextChildElement(scanner)) {
            if (localName(scanner.name()) == "resource")
                resources.push_back(readResource(scanner));
            else
                skipElement(scanner);
        }
    }
    if (scanner.failed()) {
        result.skip(scanner.lineNumber(),
                    QString("the manifest's XML is broken here (%1); nothing is read").arg(scanner.errorString()));
        return;
    }
    std::vector<NamedAt> items;
    // The items the test names, for a package whose manifest lists only the test.
    std::vector<NamedAt> testItems;
    QHash<QString, QStringList> sections;
    for (const Resource& resource : resources) {
        if (resource.type.startsWith("imsqti_item_xmlv2p")) {
            items.push_back({resource.href, ManifestName, resource.line, QString()});
        } else if (resource.type.startsWith("imsqti_test_xmlv2p")) {
            QString problem;
            if (const std::optional<QByteArray> test = files.readFile(resource.href, "test", &problem)) {
                const QString folder = QFileInfo(resource.href).path();
                sections.insert(
                    testSections(*test, folder == "." ? QString() : folder, &problem, &testItems, resource.href));
            }
            if (!problem.isEmpty())
                result.remark(resource.line, ManifestName + ": " + problem + "; its sections are not read");
        }
    }
    if (items.empty())
        items = std::move(testItems);
    const size_t skippedBefore = result.skipped.size();
    const std::vector<NamedAt> qti12 = qti12Files(resources, files, result);
    const auto qti3 = std::find_if(resources.begin(), resources.end(),
                                   [](const Resource& r) { return r.type.startsWith("imsqti_item_xmlv3"); });
    if (items.empty() && qti12.empty() && qti3 != resources.end())
        result.skip(qti3->line,
                    QString("this is a QTI 3.0 package (%1 resources); QTI 2.1 and 1.2 are read").arg(qti3->type));
    else if (items.empty() && qti12.empty() && result.skipped.size() == skippedBefore)
        result.skip(manifestLine, "the manifest lists no QTI items (QTI 2 items or QTI 1.2 assessments)");
    // A file that is not there is named at the line of the file that names it.
    auto read = [&](const NamedAt& file, const QString& what) -> std::optional<QByteArray> {
        QString problem;
        std::optional<QByteArray> bytes = files.readFile(file.href, what, &problem);
        if (!bytes)
            result.skip(file.line, file.namedIn + ": " + problem);
        return bytes;
    };
    auto folderOf = [&](const QString& href) {
        const QString folder = QFileInfo(href).path();
        return files.below(folder == "." ? QString() : folder);
    };
    auto picturesOf = [&](const NamedAt& file) {
        return file.pictures.isEmpty() ? folderOf(file.href) : files.below(file.pictures);
    };
    for (const NamedAt& file : items)
        if (const std::optional<QByteArray> item = read(file, "item"))
            takeItemFile(*item, folderOf(file.href), sections.value(file.href), file.href, result);
    for (const NamedAt& file : qti12)
        if (const std::optional<QByteArray> assessment = read(file, "assessment"))
            readQti12File(*assessment, picturesOf(file), file.href, result);
}

// A content package as a zip: the manifest at its root names the rest, all read from the package.
ImportResult readPackage(const QByteArray& bytes)
{
    const auto package = std::make_shared<const ZipArchive>(bytes);
    if (!package->problem().isEmpty())
        throw VeldraError(QString("The package is refused: %1.").arg(package->problem()));
    const SourcePictures files(package);
    QString problem;
    const std::optional<QByteArray> manifest = files.readFile(ManifestName, "manifest", &problem);
    if (!manifest)
        throw VeldraError(QString("The zip archive is no QTI content package: %1.").arg(problem));
    ImportResult result;
    const std::optional<QByteArray> utf8 = xmlDocument(*manifest, &problem);
    if (!utf8)
        throw VeldraError(QString("The package's manifest is not XML this program reads: %1.").arg(problem));
    XmlScanner scanner(*utf8);
    if (atFirstElement(scanner, result, ManifestName))
        readManifest(scanner, files, result);
    return result;
}

// --- QTI 1.2 ---

QString plainOfMaterial(const Node& material, LinkedMedia& media)
{
    QString html;
    for (const Node* c = material.firstChild(); c; c = c->nextSibling()) {
        if (c->name() == "mattext") {
            const QString type = xmlText(c->attribute("texttype"));
            html += type.contains("html") ? xmlText(c->text()) : plainToHtml(xmlText(c->text()));
        } else if (c->name() == "matimage") {
            media.images << xmlText(c->attribute("uri"));
        } else if (c->name() == "matbreak") {
            html += "<br>";
        } else if (c->name() == "mat_extension") {
            // Blackboard's text: HTML (or plain text) in <mat_formattedtext>.
            for (const Node* text : c->childrenNamed("mat_formattedtext"))
                html += xmlText(text->attribute("type")).compare("PLAIN_TEXT", Qt::CaseInsensitive) == 0
                            ? plainToHtml(xmlText(text->text()))
                            : xmlText(text->text());
        } else if (c->name() == "matvideo" || c->name() == "mataudio" || c->name() == "matapplet" ||
                   c->name() == "matapplication") {
            const QString uri = xmlText(c->attribute("uri"));
            const QString what = c->name() == "matvideo"   ? "a video"
                                 : c->name() == "mataudio" ? "a sound"
                                                           : "an applet";
            media.unshown << (uri.isEmpty() ? what : what + " (" + uri + ")");
        }
    }
    return media.add(htmlToPlain(html)).trimmed();
}

// Blackboard's flows of the answers (a matching's left and right texts), apart from the question's.
bool isAnswerFlow(const Node& node)
{
    return node.name() == "flow" &&
           (node.attribute("class") == "RESPONSE_BLOCK" || node.attribute("class") == "RIGHT_MATCH_BLOCK");
}

// The materials under node, in order, passing over the response elements and the answers' flows.
void collectMaterial(const Node& node, QStringList& texts, LinkedMedia& media)
{
    for (const Node* c = node.firstChild(); c; c = c->nextSibling()) {
        if (c->name() == "material")
            texts << plainOfMaterial(*c, media);
        else if (!c->name().startsWith("response_") && !isAnswerFlow(*c))
            collectMaterial(*c, texts, media);
    }
}

// The materials under node as one text.
QString materialText(const Node& node, LinkedMedia& media)
{
    QStringList texts;
    collectMaterial(node, texts, media);
    texts.removeAll(QString());
    return texts.join('\n');
}

const Node* findFirst(const Node& node, QByteArrayView name)
{
    for (const Node* c = node.firstChild(); c; c = c->nextSibling()) {
        if (c->name() == name)
            return c;
        if (const Node* found = findFirst(*c, name))
            return found;
    }
    return nullptr;
}

// The answers a condition asks for, those under <not> left out.
void wantedAnswers(const Node& node, bool negated, QStringList& wanted)
{
    for (const Node* c = node.firstChild(); c; c = c->nextSibling()) {
        if (c->name() == "varequal" && !negated)
            wanted << xmlText(c->text()).trimmed();
        else if (c->name() != "varequal")
            wantedAnswers(*c, negated != (c->name() == "not"), wanted);
    }
}

QString metadata(const Node& item, const QString& label)
{
    if (const Node* meta = findFirst(item, "qtimetadata"))
        for (const Node* field : meta->childrenNamed("qtimetadatafield"))
            if (xmlText(field->textAt("fieldlabel")).trimmed() == label)
                return xmlText(field->textAt("fieldentry")).trimmed();
    return QString();
}

// Canvas's feedback on the whole question, its explanation.
QString generalFeedback(const Node& item, LinkedMedia& media)
{
    QString explanation;
    for (const Node* feedback : item.childrenNamed("itemfeedback"))
        if (feedback->attribute("ident") == "general_fb")
            explanation = materialText(*feedback, media);
    return explanation;
}

// A question of another kind than choice: its text, and its key from its conditions.
void takeKeyItem12(const Node& item, int line, ItemKind kind, const QStringList& category, const SourcePictures& files,
                   ImportResult& result)
{
    ImportedQuestion q;
    q.line = line;
    q.category = category;
    LinkedMedia media;
    if (const Node* presentation = item.child("presentation"))
        q.text = materialText(*presentation, media);
    QString problem;
    const std::optional<ItemKey> key = qti12Key(
        kind, item, [&](const Node& node) { return materialText(node, media); }, &problem);
    if (!key) {
        result.skip(line, problem);
        return;
    }
    q.key = *key;
    q.explanation = generalFeedback(item, media);
    takeWithMedia(q, media, files, result);
}

void takeItem12(const XmlElement& element, const QStringList& category, const SourcePictures& files,
                ImportResult& result)
{
    const Node& item = element.root();
    const int line = element.line();
    // Canvas's full export names the kind in question_type, a Common Cartridge in cc_profile.
    QString canvasType = metadata(item, "question_type");
    if (canvasType.isEmpty())
        canvasType = metadata(item, "cc_profile");
    // Blackboard names the kind in an element of the item's metadata, or as a metadata field.
    QString blackboardType = metadata(item, "bbmd_questiontype");
    if (const Node* kind = blackboardType.isEmpty() ? findFirst(item, "bbmd_questiontype") : nullptr)
        blackboardType = xmlText(kind->text()).trimmed();
    const QString type = canvasType.isEmpty() ? blackboardType : canvasType;
    QString problem;
    std::optional<ItemKind> kind = qti12Kind(type, &problem);
    if (!kind) {
        result.skip(line, problem);
        return;
    }
    if (const Node* presentation = item.child("presentation"); type.isEmpty() && presentation)
        kind = qti12KindOfResponse(*presentation);
    if (*kind != ItemKind::Choice) {
        takeKeyItem12(item, line, *kind, category, files, result);
        return;
    }
    const Node* presentation = item.child("presentation");
    const Node* lid = presentation ? findFirst(*presentation, "response_lid") : nullptr;
    if (!presentation || !lid) {
        result.skip(line, "has neither choices (response_lid) nor an answer to type (response_str)");
        return;
    }
    // A Canvas "fill in multiple blanks" item that lost its type: a choice list per blank.
    const std::vector<const Node*> blanks = presentation->descendantsNamed("response_lid");
    if (blanks.size() > 1) {
        result.skip(line, QString("has several blanks (%1 choice lists): a question here has one").arg(blanks.size()));
        return;
    }
    ImportedQuestion q;
    q.line = line;
    q.category = category;
    LinkedMedia media;
    QStringList texts;
    collectMaterial(*presentation, texts, media);
    texts.removeAll(QString());
    q.text = texts.join('\n');
    const std::vector<const Node*> labels = lid->descendantsNamed("response_label");
    if (int(labels.size()) > MaxAnswers) {
        result.skip(line, tooManyAnswers(qsizetype(labels.size())));
        return;
    }
    QStringList wanted;
    // The feedback a condition on one answer alone shows (Canvas's "<answer>_fb", Blackboard's feedback
    // named as the answer), by the answer's ident.
    QHash<QString, QString> answerFeedback;
    static const QStringList OverallFeedback{"correct_fb", "general_incorrect_fb", "general_fb", "correct",
                                             "incorrect"};
    if (const Node* processing = item.child("resprocessing"))
        for (const Node* condition : processing->childrenNamed("respcondition")) {
            bool scores = xmlText(condition->attribute("title")).compare("correct", Qt::CaseInsensitive) == 0;
            for (const Node* set : condition->childrenNamed("setvar"))
                scores = scores || xmlText(set->text()).trimmed().toDouble() > 0;
            const Node* conditionVar = condition->child("conditionvar");
            if (scores && conditionVar)
                wantedAnswers(*conditionVar, false, wanted);
            QStringList answers;
            if (conditionVar)
                wantedAnswers(*conditionVar, false, answers);
            if (answers.size() != 1)
                continue;
            for (const Node* display : condition->childrenNamed("displayfeedback")) {
                const QString link = xmlText(display->attribute("linkrefid")).trimmed();
                if (!link.isEmpty() && !OverallFeedback.contains(link, Qt::CaseInsensitive) &&
                    !answerFeedback.contains(answers.first().toLower()))
                    answerFeedback.insert(answers.first().toLower(), link);
            }
        }
    const auto feedbackText = [&](const QString& ident) {
        QStringList texts;
        for (const Node* feedback : item.childrenNamed("itemfeedback"))
            if (xmlText(feedback->attribute("ident")) == ident)
                collectMaterial(*feedback, texts, media);
        texts.removeAll(QString());
        return texts.join('\n');
    };
    // QTI 1.2 compares without regard to case unless a condition says otherwise (Blackboard's
    // true/false keys are "true" and "false" against labels of any case).
    for (size_t i = 0; i < labels.size(); ++i) {
        QStringList answerTexts;
        collectMaterial(*labels[i], answerTexts, media);
        q.answers << answerTexts.join('\n');
        const QString ident = xmlText(labels[i]->attribute("ident"));
        q.keys[i] = wanted.contains(ident, Qt::CaseInsensitive);
        const QString link = answerFeedback.value(ident.toLower());
        q.feedback << (link.isEmpty() ? QString() : feedbackText(link));
    }
    if (type == "True/False" || type == "true_false_question" || type == "cc.true_false.v0p1") {
        QStringList lower;
        for (const QString& a : q.answers)
            lower << a.trimmed().toLower();
        if (lower == QStringList{"true", "false"})
            q.answers = QStringList{"True", "False"};
    }
    q.multiple = xmlText(lid->attribute("rcardinality")).compare("Multiple", Qt::CaseInsensitive) == 0 ||
                 type == "multiple_answers_question" || type == "Multiple Answer" ||
                 type == "cc.multiple_response.v0p1";
    q.explanation = generalFeedback(item, media);
    takeWithMedia(q, media, files, result);
}

// The items inside the element the scanner stands on (the document's, an assessment, a section or an
// object bank), read one at a time.
void readItems12(XmlScanner& scanner, QStringList category, const SourcePictures& files, XmlElement& item,
                 ImportResult& result)
{
    while (nextChildElement(scanner)) {
        const QByteArrayView name = localName(scanner.name());
        if (name == "item") {
            if (!item.read(scanner))
                return;
            takeItem12(item, category, files, result);
        } else if (name == "assessment" || name == "section" || name == "objectbank") {
            QStringList inner = category;
            const QString title = xmlAttribute(scanner, "title").trimmed();
            if (!title.isEmpty())
                inner << title;
            readItems12(scanner, inner, files, item, result);
        } else if (name == "qtimetadata") {
            // Canvas names a question bank in its metadata rather than by a title.
            if (!item.read(scanner))
                return;
            for (const Node* field : item.root().childrenNamed("qtimetadatafield"))
                if (xmlText(field->textAt("fieldlabel")).trimmed() == "bank_title")
                    category << xmlText(field->textAt("fieldentry")).trimmed();
        } else {
            skipElement(scanner);
        }
    }
}

// The questestinterop the scanner stands on.
void readQuestestinterop(XmlScanner& scanner, const SourcePictures& files, ImportResult& result)
{
    XmlElement item;
    readItems12(scanner, QStringList(), files, item, result);
    if (scanner.failed())
        result.skip(scanner.lineNumber(),
                    QString("the XML is broken here (%1); nothing after it is read").arg(scanner.errorString()));
}

// A QTI 1.2 file of a package.
void readQti12File(const QByteArray& bytes, const SourcePictures& files, const QString& where, ImportResult& result)
{
    const NamedFile named(result, where);
    QString problem;
    const std::optional<QByteArray> utf8 = xmlDocument(bytes, &problem);
    if (!utf8) {
        result.skip(1, "not XML this program reads: " + problem);
        return;
    }
    XmlScanner scanner(*utf8);
    if (!atFirstElement(scanner, result, QString()))
        return;
    if (localName(scanner.name()) == "questestinterop")
        readQuestestinterop(scanner, files, result);
    else
        result.skip(scanner.lineNumber(),
                    QString("holds <%1>, not QTI 1.2 questestinterop").arg(xmlText(scanner.name())));
}

} // namespace

ImportResult readQti(const QByteArray& bytes, const SourcePictures& files)
{
    if (looksLikeZip(bytes))
        return readPackage(bytes);
    ImportResult result;
    QString problem;
    const std::optional<QByteArray> utf8 = xmlDocument(bytes, &problem);
    if (!utf8) {
        result.skip(1, QString("not XML this program reads: %1").arg(problem));
        return result;
    }
    XmlScanner scanner(*utf8);
    if (!atFirstElement(scanner, result, QString()))
        return result;
    const QByteArrayView root = localName(scanner.name());
    const QByteArrayView prefix = scanner.name().first(scanner.name().size() - root.size());
    const QByteArray namespaceAttribute =
        prefix.isEmpty() ? QByteArray("xmlns") : "xmlns:" + prefix.chopped(1).toByteArray();
    const auto ns = std::find_if(scanner.attributes().begin(), scanner.attributes().end(),
                                 [&](const XmlScanner::Attribute& a) { return a.name == namespaceAttribute; });
    const bool qti3 = root.startsWith("qti-") || (ns != scanner.attributes().end() && ns->value.contains("v3p"));
    const int line = scanner.lineNumber();
    if (qti3) {
        result.skip(line, QString("this is QTI 3.0 (<%1>); QTI 2.1 and 1.2 are read").arg(xmlText(root)));
    } else if (root == "assessmentItem") {
        takeItem21(scanner, files, QStringList(), QString(), result);
    } else if (root == "manifest") {
        readManifest(scanner, files, result);
    } else if (root == "questestinterop") {
        readQuestestinterop(scanner, files, result);
    } else {
        result.skip(line, QString("holds <%1>, which is no QTI this program reads").arg(xmlText(root)));
    }
    return result;
}
