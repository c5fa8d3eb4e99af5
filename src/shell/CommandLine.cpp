#include "shell/CommandLine.h"

#include "platform/ProductName.h"

namespace {

const char* const Usage = "Usage: veldra [--help | --version]\n";

} // namespace

CommandLineAnswer answerCommandLine(const QStringList& arguments)
{
    CommandLineAnswer answer;
    if (arguments.isEmpty())
        return answer;
    answer.openWindow = false;
    const QString& option = arguments.front();
    if (arguments.size() == 1 && (option == "--version" || option == "-v")) {
        answer.output =
            QString("%1, version %2\n").arg(QString::fromLatin1(ProductName), QStringLiteral(VELDRA_VERSION));
    } else if (arguments.size() == 1 && (option == "--help" || option == "-h")) {
        answer.output = QString(Usage) +
                        "Practice exams for the Tessarin Certified Server Administrator certification (TSA-410).\n"
                        "Without options it opens its start window.\n"
                        "\n"
                        "  -h, --help     show this text and end\n"
                        "  -v, --version  show the version and end\n";
    } else {
        const QString unknown = (option == "--version" || option == "-v" || option == "--help" || option == "-h")
                                    ? arguments.at(1)
                                    : option;
        answer.exitCode = 2;
        answer.error = QString("veldra: unknown option \"%1\"\n").arg(unknown) + Usage;
    }
    return answer;
}
