#pragma once

#include "sampler/ItemChoices.h"
#include "sampler/QuestionImport.h"

#include <QDialog>
#include <QIcon>

#include <array>

class DBCheckBox;
class DBEdit;
class DBMemo;
class DBNavigator;
class DBTreeView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class ShadowLabel;
class TDM;

// The test sampler, where the user writes, changes and deletes their own questions. It owns no
// table: every editing control is bound to the data module's dsUserSet, whose handlers keep the
// header, status bar, Save and Cancel, type box and section list in step with the table.
class TSamplerForm : public QDialog {
    Q_OBJECT

public:
    explicit TSamplerForm(TDM& dataModule, QWidget* parent = nullptr);

    TDM* const DM; // the data module whose table the window edits

    std::array<QIcon, 4> ImageList1; // item, add, edit, delete

    // ---- menus, actions, tool bar
    QMenuBar* MainMenu = nullptr;
    QAction* Exit1 = nullptr;
    QAction* importAct = nullptr; // File > "&Import Questions..."
    QAction* exportAct = nullptr; // File > "Ex&port Questions..."
    QAction* AddAct = nullptr;
    QAction* EditAct = nullptr;
    QAction* DelAct = nullptr;
    QAction* Emptyquestionset1 = nullptr;
    QAction* About1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // ---- left: the items, and the splitter
    DBTreeView* fcDBTreeView1 = nullptr;
    QSplitter* Splitter1 = nullptr;

    // ---- right: header strip, pages, bottom strip
    QWidget* Panel1 = nullptr; // the gray strip around the header
    ShadowLabel* fcLabel4 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // "Test question"
    QWidget* TabSheet2 = nullptr;  // "Type, Section"
    QWidget* TabSheet3 = nullptr;  // "Responce choices"
    QWidget* TabSheet4 = nullptr;  // "Explanation"
    QLabel* Label1 = nullptr;      // the question prompt
    DBMemo* DBMemo1 = nullptr;     // Q_Text
    QWidget* exhibitRow = nullptr; // shown for an item with exhibits only
    QLineEdit* exhibitNames = nullptr;
    QLabel* Label2 = nullptr; // "Select item type:"
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label3 = nullptr; // "Select item section:"
    QListWidget* ListBox1 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    QLabel* Label4 = nullptr;                  // the answers prompt
    std::array<DBEdit*, 6> DBEdits{};          // DBEdit2 .. DBEdit7: Q1 .. Q6
    std::array<DBCheckBox*, 6> DBCheckBoxes{}; // DBCheckBox1 .. DBCheckBox6: A1 .. A6
    // In place of the answers for an item of another kind: its key as lines (KeyLines.h).
    QWidget* keyPanel = nullptr;
    QLabel* keyPrompt = nullptr;
    QPlainTextEdit* keyEdit = nullptr;
    QCheckBox* caseBox = nullptr; // short answer: "Case counts"
    QLabel* Label5 = nullptr;     // the explanation prompt
    DBMemo* DBMemo2 = nullptr;    // Q_EXPL
    QWidget* Panel2 = nullptr;    // the bottom strip
    DBNavigator* DBNavigator1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Save"
    QPushButton* BitBtn2 = nullptr; // "Cancel"

    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 4> Panels{}; // the status bar's four panels, 0 to 3

    void setPanelText(int panel, const QString& text);
    // The exhibit names of the item shown, read-only; the row is hidden when there are none.
    void showExhibitNames(const QString& names);
    QString panelText(int panel) const;

    // What the start window's "Test &Sampler" does before it shows the window: the six sections
    // listed afresh, the user set opened (its first item shown), the question page in front.
    void prepareToShow();

    // ---- handlers
    void FormCreate();
    void EnableActions(bool enable);
    void AddActExecute();
    void EditActExecute();
    void DelActExecute();
    void Emptyquestionset1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void Exit1Click();
    // Reads a question file, shows what it holds in "Import Questions" and stores it once confirmed.
    void importQuestions();
    // Writes all items, or the one shown, in a format the user picks.
    void exportQuestions();
    void ComboBox1Change();
    void ListBox1Click();
    void TabSheet2Enter();
    void PageControl1Resize();
    bool FormCloseQuery();
    void FormClose();

    // A new item holds the type and section shown when it is started, so that it has them also
    // when it is stored by moving on instead of by Save.
    void presetNewItem();

    // The section list's selected position, -1 when none is selected.
    int selectedSection() const;
    void selectSection(int row);
    // Shows one of the type box's entries, replacing any text typed into it.
    void selectType(int index);
    // The type the item will be stored with: the type box's, or the stored one while the box holds
    // a text of no type.
    ItemType shownType() const;
    // The kind and key of the item shown, in the type box and the key lines.
    void showStoredKind();
    // Writes the kind and key the window shows into the record being stored; an item of another
    // kind than choice keeps no answers of a choice item. Throws when the key lines make no key.
    void writeKind();

signals:
    // A file was imported as a new exam, written to this exam file: it is to be played from now on.
    void examImported(const QString& path);

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreCommands();
    void importAsNewExam(const ImportSource& source, const NewExamChoice& exam);
    void buildMenus();
    void buildToolBar();
    void buildTree();
    QWidget* buildRightSide();
    void buildQuestionPage();
    void buildTypePage();
    void buildAnswerPage();
    void buildExplanationPage();
    QWidget* buildBottomStrip(QWidget* parent);
    void buildStatusBar();
    void buildKeyPanel(QWidget* content);
    // The answer page shows the six answers for a choice item, the key lines for any other.
    void showKindControls(ItemKind kind);
    void KeyChange();
    void bindControls();
    void connectHandlers();
};
