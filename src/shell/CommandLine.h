#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program. It opens its window when started without arguments or
// with an exam file to open; --help and --version print and end; anything else gets a short usage text.
struct CommandLineAnswer {
    bool openWindow = true;
    QString examFile; // to be opened once the windows are made
    int exitCode = 0;
    QString output; // for standard output
    QString error;  // for standard error
};

// arguments: the command line without the program's own name.
CommandLineAnswer answerCommandLine(const QStringList& arguments);
