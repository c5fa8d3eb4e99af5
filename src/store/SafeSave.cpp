#include "store/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <filesystem>
#include <functional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

SaveError::SaveError(const QString& path, const QString& cause)
    : VeldraError(QString("The file \"%1\" cannot be written: %2.").arg(path, cause)), cause_(cause)
{
}

namespace {

// The temporary is dropped, so the old file stays. The cause is passed in, read before
// cancelWriting() puts its own text in its place.
[[noreturn]] void fail(QSaveFile& file, const QString& cause)
{
    file.cancelWriting();
    throw SaveError(file.fileName(), cause);
}

void save(const QString& path, const std::function<void(QSaveFile&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw SaveError(path, file.errorString());
    write(file);
    // commit() renames even when flushing the last buffered bytes fails (Qt 6.4), and ignores a
    // failed sync: both are asked for first, so that a full disk cannot pass for a whole file.
    if (!file.flush())
        fail(file, file.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        fail(file, QString::fromLocal8Bit(std::strerror(errno)));
#endif
    if (!file.commit())
        throw SaveError(path, file.errorString());
}

void writeAll(QSaveFile& file, const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    // Straight to the file: Qt reports a short write ("No space left" after part of a piece) as an
    // unknown error, and the cause is what the user needs to hear.
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file.handle(), data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(file, QString::fromLocal8Bit(std::strerror(written < 0 ? errno : EIO)));
        data += written;
        left -= written;
    }
#else
    if (file.write(bytes) != bytes.size())
        fail(file, file.errorString());
#endif
}

} // namespace

void saveFile(const QString& path, const QByteArray& bytes)
{
    save(path, [&](QSaveFile& file) { writeAll(file, bytes); });
}

void saveFileCopy(const QString& path, const QString& source)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw SaveError(path, in.errorString());
    save(path, [&](QSaveFile& file) {
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            if (in.error() != QFileDevice::NoError)
                fail(file, in.errorString());
            writeAll(file, chunk);
        }
    });
}

void saveFileMoved(const QString& path, const QString& source)
{
    // A link is followed, as a save follows it: the file it leads to is replaced.
    const QString target = QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : path;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw SaveError(path, in.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(in.handle()) != 0)
        throw SaveError(path, QString::fromLocal8Bit(std::strerror(errno)));
#endif
    in.close();
    // The file it replaces keeps its rights, as a save keeps them.
    if (QFileInfo::exists(target))
        QFile::setPermissions(source, QFile::permissions(target));
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString(), error);
    // Across file systems (a link that leads elsewhere) it is copied instead.
    if (error == std::errc::cross_device_link) {
        saveFileCopy(target, source);
        QFile::remove(source);
        return;
    }
    if (error)
        throw SaveError(path, QString::fromLocal8Bit(error.message().c_str()));
}

void removeSaveLeftovers(const QString& path)
{
    const QFileInfo info(path);
    const QRegularExpression leftover('^' + QRegularExpression::escape(info.fileName()) + "\\.[A-Za-z0-9]{6}$");
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList({info.fileName() + ".??????"}, QDir::Files | QDir::Hidden))
        if (leftover.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}
