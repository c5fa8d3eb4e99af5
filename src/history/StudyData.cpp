#include "history/StudyData.h"

#include "history/QuestionRecords.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/Table.h"
#include "store/VersionNote.h"

#include <algorithm>
#include <optional>

ExamQuestions examQuestions(Session& session)
{
    Table bank;
    openBank(bank, session);
    return examQuestions(bank);
}

namespace {

// "veldra.sections" beside "veldra.DAT", which the bank's check writes as well.
const QString SectionsNote = QString::fromLatin1(SectionsNoteKind);

// The sections from one pass over the bank: a bank of 100,000 questions must not load every text
// for this, nor be gone through once per number. Its ids run 1, 2, 3, ..., as in every bank found
// sound.
QByteArray readSections(const Table& bank)
{
    const std::vector<std::vector<qint64>> columns =
        bank.integersOf(QStringList{QStringLiteral("Q_ID"), QStringLiteral("Q_EXAM_N"), QStringLiteral("Q_SECT")});
    const std::vector<qint64>& ids = columns[0];
    const std::vector<qint64>& exams = columns[1];
    const std::vector<qint64>& sections = columns[2];
    QByteArray note(qsizetype(ids.size()), '\0');
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] < 1 || ids[i] > note.size())
            throw VeldraError(QStringLiteral("The question bank \"%1\" cannot be used: its ids must run 1, 2, 3, ... "
                                             "without gaps, and %2 is among them.")
                                  .arg(bank.tableName())
                                  .arg(ids[i]));
        note[qsizetype(ids[i] - 1)] = notedSection(exams[i], sections[i]);
    }
    return note;
}

} // namespace

ExamQuestions examQuestions(const Table& bank)
{
    // Noted beside the bank for its version, so that a large bank is gone through once rather than
    // at every opening of the score history.
    const QString file = bank.tableName();
    std::optional<QByteArray> sections = versionNote(file, SectionsNote);
    if (!sections || sections->size() != bank.recordCount()) {
        const FileVersion version = fileVersion(file);
        sections = readSections(bank);
        writeVersionNote(file, SectionsNote, version, *sections);
    }
    return ExamQuestions(std::move(*sections), sectionCount());
}

void openBank(Table& bank, Session& session)
{
    bank.setSession(&session);
    bank.setTableName(tableFile(currentExam().questionsFile));
    // A missing bank is said to be missing, never made empty.
    bank.setOutsideSource(true);
    bank.open();
}

namespace {

std::vector<StudyAnswer> studyAnswers(const std::vector<GradedAnswer>& answers)
{
    std::vector<StudyAnswer> study;
    study.reserve(answers.size());
    for (const GradedAnswer& a : answers)
        study.push_back({questionOf(a), a.section, a.correct, a.keyShown, a.gradedAt});
    return study;
}

// A trend point costs a forecast: fewer simulated exams than the figure itself takes.
constexpr int TrendShares = 50;
constexpr int TrendExamsPerShares = 100;

} // namespace

std::vector<QuestionMemory> historyMemories(const std::vector<GradedAnswer>& answers)
{
    return questionMemories(studyAnswers(answers));
}

QDate forecastDay(const QDate& today, const QDate& examDate)
{
    return examDate.isValid() && examDate > today ? examDate : today;
}

HistoryMemories historyMemoriesAfterExams(const std::vector<GradedAnswer>& answers,
                                          const std::vector<ExamResult>& newestFirst)
{
    HistoryMemories result;
    std::vector<const ExamResult*> exams;
    for (auto r = newestFirst.begin(); r != newestFirst.end() && exams.size() < size_t(TrendExams); ++r)
        exams.push_back(&*r);
    std::reverse(exams.begin(), exams.end());
    // The moments must rise; an exam graded before an older one (a clock set back) is left out, and
    // of exams graded at one moment, which the answers cannot tell apart, only the last is a point.
    std::vector<QDateTime> moments;
    for (const ExamResult* r : exams) {
        if (!moments.empty() && r->gradedAt < moments.back())
            continue;
        if (!moments.empty() && r->gradedAt == moments.back()) {
            moments.pop_back();
            result.exams.pop_back();
            result.examDays.pop_back();
        }
        moments.push_back(r->gradedAt);
        result.exams.push_back(r->recordId);
        result.examDays.push_back(r->gradedAt.date());
    }
    result.afterExams = questionMemoriesAt(studyAnswers(answers), moments);
    result.now = std::move(result.afterExams.back());
    result.afterExams.pop_back();
    return result;
}

std::vector<ChanceAfterExam> chanceTrend(const HistoryMemories& memories, const ExamQuestions& questions,
                                         const QDate& examDate)
{
    std::vector<ChanceAfterExam> trend;
    for (size_t k = 0; k < memories.exams.size(); ++k) {
        const Readiness r = readiness(memories.afterExams[k], questions, forecastDay(memories.examDays[k], examDate),
                                      TrendShares, TrendExamsPerShares);
        trend.push_back({memories.exams[k], r.forecast() ? std::optional<double>(r.chance) : std::nullopt});
    }
    return trend;
}

ReviewPlan todaysReviewPlan(const std::vector<QuestionMemory>& memories, const ExamQuestions& questions,
                            const QDate& examDate)
{
    return reviewPlan(memories, questions, localNow().date(),
                      examDate.isNull() ? std::nullopt : std::optional<QDate>(examDate));
}
