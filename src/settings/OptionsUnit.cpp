/*
 * Builds and runs the options dialog: a fonts box above four tabbed pages (learn button,
 * calculator, timer, study) and an OK strip below. The constructor builds each part and then
 * connects the handlers, and every showing selects the first font kind and draws its example. Font
 * changes go straight into the exam window's controls listed in Fonts. The radio groups keep the
 * switches current as their selection changes, while BitBtn1Click reads the default time, path,
 * date and extra time, then hands everything to owner before the dialog accepts. Fonts and owner
 * are set from outside; while they are null, the font display and the handing over are skipped.
 */
#include "settings/OptionsUnit.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FontColor.h"
#include "platform/Handlers.h"
#include "platform/Look.h"
#include "platform/SpinEdit.h"
#include "platform/SpinValue.h"
#include "settings/OptionValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A radio group as the pages show it: a titled box at the top of its page with two items.
QGroupBox* radioGroup(const QString& title, const QString& on, const QString& off, RadioItems& items, QWidget* page)
{
    // The box and its buttons belong to the page through their Qt parents, so they go with it; the
    // minimum size keeps the designed size.
    auto* group = new QGroupBox(title, page);
    group->setMinimumSize(301, 97);
    auto* column = new QVBoxLayout(group);
    // The caller's array is filled in place, index 0 being the "on" item, which selectRadioItem
    // and the group click handlers rely on.
    items = {new QRadioButton(on, group), new QRadioButton(off, group)};
    for (QRadioButton* item : items)
        column->addWidget(item);
    return group;
}

} // namespace

void selectRadioItem(const RadioItems& items, bool on)
{
    // Radio buttons that share a parent are exclusive by default, so checking one item unchecks
    // the other.
    items[on ? 0 : 1]->setChecked(true);
}

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Options"));
    // The dialog's font, which every child takes unless it sets its own.
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 0);
    layout->addWidget(buildFontsGroup());

    // Pages are added in the order learn, calculator, timer, study, which is also their tab order.
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(buildLearnPage(), QStringLiteral("'&Lear Now' button"));
    PageControl1->addTab(buildCalculatorPage(), QStringLiteral("C&alculator"));
    PageControl1->addTab(buildTimerPage(), QStringLiteral("&Timer"));
    PageControl1->addTab(buildStudyPage(), QStringLiteral("St&udy"));
    layout->addWidget(PageControl1, 1);

    auto* strip = new QHBoxLayout;
    strip->setContentsMargins(0, 4, 0, 4);
    strip->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setFixedSize(83, 29);
    BitBtn1->setDefault(true);
    strip->addWidget(BitBtn1);
    layout->addLayout(strip);

    // Called only after every control exists, since it connects each of them.
    connectHandlers();
    // The designed size, or more where the system's substitute for the font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(333, 354)));
}

QWidget* TOptionsForm::buildFontsGroup()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Fonts"), this);
    GroupBox1->setFixedHeight(121);
    auto* grid = new QGridLayout(GroupBox1);
    ListBox1 = new QListWidget(GroupBox1);
    // Rows 0 to 2 match the indexes of Fonts (question, answer, explanation); ListBox1Click and
    // BitBtn3Click index Fonts by the current row.
    ListBox1->addItems({QStringLiteral("Question"), QStringLiteral("Answers"), QStringLiteral("Explanation")});
    ListBox1->setAccessibleName(QStringLiteral("Fonts"));
    Panel1 = new QLabel(QStringLiteral("Example"), GroupBox1);
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setFixedSize(157, 53);
    Panel1->setAccessibleName(QStringLiteral("Example"));
    // The example stands on white, whatever the colour of the chosen font.
    fillBackground(Panel1, Qt::white);
    BitBtn3 = new QPushButton(QStringLiteral("&Change Font"), GroupBox1);
    // The list spans both rows of the first column; the example sits above the button in the
    // second.
    grid->addWidget(ListBox1, 0, 0, 2, 1);
    grid->addWidget(Panel1, 0, 1);
    grid->addWidget(BitBtn3, 1, 1);
    return GroupBox1;
}

QWidget* TOptionsForm::buildLearnPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    LearnBtnGroup =
        radioGroup(QStringLiteral("Learn Now Button"), QStringLiteral("&Show 'Learn Now' button (not recomended)"),
                   QStringLiteral("&Do not show 'Learn Now' button"), LearnBtnItems, page);
    column->addWidget(LearnBtnGroup);
    column->addStretch();
    return page;
}

QWidget* TOptionsForm::buildStudyPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    examDateBox = new QCheckBox(QStringLiteral("&Exam date:"), page);
    // Starts at today's date and disabled; the box's toggled signal enables it, and
    // showStudySettings replaces both date and tick.
    examDateEdit = new QDateEdit(localNow().date(), page);
    examDateEdit->setCalendarPopup(true);
    examDateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    examDateEdit->setAccessibleName(QStringLiteral("Exam date"));
    examDateEdit->setEnabled(false);
    row->addWidget(examDateBox);
    row->addWidget(examDateEdit);
    row->addStretch();
    column->addLayout(row);
    auto* note = new QLabel(QStringLiteral("Reviews are spread over the days left so that every question is gone over "
                                           "before the exam, and the chance to pass is forecast for that day."),
                            page);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    column->addWidget(note);
    auto* extraRow = new QHBoxLayout;
    auto* extraLabel = new QLabel(QStringLiteral("E&xtra time:"), page);
    extraTimeBox = new QComboBox(page);
    // Each item carries its per cent as data, so findData and currentData map between item and
    // stored value; for example 25 shows as "+25 %" and 0 as "None".
    for (const int32_t percent : ExtraTimePercents)
        extraTimeBox->addItem(percent == 0 ? QStringLiteral("None") : QStringLiteral("+%1 %").arg(percent), percent);
    extraTimeBox->setAccessibleName(QStringLiteral("Extra time"));
    extraLabel->setBuddy(extraTimeBox);
    extraRow->addWidget(extraLabel);
    extraRow->addWidget(extraTimeBox);
    extraRow->addStretch();
    column->addLayout(extraRow);
    column->addStretch();
    return page;
}

QWidget* TOptionsForm::buildCalculatorPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    CalcBtnGroup = radioGroup(QStringLiteral("Calculator Button"), QStringLiteral("&Show calculator button"),
                              QStringLiteral("&Do not show calculator button"), CalcBtnItems, page);
    column->addWidget(CalcBtnGroup);
    auto* label = new QLabel(QStringLiteral("Calculator &path:"), page);
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    Edit1 = new QLineEdit(page);
    label->setBuddy(Edit1);
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setAccessibleName(QStringLiteral("Browse for the calculator"));
    SpeedButton1->setToolTip(SpeedButton1->accessibleName());
    row->addWidget(Edit1);
    row->addWidget(SpeedButton1);
    column->addLayout(row);
    column->addStretch();
    return page;
}

QWidget* TOptionsForm::buildTimerPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    TimerGroup = radioGroup(QStringLiteral("Timer"), QStringLiteral("Timer O&n"), QStringLiteral("Timer O&ff"),
                            TimerItems, page);
    column->addWidget(TimerGroup);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Deafault Ti&me (min):"), page);
    SpinEdit1 = new SpinEdit(page);
    // Minutes from 1 to 9000, showing 90 until something sets it; BitBtn1Click reads these bounds
    // back when clamping the typed value.
    SpinEdit1->setRange(1, 9000);
    SpinEdit1->setValue(90);
    label->setBuddy(SpinEdit1);
    row->addWidget(label);
    row->addWidget(SpinEdit1);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    return page;
}

void TOptionsForm::connectHandlers()
{
    // Changing the selected row redraws the example in that kind's font.
    connect(ListBox1, &QListWidget::currentRowChanged, this, guarded([this] { ListBox1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    // A group's value follows its selection however it was made: mouse, key, code or screen reader.
    for (QRadioButton* item : LearnBtnItems)
        connect(item, &QRadioButton::toggled, this, guarded([this] { LearnBtnGroupClick(); }));
    // Each change toggles two items, so a handler runs twice; it re-reads item 0 each time, so
    // both runs leave the same value.
    for (QRadioButton* item : CalcBtnItems)
        connect(item, &QRadioButton::toggled, this, guarded([this] { CalcBtnGroupClick(); }));
    for (QRadioButton* item : TimerItems)
        connect(item, &QRadioButton::toggled, this, guarded([this] { TimerGroupClick(); }));
    // The date can be edited only while its box is ticked.
    connect(examDateBox, &QCheckBox::toggled, examDateEdit, &QWidget::setEnabled);
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    // The dialog closes with OK even when BitBtn1Click stops with a message (a refused calculator
    // path): what it applied by then is written.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // BitBtn1Click runs first, so owner receives the values while the dialog is still open.
        runGuarded([this] { BitBtn1Click(); });
        accept();
    });
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    // The base handler runs first; then every showing starts again at the question font.
    QDialog::showEvent(event);
    runGuarded([this] { FormActivate(); });
}

void TOptionsForm::FormActivate()
{
    // setCurrentRow emits currentRowChanged only when the row changes, so the explicit call below
    // also draws the example when the row was already 0.
    ListBox1->setCurrentRow(0);
    ListBox1Click();
}

void TOptionsForm::ListBox1Click()
{
    // The row is -1 with nothing selected; a null Fonts entry leaves the example as it was.
    const int kind = ListBox1->currentRow();
    if (kind < 0 || !Fonts[kind])
        return;
    Panel1->setText(ListBox1->item(kind)->text());
    Panel1->setFont(Fonts[kind]->font());
    // The example takes the colour of the exam window's control, not the dialog's.
    setFontColor(Panel1, fontColor(Fonts[kind]));
}

void TOptionsForm::BitBtn3Click()
{
    // The font dialog starts from the example, which shows the current kind's font and colour.
    FontChoice choice{Panel1->font(), fontColor(Panel1)};
    // With no row selected, max picks the question font; when that control is null, no dialog
    // opens.
    QWidget* owner = Fonts[std::max(0, ListBox1->currentRow())];
    if (owner && fontDialog(choice, this)) {
        QFont font = choice.font;
        // The font is the control's own from now on, whatever its parent's becomes.
        font.setResolveMask(QFont::AllPropertiesResolved);
        // The exam window's control changes at once, before OK and whether or not OK is pressed.
        owner->setFont(font);
        setFontColor(owner, choice.color);
    }
    // Redraws the example from the control, so it shows what the control now holds whether the
    // choice was made or cancelled.
    ListBox1Click();
}

void TOptionsForm::LearnBtnGroupClick()
{
    // True only while the first item is checked; with neither checked it reads false.
    ShowLearn = LearnBtnItems[0]->isChecked();
}

void TOptionsForm::TimerGroupClick()
{
    TimerOn = TimerItems[0]->isChecked();
}

void TOptionsForm::CalcBtnGroupClick()
{
    ShowCalc = CalcBtnItems[0]->isChecked();
}

void TOptionsForm::SpeedButton1Click()
{
    // Only a chosen file replaces the path, so cancelling keeps what was typed.
    const QString file = openFileDialog(QStringLiteral("Executable file|*.exe"), this);
    if (!file.isEmpty())
        Edit1->setText(file);
}

void TOptionsForm::showStudySettings(const QDate& date, int32_t percent)
{
    // A valid date ticks the box, which enables the edit through the toggled connection; a null
    // date unticks it and the edit shows today.
    examDateBox->setChecked(date.isValid());
    examDateEdit->setDate(date.isValid() ? date : localNow().date());
    // findData gives -1 for a per cent not in the list, for example 30, so max selects index 0,
    // "None".
    extraTimeBox->setCurrentIndex(std::max(0, extraTimeBox->findData(percent)));
}

void TOptionsForm::BitBtn1Click()
{
    // The box holds what was typed: leaving it has brought it into its bounds, Enter has not, and
    // the default time is held to them all the same.
    DefTime = boundedSpinValue(SpinEdit1->cleanText(), SpinEdit1->minimum(), SpinEdit1->maximum());
    // The path is taken as typed, an empty one included.
    CalcPath = Edit1->text();
    // An unticked box gives a null date, meaning no exam date.
    examDate = examDateBox->isChecked() ? examDateEdit->date() : QDate();
    // The selected item's per cent, one of ExtraTimePercents.
    extraTime = extraTimeBox->currentData().toInt();
    // Without an owner the values stay only in the dialog's fields.
    if (owner)
        owner->applyOptions(*this);
}
