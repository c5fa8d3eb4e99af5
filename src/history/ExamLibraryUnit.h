#pragma once

#include "history/LibraryRows.h"

#include <QDate>
#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class Session;
class TTestForm;

// The exam library: the program's own exam and every exam the user has taken in, with its questions,
// its last score and its questions due for review (the other exams' counted once the list shows). An exam is opened
// from here, taken out of the library (its score history kept) or shown in the file manager.
class TExamLibraryForm : public QDialog {
    Q_OBJECT

public:
    explicit TExamLibraryForm(Session& tables, QWidget* parent = nullptr);

    QLabel* listLabel = nullptr; // "&Exams:"
    QTreeWidget* examList = nullptr;
    QLabel* noteLabel = nullptr;         // what the exam chosen cannot do, and why
    QPushButton* openButton = nullptr;   // "&Open"
    QPushButton* removeButton = nullptr; // "&Remove"
    QPushButton* showButton = nullptr;   // "&Show File"
    QPushButton* closeButton = nullptr;  // "&Close"

    // Reads the library afresh; another exam can be opened only while none is on. The questions due
    // for review are counted towards the day of the real exam when one is set (examDate not null).
    void load(bool openAllowed, const QDate& examDate);
    // The exam the window was closed with by "&Open".
    const std::optional<LibraryExam>& chosenExam() const { return chosen_; }

    void openButtonClick();
    void removeButtonClick();
    void showButtonClick();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void fill();
    // Counts the next exam's questions due, after the events waiting; of the list filled as `counting`.
    void countNextDue(int counting);
    void enableButtons();
    // The exam of the row chosen in the list, if any.
    const LibraryExam* selectedExam() const;

    Session& tables_;
    std::vector<LibraryExam> exams_;
    bool openAllowed_ = false;
    QDate examDate_;
    std::optional<LibraryExam> chosen_;
    int counting_ = 0;           // the filling of the list whose counts are being made
    std::vector<int> uncounted_; // rows whose questions due are still to be counted
};

// File > "Exam &Library...": the library shown over the exam window, and the exam chosen there played.
void showExamLibrary(TExamLibraryForm& library, TTestForm& exam);
