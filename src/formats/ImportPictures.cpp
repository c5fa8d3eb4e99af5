#include "formats/ImportPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

void skipUnreadablePictures(ImportResult& result)
{
    std::vector<ImportedQuestion> kept;
    for (ImportedQuestion& q : result.questions) {
        const auto bad = std::find_if(q.pictures.begin(), q.pictures.end(),
                                      [](const ImportedPicture& p) { return QImage::fromData(p.bytes).isNull(); });
        if (bad == q.pictures.end())
            kept.push_back(std::move(q));
        else
            result.skip(q.line, QString("the picture \"%1\" cannot be read as a picture").arg(bad->name));
    }
    result.questions = std::move(kept);
    std::stable_sort(result.skipped.begin(), result.skipped.end(),
                     [](const SourceRemark& a, const SourceRemark& b) { return a.line < b.line; });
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
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        *problem = QString("cannot write the picture %1: %2").arg(file.fileName(), file.errorString());
        file.remove();
        return false;
    }
    written_ << file.fileName();
    return true;
}

void PictureFolder::removeWritten()
{
    for (const QString& path : written_)
        QFile::remove(path);
    written_.clear();
}
