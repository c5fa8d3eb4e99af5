/*
 * Writes questions as rows of the program's CSV profile: a header row from csvColumns(), then for
 * each question its category path, text, the answer cells, the right letters, explanation, up to
 * two exhibit paths and the kind's name. Kinds other than choice put their key texts into the
 * answer cells through keyCells. A question whose key will not fit is left out and named in the
 * result's remarks, so written can be less than the list's size. Exhibits get relative paths from
 * one PictureNames, and each new picture's bytes go out as a companion file beside the sheet.
 */
#include "formats/CategoryPath.h"
#include "formats/CsvCells.h"
#include "formats/CsvReader.h"
#include "formats/KeyFormats.h"
#include "formats/QuestionWriters.h"

#include <optional>

namespace {

// The answer cells of a question of another kind than choice, in the layout the reader takes; none,
// with *problem naming what the sheet cannot carry, when they do not fit.
std::optional<QStringList> keyCells(const ItemKey& key, QString* problem)
{
    QStringList cells;
    switch (key.kind) {
    case ItemKind::Choice:
        break;
    case ItemKind::ShortAnswer:
        cells = key.accepted;
        break;
    case ItemKind::Numerical:
        for (const NumericAnswer& value : key.values)
            cells << numericAnswerText(value);
        break;
    case ItemKind::Matching:
        for (const MatchPair& pair : key.pairs)
            if (pair.left.contains("->")) {
                *problem = "matching left texts holding \"->\", which a cell cannot tell from the arrow: not written";
                return std::nullopt;
            }
        cells = matchTexts(key);
        break;
    case ItemKind::Ordering:
        cells = key.order;
        break;
    }
    // Choice leaves cells empty here, so only the other kinds can fail this count.
    if (cells.size() > MaxAnswers) {
        *problem = QString("%1 questions of more than %2 answer cells, the sheet's a to f: not written")
                       .arg(itemKindTitle(key.kind).toLower())
                       .arg(MaxAnswers);
        return std::nullopt;
    }
    return cells;
}

} // namespace

ExportResult writeCsv(const std::vector<ImportedQuestion>& questions)
{
    ExportResult result;
    NotCarried left;
    PictureNames names(PictureFolderName);
    auto row = [](const QStringList& cells) {
        QStringList out;
        for (const QString& c : cells)
            out << csvCell(c);
        // Each cell is quoted as csvCell needs and rows end in CRLF.
        return out.join(',') + "\r\n";
    };
    // The mark tells spreadsheets that the file is UTF-8.
    QString out = QChar(0xFEFF) + row(csvColumns());
    for (size_t n = 0; n < questions.size(); ++n) {
        const ImportedQuestion& q = questions[n];
        QString problem;
        const std::optional<QStringList> keyTexts = keyCells(q.key, &problem);
        if (!keyTexts) {
            // Questions are counted from 1 by their place in the list, skipped ones included.
            left.add(problem, int(n) + 1);
            continue;
        }
        const QStringList& answers = q.key.kind == ItemKind::Choice ? q.answers : *keyTexts;
        QStringList cells{moodleCategoryPath(q.category), q.text};
        QString keys;
        for (int i = 0; i < MaxAnswers; ++i) {
            // value(i) gives an empty string past the end, so every row has exactly MaxAnswers
            // answer cells.
            cells << answers.value(i);
            if (q.keys[i])
                keys += QString(keys.isEmpty() ? "" : ";") + QChar('A' + i);
        }
        if (q.key.kind == ItemKind::ShortAnswer && q.key.caseSensitive)
            keys = "case-sensitive";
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
            // A picture met before gets its earlier path and no second companion.
            const QString path = names.take(*picture, &isNew);
            if (isNew)
                result.companions.push_back({path, picture->bytes});
            cells << path;
        }
        cells << itemKindName(q.key.kind);
        out += row(cells);
        ++result.written;
    }
    result.bytes = out.toUtf8();
    result.notCarried = left.remarks();
    return result;
}
