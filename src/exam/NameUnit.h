#pragma once

#include <QDialog>

class ExamSession;
class QLabel;
class QLineEdit;
class QSpinBox;

// The start dialog: the candidate's name, the minutes allowed and, for a random exam, the number of
// questions. One window for the whole run, so it keeps what was last typed. OK stores the name and
// the time into the exam session.
class TNameForm : public QDialog {
    Q_OBJECT

public:
    explicit TNameForm(ExamSession& session, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr; // date line
    QLineEdit* NameEdit = nullptr;
    QSpinBox* SpinEdit1 = nullptr; // minutes
    QLabel* Label4 = nullptr;
    QSpinBox* SpinEdit2 = nullptr; // number of questions

    // Enables or greys the count box and its label.
    void setCountEnabled(bool enabled);
    void FormActivate();
    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ExamSession& session_;
};

// The date line: "Date: " and the date in the system's short date format.
QString dateLine(const QDate& date);
