#include "store/OutsideSource.h"

#include "store/Error.h"
#include "store/FieldRules.h"
#include "store/Fields.h"
#include "store/QuestionRules.h"
#include "store/Sqlite.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace {

// A bank file as last found sound: its size and time of change.
struct CheckedBank {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const CheckedBank& other) const { return size == other.size && modified == other.modified; }
};

CheckedBank bankVersion(const QString& fileName)
{
    const QFileInfo info(fileName);
    return {info.size(), info.lastModified()};
}

QHash<QString, CheckedBank>& soundBanks()
{
    static QHash<QString, CheckedBank> banks;
    return banks;
}

[[noreturn]] void refuse(const QString& fileName, qint64 id, const QString& field, const QString& problem)
{
    throw VeldraError(QString("The question bank \"%1\" cannot be used: question %2, field %3: %4.")
                          .arg(fileName)
                          .arg(id)
                          .arg(field, problem));
}

} // namespace

void mapIntoMemory(sqlite3* db, const QString& fileName)
{
    SqliteStatement(db, QStringLiteral("PRAGMA mmap_size=%1").arg(QFileInfo(fileName).size()), fileName).run();
}

void checkQuestions(sqlite3* db, const QString& fileName, const QString& sqlTable, const std::vector<qint64>& rowids)
{
    // The bank comes from outside the program: a value of the wrong kind would be used silently,
    // so it is held to the rules the bank compiler applies. One query finds the rows worth a look.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    const CheckedBank version = bankVersion(path);
    if (soundBanks().value(path) == version)
        return;
    for (int i = 0; i < int(rowids.size()); ++i)
        if (rowids[i] != i + 1)
            refuse(fileName, rowids[i], "Q_ID",
                   QString("the ids must run 1, 2, 3, ... without gaps, and %1 is missing").arg(i + 1));

    QStringList names, suspect;
    for (const FieldDef& f : bankTableDef().fields) {
        names << quoteIdentifier(f.name);
        suspect << fieldValueSuspectSql(f.name, quoteIdentifier(f.name));
    }
    suspect << storedQuestionSuspectSql();
    SqliteStatement rows(db,
                         QString("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY rowid")
                             .arg(names.join(", "), quoteIdentifier(sqlTable), suspect.join(" OR ")),
                         fileName);
    // The condition finds every row worth a look, and a few sound ones besides.
    const std::vector<FieldDef>& fields = bankTableDef().fields;
    while (rows.step()) {
        QHash<QString, QVariant> values;
        for (int c = 0; c < int(fields.size()); ++c) {
            const QVariant value = rows.column(c + 1);
            const QString problem = fieldValueProblem(fields[c].name, value);
            if (!problem.isEmpty())
                refuse(fileName, rows.columnInt(0), fields[c].name, problem);
            values.insert(fields[c].name, value);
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
            question.keys[n] = values.value(QString("A%1").arg(n + 1)).toLongLong() != 0;
        }
        const std::vector<QuestionProblem> problems = storedQuestionProblems(question);
        if (!problems.empty())
            refuse(fileName, rows.columnInt(0), problems.front().field, problems.front().message);
    }
    soundBanks().insert(path, version);
}
