#include "formats/ImportPictures.h"

#include "store/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString PictureCheck::problem(const ImportedQuestion& question)
{
    for (const ImportedPicture& p : question.pictures) {
        auto known = readable_.constFind(p.bytes.constData());
        if (known == readable_.constEnd()) {
            held_.push_back(p.bytes);
            known = readable_.insert(p.bytes.constData(), !QImage::fromData(p.bytes).isNull());
        }
        if (!*known)
            return QString("the picture \"%1\" cannot be read as a picture").arg(p.name);
    }
    return QString();
}

QString PictureFolder::uniqueName(const QString& name)
{
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    QString base = info.completeBaseName();
    // A name that would hide the picture (".x.png") or name a folder ("..") is no name to keep.
    if (info.fileName().startsWith('.'))
        base = "picture";
    QString candidate = base + suffix;
    for (int n = 2; taken_.contains(candidate.toLower()) || somethingAt(dir_.filePath(candidate)); ++n)
        candidate = QString("%1-%2%3").arg(base).arg(n).arg(suffix);
    taken_.insert(candidate.toLower());
    return candidate;
}

QString PictureFolder::journal() const
{
    return dir_.filePath(".veldra-pictures-written");
}

bool PictureFolder::hasLeftovers() const
{
    return QFileInfo::exists(journal());
}

void PictureFolder::removeLeftovers(const std::function<bool(const QString& name)>& referenced)
{
    QFile list(journal());
    if (!list.open(QIODevice::ReadOnly))
        return;
    const QStringList names = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
    list.close();
    for (const QString& name : names) {
        const QFileInfo picture(dir_.filePath(name));
        // Only a plain name of this folder, and only the file written there, not what replaced it.
        if (name.contains('/') || name.startsWith('.') || !picture.isFile() || picture.isSymLink() || referenced(name))
            continue;
        QFile::remove(picture.filePath());
    }
    QFile::remove(journal());
}

bool PictureFolder::write(const QString& name, const QByteArray& bytes, QString* problem)
{
    const QString path = dir_.filePath(name);
    if (somethingAt(path)) {
        *problem = QString("cannot write the picture %1: a file of that name is there already").arg(path);
        return false;
    }
    // Named in the journal before it is there, so that a kill can leave no picture the journal does
    // not name.
    QFile list(journal());
    if (!list.open(QIODevice::Append) || list.write((name + '\n').toUtf8()) < 0 || !list.flush()
#ifdef Q_OS_UNIX
        || ::fsync(list.handle()) != 0
#endif
    ) {
        *problem = QString("cannot write the picture %1: %2").arg(path, list.errorString());
        return false;
    }
    list.close();
    // Through the one safe save: a picture is there whole or not at all, whatever stops the import.
    try {
        saveFile(path, bytes);
    } catch (const SaveError& e) {
        *problem = QString("cannot write the picture %1: %2").arg(path, e.cause());
        return false;
    }
    written_ << path;
    return true;
}

bool somethingAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void PictureFolder::finish()
{
    written_.clear();
    QFile::remove(journal());
}

void PictureFolder::removeWritten()
{
    for (const QString& path : written_)
        QFile::remove(path);
    written_.clear();
    QFile::remove(journal());
}
