/*
 * Qt Test cases for the bulk paths of Table: copying chosen records from one table into another
 * through a field mapping, reading whole integer columns, appending many records through
 * RecordAppender, and adding text fields to an open table. Each case builds a fresh ProgramFolder,
 * writes a bank or user set into it, and opens the tables by file name with openTable. Most cases
 * close and reopen the target so the checks cover what the file holds and not only the in-memory
 * state. The helpers below supply the shared mapping, read back the origin column in record order,
 * and make questions whose text and memo carry their id.
 */
#include "fixtures/Fixtures.h"
#include "store/DataSource.h"
#include "store/Error.h"
#include "store/Table.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Source-to-target field pairs used by every appendCopies call here. Q_ID of the source lands in
// Q_OR_NUMBER of the target, so origins() can tell which source record each copy came from; target
// fields not named stay empty.
std::vector<FieldMapping> textAndOrigin()
{
    return {{"Q_SECT", "Q_SECT"}, {"Q_TEXT", "Q_TEXT"}, {"Q_ID", "Q_OR_NUMBER"}, {"U_MEMO", "U_MEMO"}};
}

// Walks from first() to eof() and collects Q_OR_NUMBER of each record, giving the source ids in
// the table's record order; the cursor is left at eof.
QList<int> origins(Table& set)
{
    QList<int> ids;
    for (set.first(); !set.eof(); set.next())
        ids << int(set.fieldByName("Q_OR_NUMBER").asInteger());
    return ids;
}

// The text holds markup, an ampersand and a line break, and the memo names the id, so a copy that
// escaped, trimmed or dropped either would fail the comparisons. For id 4 the text is "Text
// <b>4</b> & more\nline two" and the memo "note 4".
std::vector<TestQuestion> questionsWithTexts(int n)
{
    std::vector<TestQuestion> qs = sampleQuestions(n);
    for (TestQuestion& q : qs) {
        q.text = QString("Text <b>%1</b> & more\nline two").arg(q.id);
        q.memo = QString("note %1").arg(q.id);
    }
    return qs;
}

} // namespace

class TestTableBulk : public QObject {
    Q_OBJECT

private slots:
    void copiesInTheOrderGiven();
    void sourceIsFreeAfterTheCopy();
    void listenersHearOnce();
    void progressIsReportedSparingly_data();
    void progressIsReportedSparingly();
    void failedCopyLeavesTheTableAsItWas_data();
    void failedCopyLeavesTheTableAsItWas();
    void integersByRecordNumber();
    void appendedRecords_data();
    void appendedRecords();
    void appendedRecordsAsReadAgain_data();
    void appendedRecordsAsReadAgain();
    void addedFieldsKeepTheRecords();
};

void TestTableBulk::copiesInTheOrderGiven()
{
    ProgramFolder folder;
    folder.writeBank(questionsWithTexts(6));
    auto bank = openTable("veldra.DAT");
    auto set = openTable("ces.DAT");
    // Keys 4, 1, 6 are appended in the order given, not sorted, so record 1 of the set is the copy
    // of source id 4.
    set->appendCopies(*bank, {4, 1, 6}, textAndOrigin(), nullptr);
    QCOMPARE(origins(*set), (QList<int>{4, 1, 6}));
    set->setRecNo(1);
    QCOMPARE(set->fieldByName("Q_TEXT").asString(), QString("Text <b>4</b> & more\nline two"));
    QCOMPARE(set->fieldByName("U_MEMO").asString(), QString("note 4"));
    QCOMPARE(set->fieldByName("Q_SECT").asInteger(), 4);
    // Fields that were not mapped stay empty.
    QCOMPARE(set->fieldByName("Q1").asString(), QString());

    // Appending again adds behind what is there; the file holds it after closing.
    set->appendCopies(*bank, {2}, textAndOrigin(), nullptr);
    // Closing and reopening rereads the file, so the check that follows covers what was written.
    set->close();
    set->open();
    QCOMPARE(origins(*set), (QList<int>{4, 1, 6, 2}));
}

// An exam set is held for exclusive use; the bank it was copied from must still take a note after.
void TestTableBulk::sourceIsFreeAfterTheCopy()
{
    ProgramFolder folder;
    folder.writeBank(questionsWithTexts(6));
    auto bank = openTable("veldra.DAT");
    // Built by hand instead of through openTable so that setExclusive can be set before open().
    auto set = std::make_unique<Table>();
    set->setSession(&testSession());
    set->setTableName("ces.DAT");
    set->setExclusive(true);
    set->open();
    set->appendCopies(*bank, {3, 5}, textAndOrigin(), nullptr);
    // After the copy the cursor stands on the last appended record, the second.
    QCOMPARE(set->recNo(), 2);

    // A second Table on the bank file edits and posts record 3; this only succeeds if appendCopies
    // released any hold it took on the source.
    auto writer = openTable("veldra.DAT");
    writer->setRecNo(3);
    writer->edit();
    writer->fieldByName("U_MEMO").setAsString("written after the copy");
    writer->post();
    // And the set can be built again from it.
    set->emptyTable();
    // The bank Table opened before that write still yields the new memo, so the copy sees what was
    // posted through the other Table.
    set->appendCopies(*bank, {3}, textAndOrigin(), nullptr);
    set->first();
    QCOMPARE(set->fieldByName("U_MEMO").asString(), QString("written after the copy"));
}

void TestTableBulk::listenersHearOnce()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(50));
    auto bank = openTable("veldra.DAT");
    auto set = openTable("ces.DAT");
    DataSource ds;
    ds.setDataSet(set.get());
    QSignalSpy data(&ds, &DataSource::dataChange);
    std::vector<qint64> keys;
    for (int id = 50; id >= 1; --id)
        keys.push_back(id);
    // Fifty keys in descending order. The spy on the DataSource bound to the target expects one
    // dataChange for the whole batch, not one per record, and the table must be back in Browse
    // afterwards.
    set->appendCopies(*bank, keys, textAndOrigin(), nullptr);
    QCOMPARE(data.size(), 1);
    QCOMPARE(set->recordCount(), 50);
    QCOMPARE(set->state(), TableState::Browse);
}

void TestTableBulk::progressIsReportedSparingly_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one") << 1;
    QTest::newRow("fewer than the steps") << 20;
    QTest::newRow("many") << 1000;
}

void TestTableBulk::progressIsReportedSparingly()
{
    QFETCH(int, count);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(count));
    auto bank = openTable("veldra.DAT");
    auto set = openTable("ces.DAT");
    std::vector<qint64> keys;
    for (int id = 1; id <= count; ++id)
        keys.push_back(id);
    QList<int> reported;
    // The callback gets the number of records done so far.
    set->appendCopies(*bank, keys, textAndOrigin(), [&](int done) { reported << done; });
    // For 1, 20 and 1000 records there is at least one report and at most 40, the first is 0, none
    // equals the full count, and they never go down. With one record every report must therefore
    // be 0.
    QVERIFY(!reported.isEmpty());
    QVERIFY(reported.size() <= 40);
    QCOMPARE(reported.first(), 0);
    QVERIFY(reported.last() < count);
    QVERIFY(std::is_sorted(reported.begin(), reported.end()));
}

void TestTableBulk::failedCopyLeavesTheTableAsItWas_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<qint64>("badKey");
    QTest::newRow("key not in the source") << QString() << qint64(99);
    QTest::newRow("key hidden by the filter") << QString("Q_EXAM_N=1") << qint64(2);
}

// Two ways a key can fail: 99 is absent from the 14 records, and with the filter Q_EXAM_N=1 key 2
// exists but is hidden. Either way the second call must throw VeldraError naming the file and the
// key, and leave the set holding only the record from the first call, in memory and after
// reopening.
void TestTableBulk::failedCopyLeavesTheTableAsItWas()
{
    QFETCH(QString, filter);
    QFETCH(qint64, badKey);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(14));
    auto bank = openTable("veldra.DAT");
    bank->setFilter(filter);
    bank->setFiltered(!filter.isEmpty());
    auto set = openTable("ces.DAT");
    set->appendCopies(*bank, {1}, textAndOrigin(), nullptr);
    QString error;
    try {
        // The bad key sits between two good ones, so no copy of key 8 may remain after the
        // failure.
        set->appendCopies(*bank, {8, badKey, 1}, textAndOrigin(), nullptr);
    } catch (const VeldraError& e) {
        error = e.message();
    }
    QVERIFY2(error.contains("veldra.DAT") && error.contains(QString::number(badKey)), qPrintable(error));
    QCOMPARE(origins(*set), QList<int>{1});
    set->close();
    set->open();
    QCOMPARE(origins(*set), QList<int>{1});
    // The source's read lock went with the copy: another program may write it meanwhile.
    auto writer = openTable("veldra.DAT");
    writer->setRecNo(3);
    writer->edit();
    writer->fieldByName("U_MEMO").setAsString("written");
    writer->post();
}

void TestTableBulk::integersByRecordNumber()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(10));
    auto bank = openTable("veldra.DAT");
    bank->setFilter("Q_EXAM_N=2");
    bank->setFiltered(true);
    // integersOf gives one value per record of the whole file in record-number order, ten for ten
    // records although the filter Q_EXAM_N=2 is set. Names match without regard to case. Record 8
    // (i = 7) gives 7 % 6 + 1 = 2.
    const std::vector<qint64> sections = bank->integersOf("q_sect");
    QCOMPARE(int(sections.size()), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(sections[i], qint64(i % 6 + 1));
    // An unknown name throws, both here and in the list form, even when the other names in the
    // list are valid.
    QVERIFY_THROWS_EXCEPTION(VeldraError, bank->integersOf("NO_SUCH"));
    // Several fields read together give each as read alone, in the order named, the filter ignored.
    const QStringList fields{"Q_SECT", "q_id", "Q_EXAM_N", "Q_SECT"};
    // The list form must leave the cursor where it was; Q_SECT named twice yields two equal
    // columns.
    const int at = bank->recNo();
    const std::vector<std::vector<qint64>> together = bank->integersOf(fields);
    QCOMPARE(int(together.size()), fields.size());
    for (int f = 0; f < fields.size(); ++f)
        QCOMPARE(together[f], bank->integersOf(fields[f]));
    QCOMPARE(together[1], (std::vector<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QCOMPARE(bank->recNo(), at);
    QVERIFY_THROWS_EXCEPTION(VeldraError, bank->integersOf(QStringList{"Q_ID", "NO_SUCH"}));
}

void TestTableBulk::appendedRecords_data()
{
    QTest::addColumn<int>("stopAt"); // -1: runs to the end
    QTest::addColumn<bool>("throws"); // reading the source fails there instead of the caller stopping
    QTest::addColumn<bool>("callersTransaction");
    QTest::newRow("complete") << -1 << false << false;
    QTest::newRow("complete in the caller's transaction") << -1 << false << true;
    QTest::newRow("stopped late") << 9 << false << false;
    QTest::newRow("stopped late in the caller's transaction") << 9 << false << true;
    QTest::newRow("failing late") << 9 << true << false;
    QTest::newRow("failing late in the caller's transaction") << 9 << true << true;
}

// RecordAppender appends ten records to a user set of two, and finish() makes them count. Leaving
// the lambda without finish(), by return or by the exception at record 9, must discard the nine
// appended so far, so both the table and the file keep two records. Inside the caller's
// Transaction the records survive only when that transaction commits after finish().
void TestTableBulk::appendedRecords()
{
    QFETCH(int, stopAt);
    QFETCH(bool, throws);
    QFETCH(bool, callersTransaction);
    ProgramFolder folder;
    folder.writeUserSet(questionsWithTexts(2));
    auto set = openTable("veldrusr.DAT");
    QSignalSpy changes(set.get(), &Table::dataChanged);
    bool finished = false;
    const auto append = [&] {
        // Indexes passed to set() follow this list: 0 is Q_ID, 1 is Q_TEXT.
        RecordAppender appender(*set, {"Q_ID", "Q_TEXT"});
        for (int record = 0; record < 10; ++record) {
            if (record == stopAt) {
                if (throws)
                    throw VeldraError("cannot read on");
                return;
            }
            // Keys 10 to 19, so a complete run ends with key 19.
            appender.set(0, qint64(10 + record));
            appender.set(1, QString("new %1 & <i>").arg(record));
            appender.append();
        }
        appender.finish();
        finished = true;
    };
    std::optional<Transaction> transaction;
    if (callersTransaction)
        transaction.emplace(*set);
    if (throws)
        QVERIFY_THROWS_EXCEPTION(VeldraError, append());
    else
        append();
    // Only stopAt -1 runs to finish().
    QCOMPARE(finished, stopAt < 0);
    if (transaction && finished)
        transaction->commit();
    // Ends the caller's transaction; when the append stopped or threw it was never committed.
    transaction.reset();
    QCOMPARE(set->recordCount(), finished ? 12 : 2);
    if (finished) {
        // Listeners heard of it once, and the table stands on the last record.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(set->fieldByName("Q_TEXT").asString(), QString("new 9 & <i>"));
    }
    set->close();
    set->open();
    QCOMPARE(set->recordCount(), finished ? 12 : 2);
    // The last key is 19 after a complete run, else 2, the last of the original keys.
    QCOMPARE(set->keyValues().back(), finished ? 19 : 2);
}

void TestTableBulk::appendedRecordsAsReadAgain_data()
{
    QTest::addColumn<QString>("filter"); // empty: none
    QTest::newRow("no filter") << QString();
    QTest::newRow("a filter some pass") << "Q_SECT=2";
}

// Five records with sections 1, 2, 3, 1, 2 are appended to a set of three; the in-memory view must
// already match what a reopened table shows. Without a filter that is 8 records; with Q_SECT=2 it
// is 3, of which the two new ones with section 2 carry "same text", so one original passes.
void TestTableBulk::appendedRecordsAsReadAgain()
{
    QFETCH(QString, filter);
    ProgramFolder folder;
    folder.writeUserSet(questionsWithTexts(3));
    auto set = openTable("veldrusr.DAT");
    set->setFilter(filter);
    set->setFiltered(!filter.isEmpty());
    {
        RecordAppender appender(*set, {"Q_ID", "Q_SECT", "Q_TEXT"});
        // Set once, it holds for every record after.
        appender.set(2, QString("same text"));
        for (int record = 0; record < 5; ++record) {
            appender.set(0, qint64(20 + record));
            appender.set(1, qint64(record % 3 + 1));
            appender.append();
        }
        appender.finish();
    }
    // What the table holds in memory is what reading it again gives, filter and all.
    const std::vector<qint64> keys = set->keyValues();
    const int count = set->recordCount();
    // After finish() the current record's Q_ID is the last key listed.
    QCOMPARE(set->fieldByName("Q_ID").asInteger(), keys.back());
    QStringList texts;
    for (set->first(); !set->eof(); set->next())
        texts << set->fieldByName("Q_TEXT").asString();
    set->close();
    set->open();
    QCOMPARE(set->keyValues(), keys);
    QCOMPARE(set->recordCount(), count);
    QCOMPARE(count, filter.isEmpty() ? 8 : 3);
    QStringList again;
    for (set->first(); !set->eof(); set->next())
        again << set->fieldByName("Q_TEXT").asString();
    QCOMPARE(texts, again);
    QCOMPARE(texts.count("same text"), filter.isEmpty() ? 5 : 2);
}

// addTextFields adds columns to an open table without losing records. A name already present,
// Q_TEXT here, leaves that field and its data as they were, and new fields read empty in old
// records. The added field must also survive close and reopen.
void TestTableBulk::addedFieldsKeepTheRecords()
{
    ProgramFolder folder;
    folder.writeUserSet(questionsWithTexts(3));
    auto set = openTable("veldrusr.DAT");
    QVERIFY(!set->findField("PICT1"));
    set->addTextFields({"PICT1", "PICT2", "Q_TEXT"});
    QVERIFY(set->findField("PICT1") && set->findField("PICT2"));
    set->setRecNo(2);
    QCOMPARE(set->fieldByName("PICT1").asString(), QString());
    QCOMPARE(set->fieldByName("Q_TEXT").asString(), QString("Text <b>2</b> & more\nline two"));
    set->edit();
    set->fieldByName("PICT2").setAsString("pictures/b.png");
    set->post();
    set->close();
    // The file still opens as the user set, with the new field.
    set->open();
    set->setRecNo(2);
    QCOMPARE(set->fieldByName("PICT2").asString(), QString("pictures/b.png"));
    QCOMPARE(set->recordCount(), 3);
    // A record being edited keeps what was typed into it, and takes the new field too; so does one
    // being added.
    set->edit();
    set->fieldByName("Q_TEXT").setAsString("typed before");
    // Called while the record is in edit; both the value typed before and the one typed after must
    // be posted.
    set->addTextFields({"EXTRA"});
    set->fieldByName("EXTRA").setAsString("typed after");
    set->post();
    set->append();
    set->fieldByName("Q_TEXT").setAsString("new before");
    set->fieldByName("Q_SECT").setAsInteger(1);
    // The same while a new record is being appended; the table then holds 4 records.
    set->addTextFields({"MORE"});
    set->fieldByName("MORE").setAsString("new after");
    set->post();
    set->close();
    set->open();
    set->setRecNo(2);
    QCOMPARE(set->fieldByName("Q_TEXT").asString() + "|" + set->fieldByName("EXTRA").asString(),
             QString("typed before|typed after"));
    set->last();
    QCOMPARE(set->fieldByName("Q_TEXT").asString() + "|" + set->fieldByName("MORE").asString(),
             QString("new before|new after"));
    QCOMPARE(set->recordCount(), 4);
}

QTEST_GUILESS_MAIN(TestTableBulk)
#include "tst_tablebulk.moc"
