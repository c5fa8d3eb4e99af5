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
#include <array>

namespace {

// The columns an imported record fills, each bound by its name: a column added to the list or moved
// in it cannot shift a value into its neighbour.
struct ImportedColumns {
    explicit ImportedColumns(bool withPictures)
    {
        fields = QStringList{"Q_ID", "Q_SECT", "Q_TEXT", "Q_EXPL", "Q_TYPE", "U_MEMO"};
        for (int n = 1; n <= MaxAnswers; ++n)
            fields << QString("Q%1").arg(n) << QString("A%1").arg(n);
        if (withPictures)
            fields << "PICT1" << "PICT2";
        id = of("Q_ID");
        section = of("Q_SECT");
        text = of("Q_TEXT");
        explanation = of("Q_EXPL");
        type = of("Q_TYPE");
        memo = of("U_MEMO");
        for (int n = 0; n < MaxAnswers; ++n) {
            answers[size_t(n)] = of(QString("Q%1").arg(n + 1));
            keys[size_t(n)] = of(QString("A%1").arg(n + 1));
        }
        if (withPictures)
            pictures = {of("PICT1"), of("PICT2")};
    }
    int of(const QString& name) const { return int(fields.indexOf(name)); }

    QStringList fields;
    int id, section, text, explanation, type, memo;
    std::array<int, MaxAnswers> answers{};
    std::array<int, MaxAnswers> keys{};
    std::array<int, 2> pictures{-1, -1};
};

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
        const ImportedColumns column(withPictures);
        RecordAppender appender(userSet, column.fields);
        appender.setTextInPlace(column.memo, QByteArrayView()); // no note yet
        const int every = std::max(1, total / ProgressSteps);
        for (int stored = 0; stored < total; ++stored) {
            if (progress && stored % every == 0 && !progress(stored, total))
                throw ImportCancelled();
            const TakenQuestions::Question q = taken.at(size_t(stored));
            appender.setInteger(column.id, firstId + stored);
            appender.setInteger(column.section, sections[size_t(q.category)]);
            appender.setTextInPlace(column.text, q.texts[TakenQuestions::QuestionText]);
            appender.setTextInPlace(column.explanation, q.texts[TakenQuestions::ExplanationText]);
            appender.setInteger(column.type, q.multiple);
            for (size_t n = 0; n < MaxAnswers; ++n) {
                appender.setTextInPlace(column.answers[n], q.texts[TakenQuestions::FirstAnswerText + n]);
                appender.setInteger(column.keys[n], q.keys[n]);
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
                    appender.set(column.pictures[p], exhibit);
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
