#include "formats/SourcePictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file beyond this is not an exhibit anyone made by hand; reading it would only fill memory.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

QString absoluteProblem(const QString& name, const QString& what)
{
    if (name.isEmpty())
        return QString("the %1 has no name").arg(what);
    const QString slashed = QString(name).replace('\\', '/');
    if (slashed.startsWith('/') || QDir::isAbsolutePath(name) || (slashed.size() > 1 && slashed[1] == ':'))
        return QString("the %1 \"%2\" is named by an absolute path").arg(what, name);
    return QString();
}

bool climbsOut(const QString& relative)
{
    return relative == ".." || relative.startsWith("../");
}

} // namespace

QString picturePathProblem(const QString& name)
{
    if (const QString p = absoluteProblem(name, "picture"); !p.isEmpty())
        return p;
    if (QString(name).replace('\\', '/').split('/').contains(".."))
        return QString("the picture \"%1\" climbs out of its folder").arg(name);
    return QString();
}

SourcePictures SourcePictures::below(const QString& subfolder) const
{
    SourcePictures inner(folder_);
    inner.base_ = QDir::cleanPath(base_.isEmpty() ? subfolder : base_ + '/' + subfolder);
    if (inner.base_ == ".")
        inner.base_.clear();
    return inner;
}

std::optional<QByteArray> SourcePictures::readFile(const QString& name, const QString& what, QString* problem) const
{
    if (const QString p = absoluteProblem(name, what); !p.isEmpty()) {
        *problem = p;
        return std::nullopt;
    }
    const QString slashed = QString(name).replace('\\', '/');
    const QString relative = QDir::cleanPath(base_.isEmpty() ? slashed : base_ + '/' + slashed);
    if (climbsOut(relative)) {
        *problem = QString("the %1 \"%2\" climbs out of its folder").arg(what, name);
        return std::nullopt;
    }
    if (folder_.isEmpty()) {
        *problem = QString("the %1 \"%2\" is named by path, and the source has no folder").arg(what, name);
        return std::nullopt;
    }
    QFile file(QDir(folder_).filePath(relative));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        *problem = QString("the %1 \"%2\" cannot be read%3")
                       .arg(what, name, file.exists() ? ": " + file.errorString() : QString(": no such file"));
        return std::nullopt;
    }
    // A link inside the folder may still point out of it.
    const QString inside = QDir(folder_).canonicalPath() + '/';
    if (!QFileInfo(file.fileName()).canonicalFilePath().startsWith(inside)) {
        *problem = QString("the %1 \"%2\" leads out of its folder").arg(what, name);
        return std::nullopt;
    }
    if (file.size() > MaxFileBytes) {
        *problem = QString("the %1 \"%2\" is over %3 MB").arg(what, name).arg(MaxFileBytes >> 20);
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<ImportedPicture> SourcePictures::read(const QString& name, QString* problem) const
{
    const std::optional<QByteArray> bytes = readFile(name, "picture", problem);
    if (!bytes)
        return std::nullopt;
    return ImportedPicture{QFileInfo(name).fileName(), *bytes};
}
