#include "BankImport.h"

#include "BankCompiler.h"

#include "formats/ImportPictures.h"
#include "formats/QuestionFormat.h"
#include "formats/QuestionWriters.h"
#include "formats/SectionMapping.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace {

QStringList placementReport(const std::vector<int>& sections, const std::vector<int>& exams)
{
    QStringList lines{"Written per section:"};
    for (int s = 1; s <= SectionCount; ++s)
        if (const auto n = std::count(sections.begin(), sections.end(), s))
            lines << QString("  %1 %2: %3").arg(s).arg(SectionNames()[s - 1]).arg(n);
    lines << "Written per practice exam:";
    for (int e = 1; e <= 7; ++e)
        if (const auto n = std::count(exams.begin(), exams.end(), e))
            lines << QString("  Practice Exam %1: %2").arg(QChar('A' + e - 1)).arg(n);
    return lines;
}

// The exhibits the bank at path names; none when it cannot tell (a bank it cannot read).
std::optional<QSet<QString>> bankExhibits(const QString& path, Session& session)
{
    QSet<QString> names;
    if (!QFileInfo::exists(path))
        return names;
    try {
        Table bank;
        bank.setSession(&session);
        bank.setTableName(path);
        bank.open();
        for (const char* field : {"PICT1", "PICT2"})
            for (const QString& name : bank.stringsOf(field))
                names.insert(name);
        bank.close();
    } catch (const VeldraError&) {
        return std::nullopt;
    }
    return names;
}

} // namespace

BankImportOutcome importBank(const BankImportOptions& options, Session& session)
{
    BankImportOutcome outcome;
    const QString sourceName = QFileInfo(options.source).fileName();
    QFile file(options.source);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.problems << QString("%1 cannot be read: %2").arg(options.source, file.errorString());
        return outcome;
    }
    const QString canonicalSource = QFileInfo(options.source).canonicalFilePath();
    if (canonicalSource == QFileInfo(options.output).canonicalFilePath()) {
        outcome.problems << QString("the output %1 is the source file itself; name another output").arg(options.output);
        return outcome;
    }
    if (const QString tooLarge = questionFileSizeProblem(file.size()); !tooLarge.isEmpty()) {
        outcome.problems << QString("%1 is not read: %2").arg(options.source, tooLarge);
        return outcome;
    }
    const QByteArray bytes = file.readAll();
    QString why;
    const std::optional<QuestionFormat> format = options.format ? options.format : detectFormat(bytes, &why);
    if (!format) {
        outcome.problems << QString("%1 is not a question file: it is %2").arg(sourceName, why);
        return outcome;
    }
    ImportResult result;
    try {
        result = readQuestions(bytes, *format, SourcePictures(QFileInfo(options.source).absolutePath()));
    } catch (const VeldraError& e) {
        outcome.problems << QString("%1: %2").arg(sourceName, e.message());
        return outcome;
    }
    skipUnreadablePictures(result);
    outcome.report = reportLines(result);
    if (result.questions.empty()) {
        outcome.problems << QString("%1: no question could be taken").arg(sourceName);
        return outcome;
    }

    const SectionAssignment assignment = assignSections(result.questions, options.sections, options.defaultSection);
    if (!assignment.unmapped.isEmpty()) {
        outcome.problems << QString("no section for the categor%1 %2; give one with --section \"CATEGORY=N\" or "
                                    "--default-section N")
                                .arg(assignment.unmapped.size() == 1 ? "y" : "ies")
                                .arg("\"" + assignment.unmapped.join("\", \"") + "\"");
        return outcome;
    }
    // Every question goes into a practice exam, so that it is in "All Questions" too.
    std::vector<int> exams;
    std::vector<size_t> spread;
    for (size_t i = 0; i < result.questions.size(); ++i) {
        int exam = presetExam(result.questions[i].category);
        if (exam == 0)
            exam = options.exam;
        if (exam == 0)
            spread.push_back(i);
        exams.push_back(exam);
    }
    for (size_t k = 0; k < spread.size(); ++k)
        exams[spread[k]] = int(1 + k * 7 / spread.size());

    PictureFolder pictures(options.pictureDir);
    // What a run killed half-way left: its pictures that the bank as it is does not name.
    if (const std::optional<QSet<QString>> named = bankExhibits(options.output, session))
        pictures.removeLeftovers([&](const QString& name) { return named->contains(name); });
    std::vector<ImportedQuestion> placed = result.questions;
    // A picture that questions share keeps one name, and is written once.
    QHash<const char*, QString> names;
    for (size_t i = 0; i < placed.size(); ++i) {
        placed[i].category = bankCategory(exams[i], assignment.sections[i]);
        for (ImportedPicture& p : placed[i].pictures) {
            QString& name = names[p.bytes.constData()];
            if (name.isEmpty())
                name = pictures.uniqueName(p.name);
            p.name = name;
        }
    }
    const ExportResult json = writeBankJson(placed);
    // The picture folder is made when the bank has pictures for it, and goes again with them.
    const bool makeFolder = !json.companions.empty() && !QFileInfo(options.pictureDir).isDir();
    if (makeFolder && !QDir().mkpath(options.pictureDir)) {
        outcome.problems << QString("cannot make the picture folder %1").arg(options.pictureDir);
        return outcome;
    }
    const auto removePictures = [&] {
        pictures.removeWritten();
        if (makeFolder)
            QDir().rmdir(options.pictureDir);
    };
    for (const CompanionFile& picture : json.companions) {
        QString problem;
        if (!pictures.write(QFileInfo(picture.path).fileName(), picture.bytes, &problem)) {
            removePictures();
            outcome.problems << problem;
            return outcome;
        }
    }
    QTemporaryDir work;
    QFile source(work.filePath(sourceName + ".json"));
    if (!work.isValid() || !source.open(QIODevice::WriteOnly) || source.write(json.bytes) != json.bytes.size() ||
        !source.flush()) {
        removePictures();
        outcome.problems << QString("cannot write a working copy: %1").arg(source.errorString());
        return outcome;
    }
    source.close();
    int written = 0;
    const std::vector<CompileProblem> problems =
        compileBank(source.fileName(), options.pictureDir, options.output, session, &written);
    if (!problems.empty()) {
        removePictures();
        for (const CompileProblem& p : problems) {
            const int index = p.questionId - 1;
            const QString where = index >= 0 && index < int(result.questions.size())
                                      ? QString("line %1").arg(result.questions[index].line)
                                      : QString();
            outcome.problems << describeProblem(where.isEmpty() ? sourceName : sourceName + ", " + where,
                                                {0, p.field, p.message});
        }
        return outcome;
    }
    pictures.finish();
    outcome.report << placementReport(assignment.sections, exams);
    outcome.written = true;
    return outcome;
}
