/*
 * Writes the questions of a table file in a chosen interchange format, as JSON, or as a new exam
 * file, and gives the save dialog its format names, filters and suggested file names. exportTable
 * checks the format word, then has readTable turn each record into an ImportedQuestion, with
 * pictures read from the table's folder. It then either hands the questions to writeAsExam or has
 * writeIn build the file's bytes and its companion picture files. Companions are checked and
 * written before the output, and every problem ends the export with a message in the outcome
 * rather than an exception.
 */
#include "formats/TableExport.h"

#include "formats/QuestionFormat.h"
#include "formats/QuestionWriters.h"
#include "formats/SectionMapping.h"
#include "formats/ImportPictures.h"
#include "formats/NewExamFile.h"
#include "formats/SourcePictures.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/SafeSave.h"
#include "store/Table.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The kind and key of the table's current item, none when they are damaged.
std::optional<ItemKey> storedKey(Table& t)
{
    // A key comes back only when both the kind name and then the key text can be read; either
    // failing gives std::nullopt, and an unknown kind stops the key text from being parsed at all.
    const std::optional<ItemKind> kind = itemKindFromName(t.fieldByName(KindFieldName).asString());
    return kind ? keyFromText(*kind, t.fieldByName(KeyFieldName).asString()) : std::nullopt;
}

// The questions of the table, their pictures read from the table's folder.
std::vector<ImportedQuestion> readTable(const QString& tablePath, Session& session, std::optional<qint64> onlyId,
                                        QStringList& report)
{
    Table t;
    t.setSession(&session);
    t.setTableName(tablePath);
    t.open();
    const SourcePictures pictures(QFileInfo(tablePath).absolutePath());
    // Optional columns are looked up once: without Q_EXAM_N every question falls in exam 0,
    // without feedback fields no feedback is read, and without kind fields each question keeps its
    // default key.
    const bool bank = t.findField("Q_EXAM_N").has_value();
    const bool feedback = t.findField(feedbackFieldName(0)).has_value();
    const bool kinds = t.findField(KindFieldName).has_value();
    std::vector<ImportedQuestion> questions;
    for (t.first(); !t.eof(); t.next()) {
        // With an id given, only records whose Q_ID equals it are read; without one, every record
        // is.
        if (onlyId && t.fieldByName("Q_ID").asInteger() != *onlyId)
            continue;
        ImportedQuestion q;
        q.line = int(t.fieldByName("Q_ID").asInteger());
        q.text = t.fieldByName("Q_TEXT").asString();
        q.explanation = t.fieldByName("Q_EXPL").asString();
        q.multiple = t.fieldByName("Q_TYPE").asBoolean();
        // Empty answer fields are left out of q.answers, and feedback is added only beside a kept
        // answer, so the two lists stay index for index; keys are still set for every position,
        // kept answer or not.
        for (int n = 0; n < MaxAnswers; ++n) {
            const QString answer = t.fieldByName(QString("Q%1").arg(n + 1)).asString();
            if (!answer.isEmpty()) {
                q.answers << answer;
                if (feedback)
                    q.feedback << t.fieldByName(feedbackFieldName(n)).asString();
            }
            q.keys[n] = t.fieldByName(QString("A%1").arg(n + 1)).asBoolean();
        }
        // An empty kind field leaves q.key as ImportedQuestion sets it; a filled one that cannot
        // be read drops the whole question, with a line in the report.
        if (kinds && !t.fieldByName(KindFieldName).asString().isEmpty()) {
            const std::optional<ItemKey> key = storedKey(t);
            if (!key) {
                report << QString("question %1: its kind or key is damaged; not written").arg(q.line);
                continue;
            }
            q.key = *key;
        }
        q.category = bankCategory(bank ? int(t.fieldByName("Q_EXAM_N").asInteger()) : 0,
                                  int(t.fieldByName("Q_SECT").asInteger()));
        // PICT1 is tried before PICT2, so a question whose PICT1 is empty or unreadable but whose
        // PICT2 is read gets onlySecondExhibit; one with both read keeps it false. A picture that
        // cannot be read costs only itself: the question is kept and the report says so.
        for (const char* field : {"PICT1", "PICT2"}) {
            const std::optional<Field> f = t.findField(field);
            if (!f || f->asString().isEmpty())
                continue;
            QString problem;
            if (const std::optional<ImportedPicture> p = pictures.read(f->asString(), &problem)) {
                q.onlySecondExhibit = q.pictures.empty() && QLatin1String(field) == QLatin1String("PICT2");
                q.pictures.push_back(*p);
            } else
                report << QString("question %1: %2; written without it").arg(q.line).arg(problem);
        }
        questions.push_back(q);
    }
    return questions;
}

ExportResult writeIn(const QString& format, const std::vector<ImportedQuestion>& questions)
{
    // exportTable lets only "json", "vexam" (handled before this is called) or a word
    // formatForOption knows reach here, so taking "json" first leaves the dereference below with a
    // value.
    if (format == "json")
        return writeBankJson(questions);
    switch (*formatForOption(format)) {
    case QuestionFormat::Gift:
        return writeGift(questions);
    case QuestionFormat::Aiken:
        return writeAiken(questions);
    case QuestionFormat::Csv:
        return writeCsv(questions);
    case QuestionFormat::MoodleXml:
        return writeMoodleXml(questions);
    case QuestionFormat::Qti:
        return writeQti(questions);
    }
    // Reached only for a QuestionFormat value the switch does not list, giving a default
    // ExportResult.
    return {};
}

QString writtenLine(int written, int questions, const QString& output)
{
    // For 3, 4 and "out.gift" this gives "3 of 4 questions written to out.gift".
    return QString("%1 of %2 questions written to %3").arg(written).arg(questions).arg(output);
}

// TSA-410's questions (a bank's or the user's own) as an exam file of their own: its six sections and
// pass mark, its practice exams, a minute a question, the file's name as its title.
void writeAsExam(const std::vector<ImportedQuestion>& questions, const QString& output, Session& session)
{
    // Sections are made in the order categories() lists them, so sections[i] belongs to the
    // category index that TakenQuestions stored for its questions.
    TakenQuestions taken;
    for (const ImportedQuestion& q : questions)
        taken.add(q);
    std::vector<qint64> sections;
    for (const QStringList& category : taken.categories())
        sections.push_back(presetSection(category));
    const std::vector<qint64> exams = practiceExams(taken, 0);
    ExamDefinition definition = programExamDefinition();
    // completeBaseName drops only the last suffix: "biology.set.vexam" gives the title
    // "biology.set".
    definition.title = QFileInfo(output).completeBaseName();
    definition.code.clear();
    // One minute per question, at least 1 and at most MaxExamMinutes: an empty list still gets 1
    // minute.
    definition.minutes = std::clamp(int(questions.size()), 1, MaxExamMinutes);
    definition.practiceExams = practiceExamNames(exams);
    writeNewExam(output, taken, sections, exams, definition, session);
}

} // namespace

QStringList exportFormatOptions()
{
    // The interchange formats' words come first, as formatOptions() gives them, then "json" and
    // "vexam".
    return formatOptions() << "json"
                           << "vexam";
}

QString exportFormatName(const QString& option)
{
    // "json", "vexam" and "qti" are named here; every other word goes to formatName.
    if (option == "json")
        return "JSON bank source";
    if (option == "vexam")
        return "Veldra exam";
    if (option == "qti")
        return "QTI 2.1 package";
    return formatName(*formatForOption(option));
}

namespace {

// Per option word: the dialog's file patterns and the name it suggests; the suffix of that name is
// also the extension withFormatExtension adds.
struct ExportFile {
    const char* option;
    const char* patterns;
    const char* suggested;
};

const ExportFile ExportFiles[] = {{"gift", "*.gift;*.txt", "questions.gift"}, {"aiken", "*.txt", "questions.txt"},
                                  {"csv", "*.csv", "questions.csv"},          {"moodlexml", "*.xml", "questions.xml"},
                                  {"qti", "*.zip", "questions.zip"},          {"json", "*.json", "questions.json"},
                                  {"vexam", "*.vexam", "questions.vexam"}};

const ExportFile& exportFile(const QString& option)
{
    for (const ExportFile& f : ExportFiles)
        if (option == QLatin1String(f.option))
            return f;
    // An option not in the table falls back to the first entry, so a filter and a suggested name
    // always come back.
    return ExportFiles[0];
}

} // namespace

QString exportFormatFilter(const QString& option)
{
    // For "csv" this gives the format's name, " file|" and "*.csv": the part after the bar is the
    // patterns column as it stands.
    return QString("%1 file|%2").arg(exportFormatName(option), exportFile(option).patterns);
}

QString exportFileName(const QString& option)
{
    return exportFile(option).suggested;
}

QString withFormatExtension(const QString& path, const QString& option)
{
    // A path with any suffix is kept as typed, even one that is not the format's: "notes.v2" stays
    // as it is, while "questions" with "qti" becomes "questions.zip".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + "." + QFileInfo(exportFileName(option)).suffix();
}

TableExportOutcome exportTable(const QString& format, const QString& tablePath, const QString& output, Session& session,
                               std::optional<qint64> onlyId, const std::function<bool(const QString& path)>& mayReplace)
{
    TableExportOutcome outcome;
    // Checked before the table is opened, so an unknown word reads nothing; the message lists
    // every option word.
    if (format != "json" && format != "vexam" && !formatForOption(format)) {
        outcome.problems
            << QString("\"%1\" is not a format to write; use one of %2").arg(format, exportFormatOptions().join(", "));
        return outcome;
    }
    std::vector<ImportedQuestion> questions;
    try {
        // An error thrown while opening or reading the table ends the export with nothing written.
        // Questions skipped for a damaged key, or written without a picture, are in
        // outcome.report, not in problems.
        questions = readTable(tablePath, session, onlyId, outcome.report);
    } catch (const VeldraError& e) {
        outcome.problems << e.message();
        return outcome;
    }
    // An exam file goes straight to writeNewExam: none of the companion checks below apply, and
    // its count is every question read.
    if (format == "vexam") {
        try {
            writeAsExam(questions, output, session);
        } catch (const VeldraError& e) {
            outcome.problems << e.message();
            return outcome;
        }
        outcome.written = int(questions.size());
        outcome.report << writtenLine(outcome.written, outcome.written, output);
        return outcome;
    }
    // Companion paths are relative to the output's folder; both the checks and the writes below
    // resolve them there.
    const ExportResult result = writeIn(format, questions);
    const QDir folder = QFileInfo(output).absoluteDir();
    // What a killed export left half-written beside its files.
    removeSaveLeftovers(output);
    for (const CompanionFile& f : result.companions)
        removeSaveLeftovers(folder.filePath(f.path));
    // Asked before anything is written: the user's own files beside the output are theirs, and a link
    // there would have a picture written wherever it leads.
    for (const CompanionFile& f : result.companions) {
        const QString path = folder.filePath(f.path);
        const QString into = QFileInfo(path).path();
        // A linked folder ends the export even when the picture is not there yet; only a path with
        // something at it goes on to the file checks.
        if (QFileInfo(into).isSymLink()) {
            outcome.problems << QString("the folder %1 is a link: no picture is written through it").arg(into);
            return outcome;
        }
        if (!somethingAt(path))
            continue;
        if (QFileInfo(path).isSymLink()) {
            outcome.problems << QString("%1 is a link: no picture is written through it").arg(path);
            return outcome;
        }
        // A folder or other non-file at the path is never replaced; a file is replaced only when
        // mayReplace answers true, and one refusal ends the export before any file is written.
        if (!QFileInfo(path).isFile() || !mayReplace(path)) {
            outcome.problems
                << QString("%1 is there already, and this export did not write it: it is not replaced").arg(path);
            return outcome;
        }
    }
    // The pictures first: a file written beside pictures it names, never the other way round. Each is
    // replaced in one step, so a failed write keeps the file that was there.
    try {
        for (const CompanionFile& f : result.companions) {
            // mkpath also succeeds when the folder is already there; a failure after some pictures
            // were saved leaves those pictures and no output.
            if (!folder.mkpath(QFileInfo(f.path).path())) {
                outcome.problems << QString("cannot make the folder %1").arg(folder.filePath(QFileInfo(f.path).path()));
                return outcome;
            }
            // saveFile throws SaveError on failure, caught below; pictures saved before it stay
            // where they were written.
            saveFile(folder.filePath(f.path), f.bytes);
        }
        saveFile(output, result.bytes);
    } catch (const SaveError& e) {
        outcome.problems << e.message();
        return outcome;
    }
    // written is the writer's own count, reported against the number of questions read.
    outcome.written = result.written;
    outcome.report << writtenLine(result.written, int(questions.size()), output);
    if (!result.companions.empty())
        outcome.report << QString("%1 pictures written to %2")
                              .arg(result.companions.size())
                              .arg(folder.filePath(PictureFolderName));
    // Each remark the writer made about something the format left out becomes its own report line.
    for (const SourceRemark& r : result.notCarried)
        outcome.report << "Not carried: " + r.text;
    return outcome;
}
