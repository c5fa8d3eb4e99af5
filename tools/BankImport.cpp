/*
 * Imports a question file written in another format either as a question bank table file or, when
 * exam file options are given, as an exam file that carries its own pictures. importBank reads and
 * takes the questions through readSource and then hands them to importExamFile or maps their
 * categories to sections itself. Both paths fill the new table with appendTaken inside buildBank,
 * which replaces the output only on success. Pictures this run writes are removed again if the
 * build fails or throws, and kept by finish only once the bank is written. Both paths end with a
 * count of questions per section and per practice exam.
 */
#include "BankImport.h"

#include "BankCompiler.h"

#include "formats/ImportPictures.h"
#include "formats/ImportSource.h"
#include "formats/NewExamFile.h"
#include "formats/QuestionFormat.h"
#include "formats/SectionMapping.h"
#include "formats/TakenRecords.h"
#include "formats/TextDecoding.h"
#include "store/Error.h"
#include "store/ExamFile.h"
#include "store/Fields.h"
#include "store/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QStringList placementReport(const QStringList& sectionNames, const std::vector<qint64>& sections,
                            const std::vector<qint64>& exams)
{
    QStringList lines{"Written per section:"};
    // Sections are numbered from 1, so section s is named by sectionNames[s - 1]. A section with
    // no question gets no line, and a section number beyond the list is never counted.
    for (int s = 1; s <= sectionNames.size(); ++s)
        if (const auto n = std::count(sections.begin(), sections.end(), s))
            lines << QString("  %1 %2: %3").arg(s).arg(sectionNames[s - 1]).arg(n);
    lines << "Written per practice exam:";
    // Practice exams 1 to 7 are lettered from 'A' + e - 1, so exam 3 is C. Any other exam number
    // is left out of the count.
    for (int e = 1; e <= 7; ++e)
        if (const auto n = std::count(exams.begin(), exams.end(), e))
            lines << QString("  Practice Exam %1: %2").arg(QChar('A' + e - 1)).arg(n);
    return lines;
}

// The file read and its questions taken, as the sampler's import takes them; none with the problem said.
std::optional<ImportSource> readSource(const BankImportOptions& options, QStringList& problems)
{
    const QString sourceName = QFileInfo(options.source).fileName();
    QFile file(options.source);
    if (!file.open(QIODevice::ReadOnly)) {
        problems << QString("%1 cannot be read: %2").arg(options.source, file.errorString());
        return std::nullopt;
    }
    // The comparison is by canonical path, so another spelling of the same file is still caught.
    // The source was opened above, so its canonical path is never empty and cannot match an output
    // that does not exist yet.
    if (QFileInfo(options.source).canonicalFilePath() == QFileInfo(options.output).canonicalFilePath()) {
        problems << QString("the output %1 is the source file itself; name another output").arg(options.output);
        return std::nullopt;
    }
    // The size is checked before readAll, so an over-large file is never loaded into memory.
    if (const QString tooLarge = questionFileSizeProblem(file.size()); !tooLarge.isEmpty()) {
        problems << QString("%1 is not read: %2").arg(options.source, tooLarge);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    ReadingChoices choices;
    choices.encoding = options.encoding;
    try {
        // Once recoded, every later step (header cells, detection, taking) sees UTF-8 bytes.
        if (!options.encoding.isEmpty())
            bytes = recodedAsUtf8(bytes, options.encoding);
    } catch (const VeldraError& e) {
        problems << QString("%1 cannot be read as %2: %3").arg(sourceName, options.encoding, e.message());
        return std::nullopt;
    }
    if (!options.columns.isEmpty()) {
        QString problem;
        // The column text is matched against the header cells of the recoded bytes. An empty
        // result means it was refused, with the reason in problem.
        choices.csvColumns = csvColumnsFromText(options.columns, csvHeaderCells(bytes), &problem);
        if (choices.csvColumns.isEmpty()) {
            problems << QString("--columns \"%1\": %2").arg(options.columns, problem);
            return std::nullopt;
        }
    }
    QString why;
    // Forcing order: --columns always means CSV, then an explicitly given format, and only then
    // detection, whose failure is explained in why.
    const std::optional<QuestionFormat> format = !options.columns.isEmpty() ? QuestionFormat::Csv
                                                 : options.format           ? options.format
                                                                            : detectFormat(bytes, &why);
    if (!format) {
        problems << QString("%1 is not a question file: it is %2").arg(sourceName, why);
        return std::nullopt;
    }
    try {
        // Errors thrown while taking the questions become a problem here instead of escaping
        // importBank.
        return takeQuestions(options.source, bytes, *format, {}, choices);
    } catch (const VeldraError& e) {
        problems << QString("%1: %2").arg(sourceName, e.message());
        return std::nullopt;
    }
}

// The exhibits the bank at path names; none when it cannot tell (a bank it cannot read).
std::optional<QSet<QString>> bankExhibits(const QString& path, Session& session)
{
    QSet<QString> names;
    // A bank that does not exist yet names nothing: the set is empty, not nullopt, so the caller's
    // predicate matches no leftover name.
    if (!QFileInfo::exists(path))
        return names;
    try {
        Table bank;
        bank.setSession(&session);
        bank.setTableName(path);
        bank.open();
        // Exhibits may be named in either picture field, so both are gathered.
        for (const char* field : {"PICT1", "PICT2"})
            for (const QString& name : bank.stringsOf(field))
                names.insert(name);
        bank.close();
    } catch (const VeldraError&) {
        return std::nullopt;
    }
    return names;
}

// The exam file's definition: the sections made of the categories, the practice exams up to the last
// one a question is in.
ExamDefinition examDefinition(const ExamFileOptions& options, const QString& source, const QStringList& sections,
                              const std::vector<qint64>& exams)
{
    ExamDefinition definition;
    definition.title = options.title.isEmpty() ? QFileInfo(source).completeBaseName() : options.title;
    definition.code = options.code;
    definition.sections = sections;
    definition.requiredScore = options.requiredScore;
    definition.scaleTop = options.scaleTop;
    // Minutes given as 0 or less fall back to the number of exam entries clamped to
    // 1..MaxExamMinutes. For example, 40 entries give 40 minutes, and none give 1.
    definition.minutes = options.minutes > 0 ? options.minutes : std::clamp(int(exams.size()), 1, MaxExamMinutes);
    definition.practiceExams = practiceExamNames(exams);
    return definition;
}

// An exam file carries its pictures: they are written to a working folder as for a bank, and from
// there into the file before it takes the output's place.
BankImportOutcome importExamFile(const BankImportOptions& options, const ImportSource& source, Session& session,
                                 BankImportOutcome outcome)
{
    const TakenQuestions& taken = source.taken;
    const ExamSections sections = examSections(taken.categories(), options.examFile->sectionNames);
    // This check comes before any folder or file is made, so a refusal leaves nothing behind.
    if (sections.names.size() > MaxExamSections) {
        outcome.problems << QString("the source has %1 categories, and an exam at most %2 sections; give several "
                                    "of them one name with --section \"CATEGORY=NAME\"")
                                .arg(sections.names.size())
                                .arg(MaxExamSections);
        return outcome;
    }
    // The temporary folder is removed when it goes out of scope, so its pictures must reach the
    // exam file in the complete step below.
    QTemporaryDir pictureDir;
    if (!pictureDir.isValid()) {
        outcome.problems << QString("cannot make a working folder for the pictures: %1").arg(pictureDir.errorString());
        return outcome;
    }
    PictureFolder pictures(pictureDir.path());
    RecordPlacement placement;
    placement.sections.assign(sections.sections.begin(), sections.sections.end());
    placement.exams = practiceExams(taken, options.exam);
    placement.pictures = &pictures;
    const ExamDefinition definition =
        examDefinition(*options.examFile, options.source, sections.names, placement.exams);
    if (const QString problem = examDefinitionProblem(definition); !problem.isEmpty()) {
        outcome.problems << QString("%1 not written: %2").arg(options.output, problem);
        return outcome;
    }
    // complete runs after the table is written and closed but before it replaces the output. The
    // definition and the pictures it names therefore go into the file before any reader can see
    // it.
    const std::vector<CompileProblem> problems = buildBank(
        options.output, session, [&](Table& t) { appendTaken(t, taken, placement); },
        [&](const QString& built) {
            writeExamExtras(built, definition, namedPictures(built, pictureDir.path(), session));
        });
    const QString sourceName = QFileInfo(options.source).fileName();
    for (const CompileProblem& p : problems)
        outcome.problems << describeProblem(sourceName, p);
    if (!problems.empty())
        return outcome;
    std::vector<qint64> questionSections;
    // placement.sections is indexed by category, so each question's section is found through its
    // category index.
    for (size_t i = 0; i < taken.size(); ++i)
        questionSections.push_back(placement.sections[size_t(taken.category(i))]);
    outcome.report << QString("Exam \"%1\": pass at %2 of %3, %4 minutes")
                          .arg(definition.title)
                          .arg(definition.requiredScore)
                          .arg(definition.scaleTop)
                          .arg(definition.minutes);
    outcome.report << placementReport(definition.sections, questionSections, placement.exams);
    outcome.written = true;
    return outcome;
}

} // namespace

BankImportOutcome importBank(const BankImportOptions& options, Session& session)
{
    BankImportOutcome outcome;
    const QString sourceName = QFileInfo(options.source).fileName();
    const std::optional<ImportSource> source = readSource(options, outcome.problems);
    if (!source)
        return outcome;
    const TakenQuestions& taken = source->taken;
    // The reading report is kept even when a later step refuses the import.
    outcome.report = reportLines(source->result);
    if (taken.size() == 0) {
        outcome.problems << QString("%1: no question could be taken").arg(sourceName);
        return outcome;
    }

    // outcome is passed by value, so the exam path keeps the reading report made so far.
    if (options.examFile)
        return importExamFile(options, *source, session, outcome);
    // Every category must end with a section. Unmapped ones stop the run before any folder or file
    // is touched.
    const SectionAssignment assignment = assignSections(taken.categories(), options.sections, options.defaultSection);
    if (!assignment.unmapped.isEmpty()) {
        // The wording picks "category" or "categories" by count, and the names are quoted and
        // comma-joined.
        outcome.problems << QString("no section for the categor%1 %2; give one with --section \"CATEGORY=N\" or "
                                    "--default-section N")
                                .arg(assignment.unmapped.size() == 1 ? "y" : "ies")
                                .arg("\"" + assignment.unmapped.join("\", \"") + "\"");
        return outcome;
    }
    // The picture folder is made when the bank has pictures for it, and goes again with them.
    const bool makeFolder = source->result.withPictures && !QFileInfo(options.pictureDir).isDir();
    // mkpath also makes any missing parent folders.
    if (makeFolder && !QDir().mkpath(options.pictureDir)) {
        outcome.problems << QString("cannot make the picture folder %1").arg(options.pictureDir);
        return outcome;
    }
    PictureFolder pictures(options.pictureDir);
    // Removes only the pictures this run wrote. The folder goes only if this run made it, and
    // rmdir leaves it in place if anything else is still inside.
    const auto removePictures = [&] {
        pictures.removeWritten();
        if (makeFolder)
            QDir().rmdir(options.pictureDir);
    };
    // What a run killed half-way left: its pictures that the bank as it is does not name. The bank is
    // read for them only then: it may hold a million questions.
    if (pictures.hasLeftovers())
        if (const std::optional<QSet<QString>> named = bankExhibits(options.output, session))
            pictures.removeLeftovers([&](const QString& name) { return named->contains(name); });
    RecordPlacement placement;
    placement.sections.assign(assignment.sections.begin(), assignment.sections.end());
    placement.exams = practiceExams(taken, options.exam);
    placement.pictures = &pictures;
    std::vector<CompileProblem> problems;
    // Cleanup runs before the exception is rethrown, so no picture outlives a build that threw.
    try {
        problems = buildBank(options.output, session, [&](Table& t) { appendTaken(t, taken, placement); });
    } catch (...) {
        removePictures();
        throw;
    }
    if (!problems.empty()) {
        removePictures();
        for (const CompileProblem& p : problems)
            outcome.problems << describeProblem(sourceName, p);
        return outcome;
    }
    // The written pictures are kept only after the bank has taken the output's place.
    pictures.finish();
    std::vector<qint64> sections;
    for (size_t i = 0; i < taken.size(); ++i)
        sections.push_back(placement.sections[size_t(taken.category(i))]);
    // A bank uses the fixed SectionNames(), whereas the exam path uses the names made from its
    // categories.
    outcome.report << placementReport(SectionNames(), sections, placement.exams);
    outcome.written = true;
    return outcome;
}
