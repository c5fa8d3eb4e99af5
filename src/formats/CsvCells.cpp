#include "formats/CsvCells.h"

std::vector<CsvRow> parseCsv(const QString& text, QChar separator, int* unclosedLine)
{
    std::vector<CsvRow> rows;
    CsvRow row;
    QString cell;
    bool quoted = false;
    bool cellStarted = false;
    int line = 1;
    int quoteLine = 0;
    row.line = 1;
    auto endCell = [&] {
        row.cells << cell;
        cell.clear();
        cellStarted = false;
    };
    auto endRow = [&] {
        endCell();
        rows.push_back(row);
        row = CsvRow();
        row.line = line;
    };
    int start = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                cell += '\n';
                ++i;
                ++line;
            } else {
                if (c == '\n' || c == '\r')
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == '"' && !cellStarted) {
            quoted = true;
            cellStarted = true;
            quoteLine = line;
        } else if (c == separator) {
            endCell();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++line;
            endRow();
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    if (!cell.isEmpty() || !row.cells.isEmpty() || cellStarted)
        endRow();
    *unclosedLine = quoted ? quoteLine : 0;
    return rows;
}

QChar sniffCsvSeparator(const QString& text)
{
    int counts[3] = {};
    const QChar candidates[3] = {',', ';', '\t'};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (c == '\n' || c == '\r'))
            break;
        if (quoted)
            continue;
        for (int k = 0; k < 3; ++k)
            counts[k] += c == candidates[k] ? 1 : 0;
    }
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (counts[k] > counts[best])
            best = k;
    return candidates[best];
}

QString csvCellText(const QString& cell)
{
    return cell.startsWith('\'') && startsLikeFormula(cell.mid(1)) ? cell.mid(1) : cell;
}
