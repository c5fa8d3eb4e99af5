#include "formats/TakenRecords.h"

#include "formats/ImportPictures.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/Table.h"

#include <algorithm>
#include <array>

namespace {

// Often enough for a progress bar to move smoothly, rarely enough that painting it costs nothing.
constexpr int ProgressSteps = 32;

// The columns a record fills, each bound by its name: a column added to the list or moved in it
// cannot shift a value into its neighbour. -1 for a column the table does not get.
struct RecordColumns {
    RecordColumns(const RecordPlacement& placement, bool withFeedback, bool withKinds)
    {
        fields = QStringList{"Q_ID", "Q_SECT", "Q_TEXT", "Q_EXPL", "Q_TYPE", "U_MEMO"};
        for (int n = 1; n <= MaxAnswers; ++n)
            fields << QString("Q%1").arg(n) << QString("A%1").arg(n);
        if (placement.pictures)
            fields << "PICT1"
                   << "PICT2";
        if (withFeedback)
            fields << feedbackFieldNames();
        if (withKinds)
            fields << kindFieldNames();
        if (!placement.exams.empty())
            fields << "Q_EXAM_N";
        id = of("Q_ID");
        section = of("Q_SECT");
        text = of("Q_TEXT");
        explanation = of("Q_EXPL");
        type = of("Q_TYPE");
        memo = of("U_MEMO");
        for (int n = 0; n < MaxAnswers; ++n) {
            answers[size_t(n)] = of(QString("Q%1").arg(n + 1));
            keys[size_t(n)] = of(QString("A%1").arg(n + 1));
            feedback[size_t(n)] = of(feedbackFieldName(n));
        }
        pictures = {of("PICT1"), of("PICT2")};
        exam = of("Q_EXAM_N");
        kind = of(KindFieldName);
        key = of(KeyFieldName);
    }
    int of(const QString& name) const { return int(fields.indexOf(name)); }

    QStringList fields;
    int id, section, text, explanation, type, memo, exam, kind, key;
    std::array<int, MaxAnswers> answers{};
    std::array<int, MaxAnswers> keys{};
    std::array<int, MaxAnswers> feedback{};
    std::array<int, 2> pictures{};
};

} // namespace

bool appendTaken(Table& table, const TakenQuestions& taken, const RecordPlacement& placement,
                 const std::function<bool(int done, int total)>& progress)
{
    const int total = int(taken.size());
    const RecordColumns column(placement, taken.withFeedback(), taken.withKinds());
    // A table gains the feedback fields with the first feedback stored in it, the kind fields with the
    // first item of another kind.
    if (taken.withFeedback())
        table.addTextFields(feedbackFieldNames());
    if (taken.withKinds())
        table.addTextFields(kindFieldNames());
    // The exhibit each picture was written as, by its bytes: questions that share one share its file.
    QHash<const char*, QString> written;
    RecordAppender appender(table, column.fields);
    appender.setTextInPlace(column.memo, QByteArrayView()); // no note yet
    const int every = std::max(1, total / ProgressSteps);
    for (int stored = 0; stored < total; ++stored) {
        if (progress && stored % every == 0 && !progress(stored, total))
            return false;
        const TakenQuestions::Question q = taken.at(size_t(stored));
        appender.setInteger(column.id, placement.firstId + stored);
        appender.setInteger(column.section, placement.sections[size_t(q.category)]);
        appender.setTextInPlace(column.text, q.texts[TakenQuestions::QuestionText]);
        appender.setTextInPlace(column.explanation, q.texts[TakenQuestions::ExplanationText]);
        appender.setInteger(column.type, q.multiple);
        for (size_t n = 0; n < MaxAnswers; ++n) {
            appender.setTextInPlace(column.answers[n], q.texts[TakenQuestions::FirstAnswerText + n]);
            appender.setInteger(column.keys[n], q.keys[n]);
            if (column.feedback[n] >= 0)
                appender.setTextInPlace(column.feedback[n], q.texts[TakenQuestions::FirstFeedbackText + n]);
        }
        if (column.kind >= 0) {
            appender.setTextInPlace(column.kind, q.texts[TakenQuestions::KindText]);
            appender.setTextInPlace(column.key, q.texts[TakenQuestions::KeyText]);
        }
        if (placement.pictures)
            for (size_t p = 0; p < 2; ++p) {
                QString exhibit;
                const size_t index = q.onlySecondExhibit ? p - 1 : p;
                if (index < q.pictures.size()) {
                    const QByteArray& bytes = q.pictures[index].bytes;
                    exhibit = written.value(bytes.constData());
                    if (exhibit.isEmpty()) {
                        const QString name = placement.pictures->uniqueName(q.pictures[index].name);
                        QString problem;
                        if (!placement.pictures->write(name, bytes, &problem))
                            throw VeldraError(
                                QString("The question of line %1 cannot be imported: %2.").arg(q.line).arg(problem));
                        exhibit = placement.picturePrefix + name;
                        written.insert(bytes.constData(), exhibit);
                    }
                }
                appender.set(column.pictures[p], exhibit);
            }
        if (column.exam >= 0)
            appender.setInteger(column.exam, placement.exams[size_t(stored)]);
        appender.append();
    }
    appender.finish();
    return true;
}
