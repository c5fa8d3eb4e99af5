#pragma once

#include "store/CsvCell.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

// One row of a CSV text and the line it starts on.
struct CsvRow {
    int line = 0;
    QStringList cells;
};

// The rows of an RFC 4180 sheet, one at a time, read from its bytes: the separators, quotes and line
// ends are the same bytes in UTF-8 and Windows-1252, so a large sheet is held once, as its bytes, and
// never as text or cells all at once. Cells split at the separator; quoted cells may hold the
// separator, doubled quotes and line breaks. Rows end at CRLF, LF or CR; a CRLF inside a cell becomes
// "\n". Each cell is decoded as it ends, from UTF-8 or else from Windows-1252.
class CsvRows {
public:
    // The bytes must outlive the rows; a UTF-8 byte-order mark is passed over.
    CsvRows(QByteArrayView bytes, char separator, bool utf8);
    // The next row; false when there is none.
    bool next(CsvRow& row);
    // Once the rows are read: the line of a quote left open at the end (0 when none).
    int unclosedLine() const { return quoted_ ? quoteLine_ : 0; }

private:
    enum Stop { Separator, Quote, LineFeed, CarriageReturn, StopCount };
    // Where the stop's byte next comes at or after pos_, the end of the bytes when nowhere.
    qsizetype nextStop(Stop stop);
    // Where a cell ends that the stop's byte or a line break ends.
    qsizetype cellEnd(Stop stop);
    // The next cell's bytes, pos_ left at what ends it: a view of the sheet when unquoted, else of cell_.
    QByteArrayView nextCell();

    QByteArrayView bytes_;
    char separator_;
    bool utf8_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int quoteLine_ = 0;
    bool quoted_ = false;
    char stopBytes_[StopCount];
    qsizetype stops_[StopCount] = {-1, -1, -1, -1};
    QByteArray cell_; // a quoted cell as read, its room kept from one cell to the next
};

// The separator of a CSV sheet: whichever of ",", ";" and tab its first line holds most of.
char sniffCsvSeparator(QByteArrayView bytes);

// A cell's text as read back: the one "'" that csvCell put before a formula's first character taken off.
QString csvCellText(const QString& cell);
