#include "history/HistoryFile.h"

#include "platform/Folders.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/Table.h"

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

} // namespace

std::vector<ExamResult> HistoryFile::read() const
{
    std::vector<ExamResult> results;
    withHistory(session_, [&](Table& t) {
        for (t.first(); !t.eof(); t.next())
            results.push_back(currentResult(t));
    });
    std::reverse(results.begin(), results.end());
    return results;
}

void HistoryFile::add(const ExamResult& r) const
{
    withHistory(session_, [&](Table& t) {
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
    });
}

void HistoryFile::remove(std::vector<int> positionsNewestFirst) const
{
    withHistory(session_, [&](Table& t) {
        const int count = t.recordCount();
        // Oldest record number last, so that the ones still to go keep their numbers.
        std::vector<int> recNos;
        for (int p : positionsNewestFirst)
            if (p >= 0 && p < count)
                recNos.push_back(count - p);
        std::sort(recNos.rbegin(), recNos.rend());
        recNos.erase(std::unique(recNos.begin(), recNos.end()), recNos.end());
        Transaction tx(t);
        for (int recNo : recNos) {
            t.setRecNo(recNo);
            t.deleteRecord();
        }
        tx.commit();
    });
}
