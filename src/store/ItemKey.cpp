/*
 * Stores, checks and grades the keys of items other than choice items. A key travels as compact
 * JSON text. keyText writes the fields of its kind, keyFromText parses them back with the kind
 * supplied by the caller, and keyProblem checks counts and texts before a key is kept. At grading,
 * isRightResponse compares a response with the key: matching and ordering responses are
 * comma-separated indices (into matchRights' list and into the key's order), while short answers
 * and numbers are the typed text. keyInWords and responseInWords render a key and a response for
 * display.
 */
#include "store/ItemKey.h"

#include "store/FieldRules.h"
#include "store/QuestionRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// The most accepted texts or values a short-answer or numerical key may hold.
constexpr int MaxAccepted = 20;

struct KindName {
    ItemKind kind;
    const char* name;
    const char* title;
};
// The empty name belongs to the choice kind, so itemKindFromName("") gives Choice.
constexpr KindName KindNames[] = {{ItemKind::Choice, "", "Choice"},
                                  {ItemKind::ShortAnswer, "shortanswer", "Short answer"},
                                  {ItemKind::Numerical, "numerical", "Numerical"},
                                  {ItemKind::Matching, "matching", "Matching"},
                                  {ItemKind::Ordering, "ordering", "Ordering"}};

const KindName& kindName(ItemKind kind)
{
    // The match is dereferenced without a check, so kind must have a row in KindNames.
    return *std::find_if(std::begin(KindNames), std::end(KindNames), [&](const KindName& k) { return k.kind == kind; });
}

QJsonArray jsonStrings(const QStringList& texts)
{
    QJsonArray array;
    for (const QString& t : texts)
        array.append(t);
    return array;
}

// Gives none unless value is an array whose every element is a string; an empty array gives an
// empty list.
std::optional<QStringList> strings(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isString())
            return std::nullopt;
        texts << v.toString();
    }
    return texts;
}

// The kind is never read from the object; the caller supplies it, and a field the kind needs but
// the object lacks makes the parse fail.
std::optional<ItemKey> keyFromObject(ItemKind kind, const QJsonObject& o)
{
    ItemKey key;
    key.kind = kind;
    switch (kind) {
    case ItemKind::Choice:
        return std::nullopt;
    case ItemKind::ShortAnswer: {
        const std::optional<QStringList> accepted = strings(o.value("accepted"));
        // caseSensitive may be absent, and then reads as false; when present it must be a boolean.
        if (!accepted || (o.contains("caseSensitive") && !o.value("caseSensitive").isBool()))
            return std::nullopt;
        key.accepted = *accepted;
        key.caseSensitive = o.value("caseSensitive").toBool();
        return key;
    }
    case ItemKind::Numerical:
        // An entry that is not an object reads as an empty one and fails the number test. An empty
        // array gives a key with no values, which keyProblem then refuses.
        if (!o.value("values").isArray())
            return std::nullopt;
        for (const QJsonValue& v : o.value("values").toArray()) {
            const QJsonObject n = v.toObject();
            if (!n.value("value").isDouble() || !n.value("tolerance").isDouble())
                return std::nullopt;
            key.values.push_back({n.value("value").toDouble(), n.value("tolerance").toDouble()});
        }
        return key;
    case ItemKind::Matching: {
        const std::optional<QStringList> extra = strings(o.value("extraRights"));
        // extraRights may be absent, and then reads as an empty list; when present it must be an
        // array of strings.
        if (!o.value("pairs").isArray() || (o.contains("extraRights") && !extra))
            return std::nullopt;
        for (const QJsonValue& v : o.value("pairs").toArray()) {
            const QJsonObject p = v.toObject();
            if (!p.value("left").isString() || !p.value("right").isString())
                return std::nullopt;
            key.pairs.push_back({p.value("left").toString(), p.value("right").toString()});
        }
        key.extraRights = extra.value_or(QStringList());
        return key;
    }
    case ItemKind::Ordering: {
        const std::optional<QStringList> order = strings(o.value("order"));
        if (!order)
            return std::nullopt;
        key.order = *order;
        return key;
    }
    }
    return std::nullopt;
}

QString textProblem(const QString& what, const QString& text)
{
    // The first problem found is reported, checked in this order: blank, then control characters,
    // then length. The same 8 kB bound, MaxAnswerTextBytes, applies to every text of a key.
    if (isBlankAnswer(text))
        return what + " is empty";
    if (const QString problem = controlCharacterProblem(text); !problem.isEmpty())
        return what + ' ' + problem;
    const qsizetype bytes = text.toUtf8().size();
    if (bytes > MaxAnswerTextBytes)
        return QString("%1 is too long: %2 bytes, at most %3 are allowed").arg(what).arg(bytes).arg(MaxAnswerTextBytes);
    return QString();
}

QString countProblem(const char* what, qsizetype count, int min, int max)
{
    // A count outside min to max is reported with its numbers, as in "has 21 accepted answers,
    // more than 20".
    if (count < min)
        return QString("has %1 %2, fewer than %3").arg(count).arg(what).arg(min);
    if (count > max)
        return QString("has %1 %2, more than %3").arg(count).arg(what).arg(max);
    return QString();
}

// Blanks at either end dropped and runs of blanks read as one, as a typed answer is compared.
QString normalAnswer(const QString& text)
{
    return text.simplified();
}

bool acceptedMatches(const QString& accepted, const QString& typed, bool caseSensitive)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The accepted text is simplified like the typed one, so "  grey   cat " matches "grey cat";
    // the caller simplifies the typed text.
    const QString pattern = normalAnswer(accepted);
    if (!pattern.contains('*'))
        return pattern.compare(typed, cs) == 0;
    // '*' is any run of characters, "\*" a star itself.
    QString expression;
    QString literal;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Literal runs are escaped and joined by ".*": "col*r" becomes "col.*r", while "5\*3"
        // stays the literal "5*3".
        if (pattern[i] == '\\' && i + 1 < pattern.size() && pattern[i + 1] == '*') {
            literal += '*';
            ++i;
        } else if (pattern[i] == '*') {
            expression += QRegularExpression::escape(literal) + ".*";
            literal.clear();
        } else {
            literal += pattern[i];
        }
    }
    expression += QRegularExpression::escape(literal);
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    // Anchored, so the whole typed text must match. DotMatchesEverything lets a star span line
    // breaks too.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression), options).match(typed).hasMatch();
}

bool withinTolerance(const NumericAnswer& answer, double number)
{
    // A hair of slack for values that came as a range and were stored as its middle and half-width.
    const double slack = 1e-12 * std::max({1.0, std::abs(answer.value), std::abs(number)});
    return std::abs(number - answer.value) <= answer.tolerance + slack;
}

QString numberText(double value, QLocale locale)
{
    // Gives the shortest text that reads back as the same number, with no group separators: 1234.5
    // shows as "1234.5", or as "1234,5" in a German locale.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString itemKindName(ItemKind kind)
{
    return QString::fromLatin1(kindName(kind).name);
}

std::optional<ItemKind> itemKindFromName(const QString& name)
{
    for (const KindName& k : KindNames)
        if (name == QLatin1String(k.name))
            return k.kind;
    return std::nullopt;
}

QString itemKindTitle(ItemKind kind)
{
    return QString::fromLatin1(kindName(kind).title);
}

bool ItemKey::operator==(const ItemKey& o) const
{
    // Every field is compared, including those the kind does not use.
    return kind == o.kind && accepted == o.accepted && caseSensitive == o.caseSensitive && values == o.values &&
           pairs == o.pairs && extraRights == o.extraRights && order == o.order;
}

QString keyText(const ItemKey& key)
{
    QJsonObject o;
    switch (key.kind) {
    case ItemKind::Choice:
        // A choice item has no key text.
        return QString();
    case ItemKind::ShortAnswer:
        o.insert("accepted", jsonStrings(key.accepted));
        o.insert("caseSensitive", key.caseSensitive);
        break;
    case ItemKind::Numerical: {
        QJsonArray values;
        for (const NumericAnswer& n : key.values)
            values.append(QJsonObject{{"value", n.value}, {"tolerance", n.tolerance}});
        o.insert("values", values);
        break;
    }
    case ItemKind::Matching: {
        QJsonArray pairs;
        for (const MatchPair& p : key.pairs)
            pairs.append(QJsonObject{{"left", p.left}, {"right", p.right}});
        o.insert("pairs", pairs);
        // Left out when empty, which keyFromObject reads back as an empty list.
        if (!key.extraRights.isEmpty())
            o.insert("extraRights", jsonStrings(key.extraRights));
        break;
    }
    case ItemKind::Ordering:
        o.insert("order", jsonStrings(key.order));
        break;
    }
    // The kind itself is not written, so whoever reads the text back must pass it to keyFromText.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<ItemKey> keyFromText(ItemKind kind, const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Malformed JSON, or a top-level array, gives none.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return keyFromObject(kind, document.object());
}

QString keyProblem(const ItemKey& key)
{
    QString problem;
    // check keeps only the first problem, so a count problem outranks any text problem, and text
    // problems are reported in the key's order.
    const auto check = [&](const QString& what, const QString& text) {
        if (problem.isEmpty())
            problem = textProblem(what, text);
    };
    switch (key.kind) {
    case ItemKind::Choice:
        break;
    case ItemKind::ShortAnswer:
        problem = countProblem("accepted answers", key.accepted.size(), 1, MaxAccepted);
        for (int i = 0; i < key.accepted.size(); ++i)
            check(QString("accepted answer %1").arg(i + 1), key.accepted[i]);
        break;
    case ItemKind::Numerical:
        problem = countProblem("accepted values", qsizetype(key.values.size()), 1, MaxAccepted);
        // Stops at the first value that is infinite or NaN, or whose tolerance is negative.
        for (size_t i = 0; i < key.values.size() && problem.isEmpty(); ++i) {
            const NumericAnswer& n = key.values[i];
            if (!std::isfinite(n.value) || !std::isfinite(n.tolerance) || n.tolerance < 0)
                problem = QString("accepted value %1 is not a finite number with a tolerance of 0 or more").arg(i + 1);
        }
        break;
    case ItemKind::Matching:
        problem = countProblem("pairs", qsizetype(key.pairs.size()), MinPairs, MaxPairs);
        if (problem.isEmpty())
            problem = countProblem("extra right answers", key.extraRights.size(), 0, MaxPairs);
        for (size_t i = 0; i < key.pairs.size(); ++i) {
            check(QString("the left text of pair %1").arg(i + 1), key.pairs[i].left);
            check(QString("the right text of pair %1").arg(i + 1), key.pairs[i].right);
            // Each pair's left text is compared with every earlier one, so equal left texts in
            // pairs 1 and 3 are reported as "pairs 1 and 3"; right texts may repeat.
            for (size_t j = 0; j < i && problem.isEmpty(); ++j)
                if (key.pairs[j].left == key.pairs[i].left)
                    problem = QString("pairs %1 and %2 have the same left text").arg(j + 1).arg(i + 1);
        }
        for (int i = 0; i < key.extraRights.size(); ++i)
            check(QString("extra right answer %1").arg(i + 1), key.extraRights[i]);
        break;
    case ItemKind::Ordering:
        problem = countProblem("texts to order", key.order.size(), MinPairs, MaxPairs);
        for (int i = 0; i < key.order.size(); ++i)
            check(QString("text %1 of the order").arg(i + 1), key.order[i]);
        break;
    }
    return problem;
}

QStringList matchRights(const ItemKey& key)
{
    QStringList rights;
    // Distinct right texts, the pairs' first in order and then the extras. Pairs x→1, y→1, z→2
    // with extra 3 give the list 1, 2, 3, and a matching response's indices point into it.
    for (const MatchPair& p : key.pairs)
        if (!rights.contains(p.right))
            rights << p.right;
    for (const QString& extra : key.extraRights)
        if (!rights.contains(extra))
            rights << extra;
    return rights;
}

QString indicesText(const std::vector<int>& indices)
{
    QStringList parts;
    for (int i : indices)
        parts << QString::number(i);
    return parts.join(',');
}

std::vector<int> indicesFromText(const QString& text)
{
    std::vector<int> indices;
    // Empty text gives no indices, and so does any part that is not a whole number: "1,,2" gives
    // none, while a negative part such as "-1" is kept.
    if (text.isEmpty())
        return indices;
    for (const QString& part : text.split(',')) {
        bool ok = false;
        const int i = part.toInt(&ok);
        if (!ok)
            return {};
        indices.push_back(i);
    }
    return indices;
}

bool isAnswered(const ItemKey& key, const QString& response)
{
    switch (key.kind) {
    case ItemKind::Matching: {
        const std::vector<int> chosen = indicesFromText(response);
        // A negative index counts as no choice, so one non-negative index is enough for the item
        // to count as answered.
        return std::any_of(chosen.begin(), chosen.end(), [](int i) { return i >= 0; });
    }
    case ItemKind::Ordering:
        return !indicesFromText(response).empty();
    default:
        return !isBlankAnswer(response);
    }
}

std::optional<double> typedNumber(const QString& text, const QLocale& locale)
{
    QString plain = text.trimmed();
    // The locale's decimal mark becomes a point, and the text is then read in the C locale: "3,5"
    // in a German locale reads as 3.5. A non-finite result is refused.
    if (locale.decimalPoint() != QLatin1String("."))
        plain.replace(locale.decimalPoint(), QLatin1String("."));
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int rightMatches(const ItemKey& key, const QString& response)
{
    const QStringList rights = matchRights(key);
    const std::vector<int> chosen = indicesFromText(response);
    int right = 0;
    // Pair i is right when its index picks a text equal to its own right text. With the list
    // above, "0,0,1" scores 3, because equal right texts make either pick right.
    for (size_t i = 0; i < key.pairs.size() && i < chosen.size(); ++i)
        if (chosen[i] >= 0 && chosen[i] < rights.size() && rights[chosen[i]] == key.pairs[i].right)
            ++right;
    return right;
}

bool isRightResponse(const ItemKey& key, const QString& response, const QLocale& locale)
{
    switch (key.kind) {
    case ItemKind::Choice:
        return false;
    case ItemKind::ShortAnswer: {
        const QString typed = normalAnswer(response);
        // The typed text is simplified once here, and a blank response is never right.
        return !typed.isEmpty() && std::any_of(key.accepted.begin(), key.accepted.end(), [&](const QString& a) {
            return acceptedMatches(a, typed, key.caseSensitive);
        });
    }
    case ItemKind::Numerical: {
        const std::optional<double> number = typedNumber(response, locale);
        return number && std::any_of(key.values.begin(), key.values.end(),
                                     [&](const NumericAnswer& a) { return withinTolerance(a, *number); });
    }
    case ItemKind::Matching:
        // Every pair must be right, and a key with no pairs is never right.
        return !key.pairs.empty() && rightMatches(key, response) == int(key.pairs.size());
    case ItemKind::Ordering: {
        const std::vector<int> chosen = indicesFromText(response);
        // The response must hold one index per text. For the order a, b, a, the response "2,1,0"
        // is right, because order[2] and order[0] are both "a".
        if (chosen.size() != size_t(key.order.size()))
            return false;
        // Compared by text, so that two equal texts may stand in either order.
        for (size_t i = 0; i < chosen.size(); ++i)
            if (chosen[i] < 0 || chosen[i] >= key.order.size() || key.order[chosen[i]] != key.order[int(i)])
                return false;
        return true;
    }
    }
    return false;
}

QString keyInWords(const ItemKey& key)
{
    // Numbers are written in the default locale, as the user reads them.
    const QLocale locale;
    QStringList parts;
    switch (key.kind) {
    case ItemKind::Choice:
        break;
    case ItemKind::ShortAnswer:
        return key.accepted.join(QLatin1String(" or ")) +
               (key.caseSensitive ? QStringLiteral(" (case counts)") : QString());
    case ItemKind::Numerical:
        for (const NumericAnswer& n : key.values)
            parts << (n.tolerance == 0
                          ? numberText(n.value, locale)
                          : numberText(n.value, locale) + QString::fromUtf8(" ± ") + numberText(n.tolerance, locale));
        return parts.join(QLatin1String(" or "));
    case ItemKind::Matching:
        for (const MatchPair& p : key.pairs)
            parts << p.left + QString::fromUtf8(" → ") + p.right;
        return parts.join(QLatin1String("; "));
    case ItemKind::Ordering:
        for (int i = 0; i < key.order.size(); ++i)
            parts << QString("%1. %2").arg(i + 1).arg(key.order[i]);
        return parts.join(QLatin1String("; "));
    }
    return QString();
}

QString responseInWords(const ItemKey& key, const QString& response)
{
    switch (key.kind) {
    case ItemKind::Choice:
        return QString();
    case ItemKind::ShortAnswer:
    case ItemKind::Numerical:
        return response;
    case ItemKind::Matching:
        // Gives something like "matched 2 of 3"; the chosen indices themselves are not spelled
        // out.
        return QString("matched %1 of %2").arg(rightMatches(key, response)).arg(key.pairs.size());
    case ItemKind::Ordering: {
        QStringList parts;
        const std::vector<int> chosen = indicesFromText(response);
        // Out-of-range indices are skipped; each kept one shows the text it picked, numbered by
        // its place in the response.
        for (size_t i = 0; i < chosen.size(); ++i)
            if (chosen[i] >= 0 && chosen[i] < key.order.size())
                parts << QString("%1. %2").arg(i + 1).arg(key.order[chosen[i]]);
        return parts.join(QLatin1String("; "));
    }
    }
    return QString();
}
