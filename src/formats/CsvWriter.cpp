#include "formats/CategoryPath.h"
#include "formats/CsvCells.h"
#include "formats/CsvReader.h"
#include "formats/QuestionWriters.h"

ExportResult writeCsv(const std::vector<ImportedQuestion>& questions)
{
    ExportResult result;
    NotCarried left;
    PictureNames names(PictureFolderName);
    auto row = [](const QStringList& cells) {
        QStringList out;
        for (const QString& c : cells)
            out << csvCell(c);
        return out.join(',') + "\r\n";
    };
    // The mark tells spreadsheets that the file is UTF-8.
    QString out = QChar(0xFEFF) + row(csvColumns());
    for (size_t n = 0; n < questions.size(); ++n) {
        const ImportedQuestion& q = questions[n];
        QStringList cells{moodleCategoryPath(q.category), q.text};
        QString keys;
        for (int i = 0; i < MaxAnswers; ++i) {
            cells << q.answers.value(i);
            if (q.keys[i])
                keys += QString(keys.isEmpty() ? "" : ";") + QChar('A' + i);
        }
        if (q.multiple && q.keyCount() == 1)
            left.add("multiple response with one right answer, which CSV reads back as single response", int(n) + 1);
        if (q.hasFeedback())
            left.add("feedback on answers", int(n) + 1);
        cells << keys << q.explanation;
        for (int number = 1; number <= 2; ++number) {
            const ImportedPicture* picture = q.exhibit(number);
            if (!picture) {
                cells << QString();
                continue;
            }
            bool isNew = false;
            const QString path = names.take(*picture, &isNew);
            if (isNew)
                result.companions.push_back({path, picture->bytes});
            cells << path;
        }
        out += row(cells);
        ++result.written;
    }
    result.bytes = out.toUtf8();
    result.notCarried = left.remarks();
    return result;
}
