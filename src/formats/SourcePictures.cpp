/*
 * Reads the files a question source names by path, either from a folder on disk or from a zip
 * package, and confines every name to that source. relativePath resolves a name against base_ and
 * checks it with the store's exhibit rules. readFile then reads the result from the package
 * through readEntry, or from disk through locateExhibit. read keeps picture bytes in pictures_, a
 * hash that every copy shares, so a picture named many times is read once. below and root copy the
 * object and change only base_.
 */
#include "formats/SourcePictures.h"

#include "formats/ZipArchive.h"
#include "store/Error.h"
#include "store/ExhibitNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// A file beyond this is not an exhibit anyone made by hand; reading it would only fill memory.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

} // namespace

SourcePictures SourcePictures::below(const QString& subfolder) const
{
    SourcePictures inner(*this);
    // A subfolder that climbs back out, such as "a/..", cleans to "."; clearing it keeps isRoot
    // true there.
    inner.base_ = QDir::cleanPath(base_.isEmpty() ? subfolder : base_ + '/' + subfolder);
    if (inner.base_ == ".")
        inner.base_.clear();
    return inner;
}

std::optional<QString> SourcePictures::relativePath(const QString& name, const QString& what,
                                                   QString* problem) const
{
    if (name.isEmpty()) {
        *problem = QString("the %1 has no name").arg(what);
        return std::nullopt;
    }
    const QString slashed = QString(name).replace('\\', '/');
    const QString relative = QDir::cleanPath(base_.isEmpty() ? slashed : base_ + '/' + slashed);
    // An absolute name is refused whatever the base; ".." only where it leads out of the source's folder.
    QString refused = exhibitNameProblem(QString(slashed).replace("..", "_"));
    if (refused.isEmpty())
        refused = exhibitNameProblem(relative);
    if (!refused.isEmpty()) {
        *problem = QString("the %1 %2").arg(what, refused);
        return std::nullopt;
    }
    return relative;
}

std::optional<QByteArray> SourcePictures::readFile(const QString& name, const QString& what, QString* problem,
                                                   bool* absent) const
{
    const std::optional<QString> path = relativePath(name, what, problem);
    if (!path)
        return std::nullopt;
    // A package is searched by the path relative to its root, not by the name as written.
    if (package_)
        return readEntry(name, *path, what, problem, absent);
    QString refused;
    if (folder_.isEmpty())
        refused = QString("\"%1\" is named by path, and the source has no folder").arg(name);
    // locateExhibit is skipped when there is already a refusal, as there is when the source has no
    // folder.
    const ExhibitFile located = refused.isEmpty() ? locateExhibit(folder_, *path) : ExhibitFile();
    if (refused.isEmpty())
        refused = located.problem;
    if (!refused.isEmpty()) {
        *problem = QString("the %1 %2").arg(what, refused);
        return std::nullopt;
    }
    QFile file(located.path);
    // isFile() also refuses a directory. absent is set only when nothing exists at the path, so an
    // unreadable file or a directory reports false.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (absent)
            *absent = !file.exists();
        *problem = QString("the %1 \"%2\" cannot be read%3")
                       .arg(what, name, file.exists() ? ": " + file.errorString() : QString(": no such file"));
        return std::nullopt;
    }
    if (file.size() > MaxFileBytes) {
        *problem = QString("the %1 \"%2\" is over %3 MB").arg(what, name).arg(MaxFileBytes >> 20);
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<QByteArray> SourcePictures::readEntry(const QString& name, const QString& relative, const QString& what,
                                                    QString* problem, bool* absent) const
{
    // Names in the package's XML are URIs: a space may come as %20.
    QString entry = relative;
    // The exact entry name is tried first, so an entry whose name really holds a '%' is still
    // found.
    if (!package_->contains(entry))
        entry = QUrl::fromPercentEncoding(relative.toUtf8());
    if (!package_->contains(entry)) {
        if (absent)
            *absent = true;
        *problem = QString("the %1 \"%2\" is not in the package").arg(what, name);
        return std::nullopt;
    }
    QString damage;
    const std::optional<QByteArray> bytes = package_->read(entry, &damage);
    // A missing entry is only a problem for this question, but a failed read throws and refuses
    // the whole package.
    if (!bytes)
        throw VeldraError(QString("The package is refused: %1.").arg(damage));
    return bytes;
}

QString SourcePictures::findByStem(const QString& folder, const QString& stem) const
{
    // completeBaseName drops only the last suffix, so with stem "123" the file "img_123.png"
    // matches.
    auto matches = [&](const QString& fileName) { return QFileInfo(fileName).completeBaseName().endsWith(stem); };
    if (package_) {
        // Only direct children of the folder are considered, and the first match in the archive's
        // entry order is returned.
        for (const ZipEntry& entry : package_->entries())
            if (entry.name.startsWith(folder + '/') && !entry.name.mid(folder.size() + 1).contains('/') &&
                matches(entry.name))
                return entry.name;
        return QString();
    }
    if (folder_.isEmpty())
        return QString();
    // On disk the folder is resolved against folder_, not base_, so the result is a path from the
    // root, "folder/name".
    for (const QString& name : QDir(QDir(folder_).filePath(folder)).entryList(QDir::Files))
        if (matches(name))
            return folder + '/' + name;
    return QString();
}

std::optional<ImportedPicture> SourcePictures::read(const QString& name, QString* problem, bool* absent) const
{
    const std::optional<QString> relative = relativePath(name, "picture", problem);
    if (!relative)
        return std::nullopt;
    // A picture named by many questions is read, kept and stored once: the questions share its bytes.
    auto known = pictures_->constFind(*relative);
    if (known == pictures_->constEnd()) {
        const std::optional<QByteArray> bytes = readFile(name, "picture", problem, absent);
        if (!bytes)
            return std::nullopt;
        known = pictures_->insert(*relative, *bytes);
    }
    // The picture is named by the last part of the name as written, not by the resolved path.
    return ImportedPicture{QFileInfo(name).fileName(), *known};
}
