#pragma once

#include <QString>
#include <QToolButton>

#include <cstdint>

using TCommandLine = QString;

// A flat button that carries the path of a program, shows that program's icon and starts the
// program when clicked. A bad path or a failed start throws VeldraError with the text to show.
class TddgRunButton : public QToolButton {
    Q_OBJECT

public:
    explicit TddgRunButton(QWidget* owner = nullptr);

    TCommandLine CommandLine() const { return commandLine_; }
    // Checks the path (an .exe name first, then an existing file), keeps it and shows its icon; a
    // refused path leaves the program and the picture as they were.
    void setCommandLine(const TCommandLine& value);

    // For a button left without a program because no file was at path when the program started:
    // a click then says so.
    void noteMissingProgram(const QString& path);

    // Starts the program of CommandLine; Qt has already emitted clicked() by the time this runs.
    void Click();

    // 0 when the program started, else the low 16 bits of the system's error number.
    static uint16_t RunProgram(const QString& path, int show);
    // The extension's first four characters, upper-cased, are ".EXE".
    static bool HasExeExtension(const QString& path);

private:
    TCommandLine commandLine_;
    QString noProgram_; // why the button has no program: its path was refused, or its file missing
};
