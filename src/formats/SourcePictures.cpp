#include "formats/SourcePictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A picture beyond this is not an exhibit anyone made by hand; reading it would only fill memory.
constexpr qint64 MaxPictureBytes = 64 * 1024 * 1024;

} // namespace

QString picturePathProblem(const QString& name)
{
    if (name.isEmpty())
        return "the picture has no name";
    const QString slashed = QString(name).replace('\\', '/');
    if (slashed.startsWith('/') || QDir::isAbsolutePath(name) || (slashed.size() > 1 && slashed[1] == ':'))
        return QString("the picture \"%1\" is named by an absolute path").arg(name);
    if (slashed.split('/').contains(".."))
        return QString("the picture \"%1\" climbs out of its folder").arg(name);
    return QString();
}

std::optional<ImportedPicture> SourcePictures::read(const QString& name, QString* problem) const
{
    if (const QString p = picturePathProblem(name); !p.isEmpty()) {
        *problem = p;
        return std::nullopt;
    }
    if (folder_.isEmpty()) {
        *problem = QString("the picture \"%1\" is named by path, and the source has no folder").arg(name);
        return std::nullopt;
    }
    QFile file(QDir(folder_).filePath(QString(name).replace('\\', '/')));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        *problem = QString("the picture \"%1\" cannot be read%2")
                       .arg(name, file.exists() ? ": " + file.errorString() : QString(": no such file"));
        return std::nullopt;
    }
    // A link inside the folder may still point out of it.
    const QString inside = QDir(folder_).canonicalPath() + '/';
    if (!QFileInfo(file.fileName()).canonicalFilePath().startsWith(inside)) {
        *problem = QString("the picture \"%1\" leads out of its folder").arg(name);
        return std::nullopt;
    }
    if (file.size() > MaxPictureBytes) {
        *problem = QString("the picture \"%1\" is over %2 MB").arg(name).arg(MaxPictureBytes >> 20);
        return std::nullopt;
    }
    return ImportedPicture{QFileInfo(name).fileName(), file.readAll()};
}
