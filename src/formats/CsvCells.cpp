#include "formats/CsvCells.h"

#include "formats/TextDecoding.h"

#include <algorithm>
#include <cstring>

// The mark is no text, even ahead of bytes that are not all UTF-8: as a header's first cell it would hide
// that column.
CsvRows::CsvRows(QByteArrayView bytes, char separator, bool utf8)
    : bytes_(bytes), separator_(separator), utf8_(utf8),
      pos_(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0), stopBytes_{separator, '"', '\n', '\r'}
{
}

qsizetype CsvRows::nextStop(Stop stop)
{
    // What was found stays good while the reading has not passed it: no byte is looked at twice.
    qsizetype& found = stops_[stop];
    if (found < pos_) {
        const qsizetype rest = bytes_.size() - pos_;
        const void* at = rest > 0 ? std::memchr(bytes_.data() + pos_, stopBytes_[stop], size_t(rest)) : nullptr;
        found = at ? static_cast<const char*>(at) - bytes_.data() : bytes_.size();
    }
    return found;
}

qsizetype CsvRows::cellEnd(Stop stop)
{
    return std::min({nextStop(stop), nextStop(LineFeed), nextStop(CarriageReturn)});
}

QByteArrayView CsvRows::nextCell()
{
    const char* const data = bytes_.data();
    const qsizetype size = bytes_.size();
    if (pos_ >= size || data[pos_] != '"') {
        // Unquoted: the bytes as they stand, a quote among them included.
        const qsizetype end = cellEnd(Separator);
        const QByteArrayView cell(data + pos_, end - pos_);
        pos_ = end;
        return cell;
    }
    quoted_ = true;
    quoteLine_ = line_;
    ++pos_;
    cell_.resize(0);
    while (quoted_) {
        const qsizetype stop = cellEnd(Quote);
        cell_.append(data + pos_, stop - pos_);
        pos_ = stop;
        if (stop == size)
            return cell_; // never closed: the rest of the bytes
        const char c = data[pos_++];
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
            cell_ += c;
            ++line_;
        }
    }
    // What follows the closing quote up to the separator belongs to the cell as it stands.
    const qsizetype end = cellEnd(Separator);
    cell_.append(data + pos_, end - pos_);
    pos_ = end;
    return cell_;
}

bool CsvRows::next(CsvRow& row)
{
    const char* const data = bytes_.data();
    const qsizetype size = bytes_.size();
    if (pos_ >= size)
        return false;
    row.line = line_;
    row.cells.clear();
    for (;;) {
        const QByteArrayView cell = nextCell();
        row.cells << (utf8_ ? QString::fromUtf8(cell) : fromWindows1252(cell));
        if (pos_ >= size)
            return true;
        const char c = data[pos_++];
        if (c == separator_)
            continue;
        if (c == '\r' && pos_ < size && data[pos_] == '\n')
            ++pos_;
        ++line_;
        return true;
    }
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
