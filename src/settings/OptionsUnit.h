#pragma once

#include <QDate>
#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

// A radio group's two items: the first means on, the second off.
using RadioItems = std::array<QRadioButton*, 2>;

// Selects the first item when on, the second when off.
void selectRadioItem(const RadioItems& items, bool on);

class TOptionsForm;

// The window whose options the dialog edits: OK hands it the working values before the dialog closes.
class OptionsOwner {
public:
    virtual void applyOptions(const TOptionsForm& chosen) = 0;

protected:
    ~OptionsOwner() = default;
};

// The options dialog: the exam window's three fonts, its learn, calculator and clock switches, the
// default time and the calculator's path. It edits the fonts of the exam window itself; the rest it
// keeps as working values until OK hands them over.
class TOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;  // "Fonts"
    QListWidget* ListBox1 = nullptr; // "Question", "Answers", "Explanation"
    QLabel* Panel1 = nullptr;        // the example, in the chosen kind's font
    QPushButton* BitBtn3 = nullptr;  // "Change Font"
    QTabWidget* PageControl1 = nullptr;
    QGroupBox* LearnBtnGroup = nullptr;
    RadioItems LearnBtnItems{};
    QGroupBox* CalcBtnGroup = nullptr;
    RadioItems CalcBtnItems{};
    QLineEdit* Edit1 = nullptr;          // calculator path
    QToolButton* SpeedButton1 = nullptr; // browse for the calculator
    QGroupBox* TimerGroup = nullptr;
    RadioItems TimerItems{};
    QSpinBox* SpinEdit1 = nullptr;  // default time, minutes
    QPushButton* BitBtn1 = nullptr; // "OK"
    // Study settings, on the pages they belong with: the exam date below the learn switch (a date
    // only while its box is ticked), the extra time below the default time.
    QCheckBox* examDateBox = nullptr;
    QDateEdit* examDateEdit = nullptr;
    QComboBox* extraTimeBox = nullptr; // one item per ExtraTimePercents

    // Working values; the switches always equal their groups' selections.
    bool ShowLearn = false;
    bool TimerOn = true;
    bool ShowCalc = true;
    int32_t DefTime = 90;
    QString CalcPath;
    QDate examDate; // none when null
    int32_t extraTime = 0;
    // The controls of the exam window that own the question, answer and explanation fonts.
    std::array<QWidget*, 3> Fonts{};
    OptionsOwner* owner = nullptr;

    void FormActivate();
    void ListBox1Click();
    void BitBtn3Click();
    void LearnBtnGroupClick();
    void TimerGroupClick();
    void CalcBtnGroupClick();
    void SpeedButton1Click();
    void BitBtn1Click();
    // Shows the exam date (none when null) and the extra time in their controls.
    void showStudySettings(const QDate& date, int32_t percent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildFontsGroup();
    QWidget* buildLearnPage();
    QWidget* buildCalculatorPage();
    QWidget* buildTimerPage();
    QWidget* buildStudyPage(); // the exam date and the extra time
    void connectHandlers();
};
