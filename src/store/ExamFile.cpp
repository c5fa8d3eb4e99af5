/*
 * Stores an exam's definition and pictures as extra tables in a bank's SQLite file and reads them
 * back with each value checked. It also keeps a note of which exam a score history file belongs
 * to, and removes a question while renumbering the questions after it. Writing and removal each
 * run in one BEGIN IMMEDIATE transaction, which is rolled back on failure before the exception
 * goes on. Reading throws a VeldraError naming the file as soon as a table, row or value is not as
 * writeExamExtras writes it, and then checks the whole result with examDefinitionProblem.
 */
#include "store/ExamFile.h"

#include "store/Error.h"
#include "store/SafeSave.h"
#include "store/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

#include <sqlite3.h>

namespace {

// One value per row, named: a later version may add values an older one passes over.
const char* const CreateTables = "DROP TABLE IF EXISTS exam_definition;"
                                 "DROP TABLE IF EXISTS exam_sections;"
                                 "DROP TABLE IF EXISTS exam_practice_exams;"
                                 "DROP TABLE IF EXISTS exam_pictures;"
                                 "CREATE TABLE exam_definition (name TEXT PRIMARY KEY, value);"
                                 "CREATE TABLE exam_sections (number INTEGER PRIMARY KEY, name TEXT NOT NULL);"
                                 "CREATE TABLE exam_practice_exams (number INTEGER PRIMARY KEY, name TEXT NOT NULL);"
                                 "CREATE TABLE exam_pictures (name TEXT PRIMARY KEY, data BLOB NOT NULL);";

// Messages show only the file's name, without its folder.
QString shownName(const QString& fileName)
{
    return QFileInfo(fileName).fileName();
}

[[noreturn]] void refuse(const QString& fileName, const QString& why)
{
    throw VeldraError(QStringLiteral("%1 is not a usable exam: %2.").arg(shownName(fileName), why));
}

bool hasTable(const SqliteFile& file, const char* table)
{
    // The table name is bound as a parameter, and one row found is enough.
    SqliteStatement find(file.handle(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"),
                         file.fileName());
    find.bind(1, QString::fromLatin1(table));
    return find.step();
}

void writeNames(SqliteFile& file, const char* table, const QStringList& names)
{
    SqliteStatement insert(file.handle(), QStringLiteral("INSERT INTO %1 (number, name) VALUES (?, ?)").arg(table),
                           file.fileName());
    // Numbering starts at 1, as readNames requires: sections {"A","B"} become the rows (1,"A") and
    // (2,"B").
    for (int n = 0; n < names.size(); ++n) {
        insert.bindInteger(1, n + 1);
        insert.bind(2, names[n]);
        insert.run();
    }
}

// Numbered 1, 2, 3, ... without a gap; one more than `most` is read only to tell that there are too many.
QStringList readNames(const SqliteFile& file, const char* table, const QString& what, int most)
{
    // With most at 30, LIMIT 31 lets namesProblem see a 31st name and report too many, while a
    // file holding thousands still has only 31 rows read.
    SqliteStatement select(
        file.handle(), QStringLiteral("SELECT number, name FROM %1 ORDER BY number LIMIT %2").arg(table).arg(most + 1),
        file.fileName());
    QStringList names;
    while (select.step()) {
        const QVariant number = select.column(0);
        const QVariant name = select.column(1);
        // Each number must be an integer equal to the row's place. Rows numbered 1, 2, 4 are
        // refused at the third, and a text "1" is refused at the first.
        if (number.typeId() != QMetaType::LongLong || number.toLongLong() != names.size() + 1)
            refuse(file.fileName(), QStringLiteral("its %1 are not numbered 1, 2, 3, ...").arg(what));
        if (name.typeId() != QMetaType::QString)
            refuse(file.fileName(), QStringLiteral("%1 %2 has no name").arg(what.chopped(1)).arg(names.size() + 1));
        names << name.toString();
    }
    return names;
}

} // namespace

void writeExamExtras(const QString& fileName, const ExamDefinition& definition,
                     const std::vector<ExamPicture>& pictures)
{
    // A definition that is not sound is refused before the file is opened, so nothing is written.
    if (const QString problem = examDefinitionProblem(definition); !problem.isEmpty())
        refuse(fileName, problem);
    SqliteFile file(fileName, true);
    file.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // The old tables are dropped first, so the new definition and pictures replace any earlier
        // ones rather than adding to them.
        file.execute(QString::fromLatin1(CreateTables));
        SqliteStatement value(file.handle(), QStringLiteral("INSERT INTO exam_definition (name, value) VALUES (?, ?)"),
                              fileName);
        // Each value is one named row, and the three numbers are stored as integers, which
        // readExamDefinition demands.
        const std::pair<const char*, QVariant> values[] = {
            {"title", definition.title},        {"code", definition.code},
            {"version", definition.version},    {"required_score", definition.requiredScore},
            {"scale_top", definition.scaleTop}, {"minutes", definition.minutes}};
        for (const auto& [name, v] : values) {
            value.bind(1, QString::fromLatin1(name));
            value.bind(2, v);
            value.run();
        }
        writeNames(file, "exam_sections", definition.sections);
        writeNames(file, "exam_practice_exams", definition.practiceExams);
        SqliteStatement picture(file.handle(), QStringLiteral("INSERT INTO exam_pictures (name, data) VALUES (?, ?)"),
                                fileName);
        // Picture names are the primary key of exam_pictures, so two pictures under one name
        // cannot both be stored.
        for (const auto& [name, bytes] : pictures) {
            picture.bind(1, name);
            picture.bind(2, bytes);
            picture.run();
        }
        file.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // Any failure after BEGIN undoes every drop and insert, and then the exception goes on to
        // the caller.
        sqlite3_exec(file.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<ExamDefinition> readExamDefinition(const QString& fileName)
{
    SqliteFile file(fileName, false);
    // A file without exam_definition is a plain bank, not a damaged exam.
    if (!hasTable(file, "exam_definition"))
        return std::nullopt;
    // Once a definition is there, both name tables must be there too.
    for (const char* table : {"exam_sections", "exam_practice_exams"})
        if (!hasTable(file, table))
            refuse(fileName, QStringLiteral("its definition has no table %1").arg(QString::fromLatin1(table)));
    ExamDefinition definition;
    SqliteStatement select(file.handle(), QStringLiteral("SELECT value FROM exam_definition WHERE name=?"), fileName);
    // One statement is reset before each lookup. A name with no row gives a null QVariant, which
    // text() accepts only when the value is optional and number() always refuses.
    const auto value = [&](const char* name) {
        select.reset();
        select.bind(1, QString::fromLatin1(name));
        return select.step() ? select.column(0) : QVariant();
    };
    const auto text = [&](const char* name, bool required) {
        const QVariant v = value(name);
        if (v.isNull() && !required)
            return QString();
        if (v.typeId() != QMetaType::QString)
            refuse(fileName, QStringLiteral("its %1 is not a text").arg(QString::fromLatin1(name)));
        return v.toString();
    };
    const auto number = [&](const char* name) {
        const QVariant v = value(name);
        // The range is checked before the cast, so a stored 4294967297 is refused instead of being
        // narrowed into an int.
        if (v.typeId() != QMetaType::LongLong || v.toLongLong() < INT_MIN || v.toLongLong() > INT_MAX)
            refuse(fileName, QStringLiteral("its %1 is not a whole number").arg(QString::fromLatin1(name)));
        return int(v.toLongLong());
    };
    definition.title = text("title", true);
    definition.code = text("code", false);
    definition.version = text("version", false);
    definition.requiredScore = number("required_score");
    definition.scaleTop = number("scale_top");
    definition.minutes = number("minutes");
    definition.sections = readNames(file, "exam_sections", QStringLiteral("sections"), MaxExamSections);
    definition.practiceExams =
        readNames(file, "exam_practice_exams", QStringLiteral("practice exams"), MaxPracticeExams);
    // Values that read as whole numbers may still be out of range, such as 0 minutes or a required
    // score above the top; this check refuses them.
    if (const QString problem = examDefinitionProblem(definition); !problem.isEmpty())
        refuse(fileName, problem);
    return definition;
}

std::optional<QByteArray> readExamPicture(const QString& fileName, const QString& name)
{
    SqliteFile file(fileName, false);
    if (!hasTable(file, "exam_pictures"))
        return std::nullopt;
    SqliteStatement select(file.handle(), QStringLiteral("SELECT data FROM exam_pictures WHERE name=?"), fileName);
    select.bind(1, name);
    if (!select.step())
        return std::nullopt;
    return select.column(0).toByteArray();
}

namespace {

// "hist.db" gives "hist.owner" beside it; completeBaseName keeps inner dots, so "a.b.db" gives
// "a.b.owner".
QString ownerNotePath(const QString& historyFile)
{
    const QFileInfo info(historyFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".owner"));
}

QByteArray ownerText(const ExamDefinition& exam)
{
    // The title and code, each ended by a newline and encoded as UTF-8, are the exact bytes that
    // historyMayBelongTo compares.
    return (exam.title + '\n' + exam.code + '\n').toUtf8();
}

} // namespace

void noteHistoryOwner(const QString& historyFile, const ExamDefinition& exam)
{
    const QString path = ownerNotePath(historyFile);
    // An existing note is kept, so the exam that first noted the history stays its owner.
    if (QFileInfo::exists(path))
        return;
    try {
        removeSaveLeftovers(path);
        saveFile(path, ownerText(exam));
    } catch (const SaveError&) {
        // Only the check is lost: the history is taken as one of no owner noted.
    }
}

bool historyMayBelongTo(const QString& historyFile, const ExamDefinition& exam)
{
    if (!QFileInfo::exists(historyFile))
        return true;
    QFile note(ownerNotePath(historyFile));
    // A note that cannot be opened, including a missing one, counts as no owner noted.
    if (!note.open(QIODevice::ReadOnly))
        return true;
    // Titles and codes are short: a longer note is no owner of this exam, and is not read whole.
    const QByteArray owner = ownerText(exam);
    return note.size() == owner.size() && note.readAll() == owner;
}

void removeExamQuestion(const QString& examFile, const QString& historyFile, qint64 id)
{
    SqliteFile file(examFile, true);
    // ATTACH runs before BEGIN, since SQLite refuses to attach inside a transaction, and it puts
    // the history under the schema name kept.
    const bool history = QFileInfo::exists(historyFile);
    if (history) {
        SqliteStatement attach(file.handle(), QStringLiteral("ATTACH DATABASE ? AS kept"), examFile);
        attach.bind(1, historyFile);
        attach.run();
    }
    const QString questions = quoteIdentifier(bankTableDef().tableName);
    const QString answers = QStringLiteral("kept.") + quoteIdentifier(gradedAnswersTableDef().tableName);
    // Answers are touched only when the history holds the graded-answers table, which is looked up
    // through kept.sqlite_master.
    const bool keptAnswers =
        history && SqliteStatement(file.handle(),
                                   QStringLiteral("SELECT 1 FROM kept.sqlite_master WHERE type='table' AND name=%1")
                                       .arg('\'' + gradedAnswersTableDef().tableName + '\''),
                                   examFile)
                       .step();
    file.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        const auto run = [&](const QString& sql) {
            SqliteStatement statement(file.handle(), sql, examFile);
            statement.bind(1, QVariant(id));
            statement.run();
        };
        // Removing id 5 of 8 deletes row 5, and then rows 6, 7 and 8 pass through -5, -6 and -7 to
        // become 5, 6 and 7.
        run(QStringLiteral("DELETE FROM %1 WHERE Q_ID = ?").arg(questions));
        // Through negative ids, so that no id is held twice on the way.
        run(QStringLiteral("UPDATE %1 SET Q_ID = -(Q_ID - 1) WHERE Q_ID > ?").arg(questions));
        file.execute(QStringLiteral("UPDATE %1 SET Q_ID = -Q_ID WHERE Q_ID < 0").arg(questions));
        if (keptAnswers) {
            // Only answers whose R_USER is null or 0 are deleted and shifted. With id 5 removed,
            // such answers on 5 go, and those on 6 to 8 move to 5 to 7.
            run(QStringLiteral("DELETE FROM %1 WHERE Q_OR_NUMBER = ? AND IFNULL(R_USER, 0) = 0").arg(answers));
            run(QStringLiteral(
                    "UPDATE %1 SET Q_OR_NUMBER = Q_OR_NUMBER - 1 WHERE Q_OR_NUMBER > ? AND IFNULL(R_USER, 0) = 0")
                    .arg(answers));
        }
        file.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // One rollback undoes the question and answer changes together, since the attached history
        // shares this connection's transaction.
        file.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}
