#include "store/OutsideSource.h"

#include "store/Error.h"
#include "store/ExhibitNames.h"
#include "store/FieldRules.h"
#include "store/Fields.h"
#include "store/QuestionRules.h"
#include "store/Sqlite.h"
#include "store/VersionNote.h"

#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <array>

namespace {

// "veldra.checked" and "veldra.sections" beside "veldra.DAT".
const QString CheckedNote = QString::fromLatin1(CheckedNoteKind);
const QString SectionsNote = QString::fromLatin1(SectionsNoteKind);

[[noreturn]] void refuse(const QString& fileName, qint64 id, const QString& field, const QString& problem)
{
    throw VeldraError(QString("The question bank \"%1\" cannot be used: question %2, field %3: %4.")
                          .arg(fileName)
                          .arg(id)
                          .arg(field, problem));
}

// What the rules ask of one column of the bank, looked up once per check rather than per value.
struct ColumnRule {
    FieldType type = FieldType::Text;
    IntegerRange range{0, 1}; // of a whole number or a boolean
    int maxBytes = 0;
    bool plain = false; // held to have no control characters
    int answer = -1;    // Q1 to Q6 as 0 to 5
    int key = -1;       // A1 to A6 as 0 to 5
    bool multiple = false;
    bool exhibit = false;
    bool otherKind = false; // Q_KIND
};

// The bank's fields, and the feedback on its answers where its file has that.
std::vector<FieldDef> checkedFields(sqlite3* db, const QString& fileName, const QString& sqlTable)
{
    std::vector<FieldDef> fields = bankTableDef().fields;
    SqliteStatement info(db, QString("PRAGMA table_info(%1)").arg(quoteIdentifier(sqlTable)), fileName);
    while (info.step()) {
        const QString name = info.column(1).toString();
        if (optionalQuestionFieldNames().contains(name, Qt::CaseInsensitive))
            fields.push_back({name.toUpper(), FieldType::Text});
    }
    return fields;
}

std::vector<ColumnRule> columnRules(const std::vector<FieldDef>& fields)
{
    std::vector<ColumnRule> rules;
    for (const FieldDef& f : fields) {
        ColumnRule rule;
        rule.type = f.type;
        rule.range = f.type == FieldType::Integer ? integerRange(f.name) : IntegerRange{0, 1};
        rule.maxBytes = maxTextBytes(f.name);
        // The note is the user's own text, written by the program (storedQuestionProblems).
        rule.plain = f.type == FieldType::Text && f.name != QLatin1String("U_MEMO");
        for (int n = 0; n < MaxAnswers; ++n) {
            if (f.name == QString("Q%1").arg(n + 1))
                rule.answer = n;
            if (f.name == QString("A%1").arg(n + 1))
                rule.key = n;
        }
        rule.multiple = f.name == QLatin1String("Q_TYPE");
        rule.exhibit = f.name == QLatin1String("PICT1") || f.name == QLatin1String("PICT2");
        rule.otherKind = f.name == QLatin1String(KindFieldName);
        rules.push_back(rule);
    }
    return rules;
}

// A text within maxBytes of UTF-8 as the program reads it, where a byte that is no UTF-8 becomes a
// character of three bytes.
bool fitsIn(QByteArrayView text, int maxBytes)
{
    return maxBytes == 0 || (text.size() <= maxBytes && (text.size() * 3 <= maxBytes || text.isValidUtf8()));
}

// True for every row that breaks a rule (and for a sound row that holds an odd exhibit name), read
// as SQLite holds the values: no string is made of a text unless it starts with blanks outside ASCII.
bool mayBreakRules(const SqliteStatement& row, const std::vector<ColumnRule>& rules)
{
    std::array<bool, MaxAnswers> blank;
    blank.fill(true);
    std::array<bool, MaxAnswers> keys{};
    bool multiple = false;
    for (int c = 0; c < int(rules.size()); ++c) {
        const ColumnRule& rule = rules[size_t(c)];
        const int type = row.columnType(c + 1);
        if (rule.type != FieldType::Text) {
            if (type != SQLITE_INTEGER && type != SQLITE_NULL)
                return true;
            const qint64 n = type == SQLITE_NULL ? 0 : row.columnInt(c + 1); // a null reads as 0
            if (n < rule.range.min || n > rule.range.max)
                return true;
            if (rule.key >= 0)
                keys[size_t(rule.key)] = n != 0;
            multiple = multiple || (rule.multiple && n != 0);
            continue;
        }
        if (type == SQLITE_NULL)
            continue;
        if (type != SQLITE_TEXT)
            return true;
        const QByteArrayView text = row.columnUtf8(c + 1);
        if (!fitsIn(text, rule.maxBytes) || (rule.plain && holdsUtf8ControlCharacter(text)))
            return true;
        if (rule.answer >= 0)
            blank[size_t(rule.answer)] = isBlankUtf8Answer(text);
        if (rule.exhibit && !text.isEmpty() && !exhibitNameProblem(QString::fromUtf8(text)).isEmpty())
            return true;
        // An item of another kind is checked whole: its key is read as JSON.
        if (rule.otherKind && !text.isEmpty())
            return true;
    }
    int answers = 0, keyCount = 0;
    for (size_t n = 0; n < MaxAnswers; ++n) {
        answers += blank[n] ? 0 : 1;
        keyCount += keys[n] ? 1 : 0;
        if (keys[n] && blank[n])
            return true;
    }
    return answers < MinAnswers || (multiple ? keyCount == 0 : keyCount != 1);
}

// Where the check's statement reads a field of the bank: after the rowid, in the order of the fields.
int statementColumn(const std::vector<FieldDef>& fields, const char* name)
{
    const auto field =
        std::find_if(fields.begin(), fields.end(), [&](const FieldDef& f) { return f.name == QLatin1String(name); });
    return 1 + int(field - fields.begin());
}

// The rules applied one by one to a row that may break them, for the message naming the first it breaks.
void refuseBrokenRule(const SqliteStatement& row, const QString& fileName, const std::vector<FieldDef>& fields)
{
    QHash<QString, QVariant> values;
    for (int c = 0; c < int(fields.size()); ++c) {
        const QVariant value = row.column(c + 1);
        const QString problem = fieldValueProblem(fields[size_t(c)].name, value);
        if (!problem.isEmpty())
            refuse(fileName, row.columnInt(0), fields[size_t(c)].name, problem);
        values.insert(fields[size_t(c)].name, value);
    }
    StoredQuestion question;
    question.text = values.value("Q_TEXT").toString();
    question.explanation = values.value("Q_EXPL").toString();
    question.sim = values.value("Q_SIM").toString();
    question.pict1 = values.value("PICT1").toString();
    question.pict2 = values.value("PICT2").toString();
    question.multiple = values.value("Q_TYPE").toLongLong() != 0;
    for (int n = 0; n < MaxAnswers; ++n) {
        question.answers << values.value(QString("Q%1").arg(n + 1)).toString();
        question.keys[size_t(n)] = values.value(QString("A%1").arg(n + 1)).toLongLong() != 0;
        question.feedback << values.value(feedbackFieldName(n)).toString();
    }
    question.kind = values.value(KindFieldName).toString();
    question.key = values.value(KeyFieldName).toString();
    const std::vector<QuestionProblem> problems = storedQuestionProblems(question);
    if (!problems.empty())
        refuse(fileName, row.columnInt(0), problems.front().field, problems.front().message);
}

} // namespace

void mapIntoMemory(sqlite3* db, const QString& fileName)
{
    SqliteStatement(db, QStringLiteral("PRAGMA mmap_size=%1").arg(QFileInfo(fileName).size()), fileName).run();
}

void checkQuestions(sqlite3* db, const QString& fileName, const QString& sqlTable, const std::vector<qint64>& rowids)
{
    // The bank comes from outside the program: a value of the wrong kind would be used silently,
    // so it is held to the rules the bank compiler applies, once for each version of its file.
    const FileVersion version = fileVersion(fileName);
    for (int i = 0; i < int(rowids.size()); ++i)
        if (rowids[size_t(i)] != i + 1)
            refuse(fileName, rowids[size_t(i)], "Q_ID",
                   QString("the ids must run 1, 2, 3, ... without gaps, and %1 is missing").arg(i + 1));

    const std::vector<FieldDef> fields = checkedFields(db, fileName, sqlTable);
    QStringList names;
    for (const FieldDef& f : fields)
        names << quoteIdentifier(f.name);
    SqliteStatement rows(
        db, QString("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(names.join(", "), quoteIdentifier(sqlTable)),
        fileName);
    const std::vector<ColumnRule> rules = columnRules(fields);
    // The sections are noted on the way, so that the score history need not go through the bank again.
    const int examColumn = statementColumn(fields, "Q_EXAM_N");
    const int sectionColumn = statementColumn(fields, "Q_SECT");
    QByteArray sections(qsizetype(rowids.size()), '\0');
    for (qsizetype i = 0; rows.step(); ++i) {
        if (mayBreakRules(rows, rules))
            refuseBrokenRule(rows, fileName, fields);
        if (i < sections.size())
            sections[i] = notedSection(rows.columnInt(examColumn), rows.columnInt(sectionColumn));
    }
    // A file changed while it was read is checked again at its next opening.
    writeVersionNote(fileName, CheckedNote, version, {});
    writeVersionNote(fileName, SectionsNote, version, sections);
}

bool foundSound(const QString& fileName)
{
    return versionNote(fileName, CheckedNote).has_value();
}
