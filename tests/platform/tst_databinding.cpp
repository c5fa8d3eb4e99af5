/*
 * Checks the data-aware controls against a three-record user set: an edit and a check box bound to
 * fields, a navigator and a tree of keys. Each test builds its own Bound, which writes the set
 * into a program folder, binds the controls to a data source over it and opens the table. The
 * tests then drive either the table or the controls and check the other side, including what
 * reaches the file as read back by a second table.
 */
#include "fixtures/Fixtures.h"
#include "platform/DBCheckBox.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBTreeView.h"
#include "platform/Dialogs.h"
#include "store/DataSource.h"
#include "store/Table.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A user set of three items (ids 2, 5, 9) open behind a data source, with a window of bound controls.
struct Bound {
    // Ids 2, 5 and 9 get the first answer "a of <id>", and only id 5 gets key "A". The tests
    // expect A1 checked on record 5 and unchecked on 2.
    Bound()
    {
        std::vector<TestQuestion> qs(3);
        const int ids[] = {2, 5, 9};
        for (int i = 0; i < 3; ++i) {
            qs[i].id = ids[i];
            qs[i].answers = QStringList{QString("a of %1").arg(ids[i]), "b"};
            qs[i].key = i == 1 ? "A" : "B";
        }
        folder.writeUserSet(qs);
        table.setSession(&testSession());
        table.setTableName("veldrusr.DAT");
        source.setDataSet(&table);
        edit = new DBEdit(&window);
        edit->setDataSource(&source);
        // Bound by the lower-case name "q1", yet the tests read the typed text back from Q1.
        edit->setDataField("q1");
        check = new DBCheckBox("a.", &window);
        // Moved below the edit so the two do not overlap and mouse clicks reach the box.
        check->move(0, 80);
        check->setDataSource(&source);
        check->setDataField("A1");
        window.show();
        QApplication::processEvents();
        // Opened last, so the first record reaches controls that are already bound and shown.
        table.open();
    }

    // Reads a field from the file through a separate table, so it shows only what was posted, not
    // the bound table's buffer.
    QString stored(qint64 id, const char* field)
    {
        Table t;
        t.setSession(&testSession());
        t.setTableName("veldrusr.DAT");
        t.open();
        t.findKey(id);
        return t.fieldByName(field).asString();
    }

    // Declared first so it is destroyed last, after the window, source and table that use its
    // files. The edit and check box are children of the window.
    ProgramFolder folder;
    Table table;
    DataSource source;
    QWidget window;
    DBEdit* edit;
    DBCheckBox* check;
};

} // namespace

class TestDataBinding : public QObject {
    Q_OBJECT

private slots:
    void editShowsTheCurrentRecord();
    void typingStartsAnEditAndIsWrittenOnLeaving_data();
    void typingStartsAnEditAndIsWrittenOnLeaving();
    void cancelDropsWhatWasTyped();
    void typingIntoAnEmptyTableStartsANewRecord();
    void withoutAutomaticEditTypingIsRefused();
    void checkBoxStoresHoweverItIsToggled_data();
    void checkBoxStoresHoweverItIsToggled();
    void navigatorFollowsThePosition();
    void treeListsKeysAndMoves();
};

// Moving the table refreshes both controls, and closing it empties the edit and unchecks the box.
void TestDataBinding::editShowsTheCurrentRecord()
{
    Bound b;
    QCOMPARE(b.edit->text(), QString("a of 2"));
    QVERIFY(!b.check->isChecked());
    b.table.next();
    QCOMPARE(b.edit->text(), QString("a of 5"));
    QVERIFY(b.check->isChecked());
    b.table.close();
    QVERIFY(b.edit->text().isEmpty());
    QVERIFY(!b.check->isChecked());
}

// What is typed reaches the record however the record is left: focus moving on, post, or a move.
void TestDataBinding::typingStartsAnEditAndIsWrittenOnLeaving_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("post") << "post";
    QTest::newRow("next") << "next";
    QTest::newRow("key look-up") << "find";
}

void TestDataBinding::typingStartsAnEditAndIsWrittenOnLeaving()
{
    QFETCH(QString, how);
    Bound b;
    b.edit->setFocus();
    // end(false) puts the cursor after the text, so "a of 2" becomes "a of 2 & more".
    b.edit->end(false);
    QTest::keyClicks(b.edit, " & more");
    QCOMPARE(b.table.state(), TableState::Edit);
    if (how == "post")
        b.table.post();
    else if (how == "next")
        b.table.next();
    else
        b.table.findKey(9);
    QCOMPARE(b.table.state(), TableState::Browse);
    QCOMPARE(b.stored(2, "Q1"), QString("a of 2 & more"));
}

void TestDataBinding::cancelDropsWhatWasTyped()
{
    Bound b;
    b.edit->setFocus();
    QTest::keyClicks(b.edit, "x");
    // cancel drops the pending text and refills the edit from the record.
    b.table.cancel();
    QCOMPARE(b.edit->text(), QString("a of 2"));
    b.table.next(); // nothing pending is written later on
    QCOMPARE(b.stored(2, "Q1"), QString("a of 2"));
}

void TestDataBinding::typingIntoAnEmptyTableStartsANewRecord()
{
    Bound b;
    b.table.close();
    b.table.setExclusive(true);
    b.table.open();
    b.table.emptyTable();
    b.edit->setFocus();
    // With no record at all, the first key must start an insert, and post makes it the only
    // record.
    QTest::keyClicks(b.edit, "first");
    QCOMPARE(b.table.state(), TableState::Insert);
    QCOMPARE(b.edit->text(), QString("first")); // the first key is not lost to the new record
    b.table.post();
    QCOMPARE(b.table.recordCount(), 1);
    QCOMPARE(b.table.fieldByName("Q1").asString(), QString("first"));
}

void TestDataBinding::withoutAutomaticEditTypingIsRefused()
{
    Bound b;
    // With auto-edit off, keys and clicks neither start an edit nor change the controls.
    b.source.setAutoEdit(false);
    b.edit->setFocus();
    QTest::keyClicks(b.edit, "x");
    QCOMPARE(b.table.state(), TableState::Browse);
    QCOMPARE(b.edit->text(), QString("a of 2"));
    QTest::mouseClick(b.check, Qt::LeftButton);
    QVERIFY(!b.check->isChecked());
    // Once the record is in edit state, typing is taken.
    b.table.edit();
    // After edit(), "y" lands after the text, giving "a of 2y".
    QTest::keyClicks(b.edit, "y");
    b.table.post();
    QCOMPARE(b.stored(2, "Q1"), QString("a of 2y"));
}

void TestDataBinding::checkBoxStoresHoweverItIsToggled_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space bar") << "key";
    QTest::newRow("screen reader") << "accessibility";
}

void TestDataBinding::checkBoxStoresHoweverItIsToggled()
{
    QFETCH(QString, how);
    Bound b;
    // One toggle done three ways; the screen-reader path calls the check box's accessible toggle
    // action directly.
    const auto toggle = [&] {
        if (how == "mouse")
            QTest::mouseClick(b.check, Qt::LeftButton);
        else if (how == "key") {
            b.check->setFocus();
            QTest::keyClick(b.check, Qt::Key_Space);
        } else {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b.check);
            iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
    };
    toggle();
    // A toggle alone puts the record into edit with A1 true. Post stores "1", and the second
    // toggle stores "0".
    QCOMPARE(b.table.state(), TableState::Edit);
    QVERIFY(b.table.fieldByName("A1").asBoolean());
    b.table.post();
    QCOMPARE(b.stored(2, "A1"), QString("1"));
    toggle();
    b.table.post();
    QCOMPARE(b.stored(2, "A1"), QString("0"));
}

void TestDataBinding::navigatorFollowsThePosition()
{
    Bound b;
    DBNavigator nav;
    nav.setDataSource(&b.source);
    // Order is First, Prior, Next, Last. On record 2 only Next and Last are on; on 5 all four; on
    // 9 only First and Prior; with the table closed, none.
    const auto enabled = [&] {
        return QList<bool>{nav.FirstBtn->isEnabled(), nav.PriorBtn->isEnabled(), nav.NextBtn->isEnabled(),
                           nav.LastBtn->isEnabled()};
    };
    QCOMPARE(enabled(), (QList<bool>{false, false, true, true}));
    nav.NextBtn->click();
    QCOMPARE(b.table.fieldByName("Q_ID").asInteger(), 5);
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
    nav.LastBtn->click();
    QCOMPARE(b.table.fieldByName("Q_ID").asInteger(), 9);
    QCOMPARE(enabled(), (QList<bool>{true, true, false, false}));
    nav.PriorBtn->click();
    nav.FirstBtn->click();
    QCOMPARE(b.table.fieldByName("Q_ID").asInteger(), 2);
    for (QToolButton* button : {nav.FirstBtn, nav.PriorBtn, nav.NextBtn, nav.LastBtn}) {
        QVERIFY(!button->accessibleName().isEmpty());
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
    }
    b.table.close();
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
}

void TestDataBinding::treeListsKeysAndMoves()
{
    Bound b;
    DBTreeView tree;
    tree.setDataSource(&b.source);
    const auto labels = [&] {
        QStringList l;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            l << tree.topLevelItem(i)->text(0);
        return l;
    };
    // Top-level items are the Q_ID values in table order.
    QCOMPARE(labels(), (QStringList{"2", "5", "9"}));
    QCOMPARE(tree.currentItem()->text(0), QString("2"));
    tree.setCurrentItem(tree.topLevelItem(2));
    QCOMPARE(b.table.fieldByName("Q_ID").asInteger(), 9);
    b.table.first();
    QCOMPARE(tree.currentItem()->text(0), QString("2"));
    // Deleting record 2 removes its item and moves the current item to 5.
    b.table.deleteRecord();
    QCOMPARE(labels(), (QStringList{"5", "9"}));
    QCOMPARE(tree.currentItem()->text(0), QString("5"));
    // During an insert no item is current. After post the new record shows as 10 and becomes
    // current.
    b.table.insert();
    QVERIFY(!tree.currentItem());
    b.table.fieldByName("Q1").setAsString("new");
    b.table.post();
    QCOMPARE(labels(), (QStringList{"5", "9", "10"}));
    QCOMPARE(tree.currentItem()->text(0), QString("10"));
    b.table.close();
    QVERIFY(labels().isEmpty());
}

QTEST_MAIN(TestDataBinding)
#include "tst_databinding.moc"
