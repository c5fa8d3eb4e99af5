#include "formats/CsvReader.h"

#include "formats/CategoryPath.h"
#include "formats/CsvCells.h"

#include <QHash>

const QStringList& csvColumns()
{
    static const QStringList columns{"section", "question", "a",       "b",           "c",        "d",
                                     "e",       "f",        "correct", "explanation", "exhibit1", "exhibit2"};
    return columns;
}

namespace {

// The keys named by a "correct" cell ("B", "A;C", "a, c", "AC"), or none when it names something else.
std::optional<std::array<bool, MaxAnswers>> keysOf(const QString& cell, QString* problem)
{
    std::array<bool, MaxAnswers> keys{};
    for (const QChar c : cell) {
        if (c == ';' || c == ',' || c.isSpace())
            continue;
        const QChar letter = c.toUpper();
        if (letter < 'A' || letter >= QChar('A' + MaxAnswers)) {
            *problem = QString("\"correct\" holds \"%1\", not letters A to F").arg(cell);
            return std::nullopt;
        }
        keys[letter.unicode() - 'A'] = true;
    }
    return keys;
}

} // namespace

ImportResult readCsv(const QString& text, const SourcePictures& pictures)
{
    ImportResult result;
    int unclosedLine = 0;
    const std::vector<CsvRow> rows = parseCsv(text, sniffCsvSeparator(text), &unclosedLine);
    if (rows.empty()) {
        result.skip(1, "the sheet is empty: it needs a header row");
        return result;
    }
    QHash<QString, int> column;
    const QStringList& header = rows.front().cells;
    for (int i = 0; i < header.size(); ++i) {
        const QString name = header[i].trimmed().toLower();
        if (!csvColumns().contains(name))
            result.remark(1, QString("the column \"%1\" is not one of the profile's and is left out").arg(header[i]));
        else if (column.contains(name))
            result.remark(1, QString("the column \"%1\" comes twice; the first is read").arg(name));
        else
            column.insert(name, i);
    }
    for (const char* required : {"question", "a", "b", "correct"})
        if (!column.contains(required)) {
            result.skip(1, QString("the header row has no column \"%1\"").arg(required));
            return result;
        }

    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.cells.join(QString()).trimmed().isEmpty())
            continue;
        if (unclosedLine > 0 && r + 1 == rows.size()) {
            result.skip(unclosedLine, "a quoted cell is never closed");
            break;
        }
        if (row.cells.size() > header.size()) {
            result.skip(row.line,
                        QString("has %1 cells, the header names %2 columns").arg(row.cells.size()).arg(header.size()));
            continue;
        }
        auto cell = [&](const QString& name) {
            const int i = column.value(name, -1);
            return i >= 0 && i < row.cells.size() ? csvCellText(row.cells[i]) : QString();
        };
        ImportedQuestion q;
        q.line = row.line;
        q.category = categoryPath(cell("section"));
        q.text = cell("question");
        q.explanation = cell("explanation");
        int last = -1;
        for (int n = 0; n < MaxAnswers; ++n)
            if (!cell(csvColumns()[2 + n]).isEmpty())
                last = n;
        for (int n = 0; n <= last; ++n)
            q.answers << cell(csvColumns()[2 + n]);
        QString problem;
        const std::optional<std::array<bool, MaxAnswers>> keys = keysOf(cell("correct"), &problem);
        if (!keys) {
            result.skip(row.line, problem);
            continue;
        }
        q.keys = *keys;
        for (int n = last + 1; n < MaxAnswers; ++n)
            if (q.keys[n]) {
                problem = QString("\"correct\" names %1, which has no answer").arg(QChar('A' + n));
                break;
            }
        q.multiple = q.keyCount() > 1;
        for (const char* exhibit : {"exhibit1", "exhibit2"}) {
            const QString name = cell(exhibit).trimmed();
            if (name.isEmpty() || !problem.isEmpty())
                continue;
            if (const std::optional<ImportedPicture> picture = pictures.read(name, &problem))
                q.pictures.push_back(*picture);
        }
        if (!problem.isEmpty()) {
            result.skip(row.line, problem);
            continue;
        }
        result.take(q);
    }
    return result;
}
