#pragma once

#include <QDialog>

class DBMemo;
class ExamSession;
class QLabel;
class QPushButton;
class QWidget;
class ShadowLabel;

// The note window: the user's note on the item on screen, edited in the current set's record and
// saved into the question's bank record as well, so that it comes back in later exams. It edits the
// exam session's tables.
class TNoteForm : public QDialog {
    Q_OBJECT

public:
    explicit TNoteForm(ExamSession& session, QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr; // header
    ShadowLabel* fcLabel1 = nullptr;
    QLabel* Label2 = nullptr; // the item line
    DBMemo* DBMemo1 = nullptr;
    QWidget* Panel2 = nullptr;      // button strip
    QPushButton* Button1 = nullptr; // "Save Note"
    QPushButton* Button2 = nullptr; // "Cancel"
    QPushButton* Button3 = nullptr; // "Exit"

    void DBMemo1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormClose();
    void DisableNoteButtons();

public slots:
    // Every closing comes here: Exit, the close box and Esc.
    void reject() override;

private:
    void buildHeader();
    void buildButtons();

    ExamSession& session_;
};

// The text under the window's title naming the item: exam title and the question's bank number.
QString noteItemLine(const QString& examTitle, qint64 questionNumber);
