#include "platform/Folders.h"
#include "platform/ProductName.h"
#include "shell/CommandLine.h"
#include "shell/MainUnit.h"
#include "shell/ProgramIcon.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    // Answered before any window system is touched, so that they work without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineAnswer answer = answerCommandLine(arguments);
    if (!answer.openWindow) {
        std::fputs(answer.output.toLocal8Bit().constData(), stdout);
        std::fputs(answer.error.toLocal8Bit().constData(), stderr);
        return answer.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ProductName));
    QApplication::setApplicationVersion(QStringLiteral(VELDRA_VERSION));
    // Lets the desktop match the window to its menu entry and icon; the installed icon on the windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("veldra"));
    QApplication::setWindowIcon(programIcon(programFolder()));
    // The program ends when its start window closes, not when the last window happens to hide.
    QApplication::setQuitOnLastWindowClosed(false);
    // Named from the folder the program was started in, which start-up leaves for the program folder.
    const QString examFile = answer.examFile.isEmpty() ? QString() : QFileInfo(answer.examFile).absoluteFilePath();
    ProgramWindows windows;
    windows.openExamAtStart(examFile);
    QObject::connect(windows.MainForm, &QDialog::finished, &app, &QApplication::quit);
    windows.MainForm->show();
    return app.exec();
}
