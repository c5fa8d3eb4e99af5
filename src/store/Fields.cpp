/*
 * Describes the columns of the program's tables and maps file names to those descriptions. Each
 * definition is built into a function-local static on its first call. The bank, the current set
 * and the user set share the question columns from questionFields. The two histories share
 * historyDef's columns and differ only in file name and section count. tableDefForFile and
 * tableNameForFile find a definition from a file's name alone: by suffix for an exam's files, and
 * by the whole name for the fixed files.
 */
#include "store/Fields.h"

#include "store/ExamDefinition.h"

#include <QFileInfo>

namespace {

// Columns go in the order pushed: Q_EXAM_N, Q_SECT, Q_TEXT, Q_EXPL, Q_TYPE, Q1 to Q6, Q_SIM, A1 to
// A6, PICT1, PICT2. With bank false, Q_EXAM_N, Q_SIM and the pictures are left out.
std::vector<FieldDef> questionFields(bool bank)
{
    std::vector<FieldDef> f;
    if (bank)
        f.push_back({"Q_EXAM_N", FieldType::Integer});
    f.push_back({"Q_SECT", FieldType::Integer});
    f.push_back({"Q_TEXT", FieldType::Text});
    f.push_back({"Q_EXPL", FieldType::Text});
    f.push_back({"Q_TYPE", FieldType::Boolean});
    for (int n = 1; n <= 6; ++n)
        f.push_back({QString("Q%1").arg(n), FieldType::Text});
    if (bank)
        f.push_back({"Q_SIM", FieldType::Text});
    for (int n = 1; n <= 6; ++n)
        f.push_back({QString("A%1").arg(n), FieldType::Boolean});
    if (bank) {
        f.push_back({"PICT1", FieldType::Text});
        f.push_back({"PICT2", FieldType::Text});
    }
    return f;
}

TableDef makeDef(const QString& file, bool hasKey, bool bankFields, bool origin)
{
    // The table is named after the file without its extension: "ces.DAT" gives "ces".
    TableDef d{file, QFileInfo(file).completeBaseName(), hasKey, {}};
    // Q_ID comes first where there is a key; Q_OR_NUMBER, where asked for, follows the question
    // columns; U_MEMO always comes last.
    if (hasKey)
        d.fields.push_back({"Q_ID", FieldType::Integer});
    for (const FieldDef& f : questionFields(bankFields))
        d.fields.push_back(f);
    if (origin)
        d.fields.push_back({"Q_OR_NUMBER", FieldType::Integer});
    d.fields.push_back({"U_MEMO", FieldType::Text});
    return d;
}

TableDef historyDef(const QString& fileName, int sections)
{
    TableDef d{fileName, "history", false, {}};
    d.fields = {{"H_DATE", FieldType::Text},     {"H_NAME", FieldType::Text},       {"H_EXAM", FieldType::Text},
                {"H_ITEMS", FieldType::Integer}, {"H_CORRECT", FieldType::Integer}, {"H_SCORE", FieldType::Integer},
                {"H_PASS", FieldType::Boolean},  {"H_MINUTES", FieldType::Integer}};
    // Three columns per section follow the eight fixed ones: with six sections that is S1_ITEMS,
    // S1_CORRECT, S1_PCT and so on up to S6_PCT, 26 columns in all.
    for (int s = 1; s <= sections; ++s)
        for (const char* what : {"ITEMS", "CORRECT", "PCT"})
            d.fields.push_back({QString("S%1_%2").arg(s).arg(what), FieldType::Integer});
    return d;
}

bool hasSuffix(const QString& name, const char* suffix)
{
    // Only the part after the last dot counts, without regard to case: "Mine.v2.VEXAM" has the
    // suffix "VEXAM" and matches "vexam".
    return QFileInfo(name).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

} // namespace

const TableDef& bankTableDef()
{
    static const TableDef def = makeDef("veldra.DAT", true, true, false);
    return def;
}

const TableDef& currentSetTableDef()
{
    // Filled from the bank and from the user set alike, so it carries every field of both.
    static const TableDef def = makeDef("ces.DAT", false, true, true);
    return def;
}

const TableDef& userSetTableDef()
{
    static const TableDef def = makeDef("veldrusr.DAT", true, false, false);
    return def;
}

const TableDef& scoreHistoryTableDef()
{
    static const TableDef def = historyDef("history.DAT", SectionCount);
    return def;
}

const TableDef& examHistoryTableDef()
{
    static const TableDef def = historyDef(QStringLiteral("exam.%1").arg(ExamHistorySuffix), MaxExamSections);
    return def;
}

const TableDef& gradedAnswersTableDef()
{
    // Shares its file with the score history but names its own table, "answers". tableDefForFile
    // never returns it, since "history.DAT" is matched to the score history.
    static const TableDef def{"history.DAT",
                              "answers",
                              false,
                              {{"R_EXAM", FieldType::Integer},
                               {"R_ITEM", FieldType::Integer},
                               {"R_USER", FieldType::Boolean},
                               {"Q_OR_NUMBER", FieldType::Integer},
                               {"Q_SECT", FieldType::Integer},
                               {"R_CHOSEN", FieldType::Text},
                               {"R_CORRECT", FieldType::Boolean},
                               {"R_MARKED", FieldType::Boolean},
                               {"R_KEY_SHOWN", FieldType::Boolean},
                               {"R_SECONDS", FieldType::Integer}}};
    return def;
}

std::optional<TableDef> tableDefForFile(const QString& fileName)
{
    // Any folder part is dropped first, so a full path matches just as its bare file name does.
    const QString name = QFileInfo(fileName).fileName();
    // An exam's files may be named anything by its user; their suffix tells what they hold.
    if (hasSuffix(name, ExamFileSuffix)) {
        // A copy of the bank's definition carrying the user's file name; its table name stays the
        // bank's.
        TableDef exam = bankTableDef();
        exam.fileName = name;
        return exam;
    }
    if (hasSuffix(name, ExamHistorySuffix)) {
        TableDef history = examHistoryTableDef();
        history.fileName = name;
        return history;
    }
    // The graded answers' definition is not among these, and any name none of them carries yields
    // none.
    for (const TableDef* def : {&bankTableDef(), &currentSetTableDef(), &userSetTableDef(), &scoreHistoryTableDef()})
        if (name.compare(def->fileName, Qt::CaseInsensitive) == 0)
            return *def;
    return std::nullopt;
}

QString feedbackFieldName(int answer)
{
    // Answer 0 gives "F1", and 5 gives "F6".
    return feedbackFieldNames().at(answer);
}

const QStringList& feedbackFieldNames()
{
    static const QStringList names{"F1", "F2", "F3", "F4", "F5", "F6"};
    return names;
}

const QStringList& kindFieldNames()
{
    static const QStringList names{KindFieldName, KeyFieldName};
    return names;
}

const QStringList& optionalQuestionFieldNames()
{
    // Eight names: F1 to F6, then Q_KIND and Q_KEY. FieldRules reads every one of them as a text
    // field.
    static const QStringList names = feedbackFieldNames() + kindFieldNames();
    return names;
}

QString tableNameForFile(const QString& fileName)
{
    if (const std::optional<TableDef> def = tableDefForFile(fileName))
        return def->tableName;
    // An unknown "notes.old.db" gives "notes.old", since only the last extension is dropped.
    return QFileInfo(fileName).completeBaseName();
}

const QStringList& SectionNames()
{
    static const QStringList names{"Planning",     "Installation and Configuration", "Managing Resources",
                                   "Connectivity", "Monitoring and Optimization",    "Troubleshooting"};
    return names;
}
