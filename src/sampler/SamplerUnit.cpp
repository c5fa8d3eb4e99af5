/*
 * Runs the sampler window: it builds the menus, tool bar, item tree, four item pages, navigator
 * with Save and Cancel, and status bar, binds the data controls to the data module's source, and
 * handles adding, editing, deleting, saving, importing, exporting and closing. The controls edit
 * the current record of DM->dtUserSet; the data module's state and data handlers write back the
 * captions, panels and Save and Cancel buttons. Add and Edit switch the other commands off, and
 * Save, Cancel, closing and an import switch them on again. prepareToShow must run before each
 * showing, since it fills the section list and opens the table.
 */
#include "sampler/SamplerUnit.h"

#include "platform/DBCheckBox.h"
#include "platform/DBEdit.h"
#include "platform/DBMemo.h"
#include "platform/DBNavigator.h"
#include "platform/DBTreeView.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Handlers.h"
#include "platform/Look.h"
#include "platform/Mnemonics.h"
#include "platform/ShadowLabel.h"
#include "formats/ExportResult.h"
#include "formats/TableExport.h"
#include "sampler/ExportDialog.h"
#include "sampler/ImportDialog.h"
#include "sampler/ItemCheck.h"
#include "sampler/ItemChoices.h"
#include "sampler/KeyLines.h"
#include "sampler/Rep1Unit.h"
#include "sampler/SamplerLook.h"
#include "sampler/SamplerIcons.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/Fields.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr const char* SamplerTitle = "Tessarin Test Sampler";
// Answer rows start at top 32 and are 36 pixels apart, so the sixth row's top is 32 + 5 * 36 =
// 212.
constexpr int AnswerLeft = 44; // the answer fields' left edge in ScrollBox2
constexpr int AnswerGap = 10;  // room left after them, before the scroll box's right edge
constexpr int FirstAnswerTop = 32;
constexpr int AnswerPitch = 36;

// The busy cursor while a file is read or written, taken back however the work ends.
struct WaitCursor {
    // The override cursor is set once and restored once; copying is deleted so one object cannot
    // restore it twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TSamplerForm::TSamplerForm(TDM& dataModule, QWidget* parent)
    : QDialog(parent, Qt::Window), DM(&dataModule), ImageList1(samplerIcons())
{
    setWindowTitle(SamplerTitle);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setMinimumSize(646, 462);
    resize(646, 481);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenus();
    layout->setMenuBar(MainMenu);
    buildToolBar();
    layout->addWidget(ToolBar1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    buildTree();
    Splitter1->addWidget(fcDBTreeView1);
    Splitter1->addWidget(buildRightSide());
    Splitter1->setStretchFactor(1, 1);
    // The tree starts 125 pixels wide and the right side 518; only the right side takes extra
    // width, since it has the stretch factor.
    Splitter1->setSizes({125, 518});
    layout->addWidget(Splitter1, 1);

    buildStatusBar();
    layout->addWidget(StatusBar1);

    bindControls();
    connectHandlers();
    FormCreate();
}

void TSamplerForm::bindControls()
{
    DataSource* source = &DM->dsUserSet;
    fcDBTreeView1->setDataSource(source);
    DBNavigator1->setDataSource(source);
    DBMemo1->setDataSource(source);
    DBMemo1->setDataField(QStringLiteral("Q_Text"));
    DBMemo2->setDataSource(source);
    DBMemo2->setDataField(QStringLiteral("Q_EXPL"));
    // Fields are numbered from one: edit n shows Qn+1 and box n shows An+1, so rows a to f hold
    // Q1..Q6 and A1..A6.
    for (int n = 0; n < 6; ++n) {
        DBEdits[n]->setDataSource(source);
        DBEdits[n]->setDataField(QStringLiteral("Q%1").arg(n + 1));
        DBCheckBoxes[n]->setDataSource(source);
        DBCheckBoxes[n]->setDataField(QStringLiteral("A%1").arg(n + 1));
    }
}

void TSamplerForm::buildMenus()
{
    // Image list indexes 1, 2 and 3 are the plus sheet, the pencil and the cross; index 0 is the
    // tree's item icon.
    AddAct = new QAction(ImageList1[1], QStringLiteral("&Add new item"), this);
    EditAct = new QAction(ImageList1[2], QStringLiteral("&Edit item"), this);
    DelAct = new QAction(ImageList1[3], QStringLiteral("&Delete Item"), this);
    // The tool bar's buttons carry these captions' accelerators, as menus and the pop-up do theirs.
    AddAct->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    EditAct->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
    DelAct->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    // The Alt shortcuts work from the window but are not written beside the items in the tree's
    // pop-up menu.
    for (QAction* action : {AddAct, EditAct, DelAct})
        action->setShortcutVisibleInContextMenu(false);

    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("&File"));
    importAct = file->addAction(QStringLiteral("&Import Questions..."));
    exportAct = file->addAction(QStringLiteral("Ex&port Questions..."));
    file->addSeparator();
    Exit1 = file->addAction(QStringLiteral("E&xit"));
    QMenu* items = MainMenu->addMenu(QStringLiteral("&Items"));
    items->addActions({AddAct, EditAct, DelAct});
    items->addSeparator();
    Emptyquestionset1 = items->addAction(QStringLiteral("E&mpty question set"));
    QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
    About1 = help->addAction(QStringLiteral("A&bout"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addActions({AddAct, EditAct, DelAct});
}

void TSamplerForm::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setAccessibleName(QStringLiteral("Tool bar"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->addActions({AddAct, EditAct, DelAct});
    ToolBar1->addSeparator();
    for (QAction* action : {AddAct, EditAct, DelAct}) {
        // A tool button exists only after its action is on the bar; its accessible name drops the
        // & markers, so "&Add new item" is read as "Add new item".
        QWidget* button = ToolBar1->widgetForAction(action);
        button->setFixedSize(96, 39);
        button->setAccessibleName(withoutMnemonics(action->text()));
    }
}

void TSamplerForm::buildTree()
{
    fcDBTreeView1 = new DBTreeView(this);
    fcDBTreeView1->setAccessibleName(QStringLiteral("Items"));
    fcDBTreeView1->setIndentation(25);
    fcDBTreeView1->setItemIcon(ImageList1[0]);
    fcDBTreeView1->setMinimumWidth(40);
    // The custom policy makes the tree emit customContextMenuRequested, which connectHandlers
    // turns into the pop-up menu.
    fcDBTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
}

QWidget* TSamplerForm::buildRightSide()
{
    auto* right = new QWidget(Splitter1);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QWidget(right);
    fillBackground(Panel1, QColor(128, 128, 128));
    auto* strip = new QHBoxLayout(Panel1);
    strip->setContentsMargins(5, 5, 5, 5);
    fcLabel4 = new ShadowLabel(QString(), Panel1);
    fcLabel4->setTextFormat(Qt::PlainText);
    fcLabel4->setFont(pixelFont(QStringLiteral("Verdana"), 13, true));
    fcLabel4->setTextColor(QColor(0, 255, 255));
    fcLabel4->setShadow(1, Qt::black);
    fcLabel4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    strip->addWidget(fcLabel4, 1);
    column->addWidget(Panel1);

    PageControl1 = new QTabWidget(right);
    PageControl1->setAccessibleName(QStringLiteral("Item pages"));
    buildQuestionPage();
    buildTypePage();
    buildAnswerPage();
    buildExplanationPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("Test question"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Type, Section"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Responce choices"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Explanation"));
    // Resizes of the page control reach eventFilter, which widens the answer fields.
    PageControl1->installEventFilter(this);
    column->addWidget(PageControl1, 1);

    column->addWidget(buildBottomStrip(right));
    return right;
}

void TSamplerForm::buildQuestionPage()
{
    TabSheet1 = new QWidget(PageControl1);
    auto* page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(20, 8, 20, 20);
    Label1 = newPrompt(QStringLiteral("Enter the question text in the box bellow."), TabSheet1);
    DBMemo1 = new DBMemo(TabSheet1);
    DBMemo1->setAccessibleName(QStringLiteral("Question text"));
    DBMemo1->setFont(promptFont());
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    exhibitRow = new QWidget(TabSheet1);
    auto* row = new QHBoxLayout(exhibitRow);
    row->setContentsMargins(0, 6, 0, 0);
    QLabel* exhibitLabel = newPrompt(QStringLiteral("Exhibits:"), exhibitRow);
    exhibitNames = new QLineEdit(exhibitRow);
    exhibitNames->setReadOnly(true);
    exhibitNames->setAccessibleName(QStringLiteral("Exhibits"));
    exhibitLabel->setBuddy(exhibitNames);
    row->addWidget(exhibitLabel);
    row->addWidget(exhibitNames, 1);
    exhibitRow->hide();
    page->addWidget(Label1);
    page->addWidget(DBMemo1, 1);
    page->addWidget(exhibitRow);
}

void TSamplerForm::buildTypePage()
{
    TabSheet2 = new QWidget(PageControl1);
    Label2 = newPrompt(QStringLiteral("Select item type:"), TabSheet2);
    // This page places its controls by coordinates, with no layout.
    Label2->move(88, 16);
    ComboBox1 = new QComboBox(TabSheet2);
    ComboBox1->setAccessibleName(QStringLiteral("Item type"));
    ComboBox1->setFont(promptFont());
    ComboBox1->setEditable(true);
    // Typed text never becomes a new entry; shownType matches it against the choices through
    // typeForText.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(typeChoices());
    ComboBox1->setGeometry(88, 36, 189, ComboBox1->sizeHint().height());
    Label2->setBuddy(ComboBox1);

    Label3 = newPrompt(QStringLiteral("Select item section:"), TabSheet2);
    Label3->move(92, 76);
    ListBox1 = new QListWidget(TabSheet2);
    ListBox1->setAccessibleName(QStringLiteral("Item section"));
    ListBox1->setFont(promptFont());
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setStyleSheet(QStringLiteral("QListWidget::item { height: 16px; }"));
    ListBox1->setGeometry(88, 94, 301, 153);
    Label3->setBuddy(ListBox1);
    TabSheet2->installEventFilter(this);
}

void TSamplerForm::buildAnswerPage()
{
    TabSheet3 = new QWidget(PageControl1);
    auto* page = new QVBoxLayout(TabSheet3);
    page->setContentsMargins(0, 0, 0, 0);
    ScrollBox2 = new QScrollArea(TabSheet3);
    ScrollBox2->setAccessibleName(QStringLiteral("Responce choices"));
    ScrollBox2->setWidgetResizable(true);
    auto* content = new QWidget(ScrollBox2);
    // The content is at least 212 + 24 + 8 = 244 pixels high, room for the last row and a margin,
    // and 44 + 100 = 144 wide, so the scroll box scrolls rather than crush the rows.
    const int lastTop = FirstAnswerTop + 5 * AnswerPitch;
    content->setMinimumSize(AnswerLeft + 100, lastTop + 24 + 8);

    Label4 = newPrompt(QStringLiteral("Enter the responce choices and mark the correct choice(s)."), content);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The layout holds only the prompt at the top; the answer rows are placed by coordinates over
    // the same content widget.
    auto* prompt = new QVBoxLayout(content);
    prompt->setContentsMargins(0, 8, 0, 0);
    prompt->addWidget(Label4);
    prompt->addStretch(1);

    for (int n = 0; n < 6; ++n) {
        const QChar letter('a' + n);
        const int top = FirstAnswerTop + n * AnswerPitch;
        DBEdits[n] = new DBEdit(content);
        DBEdits[n]->setAccessibleName(QStringLiteral("Responce %1").arg(letter));
        DBEdits[n]->setFont(promptFont());
        DBEdits[n]->setGeometry(AnswerLeft, top, 400, 24);
        DBCheckBoxes[n] = new DBCheckBox(QStringLiteral("%1.").arg(letter), content);
        DBCheckBoxes[n]->setAccessibleName(QStringLiteral("%1. correct").arg(letter));
        DBCheckBoxes[n]->setFont(promptFont());
        // The box sits at x 12 with width 32, filling the room up to the answer's left edge at 44.
        DBCheckBoxes[n]->setGeometry(12, top + 4, AnswerLeft - 12, 17);
        // Box and caption fit the 32 pixels before the answer field.
        DBCheckBoxes[n]->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
    }
    // Each row is the check box and then its answer, for Tab as for the eye.
    for (int n = 0; n < 6; ++n) {
        // The chain runs a's box, a's field, b's box, and so on to f's field; only five links to a
        // next box are made, since f has none.
        QWidget::setTabOrder(DBCheckBoxes[n], DBEdits[n]);
        if (n < 5)
            QWidget::setTabOrder(DBEdits[n], DBCheckBoxes[n + 1]);
    }
    ScrollBox2->setWidget(content);
    ScrollBox2->installEventFilter(this);
    page->addWidget(ScrollBox2);
    // The key panel shares the page with the choice rows; showKindControls shows one and hides the
    // other.
    buildKeyPanel(TabSheet3);
    page->addWidget(keyPanel);
}

void TSamplerForm::buildExplanationPage()
{
    TabSheet4 = new QWidget(PageControl1);
    auto* page = new QVBoxLayout(TabSheet4);
    page->setContentsMargins(20, 8, 20, 20);
    Label5 = newPrompt(QStringLiteral("Enter the explanation text."), TabSheet4);
    DBMemo2 = new DBMemo(TabSheet4);
    DBMemo2->setAccessibleName(QStringLiteral("Explanation text"));
    DBMemo2->setFont(promptFont());
    DBMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(Label5);
    page->addWidget(DBMemo2, 1);
}

QWidget* TSamplerForm::buildBottomStrip(QWidget* parent)
{
    Panel2 = new QWidget(parent);
    Panel2->setFixedHeight(38);
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(4, 4, 6, 4);
    DBNavigator1 = new DBNavigator(Panel2);
    DBNavigator1->setFixedSize(152, 28);
    row->addWidget(DBNavigator1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("Save"), Panel2);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), Panel2);
    for (QPushButton* button : {BitBtn1, BitBtn2}) {
        button->setFixedSize(85, 29);
        row->addWidget(button, 0, Qt::AlignBottom);
    }
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Enter saves; Esc cancels (see keyPressEvent).
    BitBtn1->setDefault(true);
    BitBtn2->setAutoDefault(false);
    return Panel2;
}

void TSamplerForm::buildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    // Panel 0 shows the item id, 1 the item count, 2 the table's state and 3 whether the item was
    // modified, saved, imported or exported.
    const int widths[] = {70, 80, 100, 100};
    for (int i = 0; i < 4; ++i) {
        Panels[i] = new QLabel(StatusBar1);
        Panels[i]->setTextFormat(Qt::PlainText);
        Panels[i]->setFixedWidth(widths[i]);
        Panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(Panels[i]);
    }
}

void TSamplerForm::setPanelText(int panel, const QString& text)
{
    // panel must be 0 to 3, the four labels built in buildStatusBar.
    Panels[panel]->setText(text);
}

void TSamplerForm::showExhibitNames(const QString& names)
{
    exhibitNames->setText(names);
    // The cursor goes back to the start so the first names show when they are wider than the
    // field.
    exhibitNames->setCursorPosition(0);
    exhibitRow->setVisible(!names.isEmpty());
}

QString TSamplerForm::panelText(int panel) const
{
    return Panels[panel]->text();
}

void TSamplerForm::connectHandlers()
{
    connect(AddAct, &QAction::triggered, this, guarded([this] { AddActExecute(); }));
    connect(EditAct, &QAction::triggered, this, guarded([this] { EditActExecute(); }));
    connect(DelAct, &QAction::triggered, this, guarded([this] { DelActExecute(); }));
    connect(Emptyquestionset1, &QAction::triggered, this, guarded([this] { Emptyquestionset1Click(); }));
    connect(Exit1, &QAction::triggered, this, guarded([this] { Exit1Click(); }));
    connect(importAct, &QAction::triggered, this, guarded([this] { importQuestions(); }));
    connect(exportAct, &QAction::triggered, this, guarded([this] { exportQuestions(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(fcDBTreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(fcDBTreeView1->viewport()->mapToGlobal(at)); });

    // A choice by mouse, by key or by typing puts the item into edit; the data module's own
    // selections come with signals blocked.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, guarded([this] { ComboBox1Change(); }));
    // Choosing from the list and typing both reach ComboBox1Change; a second call for one choice
    // changes nothing, since edit is started only from Browse.
    connect(ComboBox1, &QComboBox::editTextChanged, this, guarded([this] { ComboBox1Change(); }));
    connect(ListBox1, &QListWidget::currentRowChanged, this, guarded([this] { ListBox1Click(); }));
    // itemClicked covers a click on the row that is already current, which changes no row and so
    // sends no currentRowChanged.
    connect(ListBox1, &QListWidget::itemClicked, this, guarded([this] { ListBox1Click(); }));

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Only a move of focus from outside the type page to a widget on it counts; moves between
        // the page's own controls do not re-run TabSheet2Enter.
        const bool entered = now && TabSheet2->isAncestorOf(now) && !(old && TabSheet2->isAncestorOf(old));
        if (entered)
            runGuarded([this] { TabSheet2Enter(); });
    });
}

bool TSamplerForm::eventFilter(QObject* watched, QEvent* event)
{
    // The answer fields follow the page control's size; the scroll box is watched as well, since a
    // page that was hidden during a resize takes its size only when it is shown.
    if (event->type() == QEvent::Resize && (watched == PageControl1 || watched == ScrollBox2))
        runGuarded([this] { PageControl1Resize(); });
    // The event is passed on after the resize work, never swallowed.
    return QDialog::eventFilter(watched, event);
}

// ---- handlers

void TSamplerForm::prepareToShow()
{
    ListBox1->clear();
    // The sections are reloaded before the table opens, so the data handler can select the current
    // item's row in the new list.
    ListBox1->addItems(currentSections());
    // The program's own exam takes the user's questions beside its bank; an exam of the user's own is
    // edited itself.
    DM->editQuestionsOf(currentExam());
    setWindowTitle(currentExam().shipped
                       ? SamplerTitle
                       : QStringLiteral("%1 - %2").arg(QLatin1String(SamplerTitle), currentExam().definition.title));
    // Opening the table fires the data module's handlers, which fill the captions, panels and
    // controls for the first record.
    DM->dtUserSet.open();
    PageControl1->setCurrentWidget(TabSheet1);
}

void TSamplerForm::FormCreate()
{
    // The type combo starts on a single-answer choice item, with its signals blocked by
    // selectType.
    selectType(typeChoiceFor(ItemKind::Choice, false));
}

// Save and Cancel are left out: the data module's state handler switches them.
void TSamplerForm::EnableActions(bool enable)
{
    AddAct->setEnabled(enable);
    EditAct->setEnabled(enable);
    DelAct->setEnabled(enable);
    importAct->setEnabled(enable);
    exportAct->setEnabled(enable);
    fcDBTreeView1->setEnabled(enable);
    DBNavigator1->setEnabled(enable);
}

void TSamplerForm::AddActExecute()
{
    PageControl1->setCurrentWidget(TabSheet1);
    DBMemo1->setFocus();
    EnableActions(false);
    // The insert fires the state handler for Insert, which selects a section if none is chosen and
    // presets the new record.
    DM->dtUserSet.insert();
}

void TSamplerForm::EditActExecute()
{
    EnableActions(false);
    DM->dtUserSet.edit();
}

void TSamplerForm::DelActExecute()
{
    if (messageBox(MsgKind::Confirmation, QStringLiteral("Are you sure to delete this item?"), MsgButtons::OKCancel,
                   this, QStringLiteral("Confirm")) != MsgButton::OK)
        return;
    // In the program's own set the record is deleted in the table; an exam of the user's own goes
    // through the data module, which rewrites its files and renumbers the ids.
    if (currentExam().shipped)
        DM->dtUserSet.deleteRecord();
    else
        DM->deleteExamQuestion();
}

void TSamplerForm::Emptyquestionset1Click()
{
    if (!currentExam().shipped) {
        messageBox(MsgKind::Information,
                   QStringLiteral("An exam keeps its questions: to be rid of the whole exam, remove it in the Exam "
                                  "Library."),
                   MsgButtons::OK, this);
        return;
    }
    if (messageBox(MsgKind::Warning,
                   QStringLiteral("This action will erase all items in this question set!\rAre you sure?"),
                   MsgButtons::OKCancel, this, QStringLiteral("Warning")) != MsgButton::OK)
        return;
    Table& table = DM->dtUserSet;
    // Whether an edit was open is taken before cancel() returns the table to Browse.
    const bool wasEditing = table.state() == TableState::Edit || table.state() == TableState::Insert;
    // Closing drops the item being edited or added: it is cancelled, never stored.
    if (table.active())
        table.cancel();
    table.close();
    // Commands that Add or Edit switched off come back on, as after Cancel.
    if (wasEditing)
        EnableActions(true);
    // The table is reopened for exclusive use before it is emptied; exportQuestions later releases
    // this lock before exporting.
    table.setExclusive(true);
    table.open();
    table.emptyTable();
}

void TSamplerForm::presetNewItem()
{
    Table& table = DM->dtUserSet;
    // Q_TYPE starts from what the type combo shows, so a multiple-answer type gives a
    // multiple-answer record.
    table.fieldByName(QStringLiteral("Q_TYPE")).setAsBoolean(shownType().multiple);
    if (!currentExam().shipped)
        table.fieldByName(QStringLiteral("Q_EXAM_N"))
            .setAsInteger(practiceExamForNewItem(table.stringsOf(QStringLiteral("Q_EXAM_N")),
                                                 int(currentExam().definition.practiceExams.size())));
    // A new item of another kind starts with no key.
    const QSignalBlocker blockLines(keyEdit);
    const QSignalBlocker blockCase(caseBox);
    keyEdit->clear();
    caseBox->setChecked(false);
    // No row selected gives no section, and Q_SECT is left as the new record has it.
    if (const std::optional<int> section = sectionForRow(selectedSection()))
        table.fieldByName(QStringLiteral("Q_SECT")).setAsInteger(*section);
}

void TSamplerForm::BitBtn1Click()
{
    Table& table = DM->dtUserSet;
    // The section is checked first: without one nothing else is judged or saved.
    const std::optional<int> section = sectionForRow(selectedSection());
    if (!section) {
        // Only an item whose stored section is not one of the six gets here.
        PageControl1->setCurrentWidget(TabSheet2);
        ListBox1->setFocus();
        messageBox(MsgKind::Warning,
                   QStringLiteral("Select the item's section on the page \"Type, Section\" before saving."),
                   MsgButtons::OK, this);
        return;
    }
    // The controls show the item as it will be stored.
    const ItemType type = shownType();
    QString problem;
    if (type.kind == ItemKind::Choice) {
        std::array<QString, 6> answers;
        std::array<bool, 6> keys{};
        for (int n = 0; n < 6; ++n) {
            answers[n] = DBEdits[n]->text();
            keys[n] = DBCheckBoxes[n]->isChecked();
        }
        // A choice item is judged on its six answer texts and which of them are ticked as correct,
        // for single or multiple answers as the type says.
        problem = answerProblem(type.multiple, answers, keys);
    } else {
        const KeyLinesReading reading = keyFromLines(type.kind, keyEdit->toPlainText(), caseBox->isChecked());
        if (!reading.key) {
            PageControl1->setCurrentWidget(TabSheet3);
            keyEdit->setFocus();
            messageBox(
                MsgKind::Warning,
                QStringLiteral("The item's key cannot be read: %1.\rCorrect it before saving.").arg(reading.problem),
                MsgButtons::OK, this);
            return;
        }
        // A readable key can still be flawed; its problem text is prefixed so the warning reads
        // "not a sound question: its key ...".
        if (const QString keyIssue = keyProblem(*reading.key); !keyIssue.isEmpty())
            problem = QStringLiteral("its key ") + keyIssue;
    }
    // A problem only warns: Yes saves the item anyway, No keeps it open for editing. An unreadable
    // key or a missing section stops the save outright.
    if (!problem.isEmpty() &&
        messageBox(MsgKind::Warning,
                   QStringLiteral("This item is not a sound question: %1.\rSave anyway?").arg(problem),
                   MsgButtons::YesNo, this) != MsgButton::Yes)
        return;
    table.fieldByName(QStringLiteral("Q_TYPE")).setAsBoolean(type.multiple);
    table.fieldByName(QStringLiteral("Q_SECT")).setAsInteger(*section);
    // The post runs the before-post hook, which writes the kind fields and may throw; then the
    // lines below are skipped and the commands stay off with the item still open.
    table.post();
    setPanelText(3, QStringLiteral(" Saved"));
    EnableActions(true);
}

void TSamplerForm::BitBtn2Click()
{
    // The commands come back first; the cancel then fires the state handler for Browse, which
    // switches Save and Cancel off.
    EnableActions(true);
    DM->dtUserSet.cancel();
    setPanelText(3, QString());
}

void TSamplerForm::Exit1Click()
{
    // Closing goes through reject(), so File > Exit asks for confirmation as the close box does.
    close();
}

namespace {

// The file read for the import as the user chose, with progress over parent; none when cancelled.
std::optional<ImportSource> readImportSource(const QString& path, const ReadingChoices& reading, QWidget* parent)
{
    const WaitCursor wait;
    // A reading that takes more than a moment (many questions, large pictures) shows how far it
    // is and can be cancelled.
    QProgressDialog progress(QStringLiteral("Reading %1...").arg(QFileInfo(path).fileName()), QStringLiteral("Cancel"),
                             0, 0, parent);
    progress.setWindowTitle(QStringLiteral("Import Questions"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.reset();
    QElapsedTimer since;
    since.start();
    qint64 lastEvents = 0;
    return readImportFile(
        path,
        [&](int taken) {
            // The callback does its work at most every 100 ms and shows the dialog only once 500
            // ms have passed: a call at 120 ms updates the label unseen, one at 520 ms shows it.
            // Returning false after Cancel stops the reading.
            if (since.elapsed() - lastEvents < 100)
                return true;
            lastEvents = since.elapsed();
            if (!progress.isVisible() && lastEvents >= 500)
                progress.show();
            progress.setLabelText(
                QStringLiteral("Reading %1: %2 questions taken...").arg(QFileInfo(path).fileName()).arg(taken));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        },
        reading);
}

} // namespace

void TSamplerForm::importQuestions()
{
    const QString path = openFileDialog(importFileFilter(), this);
    if (path.isEmpty())
        return;
    Table& table = DM->dtUserSet;
    ReadingChoices reading;
    std::optional<ImportSource> source;
    std::unique_ptr<ImportDialog> dialog;
    // Read again for as long as the user has it read otherwise: in another encoding, or by its columns.
    do {
        if (dialog)
            reading = dialog->readingChoices();
        source = readImportSource(path, reading, this);
        if (!source) {
            messageBox(MsgKind::Information, QStringLiteral("The reading was cancelled: nothing was imported."),
                       MsgButtons::OK, this);
            return;
        }
        // A new dialog is built for each reading, with the fresh source and the set's current item
        // count.
        dialog = std::make_unique<ImportDialog>(*source, table.recordCount(), reading, this);
        if (showModal(dialog.get()) != ModalResult::OK)
            return;
    } while (dialog->readAgain());
    // Importing as a new exam does not depend on which exam is open, so it is taken before the
    // check below.
    if (dialog->choice().newExam) {
        importAsNewExam(*source, *dialog->choice().newExam);
        return;
    }
    // An exam of the user's own keeps its pictures inside its file and its sections of its own; the
    // questions of a file are added to the program's exam's set, or made an exam of their own.
    if (!currentExam().shipped) {
        messageBox(MsgKind::Information,
                   QStringLiteral("Nothing was imported: questions from a file are added to your questions for "
                                  "TSA-410, or imported as a new exam. Open TSA-410 in the Exam Library to add them "
                                  "there."),
                   MsgButtons::OK, this);
        return;
    }
    const int questions = source->result.taken();
    QProgressDialog progress(QStringLiteral("Importing %1...").arg(countOf(questions, QStringLiteral("question"))),
                             QStringLiteral("Cancel"), 0, questions, this);
    progress.setWindowTitle(QStringLiteral("Import Questions"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Pictures of imported questions go into the picture folder beside the set's table file.
    const QString pictures = QFileInfo(table.tableName()).absoluteDir().filePath(PictureFolderName);
    const std::optional<int> stored =
        storeImported(table, *source, dialog->choice(), pictures, [&progress](int done, int) {
            progress.setValue(done);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    // No count means the storing was cancelled; the message tells the user the set was left as it
    // was.
    if (!stored) {
        setPanelText(3, QString());
        restoreCommands();
        messageBox(MsgKind::Information, QStringLiteral("The import was cancelled: your questions are as they were."),
                   MsgButtons::OK, this);
        return;
    }
    setPanelText(3, QStringLiteral(" Imported"));
    restoreCommands();
    messageBox(MsgKind::Information,
               QStringLiteral("%1 %2 imported.")
                   .arg(countOf(*stored, QStringLiteral("question")), *stored == 1 ? "was" : "were"),
               MsgButtons::OK, this);
}

void TSamplerForm::importAsNewExam(const ImportSource& source, const NewExamChoice& exam)
{
    // mkpath also succeeds when the folder is already there; only a failure to make it throws.
    if (!QDir().mkpath(examsFolder()))
        throw VeldraError(QStringLiteral("The folder \"%1\" for your exams cannot be made.").arg(examsFolder()));
    const QString path = newExamFile(examsFolder(), exam.title);
    storeAsNewExam(path, source, exam, *DM->dtUserSet.session());
    messageBox(MsgKind::Information,
               QStringLiteral("%1 %2 imported as the exam \"%3\".")
                   .arg(countOf(source.result.taken(), QStringLiteral("question")),
                        source.result.taken() == 1 ? "was" : "were", exam.title),
               MsgButtons::OK, this);
    // The new exam's file path is passed on to whatever listens for examImported.
    emit examImported(path);
}

void TSamplerForm::restoreCommands()
{
    // Edit and Delete follow the set's being empty, as after a Save.
    EnableActions(true);
    // The data handler is run with no field name to show the current record again and switch Edit
    // and Delete off if the set is empty.
    DM->dsUserSetDataChange(QString());
}

void TSamplerForm::exportQuestions()
{
    if (!currentExam().shipped) {
        messageBox(MsgKind::Information,
                   QStringLiteral("An exam of your own is its file, with its sections and pictures: \"Show File\" in "
                                  "the Exam Library shows it, to be copied as it is."),
                   MsgButtons::OK, this);
        return;
    }
    Table& table = DM->dtUserSet;
    // The dialog is given the current question's text only when the table is open and on a record.
    const bool onItem = table.active() && !table.eof();
    ExportDialog dialog(table.recordCount(),
                        onItem ? table.fieldByName(QStringLiteral("Q_TEXT")).asString() : QString(), this);
    if (showModal(&dialog) != ModalResult::OK)
        return;
    const QString format = dialog.format();
    const QString output =
        withFormatExtension(saveFileDialog(exportFormatFilter(format), exportFileName(format), this), format);
    if (output.isEmpty())
        return;
    // The current id is taken before any reopening, so the table can return to the same item
    // afterwards.
    const qint64 current = table.fieldByName(QStringLiteral("Q_ID")).asInteger();
    std::optional<qint64> only;
    if (dialog.selectedOnly())
        only = current;
    // The export reads the set through a connection of its own: a set held for exclusive use since
    // it was emptied lets go of its lock first, and stays on the item shown.
    if (table.exclusive()) {
        table.close();
        table.setExclusive(false);
        table.open();
        table.findKey(current);
    }
    TableExportOutcome outcome;
    {
        const WaitCursor wait;
        // The export asks through this callback before replacing a file it did not write itself;
        // Yes replaces it, No keeps it.
        outcome = exportTable(format, table.tableName(), output, *table.session(), only, [this](const QString& path) {
            return messageBox(MsgKind::Confirmation,
                              QStringLiteral("The file \"%1\" is there already, and this export did not write it.\r"
                                             "Replace it?")
                                  .arg(path),
                              MsgButtons::YesNo, this) == MsgButton::Yes;
        });
    }
    // Any problem throws, so the status panel is not set to Exported and no report is shown.
    if (!outcome.problems.isEmpty())
        throw VeldraError(QStringLiteral("The questions were not exported: %1").arg(outcome.problems.join('\r')));
    setPanelText(3, QStringLiteral(" Exported"));
    messageBox(MsgKind::Information, outcome.report.join('\r'), MsgButtons::OK, this);
}

void TSamplerForm::ComboBox1Change()
{
    if (DM->dtUserSet.state() == TableState::Browse)
        DM->dsUserSet.edit();
    // The key panel or choice rows follow the combo as soon as its text changes; text that matches
    // no choice shows the stored kind again.
    showKindControls(shownType().kind);
}

void TSamplerForm::ListBox1Click()
{
    if (DM->dtUserSet.state() == TableState::Browse)
        DM->dsUserSet.edit();
}

void TSamplerForm::TabSheet2Enter()
{
    ListBox1->setFocus();
}

void TSamplerForm::PageControl1Resize()
{
    for (DBEdit* edit : DBEdits)
        edit->resize(ScrollBox2->width() - edit->x() - AnswerGap, edit->height());
}

bool TSamplerForm::FormCloseQuery()
{
    return messageBox(MsgKind::Confirmation, QStringLiteral("Are you sure to exit?"), MsgButtons::OKCancel, this,
                      QStringLiteral("Confirm")) == MsgButton::OK;
}

void TSamplerForm::FormClose()
{
    // An item still being edited or added is dropped, never stored; the commands that its edit
    // switched off are on again for the next opening, as after Cancel.
    Table& table = DM->dtUserSet;
    if (table.state() == TableState::Edit || table.state() == TableState::Insert) {
        // The open edit is cancelled before close(), and the commands that Add or Edit switched
        // off come back on.
        table.cancel();
        EnableActions(true);
    }
    table.close();
}

int TSamplerForm::selectedSection() const
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // No selection gives -1, which sectionForRow turns into no section.
    return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

void TSamplerForm::selectSection(int row)
{
    // Signals are blocked so that selecting a row from the data module does not start an edit
    // through ListBox1Click.
    const QSignalBlocker block(ListBox1);
    if (row < 0) {
        ListBox1->clearSelection();
        // Both the selection and the current row are cleared, so a later keypress does not start
        // from a stale row.
        ListBox1->setCurrentRow(-1);
    } else {
        ListBox1->setCurrentRow(row);
    }
}

void TSamplerForm::selectType(int index)
{
    const QSignalBlocker block(ComboBox1);
    ComboBox1->setCurrentIndex(index);
    // The edit text is set as well, since after typing it can differ from the text of the current
    // index.
    ComboBox1->setEditText(ComboBox1->itemText(index));
}

void TSamplerForm::reject()
{
    // Every way of closing the window (close box, File > Exit) asks first.
    bool canClose = false;
    // canClose stays false if the question throws, so the window stays open.
    runGuarded([&] { canClose = FormCloseQuery(); });
    if (!canClose)
        return;
    runGuarded([this] { FormClose(); });
    // The dialog is closed only after FormClose has cancelled any edit and closed the table.
    QDialog::reject();
}

void TSamplerForm::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button's key, and does nothing while there is nothing to cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Cancel is enabled only while an item is being edited or added, so Esc does nothing while
        // browsing.
        if (BitBtn2->isEnabled())
            BitBtn2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
