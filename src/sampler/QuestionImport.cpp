/*
 * Reads a question file into an ImportSource and stores its questions into the user's set or
 * writes them as a new exam file. readImportFile loads the bytes, recodes them when an encoding
 * was chosen, settles the format and hands over to takeQuestions; the dialog's choice then leads
 * either to storeImported, or to newExamFile followed by storeAsNewExam. Each stage wraps a
 * VeldraError with the file name, and a cancelled store is reported by an empty result rather than
 * by an exception.
 */
#include "sampler/QuestionImport.h"

#include "formats/ImportPictures.h"
#include "formats/NewExamFile.h"
#include "formats/QuestionFormat.h"
#include "formats/SectionMapping.h"
#include "formats/TakenRecords.h"
#include "formats/TextDecoding.h"
#include "store/Error.h"
#include "store/ExamFile.h"
#include "store/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

qint64 highestId(Table& table)
{
    // An empty table gives 0, so the first new id is 1.
    const std::vector<qint64>& keys = table.keyValues();
    return keys.empty() ? 0 : *std::max_element(keys.begin(), keys.end());
}

// The file's bytes, if it is not too large to be a question file.
QByteArray sourceBytes(const QString& path)
{
    QFile file(path);
    // The isFile test runs first, so a folder is reported as a folder rather than through open's
    // error text.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw VeldraError(QString("The file \"%1\" cannot be read: %2")
                              .arg(path, QFileInfo(path).isDir() ? QString("it is a folder") : file.errorString()));
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (const QString tooLarge = questionFileSizeProblem(file.size()); !tooLarge.isEmpty())
        throw VeldraError(QString("The file \"%1\" is not read: %2.").arg(path, tooLarge));
    return file.readAll();
}

// Thrown out of the store step when progress answers that the user cancelled.
struct ImportCancelled {};

} // namespace

QString importFileFilter()
{
    // A Canvas course cartridge (.imscc) is a QTI package too.
    return "Question files|*.gift;*.txt;*.xml;*.csv;*.zip;*.imscc"
           "|GIFT file|*.gift;*.txt|Aiken file|*.txt|CSV file|*.csv|Moodle XML file|*.xml"
           "|QTI file|*.xml;*.zip;*.imscc|All files|*";
}

std::optional<ImportSource> readImportFile(const QString& path, const std::function<bool(int taken)>& progress,
                                           const ReadingChoices& choices)
{
    const QString name = QFileInfo(path).fileName();
    QByteArray bytes = sourceBytes(path);
    try {
        if (!choices.encoding.isEmpty())
            bytes = recodedAsUtf8(bytes, choices.encoding);
    } catch (const VeldraError& e) {
        throw VeldraError(QString("The file \"%1\" cannot be read as %2. %3").arg(name, choices.encoding, e.message()));
    }
    QString why;
    const std::optional<QuestionFormat> format =
        choices.csvColumns.isEmpty() ? detectFormat(bytes, &why) : std::optional(QuestionFormat::Csv);
    if (!format)
        throw VeldraError(
            QString("The file \"%1\" is not a question file this program reads: it is %2.").arg(name, why));
    try {
        return takeQuestions(path, bytes, *format, progress, choices);
    } catch (const VeldraError& e) {
        throw VeldraError(QString("The file \"%1\" cannot be imported. %2").arg(name, e.message()));
    }
}

std::vector<CategoryChoice> categoryChoices(const ImportResult& result)
{
    std::vector<CategoryChoice> choices;
    // One choice per category, in the order of result.categories.
    for (const CategoryCount& c : result.categories)
        choices.push_back({c.name, c.questions, presetSection(c.category)});
    return choices;
}

std::optional<int> storeImported(Table& userSet, const ImportSource& source, const ImportChoice& choice,
                                 const QString& pictureFolder, const std::function<bool(int done, int total)>& progress)
{
    const TakenQuestions& taken = source.taken;
    RecordPlacement placement;
    for (const QStringList& category : taken.categories()) {
        // A category absent from choice.sections gets 0, and the whole store is refused before
        // anything is written or removed.
        placement.sections.push_back(sectionOf(category, choice.sections, 0));
        if (placement.sections.back() == 0)
            throw VeldraError(QString("No section was chosen for the category \"%1\".").arg(categoryName(category)));
    }
    const bool withPictures = source.result.withPictures;
    const QString folderName = QFileInfo(pictureFolder).fileName();
    PictureFolder pictures(pictureFolder);
    // What an import killed half-way left there: the pictures of its no question names.
    QSet<QString> exhibits;
    // Each field is looked for first, as a set that never held pictures has no such columns.
    for (const char* field : {"PICT1", "PICT2"})
        if (userSet.findField(field))
            for (const QString& exhibit : userSet.stringsOf(field))
                exhibits.insert(exhibit);
    pictures.removeLeftovers([&](const QString& name) { return exhibits.contains(folderName + '/' + name); });
    if (withPictures) {
        placement.pictures = &pictures;
        placement.picturePrefix = folderName + '/';
    }
    try {
        // mkpath runs inside the try, so its failure also reaches removeWritten.
        if (withPictures && !QDir().mkpath(pictureFolder))
            throw VeldraError(
                QString("The folder \"%1\" for the questions' pictures cannot be made.").arg(pictureFolder));
        // The picture fields come in the same transaction, so that an import that does not complete
        // leaves no trace of them.
        Transaction transaction(userSet);
        if (withPictures)
            userSet.addTextFields({"PICT1", "PICT2"});
        // Emptying happens inside the transaction, and the id is read after it, so replacing
        // starts ids at 1.
        if (choice.replace)
            userSet.emptyTable();
        placement.firstId = highestId(userSet) + 1;
        if (!appendTaken(userSet, taken, placement, progress))
            throw ImportCancelled();
        // ImportCancelled and every failure leave the block before commit; pictures.finish runs
        // only after the records are committed.
        transaction.commit();
        pictures.finish();
    } catch (const ImportCancelled&) {
        // Pictures written so far are removed in both cases; a cancel returns none, any other
        // failure is rethrown.
        pictures.removeWritten();
        return std::nullopt;
    } catch (...) {
        pictures.removeWritten();
        throw;
    }
    return int(taken.size());
}

QString newExamFile(const QString& folder, const QString& title)
{
    QString base;
    for (const QChar c : title.trimmed())
        base += c.isLetterOrNumber() || c == ' ' || c == '-' || c == '_' ? c : QChar('_');
    // Trimmed again because the 60-character cut can leave a trailing space; a blank title gives
    // "exam".
    base = base.left(60).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("exam");
    const QDir dir(folder);
    // Only the title is set, as that is what the history check compares.
    ExamDefinition owner;
    owner.title = title.trimmed();
    // Tries base, "base 2", "base 3" and so on; the loop ends only at a name with no exam file
    // whose history file historyMayBelongTo accepts for this title.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(n);
        const QString path = dir.filePath(name + '.' + QString::fromLatin1(ExamFileSuffix));
        // A history kept from a removed exam of another title is not taken over either.
        const QString history = dir.filePath(name + '.' + QString::fromLatin1(ExamHistorySuffix));
        if (!QFileInfo::exists(path) && historyMayBelongTo(history, owner))
            return path;
    }
}

void storeAsNewExam(const QString& path, const ImportSource& source, const NewExamChoice& exam, Session& session)
{
    const TakenQuestions& taken = source.taken;
    const ExamSections sections = examSections(taken.categories(), exam.sectionNames);
    const std::vector<qint64> exams = practiceExams(taken, 0);
    ExamDefinition definition;
    definition.title = exam.title.trimmed();
    definition.sections = sections.names;
    definition.scaleTop = 1000;
    // Scores run to 1000, so a pass percent becomes tenths: 70 gives 700.
    definition.requiredScore = exam.passPercent * 10;
    definition.minutes = exam.minutes;
    definition.practiceExams = practiceExamNames(exams);
    // The definition is checked before anything is written to path.
    if (const QString problem = examDefinitionProblem(definition); !problem.isEmpty())
        throw VeldraError(QStringLiteral("The new exam cannot be made: %1.").arg(problem));
    writeNewExam(path, taken, std::vector<qint64>(sections.sections.begin(), sections.sections.end()), exams,
                 definition, session);
}
