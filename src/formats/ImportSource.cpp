/*
 * Reads a file's questions with readQuestions, passing a receiver that first asks progress and
 * then checks the question's pictures. A question that passes is kept in source.taken. The problem
 * found is the receiver's answer, so the result records a refused question as skipped. Cancelling
 * is thrown out of the reader as ReadingCancelled and caught here, giving no source.
 */
#include "formats/ImportSource.h"

#include "formats/ImportPictures.h"
#include "formats/SourcePictures.h"

#include <QFileInfo>

namespace {

// Thrown through the reader when progress answers that the user cancelled.
struct ReadingCancelled {};

} // namespace

std::optional<ImportSource> takeQuestions(const QString& path, const QByteArray& bytes, QuestionFormat format,
                                          const std::function<bool(int taken)>& progress, const ReadingChoices& choices)
{
    ImportSource source{path, {}, {}};
    PictureCheck pictures;
    try {
        // Pictures the questions name are read relative to the directory of the file.
        source.result = readQuestions(bytes, format, SourcePictures(QFileInfo(path).absolutePath()),
                                      [&](ImportedQuestion&& q) {
                                          // progress gets the count kept so far, before each
                                          // question is checked.
                                          if (progress && !progress(int(source.taken.size())))
                                              throw ReadingCancelled();
                                          const QString problem = pictures.problem(q);
                                          if (problem.isEmpty())
                                              source.taken.add(q);
                                          return problem;
                                      },
                                      choices);
    } catch (const ReadingCancelled&) {
        return std::nullopt;
    }
    return source;
}
