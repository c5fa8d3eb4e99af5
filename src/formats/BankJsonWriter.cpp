/*
 * Builds the JSON document {"questions": [...]}: each question gets an exam and a section from its
 * category, its text, its explanation, its choice or other key fields, and two exhibit file names.
 * A question whose category gives section 0 is left out and noted. Pictures are named through
 * PictureNames, and a picture's bytes join the companions the first time it is named.
 */
#include "formats/QuestionWriters.h"
#include "formats/SectionMapping.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

ExportResult writeBankJson(const std::vector<ImportedQuestion>& questions)
{
    ExportResult result;
    NotCarried left;
    PictureNames names(PictureFolderName);
    QJsonArray list;
    for (size_t n = 0; n < questions.size(); ++n) {
        const ImportedQuestion& q = questions[n];
        const int section = presetSection(q.category);
        if (section == 0) {
            left.add("a category that names no section: not written", int(n) + 1);
            continue;
        }
        // The id counts written questions, not input ones: when the first of two is left out, the
        // second gets id 1.
        QJsonObject o{{"id", int(list.size()) + 1},
                      {"exam", presetExam(q.category)},
                      {"section", section},
                      {"question", q.text},
                      {"explanation", q.explanation}};
        if (q.key.kind == ItemKind::Choice) {
            QJsonArray answers;
            QJsonArray keys;
            for (int i = 0; i < q.answers.size(); ++i) {
                answers.append(q.answers[i]);
                if (q.keys[i])
                    keys.append(QString(QChar('a' + i)));
            }
            o.insert("multiple", q.multiple);
            o.insert("answers", answers);
            o.insert("correct", keys);
            if (q.hasFeedback())
                o.insert("feedback", QJsonArray::fromStringList(q.feedback.mid(0, q.answers.size())));
        } else {
            // The key's fields beside the question's, as the bank keeps them in Q_KEY.
            o.insert("kind", itemKindName(q.key.kind));
            // keyText gives the key as JSON text; it is parsed back so that its fields sit beside
            // the question's own.
            const QJsonObject key = QJsonDocument::fromJson(keyText(q.key).toUtf8()).object();
            for (auto it = key.begin(); it != key.end(); ++it)
                o.insert(it.key(), it.value());
        }
        for (int number = 1; number <= 2; ++number) {
            QString exhibit;
            if (const ImportedPicture* picture = q.exhibit(number)) {
                bool isNew = false;
                const QString path = names.take(*picture, &isNew);
                if (isNew)
                    result.companions.push_back({path, picture->bytes});
                exhibit = QFileInfo(path).fileName();
            }
            // An absent exhibit is written as an empty string, so both exhibit fields are always
            // there.
            o.insert(QString("exhibit%1").arg(number), exhibit);
        }
        list.append(o);
        ++result.written;
    }
    result.bytes = QJsonDocument(QJsonObject{{"questions", list}}).toJson(QJsonDocument::Indented);
    result.notCarried = left.remarks();
    return result;
}
