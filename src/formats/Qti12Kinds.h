#pragma once

#include "formats/XmlElement.h"
#include "store/ItemKey.h"

#include <QString>

#include <functional>
#include <optional>

// The QTI 1.2 questions beside choice ones, as Canvas and Blackboard write them: short answer
// (short_answer_question, "Fill in the Blank"), numerical (numerical_question, "Numeric"), matching
// (matching_question, "Matching") and ordering (ordering_question, "Ordering").

// The kind of question a type names, Choice for the choice types and for an item without a type; none,
// with the reason in *problem, for a type that is not taken.
std::optional<ItemKind> qti12Kind(const QString& type, QString* problem);

// The kind of an item without a type, by its presentation: a text typed (response_str) is a short
// answer, or a numerical one where its blank takes a number; else a choice.
ItemKind qti12KindOfResponse(const XmlElement::Node& presentation);

// The plain text of the materials under a node, response elements passed over.
using MaterialText = std::function<QString(const XmlElement::Node&)>;

// The key of an item of that kind by its presentation and resprocessing; none, with the reason in
// *problem, when it has none that can be graded all or nothing.
std::optional<ItemKey> qti12Key(ItemKind kind, const XmlElement::Node& item, const MaterialText& textOf,
                                QString* problem);
