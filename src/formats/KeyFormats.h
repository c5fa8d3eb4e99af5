#pragma once

#include "store/ItemKey.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What the text formats share about the keys of the kinds beside choice questions.

// A numerical answer as GIFT and CSV write it: "3:2" (the value and its tolerance), "3" without one.
QString numericAnswerText(const NumericAnswer& answer);
// "3:2", "1..5" (a range: its middle, half its width) or "3"; none, with *problem saying why, for a
// text that is none of them or a number that is no finite one.
std::optional<NumericAnswer> numericAnswerFromText(QStringView text, QString* problem);
// A number as a file writes it: the shortest text that reads back as the same number.
QString numberText(double value);
// A finite number written as a point-decimal text ("-1.5", "2e3", " 7 "); none for anything else.
std::optional<double> fileNumber(QStringView text);

// A pair of a matching question as CSV cells and the sampler's key lines write it, "left -> right", or
// "-> right" for a right text that matches no left one, added to the key; false for a text without
// the arrow.
bool addMatchText(ItemKey& key, QStringView text);
// The pairs and extra right texts of a matching key, each so written.
QStringList matchTexts(const ItemKey& key);

// Why a question with answers embedded in its text is skipped.
QString clozeNotTaken();
// Why a question whose answers all give partial credit (or none) is skipped.
QString noFullCreditAnswer(ItemKind kind);
// The remark on a question of a kind that keeps no feedback on its answers, whose answers had some.
QString feedbackLeftOut(ItemKind kind);
// The remark on a question whose answers of partial credit were left out: an item is right or wrong.
QString partialCreditLeftOut(qsizetype count);
