#pragma once

#include "exam/ExamState.h"
#include "exam/ItemReportPage.h"
#include "exam/ItemTraces.h"
#include "exam/KZTCount.h"
#include "exam/RunBtn.h"
#include "settings/OptionsUnit.h"
#include "store/DataSource.h"
#include "store/ProgramSession.h"
#include "store/Session.h"
#include "store/Table.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>

class ClickLabel;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;
class AlertLabel;
class ShadowLabel;
class SettingsStore;
class ShapeButton;
struct StoredOptions;

// The exam window: every exam is chosen, run, graded and reviewed here. It owns the session, the
// three tables, the exam state and the settings for the whole run.
//
// Other windows that reach into it, and for what:
//   start window (shell/MainUnit)        shows it; shell/Startup shows the start window again when it closes
//   start dialog (exam/NameUnit)         stores CandidateName and TimeLimit on OK
//   options dialog (settings)            changes the fonts of QText, ScrollBox1 and ExpText, and hands
//                                        back its switches through applyOptions
//   score window (grading/ScoreUnit)     viewAnswers(), examEndConfirmed() and CloseCurrentExam()
//   review list (grading/ReviewUnit)     moves dtCurrentSet to the item picked; fillItemList for its filter
//   note window (grading/NoteUnit)       edits dsCurrentSet's record and writes the note into dtQSet
//   score history (history)              reads and writes the history through DBISAMSession1
//   sampler's data module (sampler)      opens the user set through DBISAMSession1, given by shell/Startup
class TTestForm : public QDialog, public OptionsOwner {
    Q_OBJECT

public:
    explicit TTestForm(QWidget* parent = nullptr);
    ~TTestForm() override;

    // ---- exam state
    int32_t ExamMode = NoExam;
    QString ExamTitle;
    QString CandidateName;
    int32_t ItemCount = 0;
    int32_t FirstRecNo = 0;
    double TimeLimit = 0;   // days
    double ElapsedTime = 0; // days
    bool ShowLearnBtn = false;
    bool TimerOn = true;
    bool ShowCalcBtn = true;
    QString CalcPath;
    QString WinDir;
    int32_t DefaultTime = 90;

    // ---- tables (the note window edits dsCurrentSet's record and writes the note into dtQSet)
    Session DBISAMSession1{SessionName};
    Table dtQSet;
    Table dtCurrentSet;
    Table dtUserSet;
    DataSource dsCurrentSet;

    // ---- header strip
    QWidget* Panel1 = nullptr;
    ShadowLabel* fcLabel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox* MarkBox = nullptr;
    QLabel* TimeLabel = nullptr;
    QLabel* CorrectLabel = nullptr;
    QLabel* ReviewLabel = nullptr;
    QLabel* answerRecordLabel = nullptr; // in review: how the item's question fared in earlier exams
    QLabel* itemTimeLabel = nullptr;     // in review: how long the item was on screen

    // ---- centre
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr; // welcome panel
    ShadowLabel* WelcomeLabel = nullptr;
    QLabel* WelcomeText = nullptr;
    QWidget* SelectPanel = nullptr;
    ShadowLabel* SelectLabel = nullptr;
    std::array<ShapeButton*, 7> ExamButtons{}; // "&A" .. "G"
    ShapeButton* AllQButton = nullptr;
    ShapeButton* RandButton = nullptr;
    ShapeButton* UserButton = nullptr;
    QScrollArea* ScrollBox1 = nullptr; // item area; its font is the answer font
    QWidget* ItemArea = nullptr;       // the scrolled content of ScrollBox1
    QWidget* QPanel = nullptr;
    QLabel* QText = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* ExhBtnA = nullptr;
    QPushButton* ExhBtnB = nullptr;
    TddgRunButton* CalcButton = nullptr;
    std::array<ClickLabel*, 6> ALabel{};        // ALabel1 .. ALabel6
    std::array<QRadioButton*, 6> RadioButton{}; // RadioButton1 .. RadioButton6
    std::array<QCheckBox*, 6> CheckBox{};       // CheckBox1 .. CheckBox6
    // A tick left of each key answer while the key shows: the aqua alone tells nothing to someone
    // who cannot see colour.
    std::array<QLabel*, 6> keyMarks{};
    QLabel* ExpText = nullptr;

    // ---- bottom button bar
    QWidget* Panel2 = nullptr;
    QPushButton* PrevButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* LearnButton = nullptr;
    QPushButton* Button1 = nullptr; // "Items &Review"
    QPushButton* NoteButton = nullptr;
    QPushButton* GradeButton = nullptr;
    QPushButton* Button3 = nullptr; // "E&xit Exam"

    // ---- menus and actions
    QMenuBar* MainMenu = nullptr;
    QMenu* ExamsMenu = nullptr;
    QAction* Preferences1 = nullptr;
    QAction* PrintItem1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* About1 = nullptr;
    std::array<QAction*, 7> Action{}; // Action1 .. Action7: practice exams A to G
    QAction* AllQAct = nullptr;
    QAction* RandAct = nullptr;
    QAction* UserAct = nullptr;
    QAction* dueAct = nullptr; // "Due for Re&view"
    QAction* ScoreHistory1 = nullptr; // "Score &History...", open also during an exam
    // The Time menu: usable while the clock runs.
    QAction* pauseAction = nullptr;
    QAction* addTimeAction = nullptr;
    QAction* hideClockAction = nullptr;

    // ---- time aids: the warnings, the pace and the pause
    AlertLabel* timeWarning = nullptr; // "5 minutes left", beside the clock for a few seconds
    QLabel* paceLabel = nullptr;       // "On pace", "3 min behind"
    QWidget* pausedPanel = nullptr;    // stands in for the item while paused
    QPushButton* resumeButton = nullptr;

    TKZTimeCounter* Timer1 = nullptr; // the exam clock

    // ---- exam window (TestForm.cpp)
    void ExamControls();
    void setGradeCaption(const QString& caption);
    void CloseCurrentExam();
    void Button3Click();
    void dsCurrentSetDataChange(const QString& field);
    void FormResize();

    // ---- settings (TestFormOptions.cpp)
    void GetWindowsDir();
    void LoadOptions();
    void Preferences1Click();
    // Reads the study section: the exam date and the extra time.
    void loadStudySettings();
    // Writes the twenty stored values from the window's current state, then the study section.
    void saveOptions(SettingsStore& store);
    StoredOptions currentOptions() const;
    // The options dialog's OK: the switches, the default time, the calculator's path, the exam date
    // and the extra time.
    void applyOptions(const TOptionsForm& chosen) override;
    // The day of the real exam; null when none is set.
    QDate examDate() const { return examDate_; }
    // The extra time, in per cent of the default time (one of ExtraTimePercents).
    int32_t extraTime() const { return extraTime_; }

    // ---- starts (ExamStarts.cpp)
    void PracticeActExecute(int exam); // Action1 .. Action7, exam 1 to 7
    void AllQActExecute();
    void RandActExecute();
    void UserActExecute();
    void PrepareStartDialog(bool enable);
    // Puts the default time, with the extra time, into the start dialog's minutes.
    void offerDefaultTime();
    void StartPracticeExam();
    void StartUserExam();
    // The steps every start shares once its dialog is confirmed: build the set, then run the exam.
    void beginExam(const std::function<bool()>& buildSet);
    void CenterExamButtons();

    // ---- exhibits (Exhibits.cpp)
    void ExhBtnAClick();
    void ExhBtnBClick();

    // ---- exam clock (ExamClock.cpp)
    void StartClock();
    void Timer1Timer();
    void TimeExpired();
    // The Time menu and the paused panel's button.
    void pauseOrResume();
    void addTenMinutes();
    void showOrHideClock();

    // ---- set preparation (SetPreparation.cpp)
    // Each is false when its source has no question; the user has been told and no exam starts.
    // onlyThese, when given, limits the draw to these source keys (a retake, a section drill).
    bool PrepareShuffledSet(const std::vector<int>* onlyThese = nullptr);
    bool PrepareRandomSet(int count, const std::vector<int>* onlyThese = nullptr);
    bool PrepareUserSet(const std::vector<int>* onlyThese = nullptr);
    // The first count of these bank questions that the bank holds, in this order.
    bool prepareListedSet(int count, const std::vector<int>& questions);
    void InitAnswerSheet();

    // ---- answering (Answering.cpp)
    void PrevButtonClick();
    void NextButtonClick();
    void ALabelClick(int n);   // ALabel1Click .. ALabel6Click, n = 1 to 6
    void CheckBoxClick(int n); // CheckBox1Click .. CheckBox6Click
    void RadioButton1Click();
    void StoreRadioAnswers();
    void UpdateCorrectFlag();
    void MarkBoxClick();

    // ---- grading (grading/TestFormGrading.cpp)
    void GradeButtonClick();
    void GradeExam();
    void closeExamEditors();
    void FillTotalScore();
    void FillSectionScores();

    // ---- notes and item printing (grading/TestFormNotes.cpp, grading/TestFormPrint.cpp)
    void NoteButtonClick();
    void Print1Click();
    // The graded exam's missed and marked items, printed through the print dialog.
    void printStudySheet(QWidget* parent);
    ItemReportPage ItemReport;

    // ---- learn mode and review (grading/TestFormReview.cpp)
    void LearnButtonClick();
    void ReviewControls();
    void Button1Click();
    void fillItemList(); // in the style of the exam's mode
    void FillExamItemList();
    void FillGradedItemList();

    // ---- study aids: score history, section drill (history/TestFormHistory.cpp), retake
    // (grading/TestFormRetake.cpp)
    void recordScoreHistory();
    // Each item's line for answerRecordLabel, from the history as it stands.
    void fillAnswerRecords();
    void ScoreHistory1Click();
    void sectionDrill(int section);
    // An exam of these bank questions (by Q_ID), through the start dialog as for a random exam.
    void practiseMissed(const std::vector<qint64>& ids);
    // inListedOrder: the first questions of the list in its order, rather than a random draw of them.
    void drillQuestions(const QString& title, const std::vector<int>& questions, bool inListedOrder = false);
    // An exam of the bank questions due for review today, the least likely recalled first.
    void dueForReview();
    void retakeItems(const std::vector<int>& recNos);
    ItemTraces itemTraces;   // what the history keeps of each item beyond the answer sheet
    qint64 gradedRecordId = 0; // the graded exam's record in the history, 0 when it was not recorded
    std::vector<QString> answerRecordTexts; // in item order, for the review

    // ---- what the controls show besides ExamMode and the settings (updateInterface)
    bool examFromUserSet = false; // also: a retake draws from the same table as the exam it repeats
    bool graded = false;
    bool clockDismissed = false; // the time ran out and the candidate went on without the clock
    bool paused = false;         // the clock is stopped and the item hidden
    bool clockHidden = false;    // the time display is hidden; the clock runs on
    unsigned warningsGiven = 0;  // a bit per entry of WarningMinutes
    TDateTime warningShownAt = 0; // the elapsed time at which the warning on show was given
    bool examStarted = false;    // an exam has started in this run
    bool noteOpen = false;       // the note window edits the current item's record

    // The score window's "View Answers": the graded exam's items, from the first, in review.
    void viewAnswers();

    // The answer record of the current item.
    AnswerRecord& currentAnswer();

public slots:
    void reject() override;
    // "Are you sure you wish to end this exam?" over the window that asks it; true for Yes.
    bool examEndConfirmed(QWidget* over);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void openSession();
    void buildWindow();
    void loadSettings();
    void buildHeader();
    void buildWelcomePanel();
    void buildItemArea();
    void buildPausedPanel();
    void layoutWelcomePanel();
    void buildButtonBar();
    void buildMenus();
    void connectHandlers();
    bool CloseQuery();
    // Sets every header, centre and button bar control from the state above; each handler that
    // changes that state ends here.
    void updateInterface();
    QDate examDate_;
    int32_t extraTime_ = 0;

    bool prepareSet(Table& source, int count, bool fromBank, const std::vector<int>* onlyThese,
                    bool inListedOrder = false);
    bool buildUserExamSet(const std::vector<int>* onlyThese);
};

extern TTestForm* TestForm;
