/*
 * Reads a Moodle XML quiz. readMoodleXml checks that the bytes are XML with a <quiz> root, then
 * reads its top-level elements one at a time. A category question sets the current category path,
 * decoded through a small cache. Every other <question> goes to QuestionReader::read with that
 * path. read builds an ImportedQuestion by type, with texts read through plainOf, which collects
 * linked media. string marks bytes that are not UTF-8. read then resolves pictures and either
 * takes the question with its notes or skips it. All of it goes into one ImportResult, which may
 * hand questions to a receiver.
 */
#include "formats/MoodleXmlReader.h"

#include "formats/CategoryPath.h"
#include "formats/HtmlText.h"
#include "formats/KeyFormats.h"
#include "formats/LinkedPictures.h"
#include "formats/XmlElement.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <array>

namespace {

using Node = XmlElement::Node;

const QString PluginFile = "@@PLUGINFILE@@/";

class QuestionReader {
public:
    // The result and the pictures are held by reference and must outlive the reader.
    QuestionReader(ImportResult& result, const SourcePictures& pictures) : result_(result), pictures_(pictures) {}

    void read(const XmlElement& question, const QStringList& category);
    // The text as a string; a question with bytes that are not UTF-8 is skipped once it is read.

private:
    // Bytes that are not UTF-8 give an empty text rather than stopping, so the helpers finish and
    // read then skips the whole question.
    QString string(QByteArrayView utf8);
    QString plainOf(const Node* node, LinkedMedia& media);
    bool choices(const Node& question, int line, ImportedQuestion& q, LinkedMedia& media);
    bool trueFalse(const Node& question, int line, ImportedQuestion& q, LinkedMedia& media);
    bool shortAnswer(const Node& question, int line, ImportedQuestion& q);
    bool numerical(const Node& question, int line, ImportedQuestion& q);
    bool matching(const Node& question, ImportedQuestion& q, LinkedMedia& media);
    bool ordering(const Node& question, ImportedQuestion& q, LinkedMedia& media);
    // The answers of full credit, by their texts as written (short-answer and numerical answers are
    // plain text in Moodle); those of partial credit and feedback left out are noted.
    std::vector<const Node*> fullCreditAnswers(const Node& question, ItemKind kind);
    bool addPictures(const Node& question, int line, const QStringList& images, ImportedQuestion& q,
                     QStringList* missing);

    // words_ names the skipped question, once its text has been read.
    void skip(int line, const QString& reason) { result_.skip(line, reason, words_); }

    ImportResult& result_;
    const SourcePictures& pictures_;
    bool notUtf8_ = false;
    // Filled by fullCreditAnswers and numerical, and turned into remarks only when the question is
    // taken.
    QStringList notes_; // remarks on the question, made once it is taken
    QString words_; // the question's text, which names it when it is skipped
};

QString QuestionReader::string(QByteArrayView utf8)
{
    std::optional<QString> text = utf8String(utf8);
    if (!text)
        notUtf8_ = true;
    return text.value_or(QString());
}

// The plain text of a text-holding element (questiontext, answer, ...) in its format; what it links
// to is added to media.
QString QuestionReader::plainOf(const Node* node, LinkedMedia& media)
{
    // A missing element such as an absent generalfeedback reads as empty text.
    if (!node)
        return QString();
    const QByteArrayView format = node->attribute("format");
    const QString text = string(node->textAt("text"));
    // Most answers' feedback is an empty element.
    if (text.isEmpty())
        return QString();
    // Markdown is kept as written, only trimmed; it is not rendered.
    if (format == "plain_text" || format == "markdown")
        return text.trimmed();
    // Moodle's auto-format turns line breaks into <br> before it reads the HTML.
    return media.add(htmlToPlain(format == "html" ? text : QString(text).replace('\n', "<br>"))).trimmed();
}

void QuestionReader::read(const XmlElement& element, const QStringList& category)
{
    const Node& question = element.root();
    const int line = element.line();
    // One reader serves every question of the file, so its per-question state is cleared first.
    notUtf8_ = false;
    words_.clear();
    notes_.clear();
    const QByteArrayView type = question.attribute("type");
    // "multichoiceset" is the all-or-nothing multiple response of a common plugin.
    static const QByteArrayView Taken[] = {"multichoice", "truefalse", "multichoiceset", "shortanswer",
                                           "numerical",   "matching",  "ordering"};
    // A type not taken still has its text read, so that its skip names the question.
    if (std::find(std::begin(Taken), std::end(Taken), type) == std::end(Taken)) {
        LinkedMedia media;
        words_ = plainOf(question.child("questiontext"), media);
        if (type.isEmpty())
            skip(line, "the question has no type");
        else if (type == "multianswer")
            skip(line, clozeNotTaken());
        else if (type == "essay")
            skip(line, "is an essay question: there is nothing to grade");
        else if (type == "description")
            skip(line, "is a description, not a question");
        else
            skip(line, QString("is %1 question: only choice, short-answer, numerical, matching and ordering "
                               "questions are taken")
                           .arg(withArticle(string(type))));
        return;
    }
    ImportedQuestion q;
    q.line = line;
    q.category = category;
    LinkedMedia media;
    // The question text and general feedback are read before the type's parts; words_ is set here
    // so that later skips name the question.
    q.text = plainOf(question.child("questiontext"), media);
    words_ = q.text;
    q.explanation = plainOf(question.child("generalfeedback"), media);
    // Any type in Taken not tested below, multichoice and multichoiceset, goes to choices.
    bool ok = false;
    if (type == "truefalse")
        ok = trueFalse(question, line, q, media);
    else if (type == "shortanswer")
        ok = shortAnswer(question, line, q);
    else if (type == "numerical")
        ok = numerical(question, line, q);
    else if (type == "matching")
        ok = matching(question, q, media);
    else if (type == "ordering")
        ok = ordering(question, q, media);
    else
        ok = choices(question, line, q, media);
    QStringList missing;
    // Checked after the type's helper, since any text read there may have set notUtf8_. Pictures
    // are resolved only for a question its helper accepted.
    if (notUtf8_)
        skip(line, "the question holds bytes that are not UTF-8");
    else if (ok && addPictures(question, line, media.images, q, &missing))
        takeWithRemarks(std::move(q), missing, media.unshown, result_, notes_);
}

double fractionOf(const Node* answer)
{
    // Mostly a whole number ("100", "0", "-50"), read here without the general parser.
    const QByteArrayView text = answer->attribute("fraction");
    const QByteArrayView digits = text.startsWith('-') ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return text.toDouble();
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return text.startsWith('-') ? -value : value;
}

bool QuestionReader::choices(const Node& question, int line, ImportedQuestion& q, LinkedMedia& media)
{
    const std::vector<const Node*> answers = question.childrenNamed("answer");
    // Refused before fractions, which holds MaxAnswers entries, is indexed by answer.
    if (int(answers.size()) > MaxAnswers) {
        skip(line, tooManyAnswers(qsizetype(answers.size())));
        return false;
    }
    const QByteArrayView single = question.textAt("single").trimmed();
    // Multiple response comes from the plugin's type, or from <single> reading "false" or "0".
    q.multiple = question.attribute("type") == "multichoiceset" || single.compare("false", Qt::CaseInsensitive) == 0 ||
                 single == "0";
    std::array<double, MaxAnswers> fractions{};
    for (size_t i = 0; i < answers.size(); ++i)
        fractions[i] = fractionOf(answers[i]);
    // Unused slots stay 0 and best is at least 0. With fractions 100, 0 and -50 on a
    // single-response item, only a is a key. With 50, 50 and 0, best is 50 and both a and b become
    // keys.
    const double best = std::max(0.0, *std::max_element(fractions.begin(), fractions.end()));
    q.answers.reserve(qsizetype(answers.size()));
    q.feedback.reserve(qsizetype(answers.size()));
    for (size_t i = 0; i < answers.size(); ++i) {
        q.answers << plainOf(answers[i], media);
        q.feedback << plainOf(answers[i]->child("feedback"), media);
        // One key for a single-response item: the answer with the full mark; partial credit is no key here.
        q.keys[i] = q.multiple ? fractions[i] > 0 : fractions[i] > 0 && fractions[i] == best;
    }
    return true;
}

bool QuestionReader::trueFalse(const Node& question, int line, ImportedQuestion& q, LinkedMedia& media)
{
    // The answers are fixed as True then False, so "true" is index 0 whatever order the file
    // gives.
    q.answers = QStringList{"True", "False"};
    q.feedback = QStringList{QString(), QString()};
    for (const Node* a : question.childrenNamed("answer")) {
        const QString text = plainOf(a, media).toLower();
        // The text is lowercased first, so "True" is read as true.
        if (text != "true" && text != "false") {
            skip(line, QString("a true/false answer reads \"%1\", not true or false").arg(text));
            return false;
        }
        const int answer = text == "true" ? 0 : 1;
        // A positive fraction marks the key. A repeated answer overwrites the feedback of an
        // earlier one.
        if (fractionOf(a) > 0)
            q.keys[answer] = true;
        q.feedback[answer] = plainOf(a->child("feedback"), media);
    }
    // Two keys are refused here; a question with no key is not refused here.
    if (q.keyCount() > 1) {
        skip(line, "both true and false are marked right");
        return false;
    }
    return true;
}

// Moodle's fractions are per cent, written as "100" or "100.0000000".
bool isFullCredit(double fraction)
{
    // The 1e-6 margin lets a written "99.9999999" count as full credit.
    return fraction >= 100 - 1e-6;
}

std::vector<const Node*> QuestionReader::fullCreditAnswers(const Node& question, ItemKind kind)
{
    std::vector<const Node*> full;
    qsizetype partial = 0;
    bool feedback = false;
    // Fractions of zero or below count as neither full nor partial credit.
    for (const Node* a : question.childrenNamed("answer")) {
        const double fraction = fractionOf(a);
        if (isFullCredit(fraction))
            full.push_back(a);
        else if (fraction > 0)
            ++partial;
        // Feedback on any answer counts, of full credit or not.
        feedback = feedback || !a->textAt("feedback/text").trimmed().isEmpty();
    }
    if (partial > 0)
        notes_ << partialCreditLeftOut(partial);
    if (feedback)
        notes_ << feedbackLeftOut(kind);
    return full;
}

bool QuestionReader::shortAnswer(const Node& question, int line, ImportedQuestion& q)
{
    q.key.kind = ItemKind::ShortAnswer;
    const QByteArrayView useCase = question.textAt("usecase").trimmed();
    // Case matters only for a usecase of "1" or "true", any case.
    q.key.caseSensitive = useCase == "1" || useCase.compare("true", Qt::CaseInsensitive) == 0;
    for (const Node* a : fullCreditAnswers(question, q.key.kind))
        q.key.accepted << string(a->textAt("text")).trimmed();
    if (q.key.accepted.isEmpty()) {
        skip(line, noFullCreditAnswer(q.key.kind));
        return false;
    }
    return true;
}

// The values of full credit with their tolerances. Units are not asked for: the number is graded in
// the question's first unit, the one of multiplier 1, and the report says so.
bool QuestionReader::numerical(const Node& question, int line, ImportedQuestion& q)
{
    q.key.kind = ItemKind::Numerical;
    for (const Node* a : fullCreditAnswers(question, q.key.kind)) {
        const QString text = string(a->textAt("text")).trimmed();
        // "*" in Moodle accepts any number, which a value and tolerance cannot express.
        if (text == "*") {
            skip(line, "is a numerical question whose answer of full credit is any number (\"*\")");
            return false;
        }
        const std::optional<double> value = fileNumber(text);
        const QString toleranceText = string(a->textAt("tolerance")).trimmed();
        // An empty tolerance means 0; a negative one is refused below.
        const std::optional<double> tolerance = toleranceText.isEmpty() ? 0.0 : fileNumber(toleranceText);
        if (!value || !tolerance || *tolerance < 0) {
            // The message names the value when it is not a number, and otherwise the tolerance.
            skip(line, !value ? QString("the numerical answer \"%1\" is not a number").arg(text)
                              : QString("the tolerance \"%1\" is not a number of 0 or more").arg(toleranceText));
            return false;
        }
        q.key.values.push_back({*value, *tolerance});
    }
    if (q.key.values.empty()) {
        skip(line, noFullCreditAnswer(q.key.kind));
        return false;
    }
    QStringList units;
    // The note names the first unit with a non-empty name, whatever its multiplier.
    if (const Node* list = question.child("units"))
        for (const Node* unit : list->childrenNamed("unit"))
            if (const QString name = string(unit->textAt("unit_name")).trimmed(); !name.isEmpty())
                units << name;
    if (!units.isEmpty())
        notes_ << QString("units are not asked for: the number alone is graded, in %1").arg(units.first());
    return true;
}

// Each subquestion's text with its answer; a subquestion without text gives a right text that matches
// no left one.
bool QuestionReader::matching(const Node& question, ImportedQuestion& q, LinkedMedia& media)
{
    q.key.kind = ItemKind::Matching;
    for (const Node* sub : question.childrenNamed("subquestion")) {
        // The left text goes through plainOf, so its HTML and pictures are read; the right text is
        // plain.
        const QString left = plainOf(sub, media);
        const QString right = string(sub->textAt("answer/text")).trimmed();
        if (left.isEmpty() && right.isEmpty())
            continue; // a blank row of Moodle's form
        if (left.isEmpty())
            q.key.extraRights << right;
        else
            q.key.pairs.push_back({left, right});
    }
    // Always accepts; an empty key is left to questionProblem's keyProblem.
    return true;
}

// The ordering plugin's answers stand in their right order.
bool QuestionReader::ordering(const Node& question, ImportedQuestion& q, LinkedMedia& media)
{
    q.key.kind = ItemKind::Ordering;
    for (const Node* a : question.childrenNamed("answer"))
        if (const QString text = plainOf(a, media); !text.isEmpty())
            q.key.order << text;
    return true;
}

QString notBase64(const QString& picture)
{
    return QString("the picture \"%1\" is not valid base64").arg(picture);
}

// Every <file> of the question, wherever it sits (question text, feedback, answers).
void collectFiles(const Node& node, std::vector<const Node*>& files)
{
    for (const Node* c = node.firstChild(); c; c = c->nextSibling()) {
        if (c->name() == "file")
            files.push_back(c);
        else
            collectFiles(*c, files);
    }
}

bool QuestionReader::addPictures(const Node& question, int line, const QStringList& images, ImportedQuestion& q,
                                 QStringList* missing)
{
    std::vector<const Node*> files;
    if (!images.isEmpty())
        collectFiles(question, files);
    // A @@PLUGINFILE@@ link names a <file> of the question; a question whose <file> the export left
    // behind comes without it, and says so.
    auto find = [&](const QString& source) {
        // A data: URL is passed on as it is. Any other source is percent-decoded to a file name
        // first, so "my%20pic.png" is looked for as "my pic.png".
        if (!source.startsWith(PluginFile))
            return linkedPicture(pictures_,
                                 source.startsWith("data:") ? source : QUrl::fromPercentEncoding(source.toUtf8()));
        LinkedPicture linked;
        const QString name = QUrl::fromPercentEncoding(source.mid(PluginFile.size()).toUtf8());
        const auto file = std::find_if(files.begin(), files.end(), [&](const Node* f) {
            const QString path = string(f->attribute("path"));
            const QString fileName = string(f->attribute("name"));
            // A path of "" or "/" adds nothing, and any other path loses its leading "/". Path
            // "/sub/" with name "a.png" gives "sub/a.png", and the bare file name also matches.
            const QString full = (path.isEmpty() || path == "/" ? QString() : path.mid(1)) + fileName;
            return full == name || fileName == name;
        });
        if (file == files.end())
            linked.missing = name;
        else if (const std::optional<QByteArray> bytes = base64Bytes((*file)->text()))
            linked.picture = ImportedPicture{QFileInfo(name).fileName(), *bytes};
        else
            linked.problem = notBase64(name);
        return linked;
    };
    // The linked pictures are added first, so the old single image comes after them.
    if (const QString problem = addLinkedPictures(images, find, q, missing); !problem.isEmpty()) {
        skip(line, problem);
        return false;
    }
    // Moodle before 2.0 gave a question one picture of its own.
    const QString oldImage = string(question.textAt("image")).trimmed();
    const QByteArrayView oldData = question.textAt("image_base64");
    // Inline data takes precedence over a path; without a name it is called "image.png".
    if (!oldData.trimmed().isEmpty()) {
        const QString name = oldImage.isEmpty() ? QString("image.png") : QFileInfo(oldImage).fileName();
        const std::optional<QByteArray> bytes = base64Bytes(oldData);
        if (!bytes) {
            skip(line, notBase64(name));
            return false;
        }
        q.pictures.push_back({name, *bytes});
    } else if (!oldImage.isEmpty()) {
        QString problem;
        // Unlike linkedPicture, no absent flag is asked for, so any failed read skips the question
        // with the problem read gives.
        const std::optional<ImportedPicture> picture = pictures_.read(oldImage, &problem);
        if (!picture) {
            skip(line, problem);
            return false;
        }
        q.pictures.push_back(*picture);
    }
    return true;
}

// The categories met so far by their text as written: an export names the same few again and again.
class KnownCategories {
public:
    // The category's path, or nullopt when its text is not UTF-8.
    std::optional<QStringList> path(QByteArrayView text)
    {
        // Compared by raw bytes, so a path is decoded only the first time its text is met.
        for (const auto& [written, path] : known_)
            if (written == text)
                return path;
        // Text that is not UTF-8 gives none and is not cached.
        const std::optional<QString> decoded = utf8String(text);
        if (!decoded)
            return std::nullopt;
        const QStringList parts = categoryPath(*decoded);
        // At most MaxKnown paths are cached; later ones are decoded each time and still returned.
        if (known_.size() < MaxKnown)
            known_.emplace_back(text.toByteArray(), parts);
        return parts;
    }

private:
    static constexpr size_t MaxKnown = 64;
    std::vector<std::pair<QByteArray, QStringList>> known_;
};

} // namespace

ImportResult readMoodleXml(const QByteArray& bytes, const SourcePictures& pictures, const QuestionReceiver& receiver)
{
    ImportResult result;
    // Set before any question is read, so take can hand every question on.
    result.receiver = receiver;
    QString problem;
    const std::optional<QByteArray> utf8 = xmlAsUtf8(bytes, &problem);
    if (!utf8) {
        result.skip(1, QString("not XML this program reads: %1").arg(problem));
        return result;
    }
    XmlScanner scanner(*utf8);
    // The first token must be the root element.
    if (scanner.next() != XmlScanner::StartElement) {
        result.skip(scanner.lineNumber(), QString("not XML: %1").arg(scanner.errorString()));
        return result;
    }
    if (scanner.name() != "quiz") {
        result.skip(scanner.lineNumber(),
                    QString("the file holds <%1>, not Moodle's <quiz>").arg(QString::fromUtf8(scanner.name())));
        return result;
    }
    QuestionReader questions(result, pictures);
    KnownCategories categories;
    QStringList category;
    XmlElement element;
    while (true) {
        const XmlScanner::Token token = scanner.next();
        // Text between elements, such as white space, is passed over.
        if (token == XmlScanner::Characters)
            continue;
        // The loop ends at the first token that is not a start element, such as the end of <quiz>
        // or an error, or when an element cannot be read.
        if (token != XmlScanner::StartElement || !element.read(scanner))
            break;
        const Node& node = element.root();
        // An element other than <question> is skipped, and reading goes on.
        if (node.name() != "question") {
            result.skip(element.line(), QString("<%1> is not a question").arg(QString::fromUtf8(node.name())));
            continue;
        }
        // A category whose text is not UTF-8 leaves the previous path in force, so the questions
        // after it stay there.
        if (node.attribute("type") == "category") {
            const std::optional<QStringList> path = categories.path(node.textAt("category/text"));
            if (path)
                category = *path;
            else
                result.skip(element.line(), "the category holds bytes that are not UTF-8");
        } else {
            questions.read(element, category);
        }
    }
    // One more token is read: Invalid means the loop stopped at broken XML, which is reported at
    // its line. The questions read before it are kept.
    if (scanner.next() == XmlScanner::Invalid)
        result.skip(scanner.lineNumber(),
                    QString("the XML is broken here (%1); nothing after it is read").arg(scanner.errorString()));
    return result;
}
