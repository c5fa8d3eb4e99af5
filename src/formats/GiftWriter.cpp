#include "formats/CategoryPath.h"
#include "formats/HtmlText.h"
#include "formats/QuestionWriters.h"

namespace {

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (QStringLiteral("\\~=#{}:").contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString weight(double percent)
{
    return "%" + QString::number(percent, 'g', 7) + "%";
}

} // namespace

bool isTrueFalse(const ImportedQuestion& q)
{
    return !q.multiple && q.answers == QStringList{"True", "False"};
}

ExportResult writeGift(const std::vector<ImportedQuestion>& questions)
{
    ExportResult result;
    PictureNames names(PictureFolderName);
    QString out;
    QStringList category;
    bool first = true;
    for (size_t n = 0; n < questions.size(); ++n) {
        const ImportedQuestion& q = questions[n];
        if (first || q.category != category) {
            out +=
                "$CATEGORY: " + (q.category.isEmpty() ? QString() : "$course$/top/" + moodleCategoryPath(q.category)) +
                "\n\n";
            category = q.category;
        }
        first = false;
        // With pictures the texts go as HTML, which can show them; without, as plain text.
        const bool html = !q.pictures.empty();
        auto text = [&](const QString& plain) { return escaped(html ? plainToHtml(plain) : plain); };
        QString questionText = text(q.text);
        for (const ImportedPicture& p : q.pictures) {
            bool isNew = false;
            const QString path = names.take(p, &isNew);
            if (isNew)
                result.companions.push_back({path, p.bytes});
            questionText += escaped("<br><img src=\"" + path.toHtmlEscaped() + "\">");
        }
        if (html)
            out += "[html]";
        else if (q.text.startsWith('[') || q.text.startsWith("//"))
            out += "[plain]";
        out += questionText + " {\n";
        if (isTrueFalse(q)) {
            out += q.keys[0] ? "\tTRUE\n" : "\tFALSE\n";
        } else {
            const int keys = q.keyCount();
            for (int i = 0; i < q.answers.size(); ++i) {
                const QString answer = text(q.answers[i]);
                if (q.multiple)
                    out += "\t~" + weight(q.keys[i] ? 100.0 / keys : 0) + answer + "\n";
                else if (q.keys[i])
                    out += "\t=" + (answer.startsWith('%') ? weight(100) : QString()) + answer + "\n";
                else
                    out += "\t~" + (answer.startsWith('%') ? weight(0) : QString()) + answer + "\n";
            }
        }
        if (!q.explanation.isEmpty())
            out += "\t####" + text(q.explanation) + "\n";
        out += "}\n\n";
        ++result.written;
    }
    result.bytes = out.toUtf8();
    return result;
}
