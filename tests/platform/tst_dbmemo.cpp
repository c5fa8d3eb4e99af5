/*
 * Checks the multi-line memo bound to the bank's U_MEMO field. It shows each record's text as
 * plain text, and the first typed key puts the record into edit. The typed text is written when
 * the record is posted, left or closed, and cancel brings the stored text back. Without auto-edit,
 * typing is refused, and a closed table makes the memo read-only and empty. Each test writes a
 * four-question bank into a program folder before building Bound, which opens the bank after
 * binding.
 */
#include "fixtures/Fixtures.h"
#include "platform/DBMemo.h"
#include "store/DataSource.h"
#include "store/Table.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Only the first two of four questions carry notes; the second mixes tags and & to show the text
// appears without markup.
std::vector<TestQuestion> notedBank()
{
    std::vector<TestQuestion> bank = sampleQuestions(4);
    bank[0].memo = "first";
    bank[1].memo = "<b>bold</b> & co";
    return bank;
}

// Reads U_MEMO at a 1-based position from a fresh table, e.g. 1 is the note "first".
QString memoOnDisk(int recNo)
{
    Table t;
    t.setSession(&testSession());
    t.setTableName("veldra.DAT");
    t.open();
    t.setRecNo(recNo);
    return t.fieldByName("U_MEMO").asString();
}

// A memo bound to U_MEMO of the bank, shown so that it takes keys as a user's would.
struct Bound {
    Table table;
    DataSource source;
    DBMemo memo;
    Bound()
    {
        table.setSession(&testSession());
        table.setTableName("veldra.DAT");
        source.setDataSet(&table);
        memo.setDataSource(&source);
        // Bound by the lower-case name "u_memo"; the tests read U_MEMO.
        memo.setDataField("u_memo");
        memo.show();
        table.open();
    }
    void type(const QString& text)
    {
        // Moves to the end first so typing appends, e.g. "first" becomes "first and more".
        memo.moveCursor(QTextCursor::End);
        QTest::keyClicks(&memo, text);
    }
};

} // namespace

class TestDBMemo : public QObject {
    Q_OBJECT

private slots:
    void showsTheFieldExactly();
    void typedTextReachesTheRecord_data();
    void typedTextReachesTheRecord();
    void cancelBringsTheStoredTextBack();
    void withoutAutoEditTypingIsRefused();
    void closedTableMakesTheMemoReadOnly();
};

void TestDBMemo::showsTheFieldExactly()
{
    ProgramFolder folder;
    folder.writeBank(notedBank());
    Bound b;
    QSignalSpy edited(&b.memo, &DBMemo::textEdited);
    QCOMPARE(b.memo.toPlainText(), QString("first"));
    b.table.next();
    QCOMPARE(b.memo.toPlainText(), QString("<b>bold</b> & co"));
    b.table.next();
    // The third question has no note, so the memo is empty.
    QCOMPARE(b.memo.toPlainText(), QString());
    QCOMPARE(edited.size(), 0); // loads are not the user's changes
    QCOMPARE(b.table.state(), TableState::Browse);
}

void TestDBMemo::typedTextReachesTheRecord_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("post") << "post";
    QTest::newRow("next record") << "next";
    QTest::newRow("close") << "close";
}

void TestDBMemo::typedTextReachesTheRecord()
{
    QFETCH(QString, action);
    ProgramFolder folder;
    folder.writeBank(notedBank());
    Bound b;
    QSignalSpy edited(&b.memo, &DBMemo::textEdited);
    b.type(" and more");
    QVERIFY(edited.size() > 0);
    QCOMPARE(b.table.state(), TableState::Edit); // the first key put the record into edit mode
    // Nothing is written into the record while typing; it goes in when the record is stored.
    QCOMPARE(b.table.fieldByName("U_MEMO").asString(), QString("first"));
    if (action == "post")
        b.table.post();
    else if (action == "next")
        b.table.next();
    else
        b.table.close();
    // Whichever way the record is left, record 1 on disk holds the appended text.
    QCOMPARE(memoOnDisk(1), QString("first and more"));
    // Only after post is the table still on record 1, so only then does the memo still show it.
    if (action == "post")
        QCOMPARE(b.memo.toPlainText(), QString("first and more"));
}

void TestDBMemo::cancelBringsTheStoredTextBack()
{
    ProgramFolder folder;
    folder.writeBank(notedBank());
    Bound b;
    b.table.setRecNo(2);
    // The whole text of record 2 is selected and replaced by "gone".
    b.memo.selectAll();
    QTest::keyClicks(&b.memo, "gone");
    QCOMPARE(b.memo.toPlainText(), QString("gone"));
    b.table.cancel();
    QCOMPARE(b.memo.toPlainText(), QString("<b>bold</b> & co"));
    // The dropped text is not written by a later move either.
    b.table.next();
    QCOMPARE(memoOnDisk(2), QString("<b>bold</b> & co"));
}

void TestDBMemo::withoutAutoEditTypingIsRefused()
{
    ProgramFolder folder;
    folder.writeBank(notedBank());
    Bound b;
    b.source.setAutoEdit(false);
    QSignalSpy edited(&b.memo, &DBMemo::textEdited);
    b.type("x");
    // The refused key leaves the text unchanged and emits no textEdited.
    QCOMPARE(b.memo.toPlainText(), QString("first"));
    QCOMPARE(b.table.state(), TableState::Browse);
    QCOMPARE(edited.size(), 0);
}

void TestDBMemo::closedTableMakesTheMemoReadOnly()
{
    ProgramFolder folder;
    folder.writeBank(notedBank());
    Bound b;
    QVERIFY(!b.memo.isReadOnly());
    b.table.close();
    // Closing the table both clears the memo and makes it read-only.
    QVERIFY(b.memo.isReadOnly());
    QCOMPARE(b.memo.toPlainText(), QString());
}

QTEST_MAIN(TestDBMemo)
#include "tst_dbmemo.moc"
