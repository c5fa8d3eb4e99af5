// The program as a second process for the fault tests: started over a program folder, it builds an
// exam set and reports on its standard output how far it got, so that a test can kill it or start a
// second copy at a known moment.
//   fault_program FOLDER build   prints "progress N" while the set is built, then "built N" with the
//                                number of items
//   fault_program FOLDER stall   as build, but stops for good once the copy is under way
//   fault_program FOLDER hold    starts "All Questions", prints "running", and waits until its
//                                standard input closes; then moves through every item, prints
//                                "went on N" and ends
//   fault_program FOLDER note    starts "All Questions", types a note on the first item in the note
//                                window, presses "Save Note", prints "saved N" with the question's
//                                id, and waits with the window open until it is killed
//   fault_program FOLDER sampler adds an item in the sampler, presses "Save", prints "saved N" with
//                                the item's id, and waits with the sampler open until it is killed
#include "exam/NameUnit.h"
#include "exam/ProgressUnit.h"
#include "exam/TestForm.h"
#include "grading/NoteUnit.h"
#include "platform/DBMemo.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/ShapeButton.h"
#include "sampler/Rep1Unit.h"
#include "sampler/SamplerUnit.h"
#include "shell/MainUnit.h"
#include "shell/Startup.h"
#include "store/Table.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

// The text a mode types and saves just before it is killed.
const QString SavedText = QStringLiteral("written just before the kill");

void waitForInputToClose()
{
    for (std::string line; std::getline(std::cin, line);) {
    }
}

// Types the text into a memo as the keyboard would, saves with the button, reports the saved
// record's id and waits.
void typeSaveAndWait(DBMemo* memo, QPushButton* save, Table& saved)
{
    memo->setFocus();
    memo->insertPlainText(SavedText);
    save->click();
    std::printf("saved %lld\n", saved.fieldByName(QStringLiteral("Q_ID")).asInteger());
    std::fflush(stdout);
    waitForInputToClose();
}

} // namespace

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
    std::unique_ptr<ProgramWindows> made;
    DialogSeam::setModalAnswerer([&made](QDialog* window) {
        ProgramWindows& windows = *made;
        if (window == windows.NameForm)
            windows.NameForm->OKButtonClick();
        if (window == windows.NoteForm)
            typeSaveAndWait(windows.NoteForm->DBMemo1, windows.NoteForm->Button1, windows.TestForm->session.dtQSet);
        if (window == windows.SamplerForm) {
            windows.SamplerForm->AddAct->trigger();
            typeSaveAndWait(windows.SamplerForm->DBMemo1, windows.SamplerForm->BitBtn1, windows.DM->dtUserSet);
        }
        return ModalResult::OK;
    });
    setProgramFolder(argv[1]);
    made = std::make_unique<ProgramWindows>();
    ProgramWindows& windows = *made;
    if (mode == "sampler") {
        windows.MainForm->SamplerBtn->click();
        return 1; // only a failure gets here
    }
    QObject::connect(windows.ProgressForm->ProgressBar1, &QProgressBar::valueChanged, [mode](int value) {
        std::printf("progress %d\n", value);
        std::fflush(stdout);
        if (mode == "stall" && value > 0)
            waitForInputToClose();
    });
    windows.TestForm->AllQAct->trigger();
    if (windows.TestForm->session.ExamMode != ExamRunning)
        return 1;
    std::printf("%s %d\n", mode == "hold" ? "running" : "built", windows.TestForm->session.ItemCount);
    std::fflush(stdout);
    if (mode == "note") {
        windows.TestForm->NoteButton->click();
        return 1;
    }
    if (mode == "hold") {
        waitForInputToClose();
        int seen = 1;
        while (windows.TestForm->NextButton->isEnabled()) {
            windows.TestForm->NextButtonClick();
            ++seen;
        }
        std::printf("went on %d\n", seen);
        std::fflush(stdout);
    }
    made.reset();
    return 0;
}
