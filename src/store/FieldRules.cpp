/*
 * Checks values bound for the program's tables against per-field rules. A field's name is first
 * mapped to a type through the definitions of the current set and of an exam's history, plus Q_ID
 * and the optional question texts. FieldRule's constructor turns that type into a kind with a
 * range or a byte limit, and problem() then checks each value against it with no further look-up.
 * fieldValueProblem builds a fresh rule on each call, for one-off checks. A name no definition
 * knows gets no rule, so any value passes for it.
 */
#include "store/FieldRules.h"

#include "store/CurrentExam.h"
#include "store/Fields.h"

#include <limits>
#include <optional>

namespace {

// Names match without regard to case, and the first match wins. Q_ID is asked for first because
// the current set's definition has no key; the optional texts (feedback, kind, key) come next
// because no definition holds them.
std::optional<FieldType> fieldType(const QString& fieldName)
{
    if (fieldName.compare("Q_ID", Qt::CaseInsensitive) == 0)
        return FieldType::Integer;
    if (optionalQuestionFieldNames().contains(fieldName, Qt::CaseInsensitive))
        return FieldType::Text;
    // The current set carries every question field of the bank and of the user set, an exam's history
    // every field of the program's own.
    for (const TableDef* def : {&currentSetTableDef(), &examHistoryTableDef()})
        for (const FieldDef& f : def->fields)
            if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
                return f.type;
    // An unknown name, such as R_SECONDS of the graded answers, yields none, and FieldRule then
    // leaves that field unchecked.
    return std::nullopt;
}

bool isHistoryField(const QString& fieldName)
{
    for (const FieldDef& f : examHistoryTableDef().fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isField(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Q1 to Q6, and the feedback on them, F1 to F6.
bool isAnswerText(const QString& fieldName)
{
    // Exactly two characters: "q3" and "F6" count, while "Q7", "A1" and "Q10" do not.
    return fieldName.size() == 2 && (fieldName[0].toUpper() == 'Q' || fieldName[0].toUpper() == 'F') &&
           fieldName[1] >= '1' && fieldName[1] <= '6';
}

// A stored value as the message shows it: short, and quoted when it is text.
QString shown(const QVariant& value)
{
    // Numbers and booleans are shown whole, through toString.
    if (value.typeId() != QMetaType::QString)
        return value.toString();
    const QString text = value.toString();
    // A text of 25 characters shows as its first 20 followed by "...", in double quotes.
    return '"' + (text.size() > 20 ? text.left(20) + "..." : text) + '"';
}

} // namespace

int maxTextBytes(const QString& fieldName)
{
    if (isField(fieldName, "Q_TEXT"))
        return MaxQuestionTextBytes;
    if (isField(fieldName, "Q_EXPL"))
        return MaxExplanationBytes;
    if (isAnswerText(fieldName))
        return MaxAnswerTextBytes;
    if (isField(fieldName, KeyFieldName))
        return MaxKeyTextBytes;
    if (isField(fieldName, KindFieldName))
        return MaxKindTextBytes;
    // Every other field, e.g. U_MEMO, Q_SIM or PICT1, gets 0, which FieldRule reads as no limit.
    return 0;
}

IntegerRange integerRange(const QString& fieldName)
{
    if (isField(fieldName, "Q_EXAM_N"))
        return {0, 7};
    // The upper bound comes from sectionCount() at the time of the call, so a FieldRule keeps the
    // bound it read when it was built.
    if (isField(fieldName, "Q_SECT"))
        return {1, sectionCount()};
    if (isField(fieldName, "Q_ID") || isField(fieldName, "Q_OR_NUMBER"))
        return {1, std::numeric_limits<qint32>::max()};
    // History fields ending in _PCT, e.g. S2_PCT, take 0 to 100; the other counts and H_SCORE take
    // 0 to the largest qint32.
    if (isHistoryField(fieldName))
        return fieldName.endsWith(QLatin1String("_PCT"), Qt::CaseInsensitive)
                   ? IntegerRange{0, 100}
                   : IntegerRange{0, std::numeric_limits<qint32>::max()};
    // Any other integer field takes the whole qint64 range, so only its type is checked.
    return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
}

QString fieldValueProblem(const QString& fieldName, const QVariant& value)
{
    return FieldRule(fieldName).problem(value);
}

FieldRule::FieldRule(const QString& fieldName)
{
    const std::optional<FieldType> type = fieldType(fieldName);
    // With no known type the kind stays Unchecked, and problem() accepts every value.
    if (!type)
        return;
    switch (*type) {
    case FieldType::Integer:
        kind_ = Kind::Integer;
        range_ = integerRange(fieldName);
        break;
    case FieldType::Boolean:
        kind_ = Kind::Boolean;
        break;
    case FieldType::Text:
        kind_ = Kind::Text;
        maxBytes_ = maxTextBytes(fieldName);
        break;
    }
}

QString FieldRule::problem(const QVariant& value) const
{
    const bool isNull = value.isNull();
    // Only Int and LongLong count as whole numbers: a double such as 3.0, or a numeric text such
    // as "3", is refused.
    const bool isInteger = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
    switch (kind_) {
    case Kind::Unchecked:
        return QString();
    case Kind::Integer: {
        if (!isNull && !isInteger)
            return QString("must be a whole number, not %1").arg(shown(value));
        // A null reads as 0, so it passes Q_EXAM_N (0 to 7) but fails Q_SECT, whose range starts
        // at 1: with six sections the message is "must be 1 to 6, not 0".
        const qint64 n = isNull ? 0 : value.toLongLong();
        if (n < range_.min || n > range_.max)
            return QString("must be %1 to %2, not %3").arg(range_.min).arg(range_.max).arg(n);
        return QString();
    }
    case Kind::Boolean:
        // Only the integers 0 and 1 pass; 2 or the text "true" gets a problem.
        if (!isNull && (!isInteger || (value.toLongLong() != 0 && value.toLongLong() != 1)))
            return QString("must be true or false (1 or 0), not %1").arg(shown(value));
        return QString();
    case Kind::Text: {
        if (!isNull && value.typeId() != QMetaType::QString)
            return QString("must be text, not %1").arg(shown(value));
        // Only a limited field needs the text's length in UTF-8.
        if (maxBytes_ == 0 || isNull)
            return QString();
        // Counted in UTF-8, so "é" weighs 2 bytes; for Q_TEXT the message ends with "(64 kB)",
        // since 65536 / 1024 is 64.
        const qsizetype bytes = value.toString().toUtf8().size();
        if (bytes > maxBytes_)
            return QString("is too long: %1 bytes, at most %2 (%3 kB) are allowed")
                .arg(bytes)
                .arg(maxBytes_)
                .arg(maxBytes_ / 1024);
        return QString();
    }
    }
    return QString();
}
