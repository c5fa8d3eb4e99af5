#include "sampler/QuestionImport.h"

#include "formats/ImportPictures.h"
#include "formats/QuestionFormat.h"
#include "formats/SectionMapping.h"
#include "formats/SourcePictures.h"
#include "store/Error.h"
#include "store/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// The columns an imported record fills, in the order of the values below.
QStringList importedFields(bool withPictures)
{
    QStringList fields{"Q_ID", "Q_SECT", "Q_TEXT", "Q_EXPL", "Q_TYPE"};
    for (int n = 1; n <= MaxAnswers; ++n)
        fields << QString("Q%1").arg(n);
    for (int n = 1; n <= MaxAnswers; ++n)
        fields << QString("A%1").arg(n);
    fields << "U_MEMO";
    if (withPictures)
        fields << "PICT1" << "PICT2";
    return fields;
}

qint64 highestId(Table& table)
{
    const std::vector<qint64>& keys = table.keyValues();
    return keys.empty() ? 0 : *std::max_element(keys.begin(), keys.end());
}

// The file's bytes, if it is not too large to be a question file.
QByteArray sourceBytes(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw VeldraError(QString("The file \"%1\" cannot be read: %2")
                              .arg(path, QFileInfo(path).isDir() ? QString("it is a folder") : file.errorString()));
    if (const QString tooLarge = questionFileSizeProblem(file.size()); !tooLarge.isEmpty())
        throw VeldraError(QString("The file \"%1\" is not read: %2.").arg(path, tooLarge));
    return file.readAll();
}

// Often enough for a progress bar to move smoothly, rarely enough that painting it costs nothing.
constexpr int ProgressSteps = 32;

// Thrown through the reader when progress answers that the user cancelled.
struct ImportCancelled {};

} // namespace

QString importFileFilter()
{
    return "Question files|*.gift;*.txt;*.xml;*.csv;*.zip"
           "|GIFT file|*.gift;*.txt|Aiken file|*.txt|CSV file|*.csv|Moodle XML file|*.xml|QTI file|*.xml;*.zip"
           "|All files|*";
}

std::optional<ImportSource> readImportFile(const QString& path, const std::function<bool(int taken)>& progress)
{
    const QString name = QFileInfo(path).fileName();
    const QByteArray bytes = sourceBytes(path);
    QString why;
    const std::optional<QuestionFormat> format = detectFormat(bytes, &why);
    if (!format)
        throw VeldraError(QString("The file \"%1\" is not a question file this program reads: it is %2.").arg(name, why));
    ImportSource source{path, {}, {}};
    PictureCheck pictures;
    try {
        source.result = readQuestions(bytes, *format, SourcePictures(QFileInfo(path).absolutePath()),
                                      [&](ImportedQuestion&& q) {
                                          if (progress && !progress(int(source.taken.size())))
                                              throw ImportCancelled();
                                          const QString problem = pictures.problem(q);
                                          if (problem.isEmpty())
                                              source.taken.add(q);
                                          return problem;
                                      });
    } catch (const ImportCancelled&) {
        return std::nullopt;
    } catch (const VeldraError& e) {
        throw VeldraError(QString("The file \"%1\" cannot be imported. %2").arg(name, e.message()));
    }
    return source;
}

std::vector<CategoryChoice> categoryChoices(const ImportResult& result)
{
    std::vector<CategoryChoice> choices;
    for (const CategoryCount& c : result.categories)
        choices.push_back({c.name, c.questions, presetSection(c.category)});
    return choices;
}

std::optional<int> storeImported(Table& userSet, const ImportSource& source, const ImportChoice& choice,
                                 const QString& pictureFolder,
                                 const std::function<bool(int done, int total)>& progress)
{
    const TakenQuestions& taken = source.taken;
    std::vector<qint64> sections;
    for (const QStringList& category : taken.categories()) {
        sections.push_back(sectionOf(category, choice.sections, 0));
        if (sections.back() == 0)
            throw VeldraError(QString("No section was chosen for the category \"%1\".").arg(categoryName(category)));
    }
    const int total = int(taken.size());
    const bool withPictures = source.result.withPictures;
    const QString folderName = QFileInfo(pictureFolder).fileName();
    PictureFolder pictures(pictureFolder);
    // What an import killed half-way left there: the pictures of its no question names.
    QSet<QString> exhibits;
    for (const char* field : {"PICT1", "PICT2"})
        if (userSet.findField(field))
            for (const QString& exhibit : userSet.stringsOf(field))
                exhibits.insert(exhibit);
    pictures.removeLeftovers([&](const QString& name) { return exhibits.contains(folderName + '/' + name); });
    // The exhibit each picture was written as, by its bytes: questions that share one share its file.
    QHash<const char*, QString> written;
    try {
        if (withPictures && !QDir().mkpath(pictureFolder))
            throw VeldraError(QString("The folder \"%1\" for the questions' pictures cannot be made.").arg(pictureFolder));
        // The picture fields come in the same transaction, so that an import that does not complete
        // leaves no trace of them.
        Transaction transaction(userSet);
        if (withPictures)
            userSet.addTextFields({"PICT1", "PICT2"});
        if (choice.replace)
            userSet.emptyTable();
        const qint64 firstId = highestId(userSet) + 1;
        // The taken questions outlive the appender, so their texts are bound where they are.
        RecordAppender appender(userSet, importedFields(withPictures));
        appender.setTextInPlace(5 + 2 * MaxAnswers, QByteArrayView()); // U_MEMO: no note yet
        const int every = std::max(1, total / ProgressSteps);
        for (int stored = 0; stored < total; ++stored) {
            if (progress && stored % every == 0 && !progress(stored, total))
                throw ImportCancelled();
            const TakenQuestions::Question q = taken.at(size_t(stored));
            appender.setInteger(0, firstId + stored);
            appender.setInteger(1, sections[size_t(q.category)]);
            appender.setTextInPlace(2, q.texts[0]);
            appender.setTextInPlace(3, q.texts[1]);
            appender.setInteger(4, q.multiple);
            for (int n = 0; n < MaxAnswers; ++n) {
                appender.setTextInPlace(5 + n, q.texts[size_t(2 + n)]);
                appender.setInteger(5 + MaxAnswers + n, q.keys[size_t(n)]);
            }
            if (withPictures)
                for (size_t p = 0; p < 2; ++p) {
                    QString exhibit;
                    const size_t index = q.onlySecondExhibit ? p - 1 : p;
                    if (index < q.pictures.size()) {
                        const QByteArray& bytes = q.pictures[index].bytes;
                        exhibit = written.value(bytes.constData());
                        if (exhibit.isEmpty()) {
                            const QString name = pictures.uniqueName(q.pictures[index].name);
                            QString problem;
                            if (!pictures.write(name, bytes, &problem))
                                throw VeldraError(QString("The question of line %1 cannot be imported: %2.")
                                                      .arg(q.line)
                                                      .arg(problem));
                            exhibit = folderName + '/' + name;
                            written.insert(bytes.constData(), exhibit);
                        }
                    }
                    appender.set(6 + 2 * MaxAnswers + int(p), exhibit);
                }
            appender.append();
        }
        appender.finish();
        transaction.commit();
        pictures.finish();
    } catch (const ImportCancelled&) {
        pictures.removeWritten();
        return std::nullopt;
    } catch (...) {
        pictures.removeWritten();
        throw;
    }
    return total;
}
