/*
 * Finds the file that holds the settings and reads it, refusing anything that is not a regular
 * file. settingsTarget follows a link only to a regular file under the home folder or the link's
 * own folder, and throws a VeldraError naming what stands at the path. readSettingsFile calls it,
 * then checks the opened file again and reads at most one byte over the limit, so that an
 * oversized file is caught without being read whole.
 */
#include "settings/SettingsFile.h"

#include "store/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What a file that is no regular file is, for the message; empty when it is none of these.
QString kindOf(const QFileInfo& info)
{
    // A folder is recognized on every system; elsewhere, without the checks below, the kind stays
    // empty and the message is just "not a regular file".
    if (info.isDir())
        return QStringLiteral("a folder");
#ifndef Q_OS_WIN
    struct stat st {};
    // stat follows links, so this describes what the path leads to.
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) == 0) {
        if (S_ISFIFO(st.st_mode))
            return QStringLiteral("a named pipe");
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            return QStringLiteral("a device");
        if (S_ISSOCK(st.st_mode))
            return QStringLiteral("a socket");
    }
#endif
    return QString();
}

QString notRegular(const QFileInfo& info)
{
    const QString kind = kindOf(info);
    return kind.isEmpty() ? QStringLiteral("not a regular file") : kind + QStringLiteral(", not a regular file");
}

bool inside(const QString& file, const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The separator is appended so that a folder "/h/a" does not count as containing "/h/ab/x"; a
    // folder that does not exist has an empty canonical path and contains nothing.
    return !canonical.isEmpty() && file.startsWith(canonical + '/');
}

VeldraError refused(const QString& path, const QString& why)
{
    return VeldraError(QStringLiteral("The settings file ") + QDir::toNativeSeparators(path) + ' ' + why + '.');
}

} // namespace

QString settingsTarget(const QString& path, const QString& home)
{
    const QFileInfo info(path);
    // A path that is no link and does not exist gives an empty result, meaning no settings yet.
    if (!info.isSymLink()) {
        if (!info.exists())
            return QString();
        if (!info.isFile())
            throw refused(path, QStringLiteral("is ") + notRegular(info));
        return info.absoluteFilePath();
    }
    // The canonical path resolves every link in the chain and is empty when the final target is
    // missing.
    const QString target = info.canonicalFilePath();
    if (target.isEmpty())
        throw refused(path, QStringLiteral("is a link to %1, which does not exist")
                                .arg(QDir::toNativeSeparators(info.symLinkTarget())));
    const QFileInfo targetInfo(target);
    const QString shownTarget = QDir::toNativeSeparators(target);
    if (!targetInfo.isFile())
        throw refused(path, QStringLiteral("is a link to %1, which is %2").arg(shownTarget, notRegular(targetInfo)));
    // The canonical target is checked against both allowed folders; being inside either is enough.
    if (!inside(target, home) && !inside(target, info.absolutePath()))
        throw refused(path, QStringLiteral("is a link to %1, outside your home folder").arg(shownTarget));
    return target;
}

QByteArray readSettingsFile(const QString& path, const QString& home)
{
    const QString target = settingsTarget(path, home);
    if (target.isEmpty())
        return QByteArray();
    QFile file;
#ifdef Q_OS_WIN
    file.setFileName(target);
    if (!file.open(QIODevice::ReadOnly))
        throw refused(path, QStringLiteral("cannot be read: ") + file.errorString());
#else
    // Opened without waiting and checked once open, so that a pipe put in the file's place since
    // the check above cannot hold the program.
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw refused(path, QStringLiteral("cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw refused(path, QStringLiteral("is not a regular file"));
    }
    // The QFile takes over the descriptor and closes it when it is closed or destroyed.
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#endif
    // Asking for one byte more than the limit tells a file of exactly 4 MB from a larger one.
    const QByteArray bytes = file.read(MaxSettingsFileBytes + 1);
    if (bytes.size() > MaxSettingsFileBytes)
        throw refused(path, QStringLiteral("is larger than %1 MB").arg(MaxSettingsFileBytes / (1024 * 1024)));
    if (file.error() != QFileDevice::NoError)
        throw refused(path, QStringLiteral("cannot be read: ") + file.errorString());
    return bytes;
}
