#pragma once

#include <QString>
#include <QVariant>

// What a field of the program's tables may hold. Questions are checked against these rules wherever
// they enter (the bank compiler, the sampler) and the bank again when it is opened, so one rule holds
// everywhere; the score history's records are checked when they are read.

// The longest texts, in bytes of UTF-8: a longer text would hold the item layout up for seconds,
// and no question needs one.
constexpr int MaxQuestionTextBytes = 64 * 1024;
constexpr int MaxAnswerTextBytes = 8 * 1024;
constexpr int MaxExplanationBytes = 8 * 1024;
// A key holds at most twenty texts of an answer's length, with room for their JSON framing.
constexpr int MaxKeyTextBytes = 24 * MaxAnswerTextBytes;
constexpr int MaxKindTextBytes = 32;

// The longest text the field takes (Q_TEXT, Q_EXPL, Q1 to Q6, F1 to F6, Q_KIND, Q_KEY), 0 when it has no limit.
int maxTextBytes(const QString& fieldName);

// The whole numbers an integer field takes (Q_ID, Q_EXAM_N, Q_SECT, Q_OR_NUMBER, and the score
// history's counts and per-cent figures); a null reads as 0.
struct IntegerRange {
    qint64 min;
    qint64 max;
};
IntegerRange integerRange(const QString& fieldName);

// What is wrong with a value as stored in a field, or an empty text when it is sound: a whole
// number within its range, a boolean 0 or 1, a text within its length. A null is sound when it
// reads as a sound value (0, false, empty text).
QString fieldValueProblem(const QString& fieldName, const QVariant& value);

// The same rules for one field, looked up by its name once: a reader checking every record of a
// table then pays for the look-up once per field instead of once per value.
class FieldRule {
public:
    explicit FieldRule(const QString& fieldName);
    QString problem(const QVariant& value) const;

private:
    enum class Kind { Unchecked, Integer, Boolean, Text };
    Kind kind_ = Kind::Unchecked;
    IntegerRange range_{0, 0};
    int maxBytes_ = 0;
};
