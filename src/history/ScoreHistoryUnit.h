#pragma once

#include "history/ExamHistory.h"

#include <QDialog>

#include <optional>
#include <vector>

class QChartView;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The score history: every graded exam, the score over time against the required score, and the
// sections to study. Reads and writes the history through the exam window's session (TestForm).
class TScoreHistoryForm : public QDialog {
    Q_OBJECT

public:
    explicit TScoreHistoryForm(QWidget* parent = nullptr);
    ~TScoreHistoryForm() override;

    QTreeWidget* historyList = nullptr;
    QChartView* scoreChart = nullptr;
    QListWidget* weakList = nullptr;
    QPushButton* exportButton = nullptr; // "&Export..."
    QPushButton* deleteButton = nullptr; // "&Delete"
    QPushButton* drillButton = nullptr;  // "&Practice weakest section"
    QPushButton* closeButton = nullptr;  // "&Close"

    // Reads the history afresh; a drill can be asked for only while no exam is on.
    void load(bool drillAllowed);
    // The section the user asked to drill when the window closed by "&Practice weakest section".
    std::optional<int> drillSection() const { return drillSection_; }

    void exportButtonClick();
    void deleteButtonClick();
    void drillButtonClick();

private:
    void fill();
    void fillList();
    void fillChart();
    void fillStandings();
    void enableButtons();

    std::vector<ExamResult> results_; // newest first, as listed
    bool drillAllowed_ = false;
    std::optional<int> drillSection_;
};

extern TScoreHistoryForm* ScoreHistoryForm;
