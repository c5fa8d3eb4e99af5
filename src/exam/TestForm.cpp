/*
 * Builds and drives the exam window. The constructor wires the current set's damaged-file warning,
 * builds the menus, header, welcome panel, item area, paused panel and button bar, and connects
 * each command to its handler. It then loads the settings and applies updateInterface.
 * updateInterface turns the session's flags into one WindowControls value and sets the visible and
 * enabled states from it, so handlers change the session and then call it. Each move in the
 * current set reaches dsCurrentSetDataChange, which refreshes the header, the Previous and Next
 * buttons and the item's layout and state. Ending an exam closes the session's tables and brings
 * back the welcome panel.
 */
#include "exam/TestForm.h"

#include "exam/ExamTiming.h"
#include "exam/KindAnswerPanel.h"
#include "exam/LPositionsUnit.h"
#include "exam/ProductText.h"
#include "exam/TimeText.h"
#include "exam/WindowControls.h"
#include "platform/AlertLabel.h"
#include "platform/ClickLabel.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/FontColor.h"
#include "platform/Handlers.h"
#include "platform/Look.h"
#include "platform/MenuLetters.h"
#include "platform/ProductName.h"
#include "platform/ShadowLabel.h"
#include "platform/ShapeButton.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/ProgramSession.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// The order matters: connectHandlers needs every widget that buildWindow makes, loadSettings needs
// CalcButton, and updateInterface runs last so the first visibility already follows the loaded
// settings such as ShowLearnBtn and TimerOn.
TTestForm::TTestForm(ExamSession& session, QWidget* parent) : QDialog(parent, Qt::Window), session(session)
{
    watchCurrentSet();
    buildWindow();
    connectHandlers();
    loadSettings();
    updateInterface();
}

TTestForm::~TTestForm() = default;

void TTestForm::watchCurrentSet()
{
    // Shown over this window each time the current set's table reports a damaged file; the message
    // names the file it was kept as.
    connect(&session.dtCurrentSet, &Table::damagedFileSetAside, this,
            guarded([this](const QString& reason, const QString& keptAs) {
                messageBox(MsgKind::Warning,
                           reason + QStringLiteral("\rIt has been kept as \"%1\" and a fresh one made.").arg(keptAs),
                           MsgButtons::OK, this);
            }));
}

void TTestForm::buildWindow()
{
    // The window is built at this size, but it opens maximized.
    setMinimumSize(732, 502);
    resize(732, 505);
    setWindowState(Qt::WindowMaximized);
    setWindowTitle(QString::fromLatin1(ProductName));
    fillBackground(this, Qt::white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenus();
    layout->setMenuBar(MainMenu);
    buildHeader();
    layout->addWidget(Panel1);
    // Panel3 has to exist before buildWelcomePanel and buildItemArea, because both parent their
    // panels to it.
    Panel3 = new QWidget(this);
    fillBackground(Panel3, Qt::white);
    auto* centre = new QVBoxLayout(Panel3);
    centre->setContentsMargins(0, 0, 0, 0);
    buildWelcomePanel();
    buildItemArea();
    centre->addWidget(Panel4);
    centre->addWidget(ScrollBox1);
    buildPausedPanel();
    centre->addWidget(pausedPanel);
    // Stretch 1 gives all spare height to the centre; the header (45) and the button bar (41) have
    // fixed heights.
    layout->addWidget(Panel3, 1);
    buildButtonBar();
    layout->addWidget(Panel2);

    // Made before connectHandlers, which connects its timeout.
    Timer1 = new TKZTimeCounter(this);
    Timer1->stop(); // the clock is off until an exam starts it

    // Every control is there now: the menu titles leave them their letters.
    new MenuLetters(MainMenu, this);
}

void TTestForm::loadSettings()
{
    GetWindowsDir();
    // A damaged stored value has been reported by now; what was not read keeps its default, and
    // the buttons below still follow the settings.
    runGuarded([this] { LoadOptions(); });
    // The study section is read on its own, so that a damaged value in one loses nothing of the other.
    runGuarded([this] { loadStudySettings(); });
    // Whether the calculator is there is asked once per run; a missing one hides the button for
    // this run only, and the stored setting is left as it was. A refused path is reported and
    // leaves the button as the form made it.
    if (QFileInfo(CalcPath).isFile()) {
        runGuarded([this] {
            // setCommandLine throws before setVisible when CalcPath has no .exe extension, so
            // ShowCalcBtn is never applied to a refused path.
            CalcButton->setCommandLine(CalcPath);
            CalcButton->setVisible(ShowCalcBtn);
        });
    } else {
        CalcButton->setVisible(false);
        // noteMissingProgram records its message only while the button has no program, so a later
        // click names the missing file.
        CalcButton->noteMissingProgram(CalcPath);
        ShowCalcBtn = false;
    }
}

void TTestForm::buildMenus()
{
    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    openExamAction = file->addAction(QStringLiteral("Open &Exam..."));
    examLibraryAction = file->addAction(QStringLiteral("Exam &Library..."));
    Preferences1 = file->addAction(QStringLiteral("&Options..."));
    PrintItem1 = file->addAction(QStringLiteral("&Print this item"));
    Exit1 = file->addAction(QStringLiteral("E&xit"));

    ExamsMenu = MainMenu->addMenu(QStringLiteral("Exa&ms"));
    // Seven practice exams, A to G; Action[i] carries the letter 'A' + i.
    for (int i = 0; i < 7; ++i)
        Action[i] = ExamsMenu->addAction(QStringLiteral("Practice Exam &%1").arg(QChar('A' + i)));
    ExamsMenu->addSeparator();
    AllQAct = ExamsMenu->addAction(QStringLiteral("&Take All &Questions"));
    RandAct = ExamsMenu->addAction(QStringLiteral("&Random Exam"));
    UserAct = ExamsMenu->addAction(QStringLiteral("&User Exam"));
    // "&D" is Practice Exam D's.
    dueAct = ExamsMenu->addAction(QStringLiteral("Due for Re&view"));
    ExamsMenu->addSeparator();
    ScoreHistory1 = ExamsMenu->addAction(QStringLiteral("Score &History..."));

    QMenu* time = MainMenu->addMenu(QStringLiteral("&Time"));
    pauseAction = time->addAction(QStringLiteral("&Pause"));
    // Ctrl+P stays with printing.
    pauseAction->setShortcuts({QKeySequence(Qt::Key_Pause), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    // Takes Ctrl+Shift+A, like pause, because the plain Ctrl letters belong to other commands.
    addTimeAction = time->addAction(QStringLiteral("&Add 10 Minutes"));
    addTimeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    hideClockAction = time->addAction(QStringLiteral("&Hide Clock"));
    hideClockAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    // Checkable, but updateInterface resets its check from session.clockHidden each time it runs.
    hideClockAction->setCheckable(true);

    QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
    About1 = help->addAction(QStringLiteral("Ab&out"));
}

void TTestForm::buildHeader()
{
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(45);
    fillBackground(Panel1, QColor(0, 0, 128));
    setTextColor(Panel1, Qt::white);

    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(8, 2, 8, 2);
    grid->setVerticalSpacing(0);
    const QFont headerFont = pixelFont(QStringLiteral("Verdana"), 13, true);

    fcLabel1 = new ShadowLabel(QString::fromUtf8(ProductText::Banner), Panel1);
    fcLabel1->setFont(pixelFont(QStringLiteral("Verdana"), 19, true));
    fcLabel1->setTextColor(Qt::white);
    fcLabel1->setOutlineColor(QColor(0, 0, 64));
    fcLabel1->setShadow(1, Qt::black);
    fcLabel1->setAlignment(Qt::AlignCenter);
    // The banner spans both rows and all four columns, over the cells the item labels use. Which
    // of them shows is left to the banner and itemHeader flags in updateInterface.
    grid->addWidget(fcLabel1, 0, 0, 2, 4);

    Label1 = new QLabel(Panel1);
    Label2 = new QLabel(Panel1);
    Label3 = new QLabel(Panel1);
    Label1->setFont(headerFont);
    Label2->setFont(headerFont);
    Label3->setFont(pixelFont(QStringLiteral("Verdana"), 13));
    setTextColor(Label3, QColor(192, 192, 192));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(Label3, 0, 3);

    MarkBox = new QCheckBox(QStringLiteral("&Mark this item"), Panel1);
    MarkBox->setFont(headerFont);
    CorrectLabel = new QLabel(Panel1);
    CorrectLabel->setFont(headerFont);
    fillBackground(CorrectLabel, Qt::white);
    grid->addWidget(MarkBox, 1, 0, 1, 2);
    // Shares its cells with MarkBox; updateInterface shows it under the reviewHeader flag and
    // MarkBox under markBox.
    grid->addWidget(CorrectLabel, 1, 0, 1, 2, Qt::AlignLeft);

    TimeLabel = new QLabel(Panel1);
    TimeLabel->setFont(headerFont);
    TimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ReviewLabel = new QLabel(QStringLiteral("Review items"), Panel1);
    ReviewLabel->setFont(headerFont);
    fillBackground(ReviewLabel, Qt::white);
    setTextColor(ReviewLabel, QColor(0, 0, 128));
    ReviewLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    answerRecordLabel = new QLabel(Panel1);
    answerRecordLabel->setFont(pixelFont(QStringLiteral("Verdana"), 13));
    answerRecordLabel->setAlignment(Qt::AlignCenter);
    // A long line gives way to the header's other labels rather than widening the window.
    answerRecordLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(answerRecordLabel, 1, 2);
    grid->addWidget(TimeLabel, 1, 3);
    // Shares the column 3 cell of row 1 with TimeLabel, in the same way the mark box and
    // CorrectLabel share theirs.
    grid->addWidget(ReviewLabel, 1, 3, Qt::AlignRight);
    timeWarning = new AlertLabel(Panel1);
    timeWarning->setFont(headerFont);
    setTextColor(timeWarning, WarningColour);
    // Sits right-aligned in the answer record's cell; updateInterface hides it whenever the clock
    // commands are off.
    grid->addWidget(timeWarning, 1, 2, Qt::AlignRight);
    paceLabel = new QLabel(Panel1);
    paceLabel->setFont(pixelFont(QStringLiteral("Verdana"), 13));
    paceLabel->setAccessibleName(QStringLiteral("Pace"));
    grid->addWidget(paceLabel, 0, 2, Qt::AlignRight);
    // The pace's place: the pace is shown only while the exam runs, this only in review.
    itemTimeLabel = new QLabel(Panel1);
    itemTimeLabel->setFont(pixelFont(QStringLiteral("Verdana"), 13));
    grid->addWidget(itemTimeLabel, 0, 2, Qt::AlignRight);
    // Only the middle column stretches, so columns 0, 1 and 3 keep their natural widths and the
    // middle labels absorb resizing.
    grid->setColumnStretch(2, 1);
    // Plain text, so item numbers, IDs and answer-record lines from the data are shown literally
    // and never read as markup.
    for (QLabel* label :
         {Label1, Label2, Label3, CorrectLabel, TimeLabel, ReviewLabel, paceLabel, answerRecordLabel, itemTimeLabel})
        label->setTextFormat(Qt::PlainText);
}

void TTestForm::buildWelcomePanel()
{
    Panel4 = new QWidget(Panel3);
    fillBackground(Panel4, Qt::white);
    WelcomeLabel = new ShadowLabel(QStringLiteral("Welcome to ") + QString::fromLatin1(ProductName), Panel4);
    WelcomeLabel->setFont(pixelFont(QStringLiteral("AvantGarde Md BT"), 15, true, true));
    WelcomeLabel->setTextColor(QColor(0, 255, 255));
    WelcomeLabel->setOutlineColor(QColor(0, 0, 128));
    WelcomeLabel->setShadow(2, QColor(128, 128, 128));
    WelcomeLabel->setAlignment(Qt::AlignHCenter);
    WelcomeText = new QLabel(QString::fromLatin1(ProductName) + QString::fromUtf8(ProductText::WelcomeLine1) + '\n' +
                                 QString::fromUtf8(ProductText::WelcomeLine2),
                             Panel4);
    WelcomeText->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));
    // An exam of the user's own puts its title here.
    WelcomeText->setTextFormat(Qt::PlainText);
    WelcomeText->setAlignment(Qt::AlignHCenter);
    SelectPanel = new QWidget(Panel4);
    SelectLabel = new ShadowLabel(QStringLiteral("Please select the practice exam you want to begin."), SelectPanel);
    SelectLabel->setFont(WelcomeLabel->font());
    SelectLabel->setTextColor(QColor(0, 255, 0));
    SelectLabel->setOutlineColor(QColor(0, 64, 0));
    SelectLabel->setShadow(2, QColor(128, 128, 128));
    SelectLabel->setAlignment(Qt::AlignHCenter);

    for (int i = 0; i < 7; ++i) {
        // Exams A to F get Alt accelerators. G gets none, because Alt+G is the Grade button's
        // shortcut (see setGradeCaption).
        const QString caption = i < 6 ? QStringLiteral("&%1").arg(QChar('A' + i)) : QStringLiteral("G");
        ExamButtons[i] = new ShapeButton(caption, QColor(128, 0, 128), Panel4);
        ExamButtons[i]->resize(30, 30);
        // The caption is only a letter, so screen readers are given the full name.
        ExamButtons[i]->setAccessibleName(QStringLiteral("Practice Exam %1").arg(QChar('A' + i)));
    }
    AllQButton = new ShapeButton(QStringLiteral("All &Questions"), QColor(0, 0, 128), Panel4);
    RandButton = new ShapeButton(QStringLiteral("&Random Exam"), QColor(0, 0, 128), Panel4);
    UserButton = new ShapeButton(QStringLiteral("&User Exam"), QColor(0, 0, 128), Panel4);
    // Panel4 has no layout: these fixed sizes stay, and layoutWelcomePanel and CenterExamButtons
    // position the buttons by hand.
    for (ShapeButton* b : {AllQButton, RandButton, UserButton})
        b->resize(109, 30);
}

void TTestForm::layoutWelcomePanel()
{
    // Texts span the panel; the button rows are placed across by CenterExamButtons.
    const int w = Panel4->width();
    // Example: with a label 20 high at y 17, its bottom is 36 and the text starts at 37. With text
    // 30 high, whose bottom is 66, panelTop is 74 and the exam buttons sit at 118. The wide
    // buttons go to max(168, 118+30+12=160) = 168.
    WelcomeLabel->setGeometry(0, 17, w, WelcomeLabel->sizeHint().height());
    const int textTop = WelcomeLabel->geometry().bottom() + 1;
    WelcomeText->setGeometry(0, textTop, w, WelcomeText->sizeHint().height());
    const int panelTop = WelcomeText->geometry().bottom() + 1 + 7;
    SelectPanel->setGeometry(0, panelTop, w, 44);
    SelectLabel->setGeometry(5, 5, w - 10, SelectLabel->sizeHint().height());
    // Only the height is set here; each button keeps the x that CenterExamButtons gave it.
    for (ShapeButton* b : ExamButtons)
        b->move(b->x(), panelTop + 44);
    for (ShapeButton* b : {AllQButton, RandButton, UserButton})
        b->move(b->x(), std::max(168, panelTop + 44 + 30 + 12));
}

void TTestForm::buildPausedPanel()
{
    pausedPanel = new QWidget(Panel3);
    auto* column = new QVBoxLayout(pausedPanel);
    auto* label = new QLabel(QStringLiteral("Paused"), pausedPanel);
    label->setFont(pixelFont(QStringLiteral("Verdana"), 19, true));
    label->setAlignment(Qt::AlignCenter);
    resumeButton = new QPushButton(QStringLiteral("&Resume"), pausedPanel);
    // The stretches above and below centre the label and the Resume button vertically in the item
    // area's place.
    column->addStretch();
    column->addWidget(label);
    column->addWidget(resumeButton, 0, Qt::AlignHCenter);
    column->addStretch();
    pausedPanel->hide();
}

void TTestForm::buildItemArea()
{
    ScrollBox1 = new QScrollArea(Panel3);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not resizable: ItemArea keeps whatever size the item layout gives it, and the vertical
    // scroll bar follows that size instead of the viewport's.
    ScrollBox1->setWidgetResizable(false);
    fillBackground(ScrollBox1, Qt::white);
    fillBackground(ScrollBox1->viewport(), Qt::white);
    // The answer font: the answer labels, the choice buttons and the exhibit buttons have no font
    // of their own and take it from here, and so do the question and the explanation until loading
    // gives them theirs.
    ScrollBox1->setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    setFontColor(ScrollBox1, clWindowText);
    // Made without a parent: setWidget reparents it into the scroll area, which owns it from then
    // on.
    ItemArea = new QWidget;
    fillBackground(ItemArea, Qt::white);
    ScrollBox1->setWidget(ItemArea);

    QPanel = new QWidget(ItemArea);
    QText = new QLabel(QPanel);
    QText->setWordWrap(true);
    QText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QText->setTextFormat(Qt::PlainText);
    QText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Shape1 = new QFrame(ItemArea);
    Shape1->setFrameShape(QFrame::NoFrame);
    fillBackground(Shape1, Qt::blue);

    ExhBtnA = new QPushButton(QStringLiteral("Exhibit &1"), ItemArea);
    ExhBtnA->setGeometry(1, 0, 93, 25);
    ExhBtnB = new QPushButton(QStringLiteral("Exhibit &2"), ItemArea);
    ExhBtnB->setGeometry(96, 0, 93, 25);
    // Has no program until loadSettings sets one, so an early click reports that none was given.
    CalcButton = new TddgRunButton(ItemArea);
    CalcButton->setAutoRaise(true);
    CalcButton->setAccessibleName(QStringLiteral("Calculator"));
    CalcButton->setToolTip(QStringLiteral("Calculator"));
    // The form's own picture, until the program's icon replaces it.
    CalcButton->setIcon(QIcon::fromTheme(QStringLiteral("accessories-calculator")));
    CalcButton->setText(QStringLiteral("Calc"));
    CalcButton->resize(37, 29);

    // Six answer rows. Each has a label, a radio button and a check box at the same position
    // (AnswerControlLeft), plus a hidden key mark and feedback line.
    for (int n = 0; n < 6; ++n) {
        ALabel[n] = new ClickLabel(ItemArea);
        ALabel[n]->setWordWrap(true);
        ALabel[n]->setTextFormat(Qt::PlainText);
        ALabel[n]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        fillBackground(ALabel[n], Qt::white);
        ALabel[n]->move(AnswerLabelLeft, 0);
        // Gives "&a." for the first row up to "&f." for the sixth, shared by the radio button and
        // the check box of that row.
        const QString caption = QStringLiteral("&%1.").arg(QChar('a' + n));
        RadioButton[n] = new QRadioButton(caption, ItemArea);
        RadioButton[n]->setGeometry(AnswerControlLeft, 0, 38, 17);
        CheckBox[n] = new QCheckBox(caption, ItemArea);
        CheckBox[n]->setGeometry(AnswerControlLeft, 0, 38, 17);
        keyMarks[n] = new QLabel(QStringLiteral("\u2713"), ItemArea);
        // The tick fills the gap from KeyMarkLeft to the answer controls and stays hidden until a
        // key is shown.
        keyMarks[n]->setGeometry(KeyMarkLeft, 0, AnswerControlLeft - KeyMarkLeft, 17);
        keyMarks[n]->setAccessibleName(QStringLiteral("correct answer"));
        keyMarks[n]->hide();
        feedbackLabels[n] = new QLabel(ItemArea);
        feedbackLabels[n]->setWordWrap(true);
        feedbackLabels[n]->setTextFormat(Qt::PlainText);
        feedbackLabels[n]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        feedbackLabels[n]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Only italic is added; family and size still come from the answer font set on ScrollBox1.
        QFont italic = feedbackLabels[n]->font();
        italic.setItalic(true);
        feedbackLabels[n]->setFont(italic);
        feedbackLabels[n]->hide();
    }
    kindPanel = new KindAnswerPanel(ItemArea);
    kindPanel->hide();
    ExpText = new QLabel(ItemArea);
    ExpText->setWordWrap(true);
    ExpText->setTextFormat(Qt::PlainText);
    ExpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ExpText->move(ExplanationLeft, 0);
    ExpText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ExpText->hide();
}

void TTestForm::buildButtonBar()
{
    Panel2 = new QWidget(this);
    Panel2->setFixedHeight(41);
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(6, 5, 6, 5);
    PrevButton = new QPushButton(QStringLiteral("&< Previous Item"), Panel2);
    NextButton = new QPushButton(QStringLiteral("Next Item &>"), Panel2);
    LearnButton = new QPushButton(QStringLiteral("&Learn Now"), Panel2);
    Button1 = new QPushButton(QStringLiteral("Items &Review"), Panel2);
    NoteButton = new QPushButton(QStringLiteral("&Note"), Panel2);
    GradeButton = new QPushButton(QStringLiteral("&Grade Now"), Panel2);
    Button3 = new QPushButton(QStringLiteral("E&xit Exam"), Panel2);
    for (QPushButton* b : {PrevButton, NextButton, LearnButton, Button1, NoteButton})
        row->addWidget(b);
    // The stretch pushes Grade and Exit to the right end, away from the navigation buttons.
    row->addStretch();
    row->addWidget(GradeButton);
    row->addWidget(Button3);
    for (QPushButton* b : {PrevButton, NextButton, LearnButton, Button1, NoteButton, GradeButton, Button3}) {
        // In a QDialog an auto-default button can become the default and take Enter; with it off,
        // Enter presses none of these buttons.
        b->setAutoDefault(false);
        b->setMinimumHeight(29);
    }
}

void TTestForm::connectHandlers()
{
    connect(Preferences1, &QAction::triggered, this, guarded([this] { Preferences1Click(); }));
    connect(Exit1, &QAction::triggered, this, guarded([this] { close(); }));
    for (int i = 0; i < 7; ++i) {
        // Practice exams are numbered from 1 for the handler, so the first action runs
        // PracticeActExecute(1).
        connect(Action[i], &QAction::triggered, this, guarded([this, i] { PracticeActExecute(i + 1); }));
        // Each shaped button fires its menu action, so the button and the menu item run the same
        // handler.
        connect(ExamButtons[i], &QPushButton::clicked, Action[i], &QAction::trigger);
    }
    connect(AllQAct, &QAction::triggered, this, guarded([this] { AllQActExecute(); }));
    connect(RandAct, &QAction::triggered, this, guarded([this] { RandActExecute(); }));
    connect(UserAct, &QAction::triggered, this, guarded([this] { UserActExecute(); }));
    // These only emit signals: the review list, score history, grading, notes, printing and the
    // library are handled by whatever is connected to this form.
    connect(dueAct, &QAction::triggered, this, guarded([this] { emit dueReviewRequested(); }));
    connect(ScoreHistory1, &QAction::triggered, this, guarded([this] { emit scoreHistoryRequested(); }));
    connect(AllQButton, &QPushButton::clicked, AllQAct, &QAction::trigger);
    connect(RandButton, &QPushButton::clicked, RandAct, &QAction::trigger);
    connect(UserButton, &QPushButton::clicked, UserAct, &QAction::trigger);

    // Every record change in the current set reaches dsCurrentSetDataChange, which is what redraws
    // the item.
    connect(&session.dsCurrentSet, &DataSource::dataChange, this,
            guarded([this](const QString& field) { dsCurrentSetDataChange(field); }));

    connect(PrevButton, &QPushButton::clicked, this, guarded([this] { PrevButtonClick(); }));
    connect(NextButton, &QPushButton::clicked, this, guarded([this] { NextButtonClick(); }));
    // The answer sheet follows each control's state however it changes: mouse, keys, Alt letter, or
    // a screen reader's toggle action, which changes the state without a click.
    for (int n = 0; n < 6; ++n) {
        connect(ALabel[n], &ClickLabel::clicked, this, guarded([this, n] { ALabelClick(n + 1); }));
        connect(CheckBox[n], &QCheckBox::toggled, this, guarded([this, n] { CheckBoxClick(n + 1); }));
        // A change of choice toggles two radio buttons, one off and one on, so RadioButton1Click
        // runs twice and takes no row index.
        connect(RadioButton[n], &QRadioButton::toggled, this, guarded([this] { RadioButton1Click(); }));
        // However an answer is ticked (its Alt letter, Space, a screen reader's action), it is in view.
        for (QAbstractButton* control :
             {static_cast<QAbstractButton*>(RadioButton[n]), static_cast<QAbstractButton*>(CheckBox[n])})
            connect(control, &QAbstractButton::clicked, this,
                    [this, control] { ScrollBox1->ensureWidgetVisible(control); });
    }
    connect(kindPanel, &KindAnswerPanel::responseChanged, this,
            guarded([this](const QString& response) { kindResponseChanged(response); }));
    connect(MarkBox, &QCheckBox::toggled, this, guarded([this] { MarkBoxClick(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(GradeButton, &QPushButton::clicked, this, guarded([this] { emit gradeRequested(); }));
    connect(LearnButton, &QPushButton::clicked, this, guarded([this] { LearnButtonClick(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { emit reviewRequested(); }));
    connect(ExhBtnA, &QPushButton::clicked, this, guarded([this] { ExhBtnAClick(); }));
    connect(ExhBtnB, &QPushButton::clicked, this, guarded([this] { ExhBtnBClick(); }));
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    connect(NoteButton, &QPushButton::clicked, this, guarded([this] { emit noteRequested(); }));
    connect(PrintItem1, &QAction::triggered, this, guarded([this] { emit printRequested(); }));
    connect(openExamAction, &QAction::triggered, this, guarded([this] { openExamClick(); }));
    connect(examLibraryAction, &QAction::triggered, this, guarded([this] { emit examLibraryRequested(); }));
    connect(pauseAction, &QAction::triggered, this, guarded([this] { pauseOrResume(); }));
    // The menu command and the paused panel's button share one toggle, so either one resumes.
    connect(resumeButton, &QPushButton::clicked, this, guarded([this] { pauseOrResume(); }));
    connect(addTimeAction, &QAction::triggered, this, guarded([this] { addTenMinutes(); }));
    connect(hideClockAction, &QAction::triggered, this, guarded([this] { showOrHideClock(); }));
}

void TTestForm::ExamControls()
{
    // A new exam starts ungraded and with its clock warning not dismissed; updateInterface then
    // derives every control from these flags.
    session.graded = false;
    session.clockDismissed = false;
    session.examStarted = true;
    updateInterface();
}

void TTestForm::updateInterface()
{
    // These nine flags decide all that follows; call this after changing any of them instead of
    // showing or hiding widgets directly.
    const WindowControls c =
        windowControls({session.ExamMode, TimerOn, ShowLearnBtn, session.examFromUserSet, session.graded,
                        session.clockDismissed, session.examStarted, session.paused, session.clockHidden});
    Panel4->setVisible(c.welcomePanel);
    fcLabel1->setVisible(c.banner);
    ScrollBox1->setVisible(c.itemArea);
    Panel2->setVisible(c.buttonBar);
    for (QWidget* w : {Label1, Label2, Label3})
        w->setVisible(c.itemHeader);
    MarkBox->setVisible(c.markBox);
    TimeLabel->setVisible(c.timeLabel);
    CorrectLabel->setVisible(c.reviewHeader);
    ReviewLabel->setVisible(c.reviewHeader);
    answerRecordLabel->setVisible(c.reviewHeader);
    itemTimeLabel->setVisible(c.reviewHeader);
    NoteButton->setVisible(c.noteButton);
    LearnButton->setVisible(c.learnButton);
    LearnButton->setEnabled(c.learnEnabled);
    setGradeCaption(c.gradeCaption);
    // The menu itself stays open for the score history, which may be looked at during an exam.
    // An exam has the practice exams its definition names, from A on.
    const int practiceExams = int(currentExam().definition.practiceExams.size());
    // Example: a definition with four practice exams enables A to D, and E to G stay disabled both
    // in the menu and as buttons.
    for (int i = 0; i < int(std::size(Action)); ++i) {
        Action[i]->setEnabled(c.startsEnabled && i < practiceExams);
        // The buttons follow only the exam count, while the menu actions also need startsEnabled.
        ExamButtons[i]->setEnabled(i < practiceExams);
    }
    openExamAction->setEnabled(c.startsEnabled);
    for (QAction* start : {AllQAct, RandAct, dueAct})
        start->setEnabled(c.startsEnabled);
    // The user's own questions are sorted into TSA-410's sections: a User Exam is one of its.
    UserAct->setEnabled(c.startsEnabled && currentExam().shipped);
    UserButton->setEnabled(currentExam().shipped);
    PrintItem1->setEnabled(c.printItemEnabled);
    // While paused only the clock's own commands work: nothing of the item can be read or done.
    pausedPanel->setVisible(c.pausedPanel);
    // Disabling Panel2 disables every button in the bar at once.
    Panel2->setEnabled(!c.pausedPanel);
    MarkBox->setEnabled(!c.pausedPanel);
    for (QAction* command : {pauseAction, addTimeAction, hideClockAction})
        command->setEnabled(c.clockCommands);
    hideClockAction->setChecked(session.clockHidden);
    paceLabel->setVisible(c.paceLabel);
    // The warning is hidden here but never shown here, so it only shows again when the clock code
    // raises it.
    if (!c.clockCommands)
        timeWarning->hide();
}

void TTestForm::setGradeCaption(const QString& caption)
{
    // The caption loses its accelerator once an exam starts; Alt+G still grades.
    GradeButton->setText(caption);
    // setText replaces the button's mnemonic with the caption's own, or with none when there is no
    // &, so Alt+G is set again after each change.
    GradeButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
}

void TTestForm::CloseCurrentExam()
{
    // ExamMode becomes NoExam before the tables close, so dsCurrentSetDataChange ignores any
    // change raised while closing, and updateInterface shows the welcome state.
    session.ExamMode = NoExam;
    // The filter is cleared before the table closes, so the next exam opens the question set
    // unfiltered.
    session.dtQSet.setFilter(QString());
    session.dtQSet.setFiltered(false);
    session.dtQSet.close();
    session.dtCurrentSet.close();
    session.dtUserSet.close();
    Timer1->stop();
    updateInterface();
    // Relaid only after updateInterface has made Panel4 visible again.
    layoutWelcomePanel();
    CenterExamButtons();
}

void TTestForm::Button3Click()
{
    if (examEndConfirmed(this))
        CloseCurrentExam();
}

bool TTestForm::examEndConfirmed(QWidget* over)
{
    // True only for Yes; the box is shown over the given widget.
    return messageBox(MsgKind::Confirmation, QStringLiteral("Are you sure you wish to end this exam?"),
                      MsgButtons::YesNo, over) == MsgButton::Yes;
}

bool TTestForm::CloseQuery()
{
    // Only a running exam asks; in review or with no exam the window closes at once.
    if (session.ExamMode != ExamRunning)
        return true;
    return messageBox(MsgKind::Warning, QStringLiteral("This exam is not completed.\rAre you shure ?"),
                      MsgButtons::OKCancel, this) == MsgButton::OK;
}

void TTestForm::reject()
{
    // Every way of closing the window (close box, File > Exit) comes here.
    bool canClose = false;
    // If CloseQuery throws, canClose stays false and the window stays open.
    runGuarded([&] { canClose = CloseQuery(); });
    if (!canClose)
        return;
    // A failure while closing the exam is reported, and the window still closes.
    runGuarded([&] { CloseCurrentExam(); });
    QDialog::reject();
}

void TTestForm::keyPressEvent(QKeyEvent* event)
{
    // Esc must not end an exam by accident; the window closes only by its close box or File > Exit.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TTestForm::dsCurrentSetDataChange(const QString&)
{
    // No item is drawn with no exam or while a note is open.
    if (session.ExamMode == NoExam || session.noteOpen)
        return;
    if (!session.dtCurrentSet.active() || session.dtCurrentSet.isEmpty())
        return;
    // recNo counts from 1, so item 3 reads answerRecordTexts[2]. The recNo <= size checks keep the
    // index in range and leave the label empty past the end.
    const int recNo = session.dtCurrentSet.recNo();
    // A paused exam hides its item: it is on screen again at the resume.
    if (session.ExamMode == ExamRunning && !session.paused)
        session.itemTraces.show(recNo, steadyNow());
    answerRecordLabel->setText(session.ExamMode == Reviewing && recNo <= int(session.answerRecordTexts.size())
                                   ? session.answerRecordTexts[recNo - 1]
                                   : QString());
    itemTimeLabel->setText(
        session.ExamMode == Reviewing && recNo <= int(session.itemTraces.items().size())
            ? QStringLiteral("Time on this item: %1").arg(durationText(session.itemTraces.items()[recNo - 1].seconds()))
            : QString());
    // In a 20-item set, Previous is off on FirstRecNo and Next is off on item 20.
    PrevButton->setEnabled(recNo != session.FirstRecNo);
    NextButton->setEnabled(recNo != session.ItemCount);
    Label1->setText(QStringLiteral("Item %1 of %2").arg(recNo).arg(session.ItemCount));
    Label2->setText(QStringLiteral("Item ID: %1").arg(session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger()));
    LayoutItem(*this);
    ShowItemState(*this);
    focusFirstAnswer(*this);
}

void TTestForm::FormResize()
{
    // A closed or empty set has no item to lay out, and a hidden welcome panel is not relaid.
    if (session.dtCurrentSet.active() && !session.dtCurrentSet.isEmpty())
        LayoutItem(*this);
    if (Panel4->isVisible()) {
        layoutWelcomePanel();
        CenterExamButtons();
    }
}

void TTestForm::resizeEvent(QResizeEvent* event)
{
    // Base first, so the dialog's layout has resized the panels before the item is laid out again.
    QDialog::resizeEvent(event);
    runGuarded([this] { FormResize(); });
}

void TTestForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The panels get their real sizes only once the window is shown.
    QTimer::singleShot(0, this, guarded([this] { FormResize(); }));
}

void TTestForm::LearnButtonClick()
{
    // During the exam the key shown is recorded along with the answer given at that moment; in
    // review the key is only shown.
    if (session.ExamMode == ExamRunning)
        session.itemTraces.keyShown(session.currentAnswer());
    showKey(*this);
}

void TTestForm::ReviewControls()
{
    // Review shows "Correct" and "Review items" in place of the mark box and the clock, and no
    // Learn Now: all follows from ExamMode.
    updateInterface();
}

void TTestForm::viewAnswers()
{
    // Emitted while ExamMode is still the exam's own mode, before review begins.
    emit answersToBeShown();
    session.ExamMode = Reviewing;
    ReviewControls();
    // Moved after ExamMode is Reviewing, so when dsCurrentSetDataChange runs for the first item it
    // fills in the review labels.
    session.dtCurrentSet.first();
}
