// The bank update as a process of its own, for the test that kills it at each of its writes:
//   update_program PROGRAM_FOLDER DATA_FOLDER   brings the user's copy of the bank in DATA_FOLDER up
//                                               to date with the one PROGRAM_FOLDER ships, prints
//                                               "notice TEXT" when there is one, then "done"
#include "shell/UserTables.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    try {
        const QString notice = updateUserTables(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        if (!notice.isEmpty())
            std::printf("notice %s\n", qPrintable(notice));
        std::printf("done\n");
        return 0;
    } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
        return 1;
    }
}
