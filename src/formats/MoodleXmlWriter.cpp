#include "formats/CategoryPath.h"
#include "formats/HtmlText.h"
#include "formats/QuestionWriters.h"

#include <QUrl>
#include <QXmlStreamWriter>

namespace {

void textElement(QXmlStreamWriter& xml, const QString& element, const QString& html)
{
    xml.writeStartElement(element);
    xml.writeAttribute("format", "html");
    xml.writeTextElement("text", html);
    xml.writeEndElement();
}

// Moodle names every question; the start of its text does.
QString nameOf(const QString& text)
{
    const QString line = text.simplified();
    return line.size() > 50 ? line.left(50) + "..." : line;
}

} // namespace

ExportResult writeMoodleXml(const std::vector<ImportedQuestion>& questions)
{
    ExportResult result;
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("quiz");
    QStringList category;
    bool first = true;
    for (const ImportedQuestion& q : questions) {
        if (first || q.category != category) {
            xml.writeStartElement("question");
            xml.writeAttribute("type", "category");
            xml.writeStartElement("category");
            xml.writeTextElement("text", "$course$/top" +
                                             (q.category.isEmpty() ? QString() : "/" + moodleCategoryPath(q.category)));
            xml.writeEndElement();
            xml.writeEndElement();
            category = q.category;
            first = false;
        }
        const bool trueFalse = isTrueFalse(q);
        xml.writeStartElement("question");
        xml.writeAttribute("type", trueFalse ? "truefalse" : "multichoice");
        xml.writeStartElement("name");
        xml.writeTextElement("text", nameOf(q.text));
        xml.writeEndElement();

        PictureNames names{QString()};
        QString html = plainToHtml(q.text);
        std::vector<std::pair<QString, QByteArray>> files;
        for (const ImportedPicture& p : q.pictures) {
            bool isNew = false;
            const QString name = names.take(p, &isNew);
            html += "<br><img src=\"@@PLUGINFILE@@/" + QString::fromUtf8(QUrl::toPercentEncoding(name)) + "\">";
            if (isNew)
                files.emplace_back(name, p.bytes);
        }
        xml.writeStartElement("questiontext");
        xml.writeAttribute("format", "html");
        xml.writeTextElement("text", html);
        for (const auto& [name, data] : files) {
            xml.writeStartElement("file");
            xml.writeAttribute("name", name);
            xml.writeAttribute("path", "/");
            xml.writeAttribute("encoding", "base64");
            xml.writeCharacters(QString::fromLatin1(data.toBase64()));
            xml.writeEndElement();
        }
        xml.writeEndElement();
        textElement(xml, "generalfeedback", plainToHtml(q.explanation));
        xml.writeTextElement("defaultgrade", "1");
        xml.writeTextElement("penalty", trueFalse ? "1" : "0.3333333");
        xml.writeTextElement("hidden", "0");
        if (!trueFalse) {
            xml.writeTextElement("single", q.multiple ? "false" : "true");
            xml.writeTextElement("shuffleanswers", "false");
            xml.writeTextElement("answernumbering", "abc");
        }
        for (int i = 0; i < q.answers.size(); ++i) {
            xml.writeStartElement("answer");
            xml.writeAttribute("fraction", QString::number(answerPercent(q, i), 'g', 7));
            xml.writeAttribute("format", trueFalse ? "moodle_auto_format" : "html");
            xml.writeTextElement("text", trueFalse ? q.answers[i].toLower() : plainToHtml(q.answers[i]));
            xml.writeStartElement("feedback");
            xml.writeAttribute("format", "html");
            xml.writeTextElement("text", plainToHtml(q.feedback.value(i)));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
        ++result.written;
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    result.bytes = bytes;
    return result;
}
