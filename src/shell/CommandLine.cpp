/*
 * Maps the arguments onto an answer. No arguments open the window. One argument that does not
 * begin with '-' becomes the exam file. A single help or version option fills the output and opens
 * no window. Every other list gets exit code 2 and an error that names the argument at fault,
 * followed by the usage line.
 */
#include "shell/CommandLine.h"

#include "platform/ProductName.h"

namespace {

const char* const Usage = "Usage: veldra [--help | --version | EXAM-FILE]\n";

} // namespace

CommandLineAnswer answerCommandLine(const QStringList& arguments)
{
    CommandLineAnswer answer;
    if (arguments.isEmpty())
        return answer;
    const QString& option = arguments.front();
    if (arguments.size() == 1 && !option.startsWith('-')) {
        answer.examFile = option;
        return answer;
    }
    answer.openWindow = false;
    if (arguments.size() == 1 && (option == "--version" || option == "-v")) {
        answer.output =
            QString("%1, version %2\n").arg(QString::fromLatin1(ProductName), QStringLiteral(VELDRA_VERSION));
    } else if (arguments.size() == 1 && (option == "--help" || option == "-h")) {
        answer.output = QString(Usage) +
                        "Practice exams for the Tessarin Certified Server Administrator certification (TSA-410).\n"
                        "Without options it opens its start window; with an exam file (.vexam) it opens that\n"
                        "exam, keeping a copy among your exams.\n"
                        "\n"
                        "  -h, --help     show this text and end\n"
                        "  -v, --version  show the version and end\n";
    } else {
        // Example: "--help x.vexam" names "x.vexam", since the option is known by itself; "-z" or
        // "a b" names the first argument.
        const QString unknown = (option == "--version" || option == "-v" || option == "--help" || option == "-h")
                                    ? arguments.at(1)
                                    : option;
        answer.exitCode = 2;
        answer.error = QString("veldra: unknown option \"%1\"\n").arg(unknown) + Usage;
    }
    return answer;
}
