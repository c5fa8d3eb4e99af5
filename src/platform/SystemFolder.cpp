/*
 * The Windows directory on Windows, the program's own folder elsewhere.
 */
#include "platform/SystemFolder.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QString windowsDirectory()
{
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    // A length over MAX_PATH means the buffer was too small; then, as on failure, the result is
    // empty.
    return length > 0 && length <= MAX_PATH ? QString::fromWCharArray(buffer, int(length)) : QString();
#else
    return QCoreApplication::applicationDirPath();
#endif
}
