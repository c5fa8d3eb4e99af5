#include "formats/ImportPictures.h"

#include "store/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

QString unreadablePicture(const ImportedQuestion& question)
{
    const auto bad = std::find_if(question.pictures.begin(), question.pictures.end(),
                                  [](const ImportedPicture& p) { return QImage::fromData(p.bytes).isNull(); });
    return bad == question.pictures.end() ? QString()
                                          : QString("the picture \"%1\" cannot be read as a picture").arg(bad->name);
}

void skipUnreadablePictures(ImportResult& result)
{
    std::vector<ImportedQuestion> kept;
    for (ImportedQuestion& q : result.questions) {
        const QString problem = unreadablePicture(q);
        if (problem.isEmpty())
            kept.push_back(std::move(q));
        else
            result.skip(q.line, problem);
    }
    result.questions = std::move(kept);
    result.recount();
    sortByLine(result.skipped);
}

QString PictureFolder::uniqueName(const QString& name)
{
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    QString candidate = info.fileName();
    for (int n = 2; taken_.contains(candidate.toLower()) || dir_.exists(candidate); ++n)
        candidate = QString("%1-%2%3").arg(info.completeBaseName()).arg(n).arg(suffix);
    taken_.insert(candidate.toLower());
    return candidate;
}

bool PictureFolder::write(const QString& name, const QByteArray& bytes, QString* problem)
{
    const QString path = dir_.filePath(name);
    if (QFileInfo::exists(path)) {
        *problem = QString("cannot write the picture %1: a file of that name is there already").arg(path);
        return false;
    }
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

void PictureFolder::removeWritten()
{
    for (const QString& path : written_)
        QFile::remove(path);
    written_.clear();
}
