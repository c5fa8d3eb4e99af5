#include "formats/MoodleXmlReader.h"

#include "formats/CategoryPath.h"
#include "formats/HtmlText.h"
#include "formats/XmlTree.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString PluginFile = "@@PLUGINFILE@@/";

// The plain text of a text-holding element (questiontext, answer, ...) in its format; the
// pictures it shows are added to images.
QString plainOf(const XmlNode* node, QStringList& images)
{
    if (!node)
        return QString();
    const QString format = node->attribute("format");
    const QString text = node->child("text") ? node->child("text")->text : QString();
    if (format == "plain_text" || format == "markdown")
        return text.trimmed();
    // Moodle's auto-format turns line breaks into <br> before it reads the HTML.
    PlainText plain = htmlToPlain(format == "html" ? text : QString(text).replace('\n', "<br>"));
    images << plain.imageSources;
    return plain.text.trimmed();
}

class QuestionReader {
public:
    QuestionReader(ImportResult& result, const SourcePictures& pictures) : result_(result), pictures_(pictures) {}

    void read(const XmlNode& question, const QStringList& category);

private:
    bool choices(const XmlNode& question, ImportedQuestion& q, QStringList& images);
    bool trueFalse(const XmlNode& question, ImportedQuestion& q, QStringList& images);
    bool addPictures(const XmlNode& question, const QStringList& images, ImportedQuestion& q);
    std::optional<QByteArray> base64(const QString& text, const QString& name, int line);

    ImportResult& result_;
    const SourcePictures& pictures_;
};

void QuestionReader::read(const XmlNode& question, const QStringList& category)
{
    const QString type = question.attribute("type");
    if (type != "multichoice" && type != "truefalse") {
        result_.skip(question.line, type.isEmpty()
                                        ? QString("the question has no type")
                                        : QString("is a %1 question: only choice questions are taken").arg(type));
        return;
    }
    ImportedQuestion q;
    q.line = question.line;
    q.category = category;
    QStringList images;
    q.text = plainOf(question.child("questiontext"), images);
    q.explanation = plainOf(question.child("generalfeedback"), images);
    const bool ok = type == "truefalse" ? trueFalse(question, q, images) : choices(question, q, images);
    if (ok && addPictures(question, images, q))
        result_.take(q);
}

double fractionOf(const XmlNode* answer)
{
    return answer->attribute("fraction").toDouble();
}

bool QuestionReader::choices(const XmlNode& question, ImportedQuestion& q, QStringList& images)
{
    const std::vector<const XmlNode*> answers = question.childrenNamed("answer");
    if (int(answers.size()) > MaxAnswers) {
        result_.skip(question.line,
                     QString("has %1 answers; at most %2 are taken").arg(answers.size()).arg(MaxAnswers));
        return false;
    }
    const QString single = question.textAt("single").trimmed().toLower();
    q.multiple = single == "false" || single == "0";
    double best = 0;
    for (const XmlNode* a : answers)
        best = std::max(best, fractionOf(a));
    for (size_t i = 0; i < answers.size(); ++i) {
        q.answers << plainOf(answers[i], images);
        const double fraction = fractionOf(answers[i]);
        // One key for a single-response item: the answer with the full mark; partial credit is no key here.
        q.keys[i] = q.multiple ? fraction > 0 : fraction > 0 && fraction == best;
    }
    return true;
}

bool QuestionReader::trueFalse(const XmlNode& question, ImportedQuestion& q, QStringList& images)
{
    q.answers = QStringList{"True", "False"};
    for (const XmlNode* a : question.childrenNamed("answer")) {
        const QString text = plainOf(a, images).toLower();
        if (text != "true" && text != "false") {
            result_.skip(question.line, QString("a true/false answer reads \"%1\", not true or false").arg(text));
            return false;
        }
        if (fractionOf(a) > 0)
            q.keys[text == "true" ? 0 : 1] = true;
    }
    if (q.keyCount() > 1) {
        result_.skip(question.line, "both true and false are marked right");
        return false;
    }
    return true;
}

std::optional<QByteArray> QuestionReader::base64(const QString& text, const QString& name, int line)
{
    QByteArray compact = text.toLatin1();
    compact.replace(" ", "").replace("\n", "").replace("\r", "").replace("\t", "");
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        result_.skip(line, QString("the picture \"%1\" is not valid base64").arg(name));
        return std::nullopt;
    }
    return decoded.decoded;
}

// Every <file> of the question, wherever it sits (question text, feedback, answers).
void collectFiles(const XmlNode& node, std::vector<const XmlNode*>& files)
{
    for (const XmlNode& c : node.children) {
        if (c.name == "file")
            files.push_back(&c);
        else
            collectFiles(c, files);
    }
}

bool QuestionReader::addPictures(const XmlNode& question, const QStringList& images, ImportedQuestion& q)
{
    std::vector<const XmlNode*> files;
    collectFiles(question, files);
    for (const QString& source : images) {
        if (source.startsWith(PluginFile)) {
            const QString name = QUrl::fromPercentEncoding(source.mid(PluginFile.size()).toUtf8());
            const auto file = std::find_if(files.begin(), files.end(), [&](const XmlNode* f) {
                const QString path = f->attribute("path");
                const QString full = (path.isEmpty() || path == "/" ? QString() : path.mid(1)) + f->attribute("name");
                return full == name || f->attribute("name") == name;
            });
            if (file == files.end()) {
                result_.skip(question.line, QString("the picture \"%1\" is not in the file").arg(name));
                return false;
            }
            const std::optional<QByteArray> bytes = base64((*file)->text, name, question.line);
            if (!bytes)
                return false;
            q.pictures.push_back({QFileInfo(name).fileName(), *bytes});
        } else if (source.startsWith("data:") || source.contains("://")) {
            result_.remark(question.line,
                           QString("the picture \"%1\" is not in the file and is left out").arg(source.left(80)));
        } else {
            QString problem;
            const std::optional<ImportedPicture> picture =
                pictures_.read(QUrl::fromPercentEncoding(source.toUtf8()), &problem);
            if (!picture) {
                result_.skip(question.line, problem);
                return false;
            }
            q.pictures.push_back(*picture);
        }
    }
    // Moodle before 2.0 gave a question one picture of its own.
    const QString oldImage = question.textAt("image").trimmed();
    const QString oldData = question.textAt("image_base64");
    if (!oldData.trimmed().isEmpty()) {
        const QString name = oldImage.isEmpty() ? QString("image.png") : QFileInfo(oldImage).fileName();
        const std::optional<QByteArray> bytes = base64(oldData, name, question.line);
        if (!bytes)
            return false;
        q.pictures.push_back({name, *bytes});
    } else if (!oldImage.isEmpty()) {
        QString problem;
        const std::optional<ImportedPicture> picture = pictures_.read(oldImage, &problem);
        if (!picture) {
            result_.skip(question.line, problem);
            return false;
        }
        q.pictures.push_back(*picture);
    }
    return true;
}

} // namespace

ImportResult readMoodleXml(const QByteArray& bytes, const SourcePictures& pictures)
{
    ImportResult result;
    QuestionReader questions(result, pictures);
    QXmlStreamReader reader(bytes);
    if (!reader.readNextStartElement()) {
        result.skip(int(reader.lineNumber()), QString("not XML: %1").arg(reader.errorString()));
        return result;
    }
    if (reader.name() != QLatin1String("quiz")) {
        result.skip(int(reader.lineNumber()),
                    QString("the file holds <%1>, not Moodle's <quiz>").arg(reader.name().toString()));
        return result;
    }
    QStringList category;
    while (reader.readNextStartElement()) {
        const XmlNode node = readXmlNode(reader);
        if (reader.hasError())
            break;
        if (node.name != "question") {
            result.skip(node.line, QString("<%1> is not a question").arg(node.name));
            continue;
        }
        if (node.attribute("type") == "category")
            category = categoryPath(node.textAt("category/text"));
        else
            questions.read(node, category);
    }
    if (reader.hasError())
        result.skip(int(reader.lineNumber()),
                    QString("the XML is broken here (%1); nothing after it is read").arg(reader.errorString()));
    return result;
}
