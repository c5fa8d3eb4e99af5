#pragma once

#include <QString>

#include <cstdint>

// Everything that decides which of the exam window's header, centre and button bar controls are
// there and usable. The window keeps these as its state and never asks its widgets.
struct ExamWindowState {
    int32_t examMode = 0; // NoExam, ExamRunning or Reviewing
    bool timerOn = true;
    bool showLearnBtn = false;
    bool fromUserSet = false;    // the exam's items are the user's own questions, which keep no notes
    bool graded = false;         // the exam has been graded (set back when the next one starts)
    bool clockDismissed = false; // the time ran out and the candidate went on without the clock
    bool examStarted = false;    // an exam has started in this run
    bool paused = false;         // the clock is stopped and the item hidden
    bool clockHidden = false;    // the candidate hid the time display; the clock runs on
};

// What the window shows for one state.
struct WindowControls {
    bool welcomePanel = false; // with the exam buttons
    bool banner = false;
    bool itemArea = false;
    bool buttonBar = false;
    bool itemHeader = false; // item counter, item number and exam title
    bool markBox = false;
    bool timeLabel = false;
    bool reviewHeader = false; // "Correct"/"Incorrect" and "Review items"
    bool noteButton = false;
    bool learnButton = false;
    bool learnEnabled = false;
    bool startsEnabled = false; // the exam starts of the menu and the welcome panel
    bool printItemEnabled = false;
    bool clockCommands = false; // Pause, Add 10 Minutes and Hide Clock: while the clock runs
    bool paceLabel = false;
    bool pausedPanel = false; // in place of the item, with the item's controls disabled
    QString gradeCaption;
};

WindowControls windowControls(const ExamWindowState& state);
