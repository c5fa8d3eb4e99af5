/*
 * Drives the sampler window through the whole program, as a user would: by clicks, keys and its
 * actions. Each test checks three things: the state of windows().DM->dtUserSet, what the window
 * shows, and what is stored in veldrusr.DAT, read through a separate Table. SamplerUnderTest first
 * writes an optional set of items, then opens the sampler from the main window's button. Message
 * boxes and modal dialogs are scripted through ProgramUnderTest: each message text lands in
 * messages, and queued answers decide the replies. Some tests call plain functions directly, such
 * as typeForText, sectionRowFor, itemProblem and answerProblem.
 */
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "platform/DBCheckBox.h"
#include "platform/DBEdit.h"
#include "platform/DBMemo.h"
#include "platform/DBNavigator.h"
#include "platform/DBTreeView.h"
#include "platform/ShadowLabel.h"
#include "platform/ShapeButton.h"
#include "sampler/ItemCheck.h"
#include "sampler/ItemChoices.h"
#include "sampler/Rep1Unit.h"
#include "sampler/SamplerUnit.h"
#include "shell/AboutUnit.h"
#include "shell/MainUnit.h"
#include "store/FieldRules.h"
#include "store/Fields.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Three items of the user set: ids 3, 7 and 12 (with gaps, as deleting leaves them).
std::vector<TestQuestion> threeItems()
{
    // The items get sections 2, 3 and 4, and only the second allows several answers. Key "B" marks
    // each item's second answer as correct, which is why the second check box shows ticked on
    // opening.
    std::vector<TestQuestion> qs(3);
    const int ids[] = {3, 7, 12};
    for (int i = 0; i < 3; ++i) {
        qs[i].id = ids[i];
        qs[i].section = 2 + i;
        qs[i].multiple = i == 1;
        qs[i].text = QString("question %1").arg(ids[i]);
        qs[i].answers = QStringList{"one", "two", "three"};
        qs[i].key = "B";
    }
    return qs;
}

// The program with the sampler opened from the start window, as its button does it, and then shown
// (not modally) so that keys and focus reach it.
struct SamplerUnderTest {
    // The user set is written only when items are given; an empty vector leaves the folder as the
    // program finds it.
    explicit SamplerUnderTest(const std::vector<TestQuestion>& mine = {})
    {
        // Written before the sampler opens, so the sampler loads these items when it starts.
        if (!mine.empty())
            program.folder.writeUserSet(mine);
        windows().MainForm->show();
        // Clicking the button replaces the main window with the sampler: openingOnAnEmptySet
        // checks that the main window is hidden afterwards.
        windows().MainForm->SamplerBtn->click();
        windows().SamplerForm->show();
        windows().SamplerForm->activateWindow();
        // Lets the show and the activation take effect before a test sends keys or reads focus.
        QApplication::processEvents();
    }

    // The header shows "Item ID: n" while browsing, "Add new item" or "Edit Item" while editing,
    // and a fixed text for an empty set.
    QString header() const { return windows().SamplerForm->fcLabel4->text(); }
    // Status panels in order: current item, item count, editing state, and save status ("
    // Modified", " Saved" or empty).
    QStringList panels() const
    {
        QStringList texts;
        for (int i = 0; i < 4; ++i)
            texts << windows().SamplerForm->panelText(i);
        return texts;
    }
    QStringList treeLabels() const
    {
        QStringList labels;
        for (int i = 0; i < windows().SamplerForm->fcDBTreeView1->topLevelItemCount(); ++i)
            labels << windows().SamplerForm->fcDBTreeView1->topLevelItem(i)->text(0);
        return labels;
    }
    // True only if Add, the tree and the navigator are all enabled. Add and Edit turn them off,
    // while typing into a field leaves them on.
    bool commandsEnabled() const
    {
        return windows().SamplerForm->AddAct->isEnabled() && windows().SamplerForm->fcDBTreeView1->isEnabled() &&
               windows().SamplerForm->DBNavigator1->isEnabled();
    }
    // A fresh look at what is stored, through a table of its own.
    static std::vector<std::map<QString, QString>> stored()
    {
        // A separate table on the same session shows what was written, not the edit buffer of
        // dtUserSet.
        Table t;
        t.setSession(&testSession());
        t.setTableName("veldrusr.DAT");
        t.open();
        std::vector<std::map<QString, QString>> rows;
        for (t.first(); !t.eof(); t.next()) {
            std::map<QString, QString> row;
            // Every field of the user set table definition is read as a string. A boolean never
            // set reads as empty, as addAndSave checks.
            for (const FieldDef& f : userSetTableDef().fields)
                row[f.name] = t.fieldByName(f.name).asString();
            rows.push_back(row);
        }
        t.close();
        return rows;
    }

    ProgramUnderTest program;
};

// Types at the end of a field's text, as a user who clicked after it would.
void typeInto(QWidget* widget, const QString& text)
{
    // Focus first, so the key clicks reach this widget.
    widget->setFocus();
    // In a QPlainTextEdit the End key moves only to the end of the line, so the cursor is moved to
    // the end of the document directly.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        memo->moveCursor(QTextCursor::End);
    else
        QTest::keyClick(widget, Qt::Key_End);
    QTest::keyClicks(widget, text);
}

} // namespace

class TestSampler : public QObject {
    Q_OBJECT

private slots:
    void choicesOfTypeAndSection_data();
    void choicesOfTypeAndSection();
    void itemProblems_data();
    void itemProblems();
    void answerProblems_data();
    void answerProblems();
    void saveWarnsOfAnItemThatCannotBeAnswered();

    void openingOnAnEmptySet();
    void openingOnASetWithItems();
    void windowLayout();
    void statesAndHowTheyAreEntered_data();
    void statesAndHowTheyAreEntered();
    void savingBringsTheStateBack_data();
    void savingBringsTheStateBack();

    void addAndSave();
    void firstItemOfAnEmptySetStartsInTheFirstSection();
    void newItemTakesThePreviousTypeAndSection();
    void addAndCancel();
    void deleteAsksFirst();
    void deleteTheLastItem();
    void emptyTheSetWhileAdding();
    void typedChangeIsKeptWhenMovingOn();
    void unsavedTypeAndSectionAreLostWhenMovingOn();
    void treeAndNavigatorMoveTheItem();
    void answerFieldsFollowTheWidth();
    void savedTextsAreExactlyAsTyped();
    void tooLongTextIsRefusedAndKept_data();
    void tooLongTextIsRefusedAndKept();
    void firstItemStoredByMovingOnHasItsSection();

    void closeAsksAndDropsTheUnsavedItem();
    void keyboard();
    void acceleratorsAreUnique();
    void setHeldByAnotherCopyGivesAMessage();
    void userExamRunsTheSavedItems();
    void editKeepsTheFeedbackOnAnswers();
    void itemsOfOtherKinds_data();
    void itemsOfOtherKinds();
    void unreadableKeyIsNotStored();
};

void TestSampler::choicesOfTypeAndSection_data()
{
    QTest::addColumn<QString>("text");
    // The second column is the expected index in the type box; the exact list spellings match,
    // while a prefix such as "Multiple" or the corrected "Single response" match nothing.
    QTest::addColumn<int>("type"); // -1: left as it is
    QTest::newRow("single") << "Single responce" << 0;
    QTest::newRow("multiple") << "Multiple responces" << 1;
    QTest::newRow("short answer") << "Short answer" << 2;
    QTest::newRow("ordering") << "Ordering" << 5;
    QTest::newRow("typed") << "Multiple" << -1;
    QTest::newRow("corrected spelling") << "Single response" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestSampler::choicesOfTypeAndSection()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    const std::optional<int> got = typeForText(text);
    QCOMPARE(got.has_value(), type >= 0);
    if (got) {
        QCOMPARE(*got, type);
        // Round trip: the index gives an ItemType, and typeChoiceFor must map that kind and
        // multiple flag back to the same index.
        const ItemType meant = itemTypeAt(*got);
        QCOMPARE(typeChoiceFor(meant.kind, meant.multiple), type);
    }
    // Sections: Q_SECT 1..6 are the list's positions 0..5, anything else selects nothing.
    for (qint64 section : {qint64(0), qint64(7), qint64(-1)})
        QCOMPARE(sectionRowFor(section), -1);
    for (int section = 1; section <= 6; ++section) {
        // Section 3, for example, is list row 2, and row 2 maps back to section 3.
        QCOMPARE(sectionRowFor(section), section - 1);
        QCOMPARE(sectionForRow(section - 1), std::optional<int>(section));
    }
    QVERIFY(!sectionForRow(-1));
    QVERIFY(!sectionForRow(6));
}

void TestSampler::itemProblems_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // the start of the message; empty: none
    const QString tooLong = "is too long";
    QTest::newRow("sound") << "Q1"
                           << "fine"
                           << "";
    // Exactly MaxQuestionTextBytes ASCII letters is still allowed; one more is reported.
    QTest::newRow("question at its limit") << "Q_TEXT" << QString(MaxQuestionTextBytes, 'q') << "";
    QTest::newRow("question over") << "Q_TEXT" << QString(MaxQuestionTextBytes + 1, 'q')
                                   << "The item's question text " + tooLong;
    // Q4 is the fourth answer field, which the message names as choice d.
    QTest::newRow("answer over") << "Q4" << QString(MaxAnswerTextBytes + 1, 'a')
                                 << "The item's responce choice d. " + tooLong;
    // Bytes of UTF-8 count, not characters: 4097 two-byte letters are 8194 bytes.
    QTest::newRow("answer over in bytes")
        << "Q1" << QString(MaxAnswerTextBytes / 2 + 1, QChar(0xe9)) << "The item's responce choice a. " + tooLong;
    QTest::newRow("explanation over") << "Q_EXPL" << QString(MaxExplanationBytes + 1, 'e')
                                      << "The item's explanation " + tooLong;
    // Q_SECT is written as an integer, every other field as a string.
    QTest::newRow("no section") << "Q_SECT"
                                << "0"
                                << "The item has no section";
    QTest::newRow("section 7") << "Q_SECT"
                               << "7"
                               << "The item has no section";
}

void TestSampler::itemProblems()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    // Opening the table puts it on the first item (id 3), and edit changes only the edit buffer
    // without posting. itemProblem then judges that unposted record.
    ProgramFolder folder;
    folder.writeUserSet(threeItems());
    Table t;
    t.setSession(&testSession());
    t.setTableName("veldrusr.DAT");
    t.open();
    t.edit();
    if (field == "Q_SECT")
        t.fieldByName(field).setAsInteger(text.toInt());
    else
        t.fieldByName(field).setAsString(text);
    const QString got = itemProblem(t);
    // Only the start of the message is fixed, so a message may go on with more detail.
    QVERIFY2(problem.isEmpty() ? got.isEmpty() : got.startsWith(problem), qPrintable(got));
}

void TestSampler::answerProblems_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("problem"); // empty: none
    const QStringList three{"one", "two", "three"};
    // Keys are letters a to f naming answer slots. For example "ac" marks the first and third
    // answers correct.
    QTest::newRow("one key") << false << three << "b"
                             << "";
    QTest::newRow("several keys, several answers allowed") << true << three << "ac"
                                                           << "";
    // With no answers and no keys this row expects the count message, not the missing-key one, so
    // the answer count is checked first.
    QTest::newRow("no answer text") << true << QStringList{} << ""
                                    << "it must hold at least 2 answers, not 0";
    // An answer of spaces counts as empty, so only one answer is counted here.
    QTest::newRow("blanks but one") << false << QStringList{"  ", "one"} << "b"
                                    << "it must hold at least 2 answers, not 1";
    QTest::newRow("key on an empty answer") << false << QStringList{"one", "", "three"} << "b"
                                            << "the key b names an empty answer";
    // "f" names the sixth slot, past the three answers given, so it is reported as an empty
    // answer.
    QTest::newRow("key past the answers") << true << three << "af"
                                          << "the key f names an empty answer";
    QTest::newRow("single response, two keys") << false << three << "ab"
                                               << "a single-response question needs exactly one correct answer, not 2";
    QTest::newRow("single response, no key") << false << three << ""
                                             << "a single-response question needs exactly one correct answer, not 0";
    QTest::newRow("several allowed, no key") << true << three << ""
                                             << "a multiple-response question needs at least one correct answer";
}

void TestSampler::answerProblems()
{
    QFETCH(bool, multiple);
    QFETCH(QStringList, answers);
    QFETCH(QString, keys);
    QFETCH(QString, problem);
    std::array<QString, 6> texts;
    std::array<bool, 6> keyed{};
    // Fills all six slots: answers past the end of the list become empty strings, and slot n is
    // keyed when the letter 'a' + n appears in keys.
    for (int n = 0; n < 6; ++n) {
        texts[n] = n < answers.size() ? answers[n] : QString();
        keyed[n] = keys.contains(QChar('a' + n));
    }
    QCOMPARE(answerProblem(multiple, texts, keyed), problem);
}

void TestSampler::saveWarnsOfAnItemThatCannotBeAnswered()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    f->AddAct->trigger();
    QTest::keyClicks(f->DBMemo1, "Which one?");
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    typeInto(f->DBEdits[0], "this");
    typeInto(f->DBEdits[1], "that"); // and no correct choice
    // The next message box answers No, so Save must leave the item unsaved.
    s.program.answers = {MsgButton::No};
    f->BitBtn1->click();
    QCOMPARE(s.program.messages.size(), 1);
    // A carriage return separates the problem from the question put to the user.
    QCOMPARE(s.program.messages[0], QString("This item is not a sound question: a single-response question needs "
                                            "exactly one correct answer, not 0.\rSave anyway?"));
    // Not saved, and still in the editor as typed.
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Insert);
    QCOMPARE(s.stored().size(), size_t(3));
    QCOMPARE(f->DBEdits[1]->text(), QString("that"));

    s.program.answers = {MsgButton::Yes};
    f->BitBtn1->click();
    QCOMPARE(s.program.messages.size(), 2);
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Browse);
    QCOMPARE(s.stored().size(), size_t(4));

    // A sound item saves without a word.
    f->EditAct->trigger();
    // Ticking answer a gives the single-response item exactly one key, so it becomes sound and the
    // next Save asks nothing.
    QTest::mouseClick(f->DBCheckBoxes[0], Qt::LeftButton);
    f->BitBtn1->click();
    QCOMPARE(s.program.messages.size(), 2);
    // A ticked answer is stored as "1".
    QCOMPARE(s.stored().back().at("A1"), QString("1"));
}

void TestSampler::openingOnAnEmptySet()
{
    SamplerUnderTest s;
    QVERIFY(!windows().MainForm->isVisible());
    QCOMPARE(s.header(), QString("The question set is empty"));
    // With no items the first panel reads " Empty" and the save-status panel is blank.
    QCOMPARE(s.panels(), (QStringList{" Empty", " Items: 0", "  Browsing", ""}));
    QVERIFY(!windows().SamplerForm->EditAct->isEnabled());
    QVERIFY(!windows().SamplerForm->DelAct->isEnabled());
    QVERIFY(windows().SamplerForm->AddAct->isEnabled());
    // No item means no section row selected, though the type box still shows its first entry.
    QCOMPARE(windows().SamplerForm->selectedSection(), -1);
    QCOMPARE(windows().SamplerForm->ComboBox1->currentText(), QString("Single responce"));
    QVERIFY(!windows().SamplerForm->BitBtn1->isEnabled());
    QVERIFY(!windows().SamplerForm->BitBtn2->isEnabled());
    QVERIFY(s.treeLabels().isEmpty());
}

void TestSampler::openingOnASetWithItems()
{
    SamplerUnderTest s(threeItems());
    QCOMPARE(s.header(), QString("Item ID: 3"));
    QCOMPARE(s.panels().mid(0, 3), (QStringList{" Item ID: 3", " Items: 3", "  Browsing"}));
    // List row 1 is section 2, the section of item 3.
    QCOMPARE(windows().SamplerForm->selectedSection(), 1); // section 2
    QCOMPARE(windows().SamplerForm->ComboBox1->currentText(), QString("Single responce"));
    QCOMPARE(windows().SamplerForm->PageControl1->currentWidget(), windows().SamplerForm->TabSheet1);
    QCOMPARE(s.treeLabels(), (QStringList{"3", "7", "12"}));
    QCOMPARE(windows().SamplerForm->fcDBTreeView1->currentItem()->text(0), QString("3"));
    QCOMPARE(windows().SamplerForm->DBMemo1->toPlainText(), QString("question 3"));
    // Item 3's answers and its key "B" are loaded into the fields, so box b is ticked and box a is
    // not.
    QCOMPARE(windows().SamplerForm->DBEdits[1]->text(), QString("two"));
    QVERIFY(windows().SamplerForm->DBCheckBoxes[1]->isChecked());
    QVERIFY(!windows().SamplerForm->DBCheckBoxes[0]->isChecked());
    QVERIFY(windows().SamplerForm->EditAct->isEnabled() && windows().SamplerForm->DelAct->isEnabled());

    // The second item is a multiple-response item of section 3.
    windows().SamplerForm->DBNavigator1->NextBtn->click();
    QCOMPARE(s.header(), QString("Item ID: 7"));
    QCOMPARE(windows().SamplerForm->ComboBox1->currentText(), QString("Multiple responces"));
    QCOMPARE(windows().SamplerForm->selectedSection(), 2);
}

void TestSampler::windowLayout()
{
    SamplerUnderTest s;
    QCOMPARE(windows().SamplerForm->windowTitle(), QString("Tessarin Test Sampler"));
    QCOMPARE(windows().SamplerForm->minimumSize(), QSize(646, 462));
    QStringList tabs;
    for (int i = 0; i < windows().SamplerForm->PageControl1->count(); ++i)
        tabs << windows().SamplerForm->PageControl1->tabText(i);
    QCOMPARE(tabs, (QStringList{"Test question", "Type, Section", "Responce choices", "Explanation"}));
    QCOMPARE(windows().SamplerForm->ComboBox1->geometry().topLeft(), QPoint(88, 36));
    QCOMPARE(windows().SamplerForm->ComboBox1->width(), 189);
    QCOMPARE(windows().SamplerForm->ListBox1->geometry(), QRect(88, 94, 301, 153));
    for (int n = 0; n < 6; ++n) {
        // Answer rows are 36 pixels apart, and each check box sits 4 pixels lower than its edit.
        // Row n = 2, for example, gives an edit at (44, 104) and a check box at (12, 108).
        QCOMPARE(windows().SamplerForm->DBEdits[n]->geometry().topLeft(), QPoint(44, 32 + 36 * n));
        QCOMPARE(windows().SamplerForm->DBEdits[n]->height(), 24);
        QCOMPARE(windows().SamplerForm->DBCheckBoxes[n]->geometry().topLeft(), QPoint(12, 36 + 36 * n));
        QCOMPARE(windows().SamplerForm->DBCheckBoxes[n]->text(), QString("%1.").arg(QChar('a' + n)));
    }
    QCOMPARE(windows().SamplerForm->DBNavigator1->size(), QSize(152, 28));
    QCOMPARE(windows().SamplerForm->BitBtn1->size(), QSize(85, 29));
    QCOMPARE(windows().SamplerForm->BitBtn2->size(), QSize(85, 29));
    QVERIFY(windows().SamplerForm->BitBtn1->isDefault());
    QCOMPARE(windows().SamplerForm->fcDBTreeView1->indentation(), 25);
    int widths[4];
    for (int i = 0; i < 4; ++i)
        widths[i] = windows().SamplerForm->Panels[i]->width();
    QCOMPARE(QList<int>(widths, widths + 4), (QList<int>{70, 80, 100, 100}));
    // ImageList1 must hold four icons, and none may be null.
    QCOMPARE(windows().SamplerForm->ImageList1.size(), size_t(4));
    for (const QIcon& icon : windows().SamplerForm->ImageList1)
        QVERIFY(!icon.isNull());
    // Each of the three commands is one action on the menu, the tool bar and the pop-up menu.
    for (QAction* action :
         {windows().SamplerForm->AddAct, windows().SamplerForm->EditAct, windows().SamplerForm->DelAct}) {
        // The same QAction object appears in the pop-up menu and the tool bar, so enabling it
        // changes both.
        QVERIFY(windows().SamplerForm->PopupMenu1->actions().contains(action));
        QVERIFY(windows().SamplerForm->ToolBar1->actions().contains(action));
        QCOMPARE(windows().SamplerForm->ToolBar1->widgetForAction(action)->size(), QSize(96, 39));
    }
    QCOMPARE(windows().SamplerForm->AddAct->text(), QString("&Add new item"));
    QCOMPARE(windows().SamplerForm->EditAct->text(), QString("&Edit item"));
    QCOMPARE(windows().SamplerForm->DelAct->text(), QString("&Delete Item"));
    QCOMPARE(windows().SamplerForm->Emptyquestionset1->text(), QString("E&mpty question set"));
}

// How each editing state is entered, and what the window shows in it.
void TestSampler::statesAndHowTheyAreEntered_data()
{
    // Columns: start from an empty set or from three items; how editing is entered; the table
    // state expected; whether Add, the tree and the navigator stay enabled.
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("commandsStayEnabled");
    QTest::newRow("add") << false << "add" << int(TableState::Insert) << false;
    QTest::newRow("add to empty") << true << "add" << int(TableState::Insert) << false;
    QTest::newRow("edit") << false << "edit" << int(TableState::Edit) << false;
    QTest::newRow("type question") << false << "memo" << int(TableState::Edit) << true;
    QTest::newRow("type answer") << false << "answer" << int(TableState::Edit) << true;
    QTest::newRow("tick correct") << false << "check" << int(TableState::Edit) << true;
    QTest::newRow("choose type") << false << "type" << int(TableState::Edit) << true;
    QTest::newRow("type into type box") << false << "type text" << int(TableState::Edit) << true;
    QTest::newRow("choose section") << false << "section" << int(TableState::Edit) << true;
    // On an empty set there is no record to edit, so typing starts an insert instead.
    QTest::newRow("type question, empty") << true << "memo" << int(TableState::Insert) << true;
    QTest::newRow("type answer, empty") << true << "answer" << int(TableState::Insert) << true;
    QTest::newRow("choose type, empty") << true << "type" << int(TableState::Insert) << true;
    QTest::newRow("choose section, empty") << true << "section" << int(TableState::Insert) << true;
}

void TestSampler::statesAndHowTheyAreEntered()
{
    QFETCH(bool, empty);
    QFETCH(QString, how);
    QFETCH(int, state);
    QFETCH(bool, commandsStayEnabled);
    SamplerUnderTest s(empty ? std::vector<TestQuestion>{} : threeItems());
    TSamplerForm* f = windows().SamplerForm;
    if (how == "add")
        f->AddAct->trigger();
    else if (how == "edit")
        f->EditAct->trigger();
    else if (how == "memo")
        typeInto(f->DBMemo1, "x");
    else if (how == "answer") {
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        typeInto(f->DBEdits[2], "x");
    } else if (how == "check") {
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        QTest::mouseClick(f->DBCheckBoxes[3], Qt::LeftButton);
    } else if (how == "type") {
        f->PageControl1->setCurrentWidget(f->TabSheet2);
        f->ComboBox1->setFocus();
        QTest::keyClick(f->ComboBox1, Qt::Key_Down);
    } else if (how == "type text") {
        f->PageControl1->setCurrentWidget(f->TabSheet2);
        // Replacing the type box's text with "Multi" starts an edit even though that text matches
        // no type.
        f->ComboBox1->lineEdit()->selectAll();
        QTest::keyClicks(f->ComboBox1->lineEdit(), "Multi");
    } else if (how == "section") {
        f->PageControl1->setCurrentWidget(f->TabSheet2);
        // Clicks the middle of the fifth row of the section list, which is section 5.
        QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {},
                          f->ListBox1->visualItemRect(f->ListBox1->item(4)).center());
    }
    QCOMPARE(int(windows().DM->dtUserSet.state()), state);
    const bool inserting = state == int(TableState::Insert);
    // The two headers differ in capital letters as well: "Add new item" against "Edit Item".
    QCOMPARE(s.header(), inserting ? QString("Add new item") : QString("Edit Item"));
    QCOMPARE(f->panelText(2), inserting ? QString(" Add new item") : QString(" Edit Item"));
    QCOMPARE(f->panelText(3), QString(" Modified"));
    QVERIFY(f->BitBtn1->isEnabled());
    QVERIFY(f->BitBtn2->isEnabled());
    QCOMPARE(s.commandsEnabled(), commandsStayEnabled);
}

// Save, Cancel and moving to another item while editing all bring the table back to browsing.
void TestSampler::savingBringsTheStateBack_data()
{
    // The last panel shows " Saved" after Save, is blank after Cancel, and still reads " Modified"
    // after moving on, because moving stores the edit without Save.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("fourthPanel");
    QTest::newRow("save") << "save"
                          << " Saved";
    QTest::newRow("cancel") << "cancel"
                            << "";
    QTest::newRow("move") << "move"
                          << " Modified";
}

void TestSampler::savingBringsTheStateBack()
{
    QFETCH(QString, how);
    QFETCH(QString, fourthPanel);
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    typeInto(f->DBMemo1, "!");
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Edit);
    if (how == "save")
        f->BitBtn1->click();
    else if (how == "cancel")
        f->BitBtn2->click();
    else
        f->DBNavigator1->LastBtn->click();
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Browse);
    QCOMPARE(f->panelText(2), QString("  Browsing"));
    QCOMPARE(f->panelText(3), fourthPanel);
    QVERIFY(!f->BitBtn1->isEnabled());
    QVERIFY(!f->BitBtn2->isEnabled());
    QVERIFY(s.commandsEnabled());
    // The first stored row is item 3, the item that was edited.
    const QString firstText = s.stored()[0]["Q_TEXT"];
    QCOMPARE(firstText, how == "cancel" ? QString("question 3") : QString("question 3!"));
}

void TestSampler::addAndSave()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    f->AddAct->trigger();
    // Add switches to the question page and puts the focus in an empty question field.
    QCOMPARE(f->PageControl1->currentWidget(), f->TabSheet1);
    QCOMPARE(QApplication::focusWidget(), f->DBMemo1);
    QVERIFY(f->DBMemo1->toPlainText().isEmpty());
    QTest::keyClicks(f->DBMemo1, "What is new?");
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    typeInto(f->DBEdits[0], "this");
    typeInto(f->DBEdits[1], "that");
    QTest::mouseClick(f->DBCheckBoxes[1], Qt::LeftButton);
    f->PageControl1->setCurrentWidget(f->TabSheet4);
    typeInto(f->DBMemo2, "Because.");
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    f->ListBox1->setFocus();
    // End in the section list selects its last row, section 6, which is stored in Q_SECT below.
    QTest::keyClick(f->ListBox1, Qt::Key_End);
    f->BitBtn1->click();

    QCOMPARE(f->panelText(3), QString(" Saved"));
    QCOMPARE(f->panelText(1), QString(" Items: 4"));
    // The new item gets id 13, after the highest id 12, not the item count of 4.
    QCOMPARE(s.treeLabels(), (QStringList{"3", "7", "12", "13"}));
    QCOMPARE(f->fcDBTreeView1->currentItem()->text(0), QString("13"));
    QCOMPARE(s.header(), QString("Item ID: 13"));
    QVERIFY(s.commandsEnabled() && f->EditAct->isEnabled() && f->DelAct->isEnabled());
    // On disk when Save returns, seen through a table of its own.
    const auto rows = s.stored();
    QCOMPARE(rows.size(), size_t(4));
    const auto& row = rows.back();
    QCOMPARE(row.at("Q_ID"), QString("13"));
    QCOMPARE(row.at("Q_TEXT"), QString("What is new?"));
    QCOMPARE(row.at("Q1"), QString("this"));
    QCOMPARE(row.at("Q2"), QString("that"));
    QCOMPARE(row.at("A1"), QString()); // never ticked: empty, which reads as false
    QCOMPARE(row.at("A2"), QString("1"));
    QCOMPARE(row.at("Q_EXPL"), QString("Because."));
    QCOMPARE(row.at("Q_SECT"), QString("6"));
    QCOMPARE(row.at("Q_TYPE"), QString("0")); // the first item's type, shown when it was added
}

void TestSampler::firstItemOfAnEmptySetStartsInTheFirstSection()
{
    SamplerUnderTest s;
    TSamplerForm* f = windows().SamplerForm;
    f->AddAct->trigger();
    // Adding to an empty set preselects row 0, section 1, where opening showed no selection.
    QCOMPARE(f->selectedSection(), 0);
    QTest::keyClicks(f->DBMemo1, "first");
    f->BitBtn1->click();
    QCOMPARE(s.stored().at(0).at("Q_SECT"), QString("1"));
    QCOMPARE(s.header(), QString("Item ID: 1"));
    QCOMPARE(s.panels().mid(0, 2), (QStringList{" Item ID: 1", " Items: 1"}));
    QVERIFY(f->EditAct->isEnabled() && f->DelAct->isEnabled());
}

void TestSampler::newItemTakesThePreviousTypeAndSection()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    f->DBNavigator1->NextBtn->click(); // id 7: multiple responses, section 3
    f->AddAct->trigger();
    // The new item copies the type and section of item 7, the item current when Add was triggered.
    QCOMPARE(f->ComboBox1->currentText(), QString("Multiple responces"));
    QCOMPARE(f->selectedSection(), 2);
    QTest::keyClicks(f->DBMemo1, "new");
    f->BitBtn1->click();
    const auto row = s.stored().back();
    QCOMPARE(row.at("Q_TYPE"), QString("1"));
    QCOMPARE(row.at("Q_SECT"), QString("3"));
}

void TestSampler::addAndCancel()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    f->AddAct->trigger();
    QTest::keyClicks(f->DBMemo1, "never mind");
    QVERIFY(!s.commandsEnabled());
    // Esc on the window cancels the insert: nothing is stored and item 3 is shown again.
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Browse);
    QCOMPARE(s.stored().size(), size_t(3));
    QVERIFY(s.commandsEnabled());
    QCOMPARE(f->panelText(3), QString());
    QCOMPARE(s.treeLabels(), (QStringList{"3", "7", "12"}));
    QCOMPARE(f->DBMemo1->toPlainText(), QString("question 3"));
    QVERIFY(f->isVisible()); // Esc cancels; it does not close the window
}

void TestSampler::deleteAsksFirst()
{
    SamplerUnderTest s(threeItems());
    // Only one answer is queued, Cancel, so the first delete is refused and the second goes ahead.
    s.program.answers = {MsgButton::Cancel};
    windows().SamplerForm->DelAct->trigger();
    QCOMPARE(s.program.messages, QStringList{"Are you sure to delete this item?"});
    QCOMPARE(s.stored().size(), size_t(3));
    windows().SamplerForm->DelAct->trigger();
    QCOMPARE(s.stored().size(), size_t(2));
    // Deleting item 3 leaves 7 and 12, and the count panel follows.
    QCOMPARE(s.treeLabels(), (QStringList{"7", "12"}));
    QCOMPARE(windows().SamplerForm->panelText(1), QString(" Items: 2"));
}

void TestSampler::deleteTheLastItem()
{
    std::vector<TestQuestion> one = threeItems();
    // Keeps only item 3, so deleting it empties the set.
    one.resize(1);
    SamplerUnderTest s(one);
    TSamplerForm* f = windows().SamplerForm;
    f->DelAct->trigger();
    QVERIFY(s.stored().empty());
    QCOMPARE(s.header(), QString("The question set is empty"));
    QCOMPARE(s.panels().mid(0, 2), (QStringList{" Empty", " Items: 0"}));
    QVERIFY(!f->EditAct->isEnabled() && !f->DelAct->isEnabled());
    // They stay off until an item is added and saved.
    f->AddAct->trigger();
    QTest::keyClicks(f->DBMemo1, "again");
    // Typing into the new item does not turn Edit and Delete back on; only the saved item does.
    QVERIFY(!f->EditAct->isEnabled() && !f->DelAct->isEnabled());
    f->BitBtn1->click();
    QVERIFY(f->EditAct->isEnabled() && f->DelAct->isEnabled());
}

void TestSampler::emptyTheSetWhileAdding()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    f->AddAct->trigger();
    QTest::keyClicks(f->DBMemo1, "half written");
    // Cancel on the warning must leave the item that is being added untouched.
    s.program.answers = {MsgButton::Cancel};
    f->Emptyquestionset1->trigger();
    QCOMPARE(s.program.messages.last(),
             QString("This action will erase all items in this question set!\rAre you sure?"));
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Insert); // Cancel changed nothing
    f->Emptyquestionset1->trigger();
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Browse);
    QVERIFY(windows().DM->dtUserSet.isEmpty());
    // After emptying, dtUserSet stays open for exclusive use.
    QVERIFY(windows().DM->dtUserSet.exclusive());
    QCOMPARE(s.header(), QString("The question set is empty"));
    QVERIFY(f->AddAct->isEnabled() && s.commandsEnabled());
    QVERIFY(s.treeLabels().isEmpty());
    QVERIFY(f->DBMemo1->toPlainText().isEmpty());
    // Closing the window still leaves nothing stored: the half-written insert was thrown away with
    // the set.
    f->reject();
    QVERIFY(s.stored().empty());
}

void TestSampler::typedChangeIsKeptWhenMovingOn()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    typeInto(f->DBEdits[0], " more");
    // The field still has the focus: the move itself must take what was typed.
    QCOMPARE(QApplication::focusWidget(), f->DBEdits[0]);
    // Selecting item 12 in the tree moves the table off item 3 and posts what was typed, though
    // the field still has the focus.
    f->fcDBTreeView1->setCurrentItem(f->fcDBTreeView1->topLevelItem(2));
    QCOMPARE(s.header(), QString("Item ID: 12"));
    QCOMPARE(s.stored()[0].at("Q1"), QString("one more"));
    // The field now shows item 12's first answer, which is also "one".
    QCOMPARE(f->DBEdits[0]->text(), QString("one"));
}

void TestSampler::unsavedTypeAndSectionAreLostWhenMovingOn()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    f->ComboBox1->setFocus();
    QTest::keyClick(f->ComboBox1, Qt::Key_Down); // multiple responses
    // Clicks the sixth row, section 6. Moving on stores the typed question, but this row's Q_TYPE
    // and Q_SECT keep their old values 0 and 2.
    QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {},
                      f->ListBox1->visualItemRect(f->ListBox1->item(5)).center());
    typeInto(f->DBMemo1, "?");
    f->DBNavigator1->NextBtn->click();
    QCOMPARE(f->panelText(3), QString(" Modified"));
    const auto first = s.stored()[0];
    QCOMPARE(first.at("Q_TEXT"), QString("question 3?"));
    QCOMPARE(first.at("Q_TYPE"), QString("0"));
    QCOMPARE(first.at("Q_SECT"), QString("2"));
}

void TestSampler::treeAndNavigatorMoveTheItem()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    DBNavigator* nav = f->DBNavigator1;
    // On the first item First and Prior are disabled, and Next and Last are enabled.
    QVERIFY(!nav->FirstBtn->isEnabled() && !nav->PriorBtn->isEnabled());
    QVERIFY(nav->NextBtn->isEnabled() && nav->LastBtn->isEnabled());
    nav->LastBtn->click();
    QCOMPARE(s.header(), QString("Item ID: 12"));
    QCOMPARE(f->fcDBTreeView1->currentItem()->text(0), QString("12"));
    // On the last item the enabled buttons swap: First becomes enabled, while Next and Last are
    // disabled.
    QVERIFY(nav->FirstBtn->isEnabled() && !nav->NextBtn->isEnabled() && !nav->LastBtn->isEnabled());
    nav->PriorBtn->click();
    QCOMPARE(s.header(), QString("Item ID: 7"));
    f->fcDBTreeView1->setFocus();
    // Up in the tree moves from item 7 to item 3, and the fields follow.
    QTest::keyClick(f->fcDBTreeView1, Qt::Key_Up);
    QCOMPARE(s.header(), QString("Item ID: 3"));
    QCOMPARE(f->DBMemo1->toPlainText(), QString("question 3"));
}

void TestSampler::answerFieldsFollowTheWidth()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    // Grows from the minimum width, then shrinks, so answer fields must follow in both directions.
    for (int width : {646, 900, 700}) {
        f->resize(width, 481);
        QApplication::processEvents();
        // The answers page, hidden during the resize, is brought to the front only now.
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        QApplication::processEvents();
        for (DBEdit* edit : f->DBEdits)
            QCOMPARE(edit->geometry().right() + 1, f->ScrollBox2->width() - 10);
        f->PageControl1->setCurrentWidget(f->TabSheet1);
    }
}

void TestSampler::savedTextsAreExactlyAsTyped()
{
    SamplerUnderTest s;
    TSamplerForm* f = windows().SamplerForm;
    f->AddAct->trigger();
    // Tags, ampersands and runs of spaces must come back unchanged: not read as rich text or
    // mnemonics, and not trimmed.
    const QString question = "Is <b>this</b> & that   R&D?";
    QTest::keyClicks(f->DBMemo1, question);
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    typeInto(f->DBEdits[0], "&a");
    f->BitBtn1->click();
    QCOMPARE(s.stored()[0].at("Q_TEXT"), question);
    QCOMPARE(s.stored()[0].at("Q1"), QString("&a"));
    QCOMPARE(f->DBMemo1->toPlainText(), question);
    QCOMPARE(f->DBEdits[0]->text(), QString("&a"));
}

// A text over its limit is refused with a message, by Save and by moving on alike; the item stays
// in edit with everything typed, and nothing is stored.
void TestSampler::tooLongTextIsRefusedAndKept_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("save") << "save";
    QTest::newRow("move") << "move";
}

void TestSampler::tooLongTextIsRefusedAndKept()
{
    QFETCH(QString, how);
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    // One byte over the answer limit, all ASCII.
    const QString longText(MaxAnswerTextBytes + 1, 'x');
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    f->DBEdits[2]->setFocus();
    f->DBEdits[2]->selectAll();
    f->DBEdits[2]->insert(longText); // as a paste would
    if (how == "save")
        f->BitBtn1->click();
    else
        f->DBNavigator1->NextBtn->click();
    // Save and the move each give exactly one message.
    QCOMPARE(s.program.messages.size(), 1);
    QVERIFY2(s.program.messages[0].startsWith("The item's responce choice c. is too long"),
             qPrintable(s.program.messages[0]));
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Edit);
    QCOMPARE(f->DBEdits[2]->text(), longText);
    QCOMPARE(s.header(), QString("Edit Item"));
    QVERIFY(f->panelText(3) != " Saved");
    // The stored answer c is still the original "three".
    QCOMPARE(s.stored()[0].at("Q3"), QString("three"));
    // Shortened, it saves.
    f->DBEdits[2]->setFocus();
    f->DBEdits[2]->selectAll();
    // With everything selected, typing replaces the long text.
    QTest::keyClicks(f->DBEdits[2], "short");
    f->BitBtn1->click();
    QCOMPARE(s.stored()[0].at("Q3"), QString("short"));
}

// The first item of an empty set, started by typing, is stored when the user goes on to add
// another: it holds the section and type shown, never an empty section.
void TestSampler::firstItemStoredByMovingOnHasItsSection()
{
    SamplerUnderTest s;
    TSamplerForm* f = windows().SamplerForm;
    // Typing into an empty set starts an insert without Add.
    typeInto(f->DBMemo1, "typed first");
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Insert);
    // Add posts the pending first item without a message, then starts the next insert.
    f->AddAct->trigger();
    QCOMPARE(s.program.messages, QStringList());
    const auto rows = s.stored();
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].at("Q_TEXT"), QString("typed first"));
    QCOMPARE(rows[0].at("Q_SECT"), QString("1"));
    QCOMPARE(rows[0].at("Q_TYPE"), QString("0"));
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Insert);
}

void TestSampler::closeAsksAndDropsTheUnsavedItem()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    f->AddAct->trigger();
    QTest::keyClicks(f->DBMemo1, "not saved");
    s.program.answers = {MsgButton::Cancel};
    // Exit asks first; Cancel keeps the window open and the insert in progress.
    f->Exit1->trigger();
    QCOMPARE(s.program.messages, QStringList{"Are you sure to exit?"});
    QVERIFY(f->isVisible());
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Insert);
    f->close(); // the close box asks too
    QCOMPARE(s.program.messages.size(), 2);
    QVERIFY(!f->isVisible());
    // After closing, the main window is back, the table is closed and the unsaved item is dropped.
    QVERIFY(windows().MainForm->isVisible());
    QVERIFY(!windows().DM->dtUserSet.active());
    QCOMPARE(s.stored().size(), size_t(3));
    QVERIFY(s.commandsEnabled()); // the next opening starts with the commands on
}

void TestSampler::keyboard()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    // Alt+A adds, Enter in an answer field saves, Esc cancels, Alt+E edits, Alt+D deletes.
    QTest::keyClick(f, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Insert);
    QTest::keyClicks(QApplication::focusWidget(), "by keys");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    typeInto(f->DBEdits[0], "yes");
    // Return in an answer field saves the new item, bringing four stored rows.
    QTest::keyClick(f->DBEdits[0], Qt::Key_Return);
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Browse);
    QCOMPARE(s.stored().size(), size_t(4));
    QCOMPARE(s.stored().back().at("Q_TEXT"), QString("by keys"));

    QTest::keyClick(f, Qt::Key_E, Qt::AltModifier);
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Edit);
    // Esc cancels the edit without closing the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Browse);
    QVERIFY(f->isVisible());

    // Alt+D asks, then deletes the saved item, which takes the count from 4 back to 3.
    QTest::keyClick(f, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(s.program.messages.last(), QString("Are you sure to delete this item?"));
    QCOMPARE(s.stored().size(), size_t(3));

    // Entering the page "Type, Section" by Tab lands on the section list.
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    f->PageControl1->tabBar()->setFocus();
    // Tab from the tab bar of this page goes to the section list, not the type box.
    QTest::keyClick(f->PageControl1->tabBar(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->ListBox1);
    // Down in the section list changes the section and starts an edit; Return then saves it.
    QTest::keyClick(f->ListBox1, Qt::Key_Down);
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Edit);
    QTest::keyClick(f->ListBox1, Qt::Key_Return);
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Browse);

    // The menus open with their letters; the about box comes from Help.
    bool aboutShown = false;
    // Records which dialog would run modally and answers OK without running it.
    s.program.modal = [&](QDialog* window) {
        aboutShown = window == windows().AboutForm;
        return ModalResult::OK;
    };
    f->About1->trigger();
    QVERIFY(aboutShown);
}

void TestSampler::acceleratorsAreUnique()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    QMap<QString, QString> owners;
    // Records each non-empty key sequence with its owner; a second owner of the same keys fails
    // and both owners are named.
    const auto claim = [&](const QKeySequence& key, const QString& who) {
        if (key.isEmpty())
            return;
        const QString k = key.toString();
        QVERIFY2(!owners.contains(k), qPrintable(k + " held by " + owners.value(k) + " and " + who));
        owners[k] = who;
    };
    // A menu title's accelerator is the letter after its ampersand.
    for (QAction* menu : f->MainMenu->actions())
        claim(QKeySequence::mnemonic(menu->text()), menu->text());
    for (QAction* action : {f->AddAct, f->EditAct, f->DelAct})
        claim(action->shortcut(), action->text());
    // Only visible, enabled buttons count. Tool buttons are skipped because they carry the actions
    // already counted.
    for (QAbstractButton* button : f->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(f) && button->isEnabled() && !qobject_cast<QToolButton*>(button))
            claim(button->shortcut(), button->text());
    for (QLabel* label : f->findChildren<QLabel*>())
        claim(QKeySequence::mnemonic(label->text()), label->text());
    // In total there are exactly six distinct accelerators.
    QCOMPARE(owners.size(), 6);
}

void TestSampler::setHeldByAnotherCopyGivesAMessage()
{
    // Built directly, not through SamplerUnderTest, so the other table can hold the set before the
    // sampler is asked to open.
    ProgramUnderTest program;
    program.folder.writeUserSet(threeItems());
    // Another copy of the program emptied its set and holds it for exclusive use.
    Table other;
    other.setSession(&testSession());
    other.setTableName("veldrusr.DAT");
    // Opened for exclusive use, this table keeps the program from opening the set, as another
    // running copy would.
    other.setExclusive(true);
    other.open();
    other.edit();
    other.fieldByName("Q_TEXT").setAsString("theirs");
    other.post();
    bool shown = false;
    program.modal = [&](QDialog*) {
        shown = true;
        return ModalResult::OK;
    };
    windows().MainForm->show();
    windows().MainForm->SamplerBtn->click();
    // The refusal gives one message. The sampler is never shown, the main window stays, and
    // dtUserSet is not opened.
    QCOMPARE(program.messages.size(), 1);
    QVERIFY(program.messages[0].contains("being used by another program"));
    QVERIFY(!shown);
    QVERIFY(windows().MainForm->isVisible());
    QVERIFY(!windows().DM->dtUserSet.active());
    other.close();
    // Once the other table closes, the same button opens the sampler.
    windows().MainForm->SamplerBtn->click();
    QVERIFY(shown);
    QVERIFY(windows().DM->dtUserSet.active());
}

void TestSampler::userExamRunsTheSavedItems()
{
    SamplerUnderTest s;
    TSamplerForm* f = windows().SamplerForm;
    // Each of the two items has answer a ticked as correct and answer b wrong.
    for (const char* text : {"mine one", "mine two"}) {
        f->AddAct->trigger();
        QTest::keyClicks(f->DBMemo1, text);
        f->PageControl1->setCurrentWidget(f->TabSheet3);
        typeInto(f->DBEdits[0], "right");
        typeInto(f->DBEdits[1], "wrong");
        QTest::mouseClick(f->DBCheckBoxes[0], Qt::LeftButton);
        f->BitBtn1->click();
    }
    // Rejecting the sampler brings back the main window.
    f->reject();
    QVERIFY(windows().MainForm->isVisible());

    s.program.showExamWindow();
    // The User Exam must take both saved items, with their section 1 and their keys.
    s.program.start(windows().TestForm->UserAct);
    QCOMPARE(windows().TestForm->session.ExamTitle, QString("User Exam"));
    QCOMPARE(windows().TestForm->session.ItemCount, 2);
    QStringList texts;
    Table& set = windows().TestForm->session.dtCurrentSet;
    for (set.first(); !set.eof(); set.next()) {
        texts << set.fieldByName("Q_TEXT").asString();
        QCOMPARE(set.fieldByName("Q_SECT").asInteger(), 1);
        QVERIFY(set.fieldByName("A1").asBoolean());
        QVERIFY(!set.fieldByName("A2").asBoolean());
    }
    // Sorted because the test does not fix the order of items in the exam set.
    texts.sort();
    QCOMPARE(texts, (QStringList{"mine one", "mine two"}));
}

// A full QApplication is needed, because these tests build widgets.
QTEST_MAIN(TestSampler)
// The sampler does not show the feedback an import brought, but an edit keeps it, and a User Exam
// carries it into its items.
void TestSampler::editKeepsTheFeedbackOnAnswers()
{
    std::vector<TestQuestion> mine = threeItems();
    // Feedback is given for answers one and three only; the second entry is empty.
    mine[0].feedback = QStringList{"Not one.", QString(), "Three is too many."};
    SamplerUnderTest s(mine);
    TSamplerForm* f = windows().SamplerForm;
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    typeInto(f->DBEdits[0], " more");
    f->BitBtn1->click();
    QCOMPARE(s.stored()[0].at("Q1"), QString("one more"));
    // Fields are joined with "|"; a null F2 is turned into an empty string so the row can still be
    // compared.
    const QString feedback = "SELECT Q1, F1, IFNULL(F2, ''), F3 FROM veldrusr WHERE Q_ID = 3";
    QCOMPARE(queryRows("veldrusr.DAT", feedback), QStringList{"one more|Not one.||Three is too many."});
    f->reject();

    s.program.showExamWindow();
    s.program.start(windows().TestForm->UserAct);
    Table& set = windows().TestForm->session.dtCurrentSet;
    QStringList carried;
    for (set.first(); !set.eof(); set.next())
        carried << set.fieldByName("F1").asString() + "|" + set.fieldByName("F3").asString();
    carried.sort();
    // The two items with no feedback come through as "|".
    QCOMPARE(carried, (QStringList{"Not one.|Three is too many.", "|", "|"}));
}

void TestSampler::itemsOfOtherKinds_data()
{
    // Columns: the type text typed, the key lines, whether to tick the case box, the Q_KIND
    // stored, and the Q_KEY JSON stored.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("caseCounts");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("short answer") << "Short answer"
                                  << "Paris\nparis*" << true << "shortanswer"
                                  << R"({"accepted":["Paris","paris*"],"caseSensitive":true})";
    // The range "1..5" is stored as value 3 with tolerance 2.
    QTest::newRow("numerical") << "Numerical"
                               << "1..5" << false << "numerical"
                               << R"({"values":[{"tolerance":2,"value":3}]})";
    QTest::newRow("matching") << "Matching"
                              << "cat -> meow\ndog -> woof" << false << "matching"
                              << R"({"pairs":[{"left":"cat","right":"meow"},{"left":"dog","right":"woof"}]})";
    QTest::newRow("ordering") << "Ordering"
                              << "plan\nbuild" << false << "ordering"
                              << R"({"order":["plan","build"]})";
}

void TestSampler::itemsOfOtherKinds()
{
    QFETCH(QString, type);
    QFETCH(QString, lines);
    QFETCH(bool, caseCounts);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    // Made another kind from the keyboard: the type box, then the key lines in place of the answers.
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    f->ComboBox1->setFocus();
    f->ComboBox1->lineEdit()->selectAll();
    // Typing a whole type name selects that type and starts an edit.
    QTest::keyClicks(f->ComboBox1->lineEdit(), type);
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Edit);
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    // For these kinds the answers page shows the key editor in place of the answer fields; the
    // case box appears for short answers only.
    QVERIFY(f->keyEdit->isVisible());
    QVERIFY(!f->ScrollBox2->isVisible());
    QCOMPARE(f->caseBox->isVisible(), kind == "shortanswer");
    QVERIFY(!f->keyEdit->accessibleName().isEmpty());
    f->keyEdit->setFocus();
    for (const QString& line : lines.split('\n')) {
        QTest::keyClicks(f->keyEdit, line);
        QTest::keyClick(f->keyEdit, Qt::Key_Return);
    }
    if (caseCounts) {
        // Alt+C ticks the case box; QTRY_VERIFY waits until the tick has taken effect.
        QTest::keyClick(f, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(f->caseBox->isChecked());
    }
    f->BitBtn1->click();
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Browse);
    // Columns are joined with "|". The choice fields are cleared: Q1 and Q2 become empty or null,
    // and A1 and A2 are stored as "0", which gives "00".
    const QString stored =
        "SELECT Q_KIND, Q_KEY, IFNULL(Q1, '') || IFNULL(Q2, '') || A1 || A2 FROM veldrusr WHERE Q_ID = 3";
    QCOMPARE(queryRows("veldrusr.DAT", stored), QStringList{kind + "|" + key + "|00"});

    // Shown again as stored after moving away and back; made a choice item again, it is one.
    Table& set = windows().DM->dtUserSet;
    const qint64 id = set.fieldByName("Q_ID").asInteger();
    set.first();
    // Leaves the item and finds it again by id, so the window reloads it from what was stored.
    QVERIFY(set.findKey(id));
    QCOMPARE(f->ComboBox1->currentText(), type);
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    // Index 0 is the single-response type, so the item becomes a choice item, and saving empties
    // Q_KIND and Q_KEY.
    f->ComboBox1->setCurrentIndex(0);
    f->PageControl1->setCurrentWidget(f->TabSheet3);
    QVERIFY(f->ScrollBox2->isVisible());
    typeInto(f->DBEdits[0], "yes");
    typeInto(f->DBEdits[1], "no");
    f->DBCheckBoxes[0]->setChecked(true);
    f->BitBtn1->click();
    QCOMPARE(queryRows("veldrusr.DAT", "SELECT Q_KIND, Q_KEY, Q1 FROM veldrusr WHERE Q_ID = 3"), QStringList{"||yes"});
}

void TestSampler::unreadableKeyIsNotStored()
{
    SamplerUnderTest s(threeItems());
    TSamplerForm* f = windows().SamplerForm;
    // Sets the type box straight to the numerical choice, without typing.
    f->ComboBox1->setCurrentIndex(typeChoiceFor(ItemKind::Numerical, false));
    f->keyEdit->setPlainText("three");
    f->BitBtn1->click();
    // A key that cannot be read is refused outright: the message offers no Save anyway.
    QCOMPARE(
        s.program.messages.last(),
        QString::fromUtf8("The item's key cannot be read: line 1: \"three\" is not a number, a number ± a tolerance "
                          "or a range.\rCorrect it before saving."));
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Edit);
    // A key that reads but breaks its kind's rules is stored only when the user says so.
    f->ComboBox1->setCurrentIndex(typeChoiceFor(ItemKind::Matching, false));
    f->keyEdit->setPlainText("cat -> meow");
    s.program.answers = {MsgButton::No};
    f->BitBtn1->click();
    QCOMPARE(s.program.messages.last(),
             QString("This item is not a sound question: its key has 1 pairs, fewer than 2.\rSave anyway?"));
    QCOMPARE(windows().DM->dtUserSet.state(), TableState::Edit);
    // Nothing was stored: the set has not even grown the kind fields.
    QCOMPARE(queryRows("veldrusr.DAT", "SELECT COUNT(*) FROM pragma_table_info('veldrusr') WHERE name = 'Q_KIND'"),
             QStringList{"0"});
}

#include "tst_sampler.moc"
