#pragma once

#include "formats/XmlElement.h"
#include "store/ItemKey.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The QTI 2.x interactions beside choiceInteraction whose key an item keeps: text entry (short answer
// or numerical, by the response's base type), match and associate (matching) and order (ordering).

// A choice of an interaction, by its identifier, with its text.
struct QtiChoice {
    QString identifier;
    QString text;
};

// One interaction as the itemBody gives it.
struct QtiInteraction {
    QString name; // "textEntryInteraction", "matchInteraction", ...
    QString responseIdentifier;
    // Order and associate: its choices; match: its first set, the sources.
    std::vector<QtiChoice> choices;
    // Match: its second set, the targets.
    std::vector<QtiChoice> targets;
};

struct QtiMapEntry {
    QString key;
    double value = 0;
    bool caseSensitive = true;
};

// A responseDeclaration: its correct values (a pair's two identifiers in one, blank between) and its
// mapping.
struct QtiResponse {
    QString baseType;
    QString cardinality;
    QStringList correct;
    std::vector<QtiMapEntry> mapping;
    std::optional<double> upperBound;
};

// How responseProcessing compares a number typed to the key: equal with a tolerance, equalRounded, or a
// range (and of gte, gt, lte, lt with numbers), read as a value with an absolute tolerance.
struct QtiComparison {
    bool rounded = false;
    QString mode; // equal's toleranceMode (exact, absolute, relative) or equalRounded's roundingMode
    double lower = 0; // the tolerance below and above, as the mode counts it
    double upper = 0;
    int figures = 0;
    // The value it compares with, none when it is the correct response.
    std::optional<double> value;
};

// What responseProcessing asks of the response: comparisons with numbers, and the patterns it matches
// (patternMatch) as short answers.
struct QtiProcessing {
    std::vector<QtiComparison> comparisons;
    QStringList patterns;
};

// Whether an interaction of that name is one of these.
bool isKeyedInteraction(QByteArrayView name);

// The declaration the node (a responseDeclaration) makes, by its identifier.
QtiResponse readResponseDeclaration(const XmlElement::Node& declaration);

// What the node (a responseProcessing) asks of the response.
QtiProcessing readProcessing(const XmlElement::Node& processing, const QString& responseIdentifier);

// The key of the interaction (its texts plain) by its declaration and processing; none, with the reason
// in *problem, when it has no key that can be graded all or nothing.
std::optional<ItemKey> interactionKey(const QtiInteraction& interaction, const QtiResponse& response,
                                      const QtiProcessing& processing, QString* problem);

// A sum or difference of decimals as the decimal it stands for (5.05 - 5 is 0.05, not 0.04999...).
double decimalValue(double value);

// An answer the file gives as it is typed, as an accepted answer: a star in it is a star.
QString literalAnswer(const QString& text);

// An accepted answer with its wildcards as the pattern of a patternMatch (XML Schema's regular
// expressions, which match the whole text): a '*' is ".*", and where case does not matter each letter is
// a class of its two cases, the answer's own first ("[Pp]").
QString answerPattern(const QString& accepted, bool caseSensitive);
// The accepted answer such a pattern stands for, and in *caseFolded whether its letters were classes
// (false where it has none); none for any other pattern.
std::optional<QString> patternAnswer(const QString& pattern, bool* caseFolded);
