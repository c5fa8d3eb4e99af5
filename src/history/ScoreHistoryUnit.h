#pragma once

#include "history/ExamHistory.h"
#include "history/ExamTimes.h"
#include "history/QuestionRecords.h"
#include "history/StudyData.h"
#include "study/Readiness.h"
#include "study/ReviewPlan.h"

#include <QDate>
#include <QDialog>

#include <optional>
#include <vector>

class HistoryFile;
class QChartView;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class Session;
class Table;

// The score history: every graded exam, the score over time against the required score, and the
// sections to study. Reads and writes the history through the program's table session.
class TScoreHistoryForm : public QDialog {
    Q_OBJECT

public:
    explicit TScoreHistoryForm(Session& tables, QWidget* parent = nullptr);
    ~TScoreHistoryForm() override;

    QTreeWidget* historyList = nullptr;
    QChartView* scoreChart = nullptr;
    QListWidget* weakList = nullptr;
    QTreeWidget* missedList = nullptr;     // "Most &missed questions"
    QPushButton* exportButton = nullptr;   // "&Export..."
    QPushButton* deleteButton = nullptr;   // "&Delete"
    QPushButton* drillButton = nullptr;    // "&Practice weakest section"
    QPushButton* practiseButton = nullptr; // "Practice &these"
    QListWidget* readinessList = nullptr;  // "Readi&ness": the chance to pass, then each section's share
    QLabel* readinessNote = nullptr;       // how the chance was reached
    QLabel* dueLabel = nullptr;            // what is due for review and what was never answered
    QPushButton* dueButton = nullptr;      // "Due for Re&view"
    QPushButton* closeButton = nullptr;    // "&Close"
    QTreeWidget* slowestList = nullptr;    // "S&lowest items": of the exam current in the list
    QTabWidget* studyTabs = nullptr;       // the weakest sections, missed questions, slowest items, due list
    QTreeWidget* dueList = nullptr;        // "D&ue list": each answered question with the day it is due
    QListWidget* planList = nullptr;       // "Pl&an": how many are due on each day ahead, to the exam date
    QLabel* daysLeftLabel = nullptr;       // the days left to the exam date

    // Reads the history afresh; a drill can be asked for only while no exam is on. What is due for
    // review counts towards the day of the real exam when one is set (examDate not null).
    void load(bool drillAllowed, const QDate& examDate);
    // The section the user asked to drill when the window closed by "&Practice weakest section".
    std::optional<int> drillSection() const { return drillSection_; }
    // The bank questions listed as most missed when the window closed by "Practice &these".
    const std::vector<qint64>& practiseQuestions() const { return practiseQuestions_; }
    // Whether the window closed by "Due for Re&view".
    bool dueChosen() const { return dueChosen_; }

    void exportButtonClick();
    void deleteButtonClick();
    void drillButtonClick();
    void practiseButtonClick();
    void dueButtonClick();

private:
    void fill();
    void fillList();
    void fillChart();
    void fillStandings();
    void fillMissed();
    void fillSlowest();
    void fillStudy();
    void fillDue();
    // Reads the answers to the exams listed for the missed questions, the review plan and the
    // readiness; gives what kept them from being read, empty when nothing did.
    QString readAnswers(const HistoryFile& history);
    void readMissedFrom(const std::vector<GradedAnswer>& answers, Table& bank);
    void readStudyFrom(const std::vector<GradedAnswer>& answers, Table& bank);
    void enableButtons();

    Session& tables_;
    QDate examDate_;
    std::vector<ExamResult> results_; // newest first, as listed
    bool drillAllowed_ = false;
    std::optional<int> drillSection_;
    struct MissedQuestion {
        QuestionRecord record;
        QString textStart;
    };
    std::vector<MissedQuestion> missed_; // as listed
    std::vector<qint64> practiseQuestions_;
    std::optional<ReviewPlan> plan_; // none when the answers could not be read
    std::optional<Readiness> readiness_;
    std::vector<ChanceAfterExam> trend_; // oldest first
    std::vector<QString> dueTexts_;      // the start of each question's text, in the plan's order
    std::map<qint64, ExamTimes> times_; // by the exam's record id
    bool dueChosen_ = false;
};
