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

// The rows of an RFC 4180 text: cells split at the separator, quoted cells may hold the separator,
// doubled quotes and line breaks. Rows end at CRLF, LF or CR; a CRLF inside a cell becomes "\n".
// *unclosedLine is the line of a quote left open at the end (0 when none).
std::vector<CsvRow> parseCsv(const QString& text, QChar separator, int* unclosedLine);

// The separator of a CSV text: whichever of ",", ";" and tab its first line holds most of.
QChar sniffCsvSeparator(const QString& text);

// A cell's text as read back: the one "'" that csvCell put before a formula's first character taken off.
QString csvCellText(const QString& cell);
