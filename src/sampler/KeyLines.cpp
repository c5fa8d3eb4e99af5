/*
 * Converts between the key of an item that is no choice item and the text the sampler edits, one
 * entry per line. keyLines writes a key out; keyFromLines reads it back, trimming each line,
 * skipping blank ones and stopping at the first line it cannot read, with numericLine telling the
 * plain value, tolerance and range forms apart. Numbers are written and read in the locale given,
 * so the same locale both ways lets a numerical key come back unchanged.
 */
#include "sampler/KeyLines.h"

#include "formats/KeyFormats.h"

#include <QStringList>

namespace {

const QString PlusMinus = QString::fromUtf8("±");

// Without group separators, which a number typed back would not be read with.
QString number(double value, QLocale locale)
{
    // The locale is taken by value, so this option does not change the caller's;
    // FloatingPointShortest writes the fewest digits that read back as the same double.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<NumericAnswer> numericLine(const QString& line, const QLocale& locale)
{
    // Splits at the first place the separator occurs and reads both sides; either side not being a
    // number makes the whole line unreadable.
    const auto two = [&](const QString& separator) -> std::optional<std::pair<double, double>> {
        const qsizetype at = line.indexOf(separator);
        const std::optional<double> a = typedNumber(line.left(at), locale);
        const std::optional<double> b = typedNumber(line.mid(at + separator.size()), locale);
        if (!a || !b)
            return std::nullopt;
        return std::make_pair(*a, *b);
    };
    // The range form is tried first. Example: "1..5" gives value 3 with tolerance 2; a reversed
    // range such as "5..1" is refused, while equal ends give tolerance 0.
    if (line.contains(QLatin1String(".."))) {
        const auto range = two(QStringLiteral(".."));
        if (!range || range->second < range->first)
            return std::nullopt;
        return NumericAnswer{(range->first + range->second) / 2, (range->second - range->first) / 2};
    }
    // The ± sign is tried before ":", and the first of them present decides the form: "3:2" gives
    // value 3, tolerance 2.
    for (const QString& separator : {PlusMinus, QStringLiteral(":")})
        if (line.contains(separator)) {
            const auto withTolerance = two(separator);
            if (!withTolerance)
                return std::nullopt;
            return NumericAnswer{withTolerance->first, withTolerance->second};
        }
    // A plain number is an exact value, tolerance 0.
    if (const std::optional<double> value = typedNumber(line, locale))
        return NumericAnswer{*value, 0};
    return std::nullopt;
}

} // namespace

QString keyLinesPrompt(ItemKind kind)
{
    // A choice item has no key lines, so it falls through to an empty prompt.
    switch (kind) {
    case ItemKind::Choice:
        break;
    case ItemKind::ShortAnswer:
        return QStringLiteral("Enter each accepted answer on a line of its own (* stands for any text).");
    case ItemKind::Numerical:
        return QStringLiteral("Enter each accepted value on a line of its own: 3, 3 %1 0.5 or 1..5.").arg(PlusMinus);
    case ItemKind::Matching:
        return QStringLiteral("Enter each pair on a line of its own: left -> right (-> right alone: a wrong match).");
    case ItemKind::Ordering:
        return QStringLiteral("Enter the texts to order, each on a line of its own, in the right order.");
    }
    return QString();
}

QString keyLines(const ItemKey& key, const QLocale& locale)
{
    QStringList lines;
    switch (key.kind) {
    case ItemKind::Choice:
        break;
    case ItemKind::ShortAnswer:
        lines = key.accepted;
        break;
    case ItemKind::Numerical:
        for (const NumericAnswer& n : key.values)
            lines << (n.tolerance == 0 ? number(n.value, locale)
                                       : QStringLiteral("%1 %2 %3")
                                             .arg(number(n.value, locale), PlusMinus, number(n.tolerance, locale)));
        break;
    case ItemKind::Matching:
        lines = matchTexts(key);
        break;
    case ItemKind::Ordering:
        lines = key.order;
        break;
    }
    return lines.join('\n');
}

KeyLinesReading keyFromLines(ItemKind kind, const QString& lines, bool caseSensitive, const QLocale& locale)
{
    ItemKey key;
    key.kind = kind;
    // The case setting is kept only for a short-answer key; every other kind gets false whatever
    // is passed.
    key.caseSensitive = kind == ItemKind::ShortAnswer && caseSensitive;
    // Counts every line, blank ones too, so a message names the line as the user sees it in the
    // editor.
    int number = 0;
    for (const QString& raw : lines.split('\n')) {
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        switch (kind) {
        case ItemKind::Choice:
            // Any non-blank line fails for a choice item; text with only blank lines still gives a
            // key of kind Choice with no entries.
            return {std::nullopt, QStringLiteral("a choice item has no key lines")};
        case ItemKind::ShortAnswer:
            key.accepted << line;
            break;
        case ItemKind::Numerical:
            if (const std::optional<NumericAnswer> n = numericLine(line, locale))
                key.values.push_back(*n);
            else
                return {std::nullopt,
                        QStringLiteral("line %1: \"%2\" is not a number, a number %3 a tolerance or a range")
                            .arg(number)
                            .arg(line, PlusMinus)};
            break;
        case ItemKind::Matching:
            if (!addMatchText(key, line))
                return {std::nullopt,
                        QStringLiteral("line %1: \"%2\" is no pair: write left -> right").arg(number).arg(line)};
            break;
        case ItemKind::Ordering:
            key.order << line;
            break;
        }
    }
    // Text with no non-blank lines gives an empty key and no problem; whether a key satisfies its
    // kind's rules is left to keyProblem.
    return {key, QString()};
}
