#include "exam/ExhibitPicture.h"

#include "platform/Folders.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/ExamFile.h"
#include "store/ExhibitNames.h"
#include "store/Fields.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The bank's pictures come with the program, in its folder (the current directory), also when the
// bank's copy lives in the user's data folder; pictures of the user's own questions lie beside their table.
QString exhibitFolder(bool fromUserSet)
{
    return fromUserSet ? QFileInfo(tableFile(userSetTableDef().fileName)).absolutePath() : QDir::currentPath();
}

// In the format the file's extension names (bmp, ico, png and whatever else this Qt reads).
QImage loadPicture(const QString& fileName)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    if (!QFileInfo(fileName).isFile())
        throw VeldraError(QStringLiteral("The exhibit picture %1 cannot be found.").arg(shown));
    QImageReader reader(fileName);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw VeldraError(
            QStringLiteral("The exhibit picture %1 cannot be read: %2.").arg(shown, reader.errorString()));
    return picture;
}

} // namespace

QImage readExhibit(bool fromUserSet, int exhibit, const QString& name, qint64 itemId)
{
    // An exam of the user's own carries its pictures inside its file.
    if (!fromUserSet && !currentExam().shipped) {
        const CurrentExam& exam = currentExam();
        const std::optional<QByteArray> bytes = readExamPicture(exam.questionsFile, name);
        QImage picture;
        if (!bytes || !picture.loadFromData(*bytes))
            throw VeldraError(
                QStringLiteral("Exhibit %1 of item ID %2 is not shown: the exam file holds no picture %3.")
                    .arg(exhibit)
                    .arg(itemId)
                    .arg(name));
        return picture;
    }
    const ExhibitFile file = locateExhibit(exhibitFolder(fromUserSet), name);
    if (!file.problem.isEmpty())
        throw VeldraError(
            QStringLiteral("Exhibit %1 of item ID %2 is not shown: %3.").arg(exhibit).arg(itemId).arg(file.problem));
    return loadPicture(file.path);
}
