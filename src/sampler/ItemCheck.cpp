/*
 * Checks the current item's record field by field and a choice item's answers and keys, each time
 * returning the first problem found, worded for the user. itemProblem asks fieldValueProblem about
 * each text field in a fixed order, then about the key field when the table has one, then about
 * the section. answerProblem runs the blank-key, answer-count and key-count checks in turn and
 * stops at the first that reports.
 */
#include "sampler/ItemCheck.h"

#include "store/FieldRules.h"
#include "store/Fields.h"
#include "store/QuestionRules.h"
#include "store/Table.h"

QString itemProblem(Table& table)
{
    // Each stored field is paired with the words its message uses; this order decides which
    // problem is reported when several fields break their rules.
    const struct {
        const char* field;
        const char* name;
    } texts[] = {{"Q_TEXT", "question text"},  {"Q1", "responce choice a."}, {"Q2", "responce choice b."},
                 {"Q3", "responce choice c."}, {"Q4", "responce choice d."}, {"Q5", "responce choice e."},
                 {"Q6", "responce choice f."}, {"Q_EXPL", "explanation"}};
    for (const auto& t : texts) {
        const Field field = table.fieldByName(QString::fromLatin1(t.field));
        // A null field goes to the rule as an invalid QVariant rather than as its string, so the
        // rule can tell a missing value from an empty text.
        const QString problem =
            fieldValueProblem(field.fieldName(), field.isNull() ? QVariant() : QVariant(field.asString()));
        if (!problem.isEmpty())
            return QString("The item's %1 %2.").arg(QString::fromLatin1(t.name), problem);
    }
    // findField gives none when the table has no key field, so such a table skips this check.
    if (const std::optional<Field> key = table.findField(KeyFieldName))
        if (const QString problem = fieldValueProblem(key->fieldName(), QVariant(key->asString())); !problem.isEmpty())
            return QString("The item's key %1.").arg(problem);
    const Field section = table.fieldByName(QStringLiteral("Q_SECT"));
    // The rule's own wording is dropped here: any problem with Q_SECT means no usable section, and
    // the message says where to set one.
    if (!fieldValueProblem(section.fieldName(), QVariant(section.asInteger())).isEmpty())
        return QStringLiteral("The item has no section: choose one on the page \"Type, Section\" and save it.");
    return QString();
}

QString answerProblem(bool multiple, const std::array<QString, 6>& answers, const std::array<bool, 6>& keys)
{
    // The rules a question of the bank is held to.
    const QStringList texts(answers.begin(), answers.end());
    // Only the first blank-key problem is reported, with its message as given.
    const std::vector<KeyProblem> blankKeys = blankKeyProblems(texts, keys);
    if (!blankKeys.empty())
        return blankKeys.front().message;
    // The count problem gets "it " in front so that it reads as a sentence about the item;
    // keyCountProblem's text is returned as is, empty when all three checks pass.
    if (const QString problem = answerCountProblem(texts); !problem.isEmpty())
        return QStringLiteral("it ") + problem;
    return keyCountProblem(keys, multiple);
}
