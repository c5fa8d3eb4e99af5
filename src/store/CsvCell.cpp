/*
 * Turns text into CSV fields and lines that a spreadsheet shows as plain text. A cell that starts
 * like a formula gets an apostrophe first, and then a field holding the separator, a quote or a
 * line break is quoted.
 */
#include "store/CsvCell.h"

bool startsLikeFormula(const QString& text)
{
    int i = 0;
    // Leading apostrophes are skipped, so "'=1" still starts like a formula and is written as
    // "''=1".
    while (i < text.size() && text[i] == QLatin1Char('\''))
        ++i;
    return i < text.size() && QStringLiteral("=+-@\t\r").contains(text[i]);
}

QString csvCell(const QString& text, QChar separator)
{
    QString cell = startsLikeFormula(text) ? QLatin1Char('\'') + text : text;
    if (!cell.contains(separator) && !cell.contains(QLatin1Char('"')) && !cell.contains(QLatin1Char('\n')) &&
        !cell.contains(QLatin1Char('\r')))
        return cell;
    // Quotes inside are doubled, so a"b is written as "a""b".
    cell.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString csvRow(const QStringList& cells)
{
    QStringList out;
    out.reserve(cells.size());
    for (const QString& c : cells)
        out << csvCell(c);
    // Cells are always joined by commas here, whatever separator csvCell could take.
    return out.join(QLatin1Char(',')) + QLatin1String("\r\n");
}
