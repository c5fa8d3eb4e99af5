#pragma once

#include <QString>
#include <QStringList>

// Whether a spreadsheet would run this text as a formula: it begins with =, +, -, @, a tab or a
// carriage return, after any apostrophes (so that one put before it can be told from the text's own).
bool startsLikeFormula(const QString& text);

// One field of a CSV file (RFC 4180), quoted where it must be. A text that starts like a formula gets
// a leading apostrophe, so that it is shown as the text it is and never run. Every CSV the program
// or bankc writes goes through here.
QString csvCell(const QString& text, QChar separator = QLatin1Char(','));

// One line of a CSV file: the cells as csvCell writes them, separated by commas, ended by CRLF.
QString csvRow(const QStringList& cells);
