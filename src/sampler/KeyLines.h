#pragma once

#include "store/ItemKey.h"

#include <QLocale>
#include <QString>

// The key of an item that is no choice item, as the sampler edits it: one line each.
// - short answer: an accepted answer;
// - numerical: a value, "3 ± 2" or "3:2" for a tolerance, "1..5" for a range;
// - matching: "left -> right"; "-> right" for a right text that matches no left one;
// - ordering: a text, in the right order.
QString keyLinesPrompt(ItemKind kind);
QString keyLines(const ItemKey& key, const QLocale& locale = QLocale());

// The key the lines make, or why they make none ("line 2: \"abc\" is not a number"). A key made may
// still break the rules of its kind (keyProblem).
struct KeyLinesReading {
    std::optional<ItemKey> key;
    QString problem;
};
KeyLinesReading keyFromLines(ItemKind kind, const QString& lines, bool caseSensitive,
                             const QLocale& locale = QLocale());
