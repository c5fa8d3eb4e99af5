/*
 * Turns a QTI interaction (text entry, match, associate or order) into an ItemKey graded all or
 * nothing, or into none with a reason written to *problem. readResponseDeclaration gathers a
 * response's base type, correct values and mapping, and readProcessing walks response processing
 * for numeric comparisons and answer patterns. interactionKey picks the builder by interaction
 * name and base type. Accepted short answers use a bare * as a wildcard and \* as a literal star;
 * answerPattern and patternAnswer convert between that form and XML Schema patterns.
 */
#include "formats/QtiInteractions.h"

#include "formats/XmlMarkup.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using Node = XmlElement::Node;

// The children of a node by local name, for items that prefix QTI's names.
std::vector<const Node*> childrenCalled(const Node& node, QByteArrayView name)
{
    // Only direct children are looked at, kept in document order.
    std::vector<const Node*> found;
    for (const Node* c = node.firstChild(); c; c = c->nextSibling())
        if (localName(c->name()) == name)
            found.push_back(c);
    return found;
}

QString attributeText(const Node& node, QByteArrayView name)
{
    // Trimmed so padded attribute values still compare equal to identifiers and keywords.
    return xmlText(node.attribute(name)).trimmed();
}

std::optional<double> number(const QString& text)
{
    // Empty or unparsable text gives none, and so do infinities and NaN, so no later arithmetic
    // sees them.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The entries of the mapping that give its full score: the highest mapped value, where no upper
// bound lies above it.
std::vector<QtiMapEntry> fullEntries(const QtiResponse& response)
{
    // full starts at 0, so a mapping of only zero or negative values yields no entries. Example:
    // values 1, 1, 0.5 with upperBound 1 give both entries worth 1; with upperBound 2 even those
    // are part marks and nothing is returned.
    double full = 0;
    for (const QtiMapEntry& e : response.mapping)
        full = std::max(full, e.value);
    std::vector<QtiMapEntry> found;
    if (full <= 0 || (response.upperBound && *response.upperBound > full))
        return found;
    for (const QtiMapEntry& e : response.mapping)
        if (e.value >= full)
            found.push_back(e);
    return found;
}

QString partMarksOnly(const QtiResponse& response)
{
    // With no upper bound the highest mapped value stands in for it, e.g. values 0.5 and 0.25 with
    // upperBound 1 read "at most 0.5 of 1".
    double full = 0;
    for (const QtiMapEntry& e : response.mapping)
        full = std::max(full, e.value);
    return QString("has no correct response, and its mapping gives only part marks (at most %1 of %2)")
        .arg(full)
        .arg(response.upperBound.value_or(full));
}

// The bound a comparison of the response with a number sets, as (is it the lower one, the number).
std::optional<std::pair<bool, double>> boundOf(const Node& comparison, const QString& responseIdentifier)
{
    // gt and gte both give a lower bound and lt and lte an upper one; strictness is not kept.
    const QByteArrayView name = localName(comparison.name());
    const bool atLeast = name == "gte" || name == "gt";
    if (!atLeast && name != "lte" && name != "lt")
        return std::nullopt;
    const Node* first = comparison.firstChild();
    const Node* second = first ? first->nextSibling() : nullptr;
    // The comparison must have exactly two operands.
    if (!second || second->nextSibling())
        return std::nullopt;
    const auto isResponse = [&](const Node* n) {
        return localName(n->name()) == "variable" && attributeText(*n, "identifier") == responseIdentifier;
    };
    const auto numberIn = [](const Node* n) {
        return localName(n->name()) == "baseValue" ? number(xmlText(n->text())) : std::nullopt;
    };
    if (isResponse(first))
        if (const std::optional<double> v = numberIn(second))
            return std::make_pair(atLeast, *v);
    // With the number first the bound flips: a lte with 5 first and the response second says 5 <=
    // response, so 5 is a lower bound.
    if (isResponse(second))
        if (const std::optional<double> v = numberIn(first))
            return std::make_pair(!atLeast, *v);
    return std::nullopt;
}

// The range an and of bounds (gte, gt, lte, lt) sets, as its middle within an absolute tolerance; none
// where it sets no range, or one whose lower bound lies above its upper one (Moodle's QTI export writes
// its operands the wrong way round: its correct response is then the key).
std::optional<QtiComparison> rangeOf(const Node& both, const QString& responseIdentifier)
{
    // Children that are not bounds on this response are passed over, and a later bound on one side
    // replaces an earlier one.
    std::optional<double> low;
    std::optional<double> high;
    for (const Node* c = both.firstChild(); c; c = c->nextSibling())
        if (const auto bound = boundOf(*c, responseIdentifier))
            (bound->first ? low : high) = bound->second;
    if (!low || !high || *low > *high)
        return std::nullopt;
    QtiComparison range;
    range.mode = "absolute";
    // Example: bounds 2 and 4 give value 3 with tolerance 1 on each side; equal bounds give
    // tolerance 0.
    range.value = decimalValue((*low + *high) / 2);
    range.lower = range.upper = decimalValue((*high - *low) / 2);
    return range;
}

std::optional<ItemKey> shortAnswerKey(const QtiResponse& response, const QStringList& patterns, QString* problem)
{
    // One case flag holds for the whole key: it stays true only if every full-score mapping entry
    // is case sensitive and no pattern folds case.
    ItemKey key;
    key.kind = ItemKind::ShortAnswer;
    // A correct response is matched as it is; a mapping and a pattern say per answer.
    key.caseSensitive = true;
    QStringList typed = response.correct;
    const std::vector<QtiMapEntry> full = fullEntries(response);
    if (!full.empty())
        key.caseSensitive = std::all_of(full.begin(), full.end(), [](const QtiMapEntry& e) { return e.caseSensitive; });
    for (const QtiMapEntry& e : full)
        typed << e.key;
    const auto take = [&](const QString& accepted) {
        if (!accepted.isEmpty() && !key.accepted.contains(accepted))
            key.accepted << accepted;
    };
    // Typed answers are trimmed and their stars escaped, so a star in a correct response is never
    // a wildcard; take drops empty and repeated answers.
    for (const QString& t : typed)
        take(literalAnswer(t.trimmed()));
    for (const QString& pattern : patterns) {
        bool folded = false;
        // A pattern that cannot be written in the star form is skipped without a problem.
        if (const std::optional<QString> accepted = patternAnswer(pattern, &folded)) {
            take(*accepted);
            key.caseSensitive = key.caseSensitive && !folded;
        }
    }
    // The message tells an item with no key at all from one whose mapping only gives part marks.
    if (key.accepted.isEmpty()) {
        *problem = response.mapping.empty() ? "has no correct response" : partMarksOnly(response);
        return std::nullopt;
    }
    return key;
}

// The value and tolerance a comparison accepts around v.
std::optional<NumericAnswer> compared(double v, const QtiComparison& c, QString* problem)
{
    if (c.rounded) {
        // Rounded to its last figure, a value is right within half a unit of that figure.
        int places = c.figures;
        // Places is counted from the decimal point; negative places round to tens, hundreds and so
        // on. Example: v = 123.456 with 2 figures gives floor(log10) = 2, places = -1, so 120 with
        // tolerance 5; v = 0.0123 with 2 figures gives places 3, so 0.012 within 0.0005. Zero
        // counts as exponent 0 since log10(0) has no value.
        if (c.mode == "significantFigures" && c.figures >= 1)
            places = c.figures - 1 - (v == 0 ? 0 : int(std::floor(std::log10(std::abs(v)))));
        else if (c.mode != "decimalPlaces" || c.figures < 0) {
            *problem = QString("rounds to %1 %2, which this program does not read").arg(c.figures).arg(c.mode);
            return std::nullopt;
        }
        const double scale = std::pow(10.0, std::abs(places));
        if (places >= 0)
            return NumericAnswer{std::round(v * scale) / scale, 0.5 / scale};
        return NumericAnswer{std::round(v / scale) * scale, 0.5 * scale};
    }
    double below = 0;
    double above = 0;
    if (c.mode == "absolute") {
        below = c.lower;
        above = c.upper;
    } else if (c.mode == "relative") {
        // Relative tolerances are percentages of |v|: v = 50 with tolerance 10 accepts 5 either
        // side.
        below = std::abs(v) * c.lower / 100;
        above = std::abs(v) * c.upper / 100;
    } else if (!c.mode.isEmpty() && c.mode != "exact") {
        *problem = QString("compares numbers by the tolerance mode \"%1\", which this program does not read").arg(c.mode);
        return std::nullopt;
    }
    // An empty or exact mode leaves both sides at 0.
    if (below == above)
        return NumericAnswer{v, below};
    // A tolerance wider on one side: the same range around its middle.
    return NumericAnswer{v + (above - below) / 2, (below + above) / 2};
}

std::optional<ItemKey> numericalKey(const QtiResponse& response, const std::vector<QtiComparison>& comparisons,
                                    QString* problem)
{
    ItemKey key;
    key.kind = ItemKind::Numerical;
    // The first comparison with no value of its own compares with the correct response, so its
    // tolerance or rounding applies to each correct value; with no such comparison the
    // default-constructed exact is used.
    const auto toCorrect = std::find_if(comparisons.begin(), comparisons.end(),
                                        [](const QtiComparison& c) { return !c.value.has_value(); });
    const QtiComparison exact;
    const auto add = [&](double v, const QtiComparison& c) {
        const std::optional<NumericAnswer> answer = compared(v, c, problem);
        if (!answer)
            return false;
        // An answer equal to one already held is not added twice.
        if (std::find(key.values.begin(), key.values.end(), *answer) == key.values.end())
            key.values.push_back(*answer);
        return true;
    };
    const auto addText = [&](const QString& text, const QtiComparison& c) {
        const std::optional<double> v = number(text);
        // problem is set before add runs, and add overwrites it when compared fails, so the reason
        // matches the step that failed.
        if (!v)
            *problem = QString("its correct response \"%1\" is no number").arg(text);
        return v && add(*v, c);
    };
    // Any correct value or scoring entry that is no number, or any comparison whose mode cannot be
    // read, discards the whole key.
    for (const QString& text : response.correct)
        if (!addText(text, toCorrect == comparisons.end() ? exact : *toCorrect))
            return std::nullopt;
    // Full-score mapping keys are taken with the default comparison, not the tolerance of any
    // comparison.
    for (const QtiMapEntry& e : fullEntries(response))
        if (!addText(e.key, exact))
            return std::nullopt;
    // Comparisons with their own number, ranges from rangeOf among them, each add a value with
    // their own tolerance.
    for (const QtiComparison& c : comparisons)
        if (c.value && !add(*c.value, c))
            return std::nullopt;
    if (key.values.empty()) {
        *problem = response.mapping.empty() ? "has no correct response" : partMarksOnly(response);
        return std::nullopt;
    }
    return key;
}

int indexOf(const std::vector<QtiChoice>& choices, const QString& identifier)
{
    // Linear search giving the first choice with that identifier, or -1.
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].identifier == identifier)
            return int(i);
    return -1;
}

// The pairs of the correct response (or, without one, of the mapping's scoring entries), each as two
// identifiers.
std::optional<std::vector<std::pair<QString, QString>>> correctPairs(const QtiResponse& response, QString* problem)
{
    QStringList values = response.correct;
    // Without a correct response, every mapping entry worth more than 0 counts, not only the
    // full-score ones.
    if (values.isEmpty())
        for (const QtiMapEntry& e : response.mapping)
            if (e.value > 0)
                values << e.key;
    if (values.isEmpty()) {
        *problem = "has no correct response";
        return std::nullopt;
    }
    static const QRegularExpression blanks("\\s+");
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString& value : values) {
        // Each value must split on runs of whitespace into exactly two identifiers: "A B" gives
        // (A, B), while "A B C" or "A" fails.
        const QStringList ids = value.split(blanks, Qt::SkipEmptyParts);
        if (ids.size() != 2) {
            *problem = QString("its correct response \"%1\" is no pair").arg(value);
            return std::nullopt;
        }
        pairs.emplace_back(ids[0], ids[1]);
    }
    return pairs;
}

std::optional<ItemKey> matchKey(const QtiInteraction& interaction, const QtiResponse& response, QString* problem)
{
    const auto pairs = correctPairs(response, problem);
    if (!pairs)
        return std::nullopt;
    const bool associate = interaction.name == "associateInteraction";
    const std::vector<QtiChoice>& lefts = interaction.choices;
    // A match interaction pairs its choices with a separate target list; an associate interaction
    // pairs choices of one list with each other, so both sides index the same vector.
    const std::vector<QtiChoice>& rights = associate ? interaction.choices : interaction.targets;
    // Each left choice's right one, by index; -1 where it has none.
    std::vector<int> rightOf(lefts.size(), -1);
    std::vector<bool> rightUsed(rights.size(), false);
    for (const auto& [first, second] : *pairs) {
        int left = indexOf(lefts, first);
        int right = indexOf(rights, second);
        // A directed pair written target first, and an associate pair in either order.
        if ((left < 0 || right < 0 || (associate && right < left)) && indexOf(lefts, second) >= 0 &&
            indexOf(rights, first) >= 0) {
            // After this swap an associate pair has its smaller index on the left: with choices A,
            // B, C the pair "C A" becomes left 0, right 2.
            left = indexOf(lefts, second);
            right = indexOf(rights, first);
        }
        if (left < 0 || right < 0) {
            *problem = QString("its correct response pairs \"%1 %2\", which are not its choices").arg(first, second);
            return std::nullopt;
        }
        // For associate the right choice is also checked as a left already holding a match.
        if (rightOf[size_t(left)] >= 0 || (associate && rightOf[size_t(right)] >= 0)) {
            *problem = QString("matches \"%1\" more than once; a left text here has one match")
                           .arg(lefts[size_t(left)].text);
            return std::nullopt;
        }
        rightOf[size_t(left)] = right;
        rightUsed[size_t(right)] = true;
        if (associate)
            rightOf[size_t(right)] = -2; // taken as a right text
    }
    ItemKey key;
    key.kind = ItemKind::Matching;
    for (size_t i = 0; i < lefts.size(); ++i) {
        // A match interaction needs every left choice matched; an associate one skips unpaired
        // choices.
        if (rightOf[i] >= 0) {
            key.pairs.push_back({lefts[i].text, rights[size_t(rightOf[i])].text});
        } else if (!associate) {
            *problem = QString("leaves \"%1\" unmatched; every left text here has its match").arg(lefts[i].text);
            return std::nullopt;
        }
    }
    // Right texts no pair uses go to extraRights. Example: associate choices A, B, C, D with the
    // pair "A B" give rightOf 1, -2, -1, -1, so C and D are extras.
    for (size_t i = 0; i < rights.size(); ++i)
        if (!rightUsed[i] && (!associate || rightOf[i] == -1))
            key.extraRights << rights[i].text;
    return key;
}

std::optional<ItemKey> orderKey(const QtiInteraction& interaction, const QtiResponse& response, QString* problem)
{
    if (response.correct.isEmpty()) {
        *problem = "has no correct response";
        return std::nullopt;
    }
    ItemKey key;
    key.kind = ItemKind::Ordering;
    std::vector<bool> placed(interaction.choices.size(), false);
    // Each correct identifier must name a choice, and no choice may appear twice; the order holds
    // the choices' texts.
    for (const QString& id : response.correct) {
        const int i = indexOf(interaction.choices, id);
        if (i < 0 || placed[size_t(i)]) {
            *problem = QString("its correct order names \"%1\" %2").arg(id, i < 0 ? "which is none of its choices" : "twice");
            return std::nullopt;
        }
        placed[size_t(i)] = true;
        key.order << interaction.choices[size_t(i)].text;
    }
    // Example: three choices with correct order "B A" place 2 of 3 and fail.
    if (key.order.size() != qsizetype(interaction.choices.size())) {
        *problem = QString("its correct order puts %1 of its %2 choices in order; an ordering item here orders all")
                       .arg(key.order.size())
                       .arg(interaction.choices.size());
        return std::nullopt;
    }
    return key;
}

} // namespace

bool isKeyedInteraction(QByteArrayView name)
{
    // These are the four names interactionKey builds keys for.
    return name == "textEntryInteraction" || name == "matchInteraction" || name == "associateInteraction" ||
           name == "orderInteraction";
}

QtiResponse readResponseDeclaration(const Node& declaration)
{
    QtiResponse response;
    response.baseType = attributeText(declaration, "baseType");
    response.cardinality = attributeText(declaration, "cardinality");
    // Values from every correctResponse are gathered in document order, each trimmed.
    for (const Node* correct : childrenCalled(declaration, "correctResponse"))
        for (const Node* value : childrenCalled(*correct, "value"))
            response.correct << xmlText(value->text()).trimmed();
    for (const Node* mapping : childrenCalled(declaration, "mapping")) {
        // With more than one mapping, entries accumulate and the last mapping's upper bound
        // stands.
        response.upperBound = number(attributeText(*mapping, "upperBound"));
        // Map keys are kept untrimmed here; an unreadable mappedValue becomes 0, so that entry
        // never gives full score, and only an exact "false" makes an entry case-insensitive.
        for (const Node* entry : childrenCalled(*mapping, "mapEntry"))
            response.mapping.push_back({xmlText(entry->attribute("mapKey")),
                                        number(attributeText(*entry, "mappedValue")).value_or(0),
                                        attributeText(*entry, "caseSensitive") != "false"});
    }
    return response;
}

QtiProcessing readProcessing(const Node& processing, const QString& responseIdentifier)
{
    QtiProcessing found;
    // The walk is depth first, so comparisons come out in document order; numericalKey depends on
    // that when it takes the first comparison without a value.
    for (const Node* c = processing.firstChild(); c; c = c->nextSibling()) {
        const QByteArrayView name = localName(c->name());
        // There is no continue after a range: the and is still searched below for equal and
        // patternMatch inside it.
        if (name == "and")
            if (const std::optional<QtiComparison> range = rangeOf(*c, responseIdentifier))
                found.comparisons.push_back(*range);
        if (name != "equal" && name != "equalRounded" && name != "patternMatch") {
            const QtiProcessing inner = readProcessing(*c, responseIdentifier);
            found.comparisons.insert(found.comparisons.end(), inner.comparisons.begin(), inner.comparisons.end());
            found.patterns << inner.patterns;
            continue;
        }
        // An operand counts only when its identifier names this response; of several baseValues
        // the last readable one wins.
        bool ofResponse = false;
        bool withCorrect = false;
        std::optional<double> value;
        for (const Node* operand = c->firstChild(); operand; operand = operand->nextSibling()) {
            const QByteArrayView operandName = localName(operand->name());
            const bool named = attributeText(*operand, "identifier") == responseIdentifier;
            if (operandName == "variable" && named)
                ofResponse = true;
            else if (operandName == "correct" && named)
                withCorrect = true;
            else if (operandName == "baseValue")
                value = number(xmlText(operand->text()));
        }
        // A patternMatch needs only the response operand, and its pattern is kept untrimmed.
        if (ofResponse && name == "patternMatch") {
            found.patterns << xmlText(c->attribute("pattern"));
            continue;
        }
        // An equality that compares the response with neither the correct response nor a readable
        // number is passed over.
        if (!ofResponse || (!withCorrect && !value))
            continue;
        QtiComparison comparison;
        comparison.rounded = name == "equalRounded";
        // A comparison with the correct response keeps no value, even when a baseValue is also
        // present.
        if (!withCorrect)
            comparison.value = value;
        if (comparison.rounded) {
            comparison.mode = attributeText(*c, "roundingMode");
            if (comparison.mode.isEmpty())
                comparison.mode = "significantFigures";
            // Unreadable figures become 0, which compared then rejects for significant figures.
            comparison.figures = attributeText(*c, "figures").toInt();
        } else {
            comparison.mode = attributeText(*c, "toleranceMode");
            // One tolerance number holds on both sides; "0.1 0.3" gives 0.1 below and 0.3 above,
            // and none gives 0.
            const QStringList tolerance = attributeText(*c, "tolerance").split(' ', Qt::SkipEmptyParts);
            comparison.lower = number(tolerance.value(0)).value_or(0);
            comparison.upper = tolerance.size() > 1 ? number(tolerance[1]).value_or(0) : comparison.lower;
        }
        found.comparisons.push_back(comparison);
    }
    return found;
}

std::optional<ItemKey> interactionKey(const QtiInteraction& interaction, const QtiResponse& response,
                                      const QtiProcessing& processing, QString* problem)
{
    const auto wrongType = [&](const char* wanted) {
        *problem = QString("its %1 has a response of base type \"%2\", not %3")
                       .arg(interaction.name, response.baseType, QLatin1String(wanted));
        return std::nullopt;
    };
    // A text entry becomes a short answer for strings and a numerical answer for floats and
    // integers.
    if (interaction.name == "textEntryInteraction") {
        if (response.baseType == "string")
            return shortAnswerKey(response, processing.patterns, problem);
        if (response.baseType == "float" || response.baseType == "integer")
            return numericalKey(response, processing.comparisons, problem);
        return wrongType("string, float or integer");
    }
    if (interaction.name == "orderInteraction") {
        if (response.baseType != "identifier")
            return wrongType("identifier");
        return orderKey(interaction, response, problem);
    }
    // Every other interaction name, match and associate included, needs a pair base type and goes
    // to matchKey.
    if (response.baseType != "directedPair" && response.baseType != "pair")
        return wrongType("pair or directedPair");
    return matchKey(interaction, response, problem);
}

double decimalValue(double value)
{
    // Rounding to 12 significant figures removes binary noise, e.g. 0.1 + 0.2 =
    // 0.30000000000000004 becomes 0.3.
    return QString::number(value, 'g', 12).toDouble();
}

QString literalAnswer(const QString& text)
{
    // A bare star in an accepted answer is a wildcard, so a typed star is stored as \* to stay
    // literal.
    return QString(text).replace('*', "\\*");
}

namespace {

// The characters XML Schema's regular expressions take as syntax.
const QString PatternSyntax = QStringLiteral("\\|.?*+(){}-[]^");

} // namespace

QString answerPattern(const QString& accepted, bool caseSensitive)
{
    // Example: "Ab*" without case sensitivity gives "[Aa][bB].*", and "a.b" with it gives "a\.b".
    QString pattern;
    for (qsizetype i = 0; i < accepted.size(); ++i) {
        const QChar c = accepted[i];
        if (c == '\\' && i + 1 < accepted.size() && accepted[i + 1] == '*') {
            pattern += "\\*";
            ++i;
        } else if (c == '*') {
            pattern += ".*";
        } else if (!caseSensitive && c.toLower() != c.toUpper()) {
            pattern += QString("[%1%2]").arg(c, c.isUpper() ? c.toLower() : c.toUpper());
        } else if (PatternSyntax.contains(c)) {
            pattern += QString("\\") + c;
        } else {
            pattern += c;
        }
    }
    return pattern;
}

std::optional<QString> patternAnswer(const QString& pattern, bool* caseFolded)
{
    QString accepted;
    *caseFolded = false;
    // The inverse of answerPattern: ".*" becomes a star, an escaped syntax character becomes
    // itself (an escaped star stays \*), and a class of one letter in its two cases becomes that
    // letter. Example: "[Cc]at.*" gives "Cat*" with *caseFolded set.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const QChar next = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
        if (c == '.' && next == '*') {
            accepted += '*';
            ++i;
        } else if (c == '\\' && PatternSyntax.contains(next) && !next.isNull()) {
            accepted += next == '*' ? QString("\\*") : QString(next);
            ++i;
        } else if (c == '[' && i + 3 < pattern.size() && pattern[i + 3] == ']' && next != pattern[i + 2] &&
                   next.toLower() == pattern[i + 2].toLower()) {
            accepted += next;
            *caseFolded = true;
            i += 3;
        } else if (PatternSyntax.contains(c)) {
            // Any other syntax, such as "a+b" or "\d", has no star form and gives none.
            return std::nullopt;
        } else {
            accepted += c;
        }
    }
    return accepted;
}
