#include "exam/RunBtn.h"

#include "platform/Handlers.h"
#include "platform/ProgramStart.h"
#include "store/Error.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>

namespace {

constexpr int ShowNormal = 1;

} // namespace

bool TddgRunButton::HasExeExtension(const QString& path)
{
    const int dot = path.lastIndexOf('.');
    const int folder = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const QString extension = dot > folder ? path.mid(dot) : QString();
    return extension.left(4).toUpper() == QLatin1String(".EXE");
}

namespace {

// The message for a path that CommandLine refuses; empty when it takes the path.
QString commandLineError(const QString& path)
{
    if (!TddgRunButton::HasExeExtension(path))
        return path + QStringLiteral(" is not an executable file.");
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return QStringLiteral("The file: ") + path + QStringLiteral(" cannot be found.");
    return QString();
}

QIcon programIcon(const QString& path)
{
    // A Linux program carries no icon of its own, so one beside it with its name (Calc.ico for
    // Calc.exe) stands for it; failing that, the system's icon for the kind of file.
    const QFileInfo program(path);
    const QString beside = program.dir().filePath(program.completeBaseName() + QStringLiteral(".ico"));
    if (QFileInfo(beside).isFile()) {
        const QIcon icon(beside);
        if (!icon.availableSizes().isEmpty())
            return icon;
    }
    return QFileIconProvider().icon(program);
}

} // namespace

TddgRunButton::TddgRunButton(QWidget* owner) : QToolButton(owner)
{
    resize(45, 45);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this, guarded([this] { Click(); }));
}

void TddgRunButton::setCommandLine(const TCommandLine& value)
{
    const QString error = commandLineError(value);
    if (!error.isEmpty()) {
        // Kept for a click on a button that has no program, which then names the refused path.
        if (commandLine_.isEmpty())
            noProgram_ = error;
        throw VeldraError(error);
    }
    commandLine_ = value;
    noProgram_.clear();
    const QIcon icon = programIcon(value);
    if (!icon.isNull())
        setIcon(icon);
}

void TddgRunButton::noteMissingProgram(const QString& path)
{
    if (commandLine_.isEmpty())
        noProgram_ = QStringLiteral("its file ") + path + QStringLiteral(" was missing when the program started.");
}

void TddgRunButton::Click()
{
    if (commandLine_.isEmpty())
        throw VeldraError(QStringLiteral("This button has no program to run: ") +
                          (noProgram_.isEmpty() ? QStringLiteral("none was given.") : noProgram_));
    const uint16_t code = RunProgram(commandLine_, ShowNormal);
    // The code alone does not tell the user which file failed to start.
    if (code != 0)
        throw VeldraError(QStringLiteral("Error executing program. Error Code:; ") + QString::number(code) + '\r' +
                          commandLine_);
}

uint16_t TddgRunButton::RunProgram(const QString& path, int show)
{
    return uint16_t(startProgram(path, show) & 0xFFFF);
}
