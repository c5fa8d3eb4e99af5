#include "formats/CsvCells.h"

CsvRows::CsvRows(const QString& text, QChar separator)
    : text_(text), separator_(separator), pos_(text.startsWith(QChar(0xFEFF)) ? 1 : 0)
{
}

bool CsvRows::next(CsvRow& row)
{
    if (pos_ >= text_.size())
        return false;
    row.line = line_;
    row.cells.clear();
    QString cell;
    bool cellStarted = false;
    const qsizetype size = text_.size();
    while (pos_ < size) {
        const QChar c = text_[pos_++];
        if (quoted_) {
            if (c == '"') {
                if (pos_ < size && text_[pos_] == '"') {
                    cell += '"';
                    ++pos_;
                } else {
                    quoted_ = false;
                }
            } else if (c == '\r' && pos_ < size && text_[pos_] == '\n') {
                cell += '\n';
                ++pos_;
                ++line_;
            } else {
                if (c == '\n' || c == '\r')
                    ++line_;
                cell += c;
            }
            continue;
        }
        if (c == '"' && !cellStarted) {
            quoted_ = true;
            cellStarted = true;
            quoteLine_ = line_;
        } else if (c == separator_) {
            row.cells << cell;
            cell.clear();
            cellStarted = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && pos_ < size && text_[pos_] == '\n')
                ++pos_;
            ++line_;
            row.cells << cell;
            return true;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    row.cells << cell;
    return true;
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
