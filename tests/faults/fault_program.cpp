// The program as a second process for the fault tests: started over a program folder, it builds an
// exam set and reports on its standard output how far it got, so that a test can kill it or start a
// second copy at a known moment.
//   fault_program FOLDER build   prints "progress N" while the set is built, then "built N" with the
//                                number of items
//   fault_program FOLDER stall   as build, but stops for good once the copy is under way
//   fault_program FOLDER hold    starts "All Questions", prints "running", and waits until its
//                                standard input closes; then moves through every item, prints
//                                "went on N" and ends
#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "shell/ProgressUnit.h"
#include "shell/Startup.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString mode = argv[2];
    DialogSeam::setMessageAnswerer([](MsgKind, const QString& text, MsgButtons buttons) {
        std::printf("message %s\n", qPrintable(QString(text).replace('\n', ' ')));
        std::fflush(stdout);
        return buttons == MsgButtons::YesNo ? MsgButton::Yes : MsgButton::OK;
    });
    DialogSeam::setModalAnswerer([](QDialog* window) {
        if (window == NameForm)
            NameForm->OKButtonClick();
        return ModalResult::OK;
    });
    setProgramFolder(argv[1]);
    createWindows();
    QObject::connect(ProgressForm->ProgressBar1, &QProgressBar::valueChanged, [mode](int value) {
        std::printf("progress %d\n", value);
        std::fflush(stdout);
        if (mode == "stall" && value > 0)
            for (std::string line; std::getline(std::cin, line);) {
            }
    });
    TestForm->AllQAct->trigger();
    if (TestForm->ExamMode != ExamRunning)
        return 1;
    std::printf("%s %d\n", mode == "hold" ? "running" : "built", TestForm->ItemCount);
    std::fflush(stdout);
    if (mode == "hold") {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        int seen = 1;
        while (TestForm->NextButton->isEnabled()) {
            TestForm->NextButtonClick();
            ++seen;
        }
        std::printf("went on %d\n", seen);
        std::fflush(stdout);
    }
    destroyWindows();
    return 0;
}
