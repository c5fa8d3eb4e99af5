/*
 * Gathers the 48x48 and 256x256 PNG files found under share/icons/hicolor, two folders up from the
 * program folder, into one icon; a copy without the INSTALLED marker gets an empty icon.
 */
#include "shell/ProgramIcon.h"

#include "shell/UserTables.h"

#include <QDir>
#include <QFileInfo>

QIcon programIcon(const QString& programFolder)
{
    QIcon icon;
    if (!isInstalledCopy(programFolder))
        return icon;
    const QDir hicolor(QDir(programFolder).filePath(QStringLiteral("../../share/icons/hicolor")));
    for (const char* size : {"48x48", "256x256"}) {
        const QString file = hicolor.filePath(QStringLiteral("%1/apps/veldra.png").arg(QLatin1String(size)));
        if (QFileInfo::exists(file))
            icon.addFile(file);
    }
    return icon;
}
