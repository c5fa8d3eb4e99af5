/*
 * Exercises how Table moves between records under a filter, how it edits and cancels on records
 * the filter hides, and how DataSource handles pending edits and autoEdit. Each test starts from a
 * bank written by ProgramFolder. setRecNo reaches records by number even when the filter hides
 * them, while next and prior land only on records the filter passes. memoOnDisk opens a separate
 * table, so checks see the stored value rather than the first table's buffer.
 */
#include "fixtures/Fixtures.h"
#include "store/DataSource.h"
#include "store/Table.h"

#include <QtTest>

namespace {

// A second connection to the file, so that what is read is what is on disk.
QString memoOnDisk(int id)
{
    auto t = openTable("veldra.DAT");
    // Record numbers double as question ids here, since in sampleQuestions banks record n carries
    // Q_ID n.
    t->setRecNo(id);
    return t->fieldByName("U_MEMO").asString();
}

} // namespace

class TestEditing : public QObject {
    Q_OBJECT

private slots:
    void recordNumberReachesRecordsTheFilterHides_data();
    void recordNumberReachesRecordsTheFilterHides();
    void hiddenRecordIsEditedAndStaysCurrent();
    void cancelledEditOfHiddenRecordStaysOnIt();
    void pendingChangeIsWrittenFirst_data();
    void pendingChangeIsWrittenFirst();
    void autoEdit();
};

void TestEditing::recordNumberReachesRecordsTheFilterHides_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("nextId");  // 0: the move stays put at the end
    QTest::addColumn<int>("priorId"); // 0: the move stays put at the start
    // sampleQuestions(20) puts question i in exam (i-1)%7+1: exam B holds 2, 9 and 16.
    QTest::newRow("between two") << "Q_EXAM_N=2" << 5 << 9 << 2;
    // Record 1 is hidden and lies before 2, so next reaches 2, while prior finds nothing earlier,
    // sets bof and stays on 1.
    QTest::newRow("before the first") << "Q_EXAM_N=2" << 1 << 2 << 0;
    // Record 20 lies after 16, so next finds nothing, sets eof and stays on 20, while prior
    // reaches 16.
    QTest::newRow("after the last") << "Q_EXAM_N=2" << 20 << 0 << 16;
    QTest::newRow("visible one") << "Q_EXAM_N=2" << 9 << 16 << 2;
    // With Q_EXAM_N<>0 only question 4 is hidden, so from 4 next reaches 5 and prior reaches 3.
    QTest::newRow("exam 0 under all questions") << "Q_EXAM_N<>0" << 4 << 5 << 3;
}

void TestEditing::recordNumberReachesRecordsTheFilterHides()
{
    QFETCH(QString, filter);
    QFETCH(int, recNo);
    QFETCH(int, nextId);
    QFETCH(int, priorId);
    ProgramFolder folder;
    std::vector<TestQuestion> bank = sampleQuestions(20);
    bank[3].exam = 0; // question 4 is in no exam
    folder.writeBank(bank);
    auto t = openTable("veldra.DAT");
    t->setFilter(filter);
    t->setFiltered(true);
    const int count = t->recordCount();

    for (const bool forward : {true, false}) {
        // The start is set again on each pass because the move in the first pass changes the
        // position.
        t->setRecNo(recNo);
        QCOMPARE(t->recNo(), recNo);
        QCOMPARE(t->fieldByName("Q_ID").asInteger(), recNo);
        QVERIFY(!t->eof() && !t->bof());
        // The count stays the filtered count even while a hidden record is current.
        QCOMPARE(t->recordCount(), count);
        const int expected = forward ? nextId : priorId;
        forward ? t->next() : t->prior();
        // A failed move raises eof or bof and leaves the record number where it was.
        if (expected == 0) {
            QVERIFY(forward ? t->eof() : t->bof());
            QCOMPARE(t->recNo(), recNo);
        } else {
            QCOMPARE(t->recNo(), expected);
        }
    }
}

void TestEditing::hiddenRecordIsEditedAndStaysCurrent()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(20));
    auto t = openTable("veldra.DAT");
    t->setFilter("Q_EXAM_N=2");
    t->setFiltered(true);
    // Record 10 belongs to exam (10-1)%7+1 = 3, so the filter hides it.
    t->setRecNo(10);
    t->edit();
    t->fieldByName("U_MEMO").setAsString("hidden & kept");
    t->post();
    QCOMPARE(t->recNo(), 10);
    QCOMPARE(t->fieldByName("U_MEMO").asString(), QString("hidden & kept"));
    // The count is still 3 (2, 9 and 16), so posting to a hidden record does not add it to the
    // filtered set.
    QCOMPARE(t->recordCount(), 3);
    QCOMPARE(memoOnDisk(10), QString("hidden & kept"));
    // Unchanged neighbours show that the post wrote to record 10 and not to a record next to it.
    QCOMPARE(memoOnDisk(9), QString());
    QCOMPARE(memoOnDisk(11), QString());
}

void TestEditing::cancelledEditOfHiddenRecordStaysOnIt()
{
    ProgramFolder folder;
    std::vector<TestQuestion> bank = sampleQuestions(20);
    // bank[9] is question 10, the record edited below.
    bank[9].memo = "old";
    folder.writeBank(bank);
    auto t = openTable("veldra.DAT");
    t->setFilter("Q_EXAM_N=2");
    t->setFiltered(true);
    t->setRecNo(10);
    t->edit();
    t->fieldByName("U_MEMO").setAsString("new");
    t->cancel();
    QCOMPARE(t->recNo(), 10);
    // Cancel restores the stored value and keeps the hidden record current.
    QCOMPARE(t->fieldByName("U_MEMO").asString(), QString("old"));
}

void TestEditing::pendingChangeIsWrittenFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("post") << "post";
    QTest::newRow("next") << "next";
    QTest::newRow("record number") << "recno";
    QTest::newRow("close") << "close";
}

// A control that holds typed text writes it when the data source asks, before the record is stored.
void TestEditing::pendingChangeIsWrittenFirst()
{
    QFETCH(QString, action);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(5));
    auto t = openTable("veldra.DAT");
    DataSource ds;
    ds.setDataSet(t.get());
    int asked = 0;
    // The handler stands in for a control: each time the source asks, it writes "typed" into the
    // field, and asked counts the requests.
    connect(&ds, &DataSource::updateData, this, [&] {
        ++asked;
        t->fieldByName("U_MEMO").setAsString("typed");
    });
    t->setRecNo(2);
    QVERIFY(ds.edit());
    // Entering edit does not ask for the pending text yet; only the action below does.
    QCOMPARE(asked, 0);
    // Each action leaves record 2 in its own way (posting, moving on, jumping by number or
    // closing), and each must write the pending text first.
    if (action == "post")
        t->post();
    else if (action == "next")
        t->next();
    else if (action == "recno")
        t->setRecNo(4);
    else
        t->close();
    QVERIFY(asked >= 1);
    // Only close leaves the table Inactive.
    QCOMPARE(t->state() == TableState::Inactive, action == "close");
    QCOMPARE(memoOnDisk(2), QString("typed"));
}

void TestEditing::autoEdit()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(2));
    // The table is built field by field rather than with openTable, so it starts closed.
    Table t;
    t.setSession(&testSession());
    t.setTableName("veldra.DAT");
    DataSource ds;
    ds.setDataSet(&t);
    // edit returns false while the table is closed.
    QVERIFY(!ds.edit()); // closed
    t.open();
    ds.setAutoEdit(false);
    // With autoEdit off, edit refuses and the table stays in Browse.
    QVERIFY(!ds.edit());
    QCOMPARE(t.state(), TableState::Browse);
    ds.setAutoEdit(true);
    QVERIFY(ds.edit());
    QCOMPARE(ds.state(), TableState::Edit);
    // Calling edit while already editing still returns true.
    QVERIFY(ds.edit()); // already editing
}

QTEST_GUILESS_MAIN(TestEditing)
#include "tst_editing.moc"
