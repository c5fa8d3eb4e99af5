#pragma once

#include "exam/ExamState.h"
#include "exam/ItemTraces.h"
#include "platform/Clock.h"
#include "store/CurrentExam.h"
#include "store/DataSource.h"
#include "store/ProgramSession.h"
#include "store/Session.h"
#include "store/Table.h"

#include <QDateTime>
#include <QString>

#include <vector>

// What an exam is while it runs, apart from the window that shows it: its items (the current set)
// and the tables they are drawn from, the answer sheet, the mode, the clock's state and what is
// kept of each item. Grading, the review, the notes and the score history work on this; the exam
// window shows it.
class ExamSession {
public:
    // Opens the program's table session and names the three tables in the table folder, which
    // start-up has chosen by now.
    ExamSession();
    ExamSession(const ExamSession&) = delete;
    ExamSession& operator=(const ExamSession&) = delete;

    // ---- tables (the note window edits dsCurrentSet's record and writes the note into dtQSet)
    Session DBISAMSession1{SessionName};
    Table dtQSet;
    Table dtCurrentSet; // the exam's items
    Table dtUserSet;
    DataSource dsCurrentSet;

    // ---- the exam
    int32_t ExamMode = NoExam;
    QString ExamTitle;
    QString CandidateName;
    int32_t ItemCount = 0;
    int32_t FirstRecNo = 0;
    double TimeLimit = 0;   // days
    double ElapsedTime = 0; // days
    // One sheet, kept from one exam until the next is prepared.
    AnswerSheetArray AnswerSheet;
    ItemTraces itemTraces;                  // what the history keeps of each item beyond the answer sheet
    qint64 gradedRecordId = 0;              // the graded exam's record in the history, 0 when it was not recorded
    std::vector<QString> answerRecordTexts; // in item order, for the review
    // Orders the texts of the exam's matching and ordering items, drawn afresh for each exam.
    quint32 shuffleSeed = 0;

    // ---- what the exam window shows besides ExamMode and the settings
    bool examFromUserSet = false; // also: a retake draws from the same table as the exam it repeats
    bool graded = false;
    QDate gradedOn;               // the day the graded exam was graded, for what is printed of it later
    bool clockDismissed = false;  // the time ran out and the candidate went on without the clock
    bool paused = false;          // the clock is stopped and the item hidden
    bool clockHidden = false;     // the time display is hidden; the clock runs on
    unsigned warningsGiven = 0;   // a bit per entry of WarningMinutes
    TDateTime warningShownAt = 0; // the elapsed time at which the warning on show was given
    bool examStarted = false;     // an exam has started in this run
    bool noteOpen = false;        // the note window edits the current item's record

    // The answer record of the current item.
    AnswerRecord& currentAnswer();
    // The order of item recNo's texts to match or to order: the same all through one exam.
    quint32 itemShuffle(int recNo) const { return shuffleSeed + quint32(recNo) * 0x9E3779B9u; }

    // Plays this exam from now on; only while none runs (a graded one in review ends).
    void openExam(const CurrentExam& exam);
};
