/*
 * Starts a program detached from this one and opens folders in the file manager. Each goes through
 * a replaceable function held in a function-local static, and while a test has set one,
 * startProgram and showFolder call it instead of the system. On Windows the program is created
 * with CreateProcessW and its handles are released at once. Elsewhere a double fork leaves it with
 * no parent here, and a close-on-exec pipe reports whether exec failed. reset empties both
 * functions, which hands the calls back to the system.
 */
#include "platform/ProgramStart.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Function-local static, so the empty function exists before any setter or caller first touches
// it, whatever the order of static initialisation.
ProgramStartSeam::Starter& starter()
{
    static ProgramStartSeam::Starter s;
    return s;
}

ProgramStartSeam::FolderShower& folderShower()
{
    static ProgramStartSeam::FolderShower s;
    return s;
}

#ifdef Q_OS_WIN

int systemStart(const QString& path, int showMode)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // STARTF_USESHOWWINDOW is what makes wShowWindow count.
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
    startup.wShowWindow = WORD(showMode);
    PROCESS_INFORMATION process{};
    const std::wstring application = QDir::toNativeSeparators(path).toStdWString();
    if (!CreateProcessW(application.c_str(), nullptr, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &process))
        return int(GetLastError());
    // Nothing here waits on the program, so both handles are released at once.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

#else

int systemStart(const QString& path, int)
{
    // Everything the child needs is made before fork: after it only async-signal-safe calls are allowed.
    const QByteArray file = QFile::encodeName(path);
    char* const argv[] = {const_cast<char*>(file.constData()), nullptr};
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;

    // Forked twice, so that the program is nobody's child here and leaves no zombie behind; the
    // pipe closes unread when exec succeeds, or carries exec's error number back.
    const pid_t middle = fork();
    if (middle < 0) {
        const int error = errno;
        close(report[0]);
        close(report[1]);
        return error;
    }
    if (middle == 0) {
        const pid_t program = fork();
        if (program > 0)
            _exit(0);
        if (program == 0) {
            // A new session takes the program out of this process's group and terminal.
            setsid();
            execv(argv[0], argv);
        }
        // Only a failed fork or exec comes here.
        const int error = errno;
        const ssize_t written = write(report[1], &error, sizeof error);
        _exit(written == sizeof error ? 127 : 126);
    }
    // The parent keeps only the read end, so the read below ends once both children have exec'd or
    // exited, closing every write end.
    close(report[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do
        got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    // Anything but a whole error number, such as the end of file a successful exec leaves, counts
    // as started and gives 0.
    return got == sizeof error ? error : 0;
}

#endif

} // namespace

int startProgram(const QString& path, int showMode)
{
    if (starter())
        return starter()(path, showMode);
    return systemStart(path, showMode);
}

bool showFolder(const QString& folder)
{
    if (folderShower())
        return folderShower()(folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void ProgramStartSeam::setStarter(Starter s)
{
    starter() = std::move(s);
}

void ProgramStartSeam::setFolderShower(FolderShower s)
{
    folderShower() = std::move(s);
}

void ProgramStartSeam::reset()
{
    starter() = nullptr;
    folderShower() = nullptr;
}
