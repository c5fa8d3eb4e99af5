/*
 * Writes CSV fields and rows. A cell that starts like a formula gets an apostrophe first; then it
 * is quoted only if it holds a comma, a quote or a line break.
 */
#include "platform/CsvCell.h"

namespace {

bool startsFormula(const QString& text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && formulaStarts.contains(text.front());
}

} // namespace

QString csvCell(const QString& text)
{
    // For example, =1+2 becomes '=1+2, which needs no quotes.
    QString cell = startsFormula(text) ? QLatin1Char('\'') + text : text;
    const bool quote = cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) ||
                       cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'));
    if (!quote)
        return cell;
    // Inner quotes are doubled, so a"b is written as "a""b".
    cell.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString csvRow(const QStringList& cells)
{
    QStringList out;
    out.reserve(cells.size());
    for (const QString& c : cells)
        out << csvCell(c);
    return out.join(QLatin1Char(',')) + QLatin1String("\r\n");
}
