#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class FieldType { Integer, Text, Boolean };

struct FieldDef {
    QString name;
    FieldType type;
};

// The columns of one of the program's three tables. The key, where there is one, is Q_ID and is
// also the SQLite rowid, so key order and rowid order are one and the same.
struct TableDef {
    QString fileName;
    QString tableName;
    bool hasKey;
    std::vector<FieldDef> fields;
};

const TableDef& bankTableDef();
const TableDef& currentSetTableDef();
const TableDef& userSetTableDef();
// One record per graded exam, in the order graded; sections S1 to S6 each with items, correct, per cent.
const TableDef& scoreHistoryTableDef();
// The same for an exam of the user's own, in a file of its own (".vhist"), with room for every section
// an exam may have.
const TableDef& examHistoryTableDef();
inline constexpr const char* ExamFileSuffix = "vexam";
inline constexpr const char* ExamHistorySuffix = "vhist";
// Kept in the score history's file: one record per item of each graded exam, R_EXAM being the rowid
// of the exam's record there.
const TableDef& gradedAnswersTableDef();

// The definition of a known table file ("veldra.DAT", "ces.DAT", "veldrusr.DAT", "history.DAT"), matched without
// regard to case, or of an exam file or an exam's history by its suffix; none for any other file.
std::optional<TableDef> tableDefForFile(const QString& fileName);

// The feedback on answers a to f (F1 to F6, beside Q1 to Q6), answer 0 to 5. No table's definition
// holds them: the files made before them (a bank from another tool, a user's set) lack them and read as
// no feedback, and a table gains them (Table::addTextFields) once feedback is stored in it.
QString feedbackFieldName(int answer);
const QStringList& feedbackFieldNames();

// The kind of an item other than a choice item, and its key (ItemKey.h). Like the feedback, no
// table's definition holds them: a table gains them once such an item is stored in it.
inline constexpr const char* KindFieldName = "Q_KIND";
inline constexpr const char* KeyFieldName = "Q_KEY";
const QStringList& kindFieldNames();
// Every text field a question may have beyond its table's definition: the feedback, the kind and the key.
const QStringList& optionalQuestionFieldNames();

// The table a known file holds is named by its definition; any other file's after the file without
// its extension.
QString tableNameForFile(const QString& fileName);

// The six sections of the program's own exam, TSA-410, indexed by Q_SECT 1 to 6: those of its bank, of
// the user's own questions and of its score history. The exam played has its own (CurrentExam.h).
const QStringList& SectionNames();
constexpr int SectionCount = 6;
