#pragma once

#include "exam/ExamSession.h"
#include "exam/KZTCount.h"
#include "exam/RunBtn.h"
#include "platform/OnDemand.h"
#include "settings/OptionsUnit.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <functional>

class ClickLabel;
class KindAnswerPanel;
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
class TNameForm;
class TPict1Form;
class TPict2Form;
class TProgressForm;
struct StoredOptions;

// The exam window: every exam is chosen, run and reviewed here. It shows an ExamSession and owns the
// settings for the whole run. What is done above it (grading, the item review, notes, printing, the
// score history) it asks for by its signals, which shell/ connects; it calls nothing above itself.
//
// The windows it works with are handed to it by shell/ once they are made: the start dialog
// (NameForm, which stores CandidateName and TimeLimit into the session on OK), the progress window,
// the two exhibit windows and the options dialog (which changes the fonts of QText, ScrollBox1 and
// ExpText, and hands back its switches through applyOptions).
class TTestForm : public QDialog, public OptionsOwner {
    Q_OBJECT

public:
    explicit TTestForm(ExamSession& session, QWidget* parent = nullptr);
    ~TTestForm() override;

    // The exam the window shows.
    ExamSession& session;

    // The windows it opens, handed to it by shell/.
    OnDemand<TNameForm>* NameForm = nullptr;
    TProgressForm* ProgressForm = nullptr;
    TPict1Form* Pict1Form = nullptr;
    TPict2Form* Pict2Form = nullptr;
    OnDemand<TOptionsForm>* OptionsForm = nullptr;

    // ---- settings
    bool ShowLearnBtn = false;
    bool TimerOn = true;
    bool ShowCalcBtn = true;
    QString CalcPath;
    QString WinDir;
    int32_t DefaultTime = 90;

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
    // In review, the feedback on each answer that has one, under the answer's text.
    std::array<QLabel*, 6> feedbackLabels{};
    // The controls of an item of another kind than choice, in the answers' place.
    KindAnswerPanel* kindPanel = nullptr;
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
    QAction* openExamAction = nullptr; // File > "Open &Exam..."
    // File > "Exam &Library...": open also during an exam, where it opens none.
    QAction* examLibraryAction = nullptr;
    QAction* Exit1 = nullptr;
    QAction* About1 = nullptr;
    std::array<QAction*, 7> Action{}; // Action1 .. Action7: practice exams A to G
    QAction* AllQAct = nullptr;
    QAction* RandAct = nullptr;
    QAction* UserAct = nullptr;
    QAction* dueAct = nullptr;        // "Due for Re&view"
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
    // Plays the exam in this file from now on, taken into the library, and remembers it for the next
    // start; a file that is refused leaves the current exam as it was.
    void openExamFile(const QString& path);
    // Plays the program's own exam, TSA-410, from now on, and remembers it for the next start.
    void openProgramExam();
    // The exam the settings remember, opened at start-up; a refused one is named, and TSA-410 played.
    void openRememberedExam();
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
    // The key of each item of another kind than choice, into its answer record.
    void readItemKeys();

    // ---- answering (Answering.cpp)
    void PrevButtonClick();
    void NextButtonClick();
    void ALabelClick(int n);   // ALabel1Click .. ALabel6Click, n = 1 to 6
    void CheckBoxClick(int n); // CheckBox1Click .. CheckBox6Click
    void RadioButton1Click();
    void StoreRadioAnswers();
    void UpdateCorrectFlag();
    void MarkBoxClick();
    // The candidate changed the response to an item of another kind than choice.
    void kindResponseChanged(const QString& response);

    // ---- learn mode and review
    void LearnButtonClick();
    void ReviewControls();
    // The score window's "View Answers": the graded exam's items, from the first, in review.
    void viewAnswers();

    // ---- exams of chosen questions: retake, section drill, missed and due questions
    void retakeItems(const std::vector<int>& recNos);
    void sectionDrill(int section);
    // An exam of these bank questions (by Q_ID), through the start dialog as for a random exam.
    void practiseMissed(const std::vector<qint64>& ids);
    // inListedOrder: the first questions of the list in its order, rather than a random draw of them.
    void drillQuestions(const QString& title, const std::vector<int>& questions, bool inListedOrder = false);

    // Sets every header, centre and button bar control from the session's state; each handler that
    // changes that state ends here.
    void updateInterface();

signals:
    // "&Grade Now", or the time run out and the candidate chose to be graded.
    void gradeRequested();
    // "Items &Review".
    void reviewRequested();
    // "&Note".
    void noteRequested();
    // File > "&Print this item".
    void printRequested();
    // Exams > "Score &History...".
    void scoreHistoryRequested();
    // Exams > "Due for Re&view".
    void dueReviewRequested();
    // File > "Exam &Library...".
    void examLibraryRequested();
    // The graded exam's items are about to be shown in review: each item's record from the history
    // goes into the session's answerRecordTexts now.
    void answersToBeShown();

public slots:
    void reject() override;
    // "Are you sure you wish to end this exam?" over the window that asks it; true for Yes.
    bool examEndConfirmed(QWidget* over);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The start dialog, made at the first start.
    TNameForm* startDialog() const { return *NameForm; }
    void watchCurrentSet();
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
    QDate examDate_;
    int32_t extraTime_ = 0;
    QString examFile_; // the exam file played, empty for the program's own

    void openExamClick();
    // Plays this exam, checked already, from now on and remembers it: examFile is its file, empty for
    // the program's own.
    void playExam(const CurrentExam& exam, const QString& examFile);
    // The title, banner and practice exams of the current exam.
    void showCurrentExam();
    bool minutesOffered = false; // the start dialog's minutes have held the default time this run

    bool prepareSet(Table& source, int count, bool fromBank, const std::vector<int>* onlyThese,
                    bool inListedOrder = false);
    bool buildUserExamSet(const std::vector<int>* onlyThese);
};
