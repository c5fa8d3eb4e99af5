// Calc.exe: the calculator of the exam window's calculator button on a desktop without a Calc.exe
// of its own. It becomes the first desktop calculator it finds, or says that there is none.

#include "CalculatorSearch.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Said on the terminal and, where there is a desktop to show it on, in a message box.
int fail(int argc, char** argv, const QString& message)
{
    std::fprintf(stderr, "Calc.exe: %s\n", qPrintable(message));
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return 1;
    // A program of its own, far from the exam window's dialog seam: it asks the user directly.
    QApplication app(argc, argv);
    QMessageBox::warning(nullptr, QStringLiteral("Calculator"), message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const QString calculator = findCalculator();
    if (calculator.isEmpty())
        return fail(argc, argv, noCalculatorMessage());
    const QByteArray file = QFile::encodeName(calculator);
    char* const args[] = {const_cast<char*>(file.constData()), nullptr};
    execv(args[0], args);
    const int error = errno;
    return fail(
        argc, argv,
        QStringLiteral("%1 cannot be started: %2.").arg(calculator, QString::fromLocal8Bit(std::strerror(error))));
}
