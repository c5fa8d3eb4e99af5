#pragma once

#include <QString>
#include <QStringList>

// One field of a CSV file (RFC 4180), quoted where it must be. A text a spreadsheet would take for a
// formula (beginning with =, +, -, @, a tab or a carriage return) gets a leading apostrophe, so that
// it is shown as the text it is and never run.
QString csvCell(const QString& text);

// One line of a CSV file: the cells as csvCell writes them, separated by commas, ended by CRLF.
QString csvRow(const QStringList& cells);
