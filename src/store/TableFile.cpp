/*
 * Builds a table file under a random temporary name in the same folder and gives it the real name
 * only once it is finished, never over a file already there. makeFileWhole first removes what
 * killed builds left, then picks a free temporary name, runs the build and moves the result into
 * place. If any of these steps throws, the temporary file and its journal are removed.
 * removeEmptyTableFile clears away zero-byte table files left by a kill while a file was being
 * made in place.
 */
#include "store/TableFile.h"

#include "store/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace {

const QString PartMark = QStringLiteral(".part-");
const QString Journal = QStringLiteral("-journal");

// Draws six characters from the 62 letters and digits; the minus one leaves out the terminating
// null. It draws again while that name or its journal already exists.
QString partName(const QString& fileName)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    do {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        name = fileName + PartMark + suffix;
    } while (QFileInfo::exists(name) || QFileInfo::exists(name + Journal));
    return name;
}

void removeParts(const QString& fileName)
{
    const QFileInfo target(fileName);
    // Only the mark followed by exactly six letters or digits, with the journal suffix or without
    // it, is removed; other files that start with the mark stay.
    const QRegularExpression part('^' + QRegularExpression::escape(target.fileName() + PartMark) + "[A-Za-z0-9]{6}(" +
                                  Journal + ")?$");
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList({target.fileName() + PartMark + '*'}, QDir::Files | QDir::Hidden))
        if (part.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}

[[noreturn]] void cannotMake(const QString& fileName, const QString& cause)
{
    throw VeldraError(QString("The table file \"%1\" cannot be made: %2.").arg(fileName, cause));
}

void moveIntoPlace(const QString& part, const QString& fileName)
{
    const QByteArray from = QFile::encodeName(part);
    const QByteArray to = QFile::encodeName(fileName);
#ifdef Q_OS_UNIX
    // A link fails where a file is, where a rename would replace it.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return;
    }
    // Only errors that mean the file system lacks hard links fall through to the rename; an
    // existing target (EEXIST) or any other error stops here.
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        cannotMake(fileName, QString::fromStdString(std::generic_category().message(errno)));
    // A file system without hard links (FAT): asked first instead.
#endif
    if (QFileInfo::exists(fileName))
        cannotMake(fileName, QStringLiteral("a file of that name appeared meanwhile"));
    std::error_code error;
    std::filesystem::rename(from.toStdString(), to.toStdString(), error);
    if (error)
        cannotMake(fileName, QString::fromStdString(error.message()));
}

} // namespace

void makeFileWhole(const QString& fileName, const std::function<void(const QString& part)>& build)
{
    removeParts(fileName);
    const QString part = partName(fileName);
    try {
        build(part);
        moveIntoPlace(part, fileName);
    } catch (...) {
        QFile::remove(part);
        QFile::remove(part + Journal);
        throw;
    }
}

void removeEmptyTableFile(const QString& fileName, bool evenWithoutJournal)
{
    const QFileInfo file(fileName);
    // A directory, a missing file or a file holding any byte is left alone.
    if (!file.isFile() || file.size() != 0)
        return;
    const bool journal = QFileInfo::exists(fileName + Journal);
    // The journal goes only once the file itself has been removed.
    if ((journal || evenWithoutJournal) && QFile::remove(fileName))
        QFile::remove(fileName + Journal);
}
