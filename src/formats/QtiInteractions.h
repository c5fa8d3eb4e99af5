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

// How responseProcessing compares a number typed to the key: equal with a tolerance, or equalRounded.
struct QtiComparison {
    bool rounded = false;
    QString mode; // equal's toleranceMode (exact, absolute, relative) or equalRounded's roundingMode
    double lower = 0; // the tolerance below and above, as the mode counts it
    double upper = 0;
    int figures = 0;
    // The value it compares with, none when it is the correct response.
    std::optional<double> value;
};

// Whether an interaction of that name is one of these.
bool isKeyedInteraction(QByteArrayView name);

// The declaration the node (a responseDeclaration) makes, by its identifier.
QtiResponse readResponseDeclaration(const XmlElement::Node& declaration);

// The comparisons of the response in the node (a responseProcessing) with a number.
std::vector<QtiComparison> numberComparisons(const XmlElement::Node& processing, const QString& responseIdentifier);

// The key of the interaction (its texts plain) by its declaration and comparisons; none, with the reason
// in *problem, when it has no key that can be graded all or nothing.
std::optional<ItemKey> interactionKey(const QtiInteraction& interaction, const QtiResponse& response,
                                      const std::vector<QtiComparison>& comparisons, QString* problem);

// An answer the file gives as it is typed, as an accepted answer: a star in it is a star.
QString literalAnswer(const QString& text);
