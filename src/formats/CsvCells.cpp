#include "formats/CsvCells.h"

#include "formats/TextDecoding.h"

CsvRows::CsvRows(QByteArrayView bytes, char separator, bool utf8)
    : bytes_(bytes), separator_(separator), utf8_(utf8), pos_(utf8 && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0)
{
}

bool CsvRows::next(CsvRow& row)
{
    const char* const data = bytes_.data();
    const qsizetype size = bytes_.size();
    if (pos_ >= size)
        return false;
    row.line = line_;
    row.cells.clear();
    cell_.resize(0);
    bool cellStarted = false;
    const auto endCell = [&] {
        row.cells << (utf8_ ? QString::fromUtf8(cell_) : fromWindows1252(cell_));
        cell_.resize(0);
        cellStarted = false;
    };
    while (pos_ < size) {
        const char c = data[pos_++];
        if (quoted_) {
            if (c == '"') {
                if (pos_ < size && data[pos_] == '"') {
                    cell_ += '"';
                    ++pos_;
                } else {
                    quoted_ = false;
                }
            } else if (c == '\r' && pos_ < size && data[pos_] == '\n') {
                cell_ += '\n';
                ++pos_;
                ++line_;
            } else {
                if (c == '\n' || c == '\r')
                    ++line_;
                cell_ += c;
            }
            continue;
        }
        if (c == '"' && !cellStarted) {
            quoted_ = true;
            cellStarted = true;
            quoteLine_ = line_;
        } else if (c == separator_) {
            endCell();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && pos_ < size && data[pos_] == '\n')
                ++pos_;
            ++line_;
            endCell();
            return true;
        } else {
            cell_ += c;
            cellStarted = true;
        }
    }
    endCell();
    return true;
}

char sniffCsvSeparator(QByteArrayView bytes)
{
    int counts[3] = {};
    const char candidates[3] = {',', ';', '\t'};
    bool quoted = false;
    for (const char c : bytes) {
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
