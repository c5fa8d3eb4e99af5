#pragma once

#include "platform/OnDemand.h"

#include <QString>

#include <memory>

class ExamGrading;
class ExamSession;
class ItemReview;
class QAction;
class ScoreHistory;
class TAboutForm;
class TExamLibraryForm;
class TDM;
class TMainForm;
class TNameForm;
class TNoteForm;
class TOptionsForm;
class TPict1Form;
class TPict2Form;
class TProgressForm;
class TReviewForm;
class TSamplerForm;
class TScoreForm;
class TScoreHistoryForm;
class TTestForm;

// Every window of the program, made once in the order the windows rely on: the start window first
// (it makes the program folder current and chooses the table folder), then the exam session, the
// exam window, and the data module over the session's table session. The windows shown from those
// two (score, start dialog, review, note, options, sampler, score history, exam library) are made
// on their first use instead (OnDemand): making their charts, pages and lists was most of the start,
// and a run may open none of them. The one
// owner of them all: it hands each window the others it works with and wires what one does when
// another is used, a window made on demand as it is made.
class ProgramWindows {
public:
    ProgramWindows();
    // Releases the windows again, last first.
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The exam named on the command line, or else the one played last; a refused file is named in a
    // message and the exam played stays as it was.
    void openExamAtStart(const QString& commandLineExam);

    std::unique_ptr<ExamSession> session;
    TMainForm* MainForm = nullptr;
    TTestForm* TestForm = nullptr;
    TProgressForm* ProgressForm = nullptr;
    OnDemand<TScoreForm> ScoreForm;
    OnDemand<TNameForm> NameForm;
    OnDemand<TReviewForm> ReviewForm;
    OnDemand<TNoteForm> NoteForm;
    OnDemand<TOptionsForm> OptionsForm;
    TDM* DM = nullptr;
    TAboutForm* AboutForm = nullptr;
    OnDemand<TSamplerForm> SamplerForm;
    TPict1Form* Pict1Form = nullptr;
    TPict2Form* Pict2Form = nullptr;
    OnDemand<TScoreHistoryForm> ScoreHistoryForm;
    OnDemand<TExamLibraryForm> ExamLibraryForm;

    // What the exam window asks for above itself.
    std::unique_ptr<ExamGrading> grading;
    std::unique_ptr<ItemReview> itemReview;
    std::unique_ptr<ScoreHistory> scoreHistory;

private:
    void connectWindows();
    TSamplerForm* makeSampler();
    void connectAbout(QAction* about);
};
