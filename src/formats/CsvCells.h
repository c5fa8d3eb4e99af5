#pragma once

#include "store/CsvCell.h"

#include <QString>
#include <QStringList>

#include <vector>

// One row of a CSV text and the line it starts on.
struct CsvRow {
    int line = 0;
    QStringList cells;
};

// The rows of an RFC 4180 text, one at a time, so that a large sheet is never held as cells all at
// once: cells split at the separator, quoted cells may hold the separator, doubled quotes and line
// breaks. Rows end at CRLF, LF or CR; a CRLF inside a cell becomes "\n".
class CsvRows {
public:
    // The text must outlive the rows.
    CsvRows(const QString& text, QChar separator);
    // The next row; false when there is none.
    bool next(CsvRow& row);
    // Once the rows are read: the line of a quote left open at the end (0 when none).
    int unclosedLine() const { return quoted_ ? quoteLine_ : 0; }

private:
    const QString& text_;
    QChar separator_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int quoteLine_ = 0;
    bool quoted_ = false;
};

// The separator of a CSV text: whichever of ",", ";" and tab its first line holds most of.
QChar sniffCsvSeparator(const QString& text);

// A cell's text as read back: the one "'" that csvCell put before a formula's first character taken off.
QString csvCellText(const QString& cell);
