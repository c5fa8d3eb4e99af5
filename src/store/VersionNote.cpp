#include "store/VersionNote.h"

#include "store/SafeSave.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Raised whenever the rules a bank is held to change, so that what was noted under the former rules
// (a bank found sound) is worked out again.
constexpr int RulesVersion = 2;

} // namespace

QString versionNotePath(const QString& fileName, const QString& kind)
{
    const QFileInfo info(fileName);
    return info.dir().filePath(info.completeBaseName() + '.' + kind);
}

// Its size, the time its content changed, the time its entry changed (which no program can set back,
// so a file rewritten and given its old time again still differs), and SQLite's own count of the
// changes written to it.
FileVersion fileVersion(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(100);
    constexpr char Rollback = 1;
    if (header.size() < 100 || header[18] != Rollback || header[19] != Rollback)
        return {};
    const QFileInfo info(fileName);
    const qint64 entryChanged = info.metadataChangeTime().toMSecsSinceEpoch();
    return {QString("rules %1, size %2, modified %3, entry changed %4, changes %5\n")
                .arg(RulesVersion)
                .arg(info.size())
                .arg(info.lastModified().toMSecsSinceEpoch())
                .arg(entryChanged)
                .arg(qFromBigEndian<quint32>(header.constData() + 24))
                .toLatin1(),
            entryChanged};
}

// The note is believed only when written after the file last changed, by the file system's own
// clock: a change in the same tick of that clock as the note could keep every time the note holds.
std::optional<QByteArray> versionNote(const QString& fileName, const QString& kind)
{
    const FileVersion version = fileVersion(fileName);
    const QString path = versionNotePath(fileName, kind);
    QFile note(path);
    if (version.text.isEmpty() || !note.open(QIODevice::ReadOnly) || note.read(version.text.size()) != version.text ||
        QFileInfo(path).lastModified().toMSecsSinceEpoch() <= version.entryChanged)
        return std::nullopt;
    return note.readAll();
}

void writeVersionNote(const QString& fileName, const QString& kind, const FileVersion& version,
                      const QByteArray& content)
{
    if (version.text.isEmpty() || fileVersion(fileName).text != version.text)
        return;
    const QString path = versionNotePath(fileName, kind);
    try {
        removeSaveLeftovers(path);
        saveFile(path, version.text + content);
    } catch (const SaveError&) {
        // Only the work is lost: it is done again at the next opening.
    }
}
