/*
 * Keeps two process-wide folder texts in function-local statics, each empty until set.
 * programFolder falls back to the application's directory, and tableFile joins a name to the table
 * folder only when one is set. With no table folder, "exams" stays relative and examsFolder
 * resolves it against the current directory.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString& chosenTableFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString programFolder()
{
    const QString& folder = programFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void setProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

QString tableFolder()
{
    return chosenTableFolder();
}

void setTableFolder(const QString& folder)
{
    chosenTableFolder() = folder;
}

QString tableFile(const QString& fileName)
{
    const QString& folder = chosenTableFolder();
    return folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
}

QString examsFolder()
{
    return QFileInfo(tableFile(QStringLiteral("exams"))).absoluteFilePath();
}
