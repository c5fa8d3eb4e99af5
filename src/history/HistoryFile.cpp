#include "history/HistoryFile.h"

#include "platform/Folders.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/LinkedTable.h"
#include "store/Sqlite.h"
#include "store/Table.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

QString sectionField(int section, const char* what)
{
    return QStringLiteral("S%1_%2").arg(section).arg(QLatin1String(what));
}

// Runs one piece of work on the open history table; what fails is told as a failure of the history.
void withHistory(Session& session, const std::function<void(Table&)>& work)
{
    Table table;
    table.setSession(&session);
    table.setTableName(tableFile(scoreHistoryTableDef().fileName));
    try {
        table.open();
        work(table);
        table.close();
    } catch (const VeldraError& e) {
        throw VeldraError(QStringLiteral("The score history could not be used.\r") + e.message());
    }
}

ExamResult currentResult(Table& t)
{
    ExamResult r;
    r.gradedAt = QDateTime::fromString(t.fieldByName("H_DATE").asString(), DateFormat);
    r.candidateName = t.fieldByName("H_NAME").asString();
    r.examTitle = t.fieldByName("H_EXAM").asString();
    r.items = int(t.fieldByName("H_ITEMS").asInteger());
    r.correct = int(t.fieldByName("H_CORRECT").asInteger());
    r.score = int(t.fieldByName("H_SCORE").asInteger());
    r.passed = t.fieldByName("H_PASS").asBoolean();
    r.minutesUsed = int(t.fieldByName("H_MINUTES").asInteger());
    for (int s = 1; s <= SectionCount; ++s) {
        SectionEntry& e = r.sections[s - 1];
        e.items = int(t.fieldByName(sectionField(s, "ITEMS")).asInteger());
        e.correct = int(t.fieldByName(sectionField(s, "CORRECT")).asInteger());
        e.percentage = int(t.fieldByName(sectionField(s, "PCT")).asInteger());
    }
    return r;
}

// A stored text as a message quotes it: short.
QString quotedText(const QString& text)
{
    return '"' + (text.size() > 20 ? text.left(20) + "..." : text) + '"';
}

// What makes the record the table stands on unfit to be shown, empty when nothing does.
QString recordProblem(Table& t)
{
    for (const FieldDef& f : scoreHistoryTableDef().fields) {
        const QString problem = t.fieldByName(f.name).valueProblem();
        if (!problem.isEmpty())
            return QStringLiteral("field %1 %2").arg(f.name, problem);
    }
    const QString date = t.fieldByName("H_DATE").asString();
    if (!QDateTime::fromString(date, DateFormat).isValid())
        return QStringLiteral("field H_DATE must be a date and time written %1, not %2").arg(DateFormat, quotedText(date));
    const ExamResult r = currentResult(t);
    if (r.score > ScoreScale)
        return QStringLiteral("field H_SCORE must be 0 to %1, not %2").arg(ScoreScale).arg(r.score);
    const auto atMost = [](const QString& field, int value, const QString& limitField, int limit) {
        return QStringLiteral("field %1 must be at most %2 (%3), not %4").arg(field, limitField).arg(limit).arg(value);
    };
    if (r.correct > r.items)
        return atMost("H_CORRECT", r.correct, "H_ITEMS", r.items);
    for (int s = 1; s <= SectionCount; ++s) {
        const SectionEntry& e = r.sections[s - 1];
        if (e.correct > e.items)
            return atMost(sectionField(s, "CORRECT"), e.correct, sectionField(s, "ITEMS"), e.items);
    }
    return QString();
}

bool sameResult(const ExamResult& a, const ExamResult& b)
{
    const auto sameSections = [](const SectionTally& x, const SectionTally& y) {
        return std::equal(x.begin(), x.end(), y.begin(), [](const SectionEntry& e, const SectionEntry& f) {
            return e.items == f.items && e.correct == f.correct && e.percentage == f.percentage;
        });
    };
    return a.gradedAt == b.gradedAt && a.candidateName == b.candidateName && a.examTitle == b.examTitle &&
           a.items == b.items && a.correct == b.correct && a.score == b.score && a.passed == b.passed &&
           a.minutesUsed == b.minutesUsed && sameSections(a.sections, b.sections);
}

std::vector<QVariant> answerRow(qint64 examId, const GradedAnswer& a)
{
    return {examId,           a.item,           a.fromUserSet, a.question,      a.section,
            a.chosen,         a.correct,        a.marked,      a.keyShown,      a.seconds};
}

// Whether a stored answer holds only values that can be right.
bool soundAnswer(const GradedAnswer& a)
{
    const bool lettersOnly = std::all_of(a.chosen.begin(), a.chosen.end(), [](QChar c) { return c >= 'a' && c <= 'f'; });
    return a.item >= 1 && a.question >= 1 && a.section >= 1 && a.section <= SectionCount && a.seconds >= 0 &&
           a.chosen.size() <= 6 && lettersOnly;
}

GradedAnswer storedAnswer(const SqliteStatement& row)
{
    GradedAnswer a;
    a.examId = row.columnInt(0);
    a.item = int(row.columnInt(1));
    a.fromUserSet = row.columnInt(2) != 0;
    a.question = row.columnInt(3);
    a.section = int(row.columnInt(4));
    a.chosen = row.column(5).toString();
    a.correct = row.columnInt(6) != 0;
    a.marked = row.columnInt(7) != 0;
    a.keyShown = row.columnInt(8) != 0;
    a.seconds = int(row.columnInt(9));
    return a;
}

} // namespace

std::vector<ExamResult> HistoryFile::read(QStringList* refused) const
{
    std::vector<ExamResult> results;
    withHistory(session_, [&](Table& t) {
        const std::vector<qint64>& ids = t.keyValues();
        for (t.first(); !t.eof(); t.next()) {
            const qint64 id = ids[t.recNo() - 1];
            const QString problem = recordProblem(t);
            if (!problem.isEmpty()) {
                if (refused)
                    *refused << QStringLiteral("record %1: %2").arg(id).arg(problem);
                continue;
            }
            results.push_back(currentResult(t));
            results.back().recordId = id;
        }
    });
    // In the order of the dates shown, whatever order the records were written in (a clock set back).
    std::sort(results.begin(), results.end(), [](const ExamResult& a, const ExamResult& b) {
        return a.gradedAt != b.gradedAt ? a.gradedAt > b.gradedAt : a.recordId > b.recordId;
    });
    return results;
}

qint64 HistoryFile::add(const ExamResult& r, const std::vector<GradedAnswer>& answers) const
{
    qint64 examId = 0;
    withHistory(session_, [&](Table& t) {
        Transaction tx(t);
        t.append();
        t.fieldByName("H_DATE").setAsString(r.gradedAt.toString(DateFormat));
        t.fieldByName("H_NAME").setAsString(r.candidateName);
        t.fieldByName("H_EXAM").setAsString(r.examTitle);
        t.fieldByName("H_ITEMS").setAsInteger(r.items);
        t.fieldByName("H_CORRECT").setAsInteger(r.correct);
        t.fieldByName("H_SCORE").setAsInteger(r.score);
        t.fieldByName("H_PASS").setAsBoolean(r.passed);
        t.fieldByName("H_MINUTES").setAsInteger(r.minutesUsed);
        for (int s = 1; s <= SectionCount; ++s) {
            const SectionEntry& e = r.sections[s - 1];
            t.fieldByName(sectionField(s, "ITEMS")).setAsInteger(e.items);
            t.fieldByName(sectionField(s, "CORRECT")).setAsInteger(e.correct);
            t.fieldByName(sectionField(s, "PCT")).setAsInteger(e.percentage);
        }
        t.post();
        examId = t.keyValues()[t.recNo() - 1];
        if (!answers.empty()) {
            LinkedTable linked(t, gradedAnswersTableDef());
            linked.make(QStringLiteral("R_EXAM"));
            // A number SQLite gives again may still have answers left by a copy of the program that
            // deleted the exam without them: they are not this exam's.
            linked.removeWhere(QStringLiteral("R_EXAM"), examId);
            std::vector<std::vector<QVariant>> rows;
            rows.reserve(answers.size());
            for (const GradedAnswer& a : answers)
                rows.push_back(answerRow(examId, a));
            linked.append(rows);
        }
        tx.commit();
    });
    return examId;
}

std::vector<GradedAnswer> HistoryFile::answers() const
{
    QHash<qint64, QDateTime> examDates;
    for (const ExamResult& r : read())
        examDates.insert(r.recordId, r.gradedAt);
    std::vector<GradedAnswer> answers;
    withHistory(session_, [&](Table& t) {
        const LinkedTable linked(t, gradedAnswersTableDef());
        if (!linked.exists())
            return;
        linked.forEach([&](const SqliteStatement& row) {
            GradedAnswer a = storedAnswer(row);
            const auto date = examDates.constFind(a.examId);
            if (date == examDates.cend() || !soundAnswer(a))
                return;
            a.gradedAt = *date;
            answers.push_back(std::move(a));
        });
    });
    std::stable_sort(answers.begin(), answers.end(), [](const GradedAnswer& a, const GradedAnswer& b) {
        if (a.gradedAt != b.gradedAt)
            return a.gradedAt < b.gradedAt;
        return a.examId != b.examId ? a.examId < b.examId : a.item < b.item;
    });
    return answers;
}

int HistoryFile::remove(const std::vector<ExamResult>& records) const
{
    int missing = 0;
    withHistory(session_, [&](Table& t) {
        Transaction tx(t);
        LinkedTable answers(t, gradedAnswersTableDef());
        for (const ExamResult& r : records) {
            // A number SQLite gave again after its record was removed must not take another exam along.
            if (r.recordId == 0 || !t.findKey(r.recordId) || !sameResult(currentResult(t), r)) {
                ++missing;
                continue;
            }
            t.deleteRecord();
            if (answers.exists())
                answers.removeWhere(QStringLiteral("R_EXAM"), r.recordId);
        }
        tx.commit();
    });
    return missing;
}
