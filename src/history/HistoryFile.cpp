#include "history/HistoryFile.h"

#include "platform/Clock.h"
#include "platform/Folders.h"
#include "store/CurrentExam.h"
#include "store/ExamFile.h"
#include "store/VectorState.h"
#include "store/Error.h"
#include "store/FieldRules.h"
#include "store/Fields.h"
#include "store/LinkedTable.h"
#include "store/Sqlite.h"
#include "store/Table.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>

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
    table.setTableName(tableFile(currentExam().historyFile));
    try {
        table.open();
        work(table);
        table.close();
    } catch (const VeldraError& e) {
        throw VeldraError(QStringLiteral("The score history could not be used.\r") + e.message());
    }
}

// A stored text as a message quotes it: short.
QString quotedText(const QString& text)
{
    return '"' + (text.size() > 20 ? text.left(20) + "..." : text) + '"';
}

// The number written in `digits` ASCII digits at `from`; none when another character is there.
std::optional<int> digitsAt(const QString& text, int from, int digits)
{
    int n = 0;
    for (int i = from; i < from + digits; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The fields of the history's records, looked up once for all of them.
class RecordReader {
public:
    explicit RecordReader(Table& t)
        : date_(t.fieldByName("H_DATE")), name_(t.fieldByName("H_NAME")), exam_(t.fieldByName("H_EXAM")),
          items_(t.fieldByName("H_ITEMS")), correct_(t.fieldByName("H_CORRECT")), score_(t.fieldByName("H_SCORE")),
          pass_(t.fieldByName("H_PASS")), minutes_(t.fieldByName("H_MINUTES"))
    {
        const std::optional<TableDef> def = tableDefForFile(currentExam().historyFile);
        for (const FieldDef& f : def->fields)
            checked_.push_back({f.name, t.fieldByName(f.name), FieldRule(f.name)});
        for (int s = 1; s <= sectionCount(); ++s)
            sections_.push_back({t.fieldByName(sectionField(s, "ITEMS")), t.fieldByName(sectionField(s, "CORRECT")),
                                 t.fieldByName(sectionField(s, "PCT"))});
    }

    // The record the table stands on.
    ExamResult result() const { return result(storedDate(date_.asString())); }

    // Reads the record the table stands on into r; gives what makes it unfit to be shown (a date
    // later than latest among it), empty when nothing does.
    QString readChecked(ExamResult& r, const QDateTime& latest) const
    {
        for (const CheckedField& f : checked_) {
            const QString problem = f.rule.problem(f.field.value());
            if (!problem.isEmpty())
                return QStringLiteral("field %1 %2").arg(f.name, problem);
        }
        const QString date = date_.asString();
        const QDateTime gradedAt = storedDate(date);
        if (!gradedAt.isValid())
            return QStringLiteral("field H_DATE must be a date and time written %1, not %2")
                .arg(DateFormat, quotedText(date));
        // An exam dated in the future would be due never or in the year 10000.
        if (gradedAt > latest)
            return QStringLiteral("field H_DATE must not be later than %1, not %2")
                .arg(latest.toString(DateFormat), quotedText(date));
        r = result(gradedAt);
        if (r.score > scoreScale())
            return QStringLiteral("field H_SCORE must be 0 to %1, not %2").arg(scoreScale()).arg(r.score);
        const auto atMost = [](const QString& field, int value, const QString& limitField, int limit) {
            return QStringLiteral("field %1 must be at most %2 (%3), not %4")
                .arg(field, limitField)
                .arg(limit)
                .arg(value);
        };
        if (r.correct > r.items)
            return atMost("H_CORRECT", r.correct, "H_ITEMS", r.items);
        for (int s = 1; s <= sectionCount(); ++s) {
            const SectionEntry& e = r.sections[s - 1];
            if (e.correct > e.items)
                return atMost(sectionField(s, "CORRECT"), e.correct, sectionField(s, "ITEMS"), e.items);
        }
        return QString();
    }

private:
    ExamResult result(const QDateTime& gradedAt) const
    {
        ExamResult r;
        r.gradedAt = gradedAt;
        r.candidateName = name_.asString();
        r.examTitle = exam_.asString();
        r.items = int(items_.asInteger());
        r.correct = int(correct_.asInteger());
        r.score = int(score_.asInteger());
        r.passed = pass_.asBoolean();
        r.minutesUsed = int(minutes_.asInteger());
        for (int s = 0; s < sectionCount(); ++s) {
            SectionEntry& e = r.sections[s];
            e.items = int(sections_[s].items.asInteger());
            e.correct = int(sections_[s].correct.asInteger());
            e.percentage = int(sections_[s].percentage.asInteger());
        }
        return r;
    }

    struct CheckedField {
        QString name;
        Field field;
        FieldRule rule;
    };
    struct SectionFields {
        Field items;
        Field correct;
        Field percentage;
    };
    Field date_, name_, exam_, items_, correct_, score_, pass_, minutes_;
    std::vector<CheckedField> checked_;
    std::vector<SectionFields> sections_;
};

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
    return {examId, a.item, a.fromUserSet, a.question, a.section, a.chosen, a.correct, a.marked, a.keyShown, a.seconds};
}

// Whether a stored answer holds only values that can be right.
bool soundAnswer(const GradedAnswer& a)
{
    return a.item >= 1 && a.question >= 1 && a.section >= 1 && a.section <= sectionCount() && a.seconds >= 0 &&
           soundChosen(a.chosen);
}

GradedAnswer storedAnswer(const SqliteStatement& row)
{
    GradedAnswer a;
    a.examId = row.columnInt(0);
    a.item = int(row.columnInt(1));
    a.fromUserSet = row.columnInt(2) != 0;
    a.question = row.columnInt(3);
    a.section = int(row.columnInt(4));
    // Made from its bytes as SQLite holds them, as the text it would read: 100,000 answers are read.
    a.chosen = QString::fromUtf8(row.columnUtf8(5));
    a.correct = row.columnInt(6) != 0;
    a.marked = row.columnInt(7) != 0;
    a.keyShown = row.columnInt(8) != 0;
    a.seconds = int(row.columnInt(9));
    return a;
}

} // namespace

QDateTime storedDate(const QString& text)
{
    // The history writes every date in one shape, read here without the general parser, which
    // would cost more than the rest of reading a long history. Any other text goes to the parser.
    if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' && text[13] == u':' &&
        text[16] == u':') {
        const std::optional<int> year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
        const std::optional<int> hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2),
                                 second = digitsAt(text, 17, 2);
        if (year && month && day && hour && minute && second) {
            const QDate date(*year, *month, *day);
            const QTime time(*hour, *minute, *second);
            // A time the clock skipped (summer time) is left to the parser.
            const QDateTime when(date, time);
            if (date.isValid() && time.isValid() && when.isValid() && when.date() == date && when.time() == time)
                return when;
        }
    }
    return QDateTime::fromString(text, DateFormat);
}

std::vector<ExamResult> HistoryFile::read(QStringList* refused) const
{
    std::vector<ExamResult> results;
    withHistory(session_, [&](Table& t) {
        const std::vector<qint64>& ids = t.keyValues();
        std::optional<RecordReader> reader;
        // A day's leeway, for a record written where the clock's time zone was another.
        const QDateTime latest = localNow().addDays(1);
        for (t.first(); !t.eof(); t.next()) {
            if (!reader)
                reader.emplace(t);
            const qint64 id = ids[t.recNo() - 1];
            ExamResult r;
            const QString problem = reader->readChecked(r, latest);
            if (!problem.isEmpty()) {
                if (refused)
                    *refused << QStringLiteral("record %1: %2").arg(id).arg(problem);
                continue;
            }
            r.recordId = id;
            results.push_back(std::move(r));
        }
    });
    // In the order of the dates shown, whatever order the records were written in (a clock set back);
    // the dates compared as the instants they are, each worked out once.
    std::vector<std::pair<qint64, size_t>> order;
    order.reserve(results.size());
    for (size_t i = 0; i < results.size(); ++i)
        order.push_back({results[i].gradedAt.toMSecsSinceEpoch(), i});
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : results[a.second].recordId > results[b.second].recordId;
    });
    std::vector<ExamResult> newestFirst;
    newestFirst.reserve(results.size());
    for (const auto& [when, i] : order)
        newestFirst.push_back(std::move(results[i]));
    return newestFirst;
}

qint64 HistoryFile::add(const ExamResult& r, const std::vector<GradedAnswer>& answers) const
{
    // An exam of the user's own tells whose history its file is, before its first record is written.
    if (!currentExam().shipped)
        noteHistoryOwner(tableFile(currentExam().historyFile), currentExam().definition);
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
        for (int s = 1; s <= sectionCount(); ++s) {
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
    return answers(read());
}

std::vector<GradedAnswer> HistoryFile::answers(const std::vector<ExamResult>& newestFirst) const
{
    // Placed exam by exam, oldest first, in the order read (a counting sort): no sort over every answer.
    QHash<qint64, size_t> place;
    place.reserve(qsizetype(newestFirst.size()));
    for (size_t i = 0; i < newestFirst.size(); ++i)
        place.insert(newestFirst[i].recordId, newestFirst.size() - 1 - i);
    std::vector<GradedAnswer> answers;
    std::vector<size_t> examOf;
    // As many as the exams have items, as a rule: 100,000 answers are not moved as their list grows.
    size_t items = 0;
    for (const ExamResult& r : newestFirst)
        items += size_t(std::max(r.items, 0));
    answers.reserve(items);
    examOf.reserve(items);
    // Exams written in the order of their dates leave nothing to place: the answers stay as read.
    bool placed = true;
    withHistory(session_, [&](Table& t) {
        const LinkedTable linked(t, gradedAnswersTableDef());
        if (!linked.exists())
            return;
        // Opening the table may have left them in use; 100,000 answers are read after.
        clearUpperVectorState();
        // An exam's answers are written together: its place is looked up once for them.
        qint64 lastExam = 0;
        auto lastPlace = place.cend();
        linked.forEach([&](const SqliteStatement& row) {
            GradedAnswer a = storedAnswer(row);
            if (a.examId != lastExam || lastPlace == place.cend()) {
                lastExam = a.examId;
                lastPlace = place.constFind(a.examId);
            }
            if (lastPlace == place.cend() || !soundAnswer(a))
                return;
            placed = placed && (examOf.empty() || examOf.back() <= *lastPlace);
            answers.push_back(std::move(a));
            examOf.push_back(*lastPlace);
        });
    });
    std::vector<size_t> start(newestFirst.size() + 1, 0);
    for (const size_t exam : examOf)
        ++start[exam + 1];
    for (size_t e = 0; e < newestFirst.size(); ++e)
        start[e + 1] += start[e];
    if (!placed) {
        std::vector<GradedAnswer> read = std::move(answers);
        answers = std::vector<GradedAnswer>(read.size());
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < read.size(); ++i)
            answers[next[examOf[i]]++] = std::move(read[i]);
    }
    for (size_t e = 0; e < newestFirst.size(); ++e) {
        const auto first = answers.begin() + qsizetype(start[e]), last = answers.begin() + qsizetype(start[e + 1]);
        // Written in item order, as a rule; an item there twice keeps the order written.
        const auto byItem = [](const GradedAnswer& a, const GradedAnswer& b) { return a.item < b.item; };
        if (!std::is_sorted(first, last, byItem))
            std::stable_sort(first, last, byItem);
        const QDateTime& gradedAt = newestFirst[newestFirst.size() - 1 - e].gradedAt;
        for (auto a = first; a != last; ++a)
            a->gradedAt = gradedAt;
    }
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
            if (r.recordId == 0 || !t.findKey(r.recordId) || !sameResult(RecordReader(t).result(), r)) {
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
