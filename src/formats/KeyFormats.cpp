/*
 * Converts the keys of numerical and matching questions to and from the text form the text formats
 * use, and builds the report phrases for questions skipped or cut down. numericAnswerFromText
 * reads every number through fileNumber and turns a range into a middle and a half-width.
 * numericAnswerText writes the key back with numberText. addMatchText and matchTexts read and
 * write the same "left -> right" form.
 */
#include "formats/KeyFormats.h"

#include <QLocale>

#include <cmath>

QString numberText(double value)
{
    // FloatingPointShortest gives the fewest digits that still read back as the same double.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> fileNumber(QStringView text)
{
    bool ok = false;
    // The C locale's reading: a point for decimals and no thousands separators, so that "1,5" is no number.
    const double value = text.trimmed().toDouble(&ok);
    // A text that parses to an infinity or NaN is refused along with one that does not parse.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString numericAnswerText(const NumericAnswer& answer)
{
    // A zero tolerance writes the value alone: {3, 0} gives "3" and {3, 2} gives "3:2".
    return answer.tolerance == 0 ? numberText(answer.value)
                                 : numberText(answer.value) + ':' + numberText(answer.tolerance);
}

std::optional<NumericAnswer> numericAnswerFromText(QStringView text, QString* problem)
{
    const QStringView t = text.trimmed();
    // "..", not a ':', splits a range: "-5..-1" is read from its first "..".
    if (const qsizetype dots = t.indexOf(u".."); dots > 0) {
        const std::optional<double> low = fileNumber(t.left(dots));
        const std::optional<double> high = fileNumber(t.mid(dots + 2));
        if (!low || !high) {
            *problem = QString("the range \"%1\" is not two numbers").arg(t);
            return std::nullopt;
        }
        // Equal ends are allowed: "2..2" gives value 2 with tolerance 0.
        if (*low > *high) {
            *problem = QString("the range \"%1\" runs downwards").arg(t);
            return std::nullopt;
        }
        // For "1..5" this gives {3, 2}, which numericAnswerText writes back as "3:2".
        const double middle = (*low + *high) / 2;
        return NumericAnswer{middle, *high - middle};
    }
    const qsizetype colon = t.indexOf(u':');
    // A colon at position 0 is not taken as a split, so ":2" is read whole and fails as a number.
    const std::optional<double> value = fileNumber(colon > 0 ? t.left(colon) : t);
    const std::optional<double> tolerance = colon > 0 ? fileNumber(t.mid(colon + 1)) : std::optional<double>(0);
    // *problem is written only when none is returned.
    if (!value || !tolerance) {
        *problem = QString("\"%1\" is not a number with its tolerance").arg(t);
        return std::nullopt;
    }
    if (*tolerance < 0) {
        *problem = QString("\"%1\" has a negative tolerance").arg(t);
        return std::nullopt;
    }
    return NumericAnswer{*value, *tolerance};
}

QString clozeNotTaken()
{
    return "is a cloze question (answers embedded in its text), which is not taken yet";
}

QString noFullCreditAnswer(ItemKind kind)
{
    return QString("is a %1 question without an answer of full credit: there is no key to grade by")
        .arg(itemKindTitle(kind).toLower());
}

QString partialCreditLeftOut(qsizetype count)
{
    // A count of 1 reads "an answer of partial credit left out"; 3 reads "3 answers of partial
    // credit left out".
    return QString("%1 of partial credit left out: an item is graded right or wrong")
        .arg(count == 1 ? QString("an answer") : QString("%1 answers").arg(count));
}

QString feedbackLeftOut(ItemKind kind)
{
    return QString("the feedback on its answers is left out: a %1 item keeps none").arg(itemKindTitle(kind).toLower());
}

bool addMatchText(ItemKey& key, QStringView text)
{
    // Only the first "->" splits, so the right text may hold further arrows.
    const qsizetype arrow = text.indexOf(QLatin1String("->"));
    if (arrow < 0)
        return false;
    const QString left = text.left(arrow).trimmed().toString();
    const QString right = text.mid(arrow + 2).trimmed().toString();
    // "-> x" adds x to extraRights; "a ->" adds the pair {a, ""}.
    if (left.isEmpty())
        key.extraRights << right;
    else
        key.pairs.push_back({left, right});
    return true;
}

QStringList matchTexts(const ItemKey& key)
{
    QStringList texts;
    // Pairs come first and the extra right texts after; reading the lines back with addMatchText
    // rebuilds both groups in their order.
    for (const MatchPair& pair : key.pairs)
        texts << pair.left + QStringLiteral(" -> ") + pair.right;
    for (const QString& right : key.extraRights)
        texts << QStringLiteral("-> ") + right;
    return texts;
}
