#include "fixtures/Fixtures.h"
#include "fixtures/PermissionBits.h"
#include "store/DataSource.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/Table.h"
#include "store/VersionNote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <cstdlib>

#include <sys/resource.h>

namespace {

QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const VeldraError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestTable : public QObject {
    Q_OBJECT

private slots:
    void recordNumbersIgnoreTheFilter_data();
    void recordNumbersIgnoreTheFilter();
    void fieldsAreFoundWithoutRegardToCase();
    void nullsReadAsZeroEmptyOrFalse();
    void newUserRecordsGetUniqueIds();
    void editStates();
    void movingWhileEditingPostsOnlyChanges();
    void editStartsFromTheFileAsItIsNow();
    void currentSetKeepsAppendOrder();
    void emptyTable();
    void refusedFilters_data();
    void refusedFilters();
    void filterNamingNoFieldIsRefusedOnAClosedTable();
    void keyLookUpSeesOnlyFilteredRecords();
    void badFiles_data();
    void badFiles();
    void missingWorkTablesAreCreated();
    void bankValuesAreCheckedOnOpening_data();
    void bankValuesAreCheckedOnOpening();
    void changedBankIsCheckedAgain_data();
    void changedBankIsCheckedAgain();
    void soundBankIsNotedBesideIt();
    void checkNotesEachSection();
    void soundBankOpensWithEveryRecord_data();
    void soundBankOpensWithEveryRecord();
    void damagedScratchTableIsSetAside_data();
    void damagedScratchTableIsSetAside();
    void rolledBackTransactionLeavesNothing();
    void transactionFailedByTheStoreEndsCleanly();
    void dataSourceIsTold();
    void listenersSeeTheFinalState();
    void postedRecordSurvivesAKill();
    void tableLeftEmptyByAKillIsMadeAgain_data();
    void tableLeftEmptyByAKillIsMadeAgain();
    void killWhileMakingATableLeavesNoFile_data();
    void killWhileMakingATableLeavesNoFile();
    void exclusiveUseHoldsAgainstAnotherProcess_data();
    void exclusiveUseHoldsAgainstAnotherProcess();
};

void TestTable::recordNumbersIgnoreTheFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("ids");
    // sampleQuestions(20) puts question i in exam (i-1)%7+1.
    QTest::newRow("exam B") << "Q_EXAM_N=2" << QList<int>{2, 9, 16};
    QTest::newRow("exam G") << "Q_EXAM_N=7" << QList<int>{7, 14};
    QTest::newRow("not exam A") << "q_exam_n <> 1"
                                << QList<int>{2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20};
    QTest::newRow("no exam 0") << "Q_EXAM_N=0" << QList<int>{};
}

void TestTable::recordNumbersIgnoreTheFilter()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, ids);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(20));
    auto t = openTable("veldra.DAT");
    t->setFilter(filter);
    t->setFiltered(true);
    QCOMPARE(t->recordCount(), ids.size());
    QCOMPARE(t->isEmpty(), ids.isEmpty());
    QList<int> seen;
    for (t->first(); !t->eof(); t->next()) {
        QCOMPARE(t->recNo(), int(t->fieldByName("Q_ID").asInteger()));
        seen << t->recNo();
    }
    QCOMPARE(seen, ids);
    t->setFiltered(false);
    QCOMPARE(t->recordCount(), 20);
}

void TestTable::fieldsAreFoundWithoutRegardToCase()
{
    ProgramFolder folder;
    auto qs = sampleQuestions(1);
    qs[0].text = "What is DNS?";
    folder.writeBank(qs);
    auto t = openTable("veldra.DAT");
    QCOMPARE(t->fieldByName("Q_Text").asString(), QString("What is DNS?"));
    QCOMPARE(t->fieldByName("q_text").fieldName(), QString("Q_TEXT"));
    QVERIFY(errorOf([&] { t->fieldByName("Q_NOPE"); }).contains("Q_NOPE"));
}

void TestTable::nullsReadAsZeroEmptyOrFalse()
{
    ProgramFolder folder;
    auto t = openTable("ces.DAT");
    t->append();
    t->fieldByName("Q_TEXT").setAsString("only this");
    t->post();
    QVERIFY(t->fieldByName("Q_TYPE").isNull());
    QCOMPARE(t->fieldByName("Q_TYPE").asBoolean(), false);
    QCOMPARE(t->fieldByName("Q_SECT").asInteger(), 0);
    QCOMPARE(t->fieldByName("PICT1").asString(), QString());
}

void TestTable::newUserRecordsGetUniqueIds()
{
    ProgramFolder folder;
    auto t = openTable("veldrusr.DAT");
    for (int i = 0; i < 3; ++i) {
        t->append();
        t->fieldByName("Q_TEXT").setAsString(QString("q%1").arg(i));
        t->post();
        QCOMPARE(t->fieldByName("Q_ID").asInteger(), i + 1);
    }
    t->setRecNo(2);
    t->deleteRecord();
    QCOMPARE(t->recordCount(), 2);
    t->append();
    t->fieldByName("Q_TEXT").setAsString("new");
    t->post();
    QList<qint64> ids;
    for (t->first(); !t->eof(); t->next())
        ids << t->fieldByName("Q_ID").asInteger();
    QCOMPARE(ids.size(), 3);
    QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), 3);
    QVERIFY(!ids.contains(0));
}

void TestTable::editStates()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(2));
    auto t = openTable("veldra.DAT");
    QCOMPARE(t->state(), TableState::Browse);
    QVERIFY(!errorOf([&] { t->fieldByName("U_MEMO").setAsString("x"); }).isEmpty());
    t->edit();
    QCOMPARE(t->state(), TableState::Edit);
    t->fieldByName("U_MEMO").setAsString("draft");
    t->cancel();
    QCOMPARE(t->state(), TableState::Browse);
    QCOMPARE(t->fieldByName("U_MEMO").asString(), QString());
    t->edit();
    t->fieldByName("U_MEMO").setAsString("kept");
    t->post();
    QCOMPARE(t->state(), TableState::Browse);
    t->close();
    QCOMPARE(t->state(), TableState::Inactive);
    t->open();
    QCOMPARE(t->fieldByName("U_MEMO").asString(), QString("kept"));
}

void TestTable::movingWhileEditingPostsOnlyChanges()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(3));
    auto t = openTable("veldra.DAT");
    t->edit();
    t->fieldByName("U_MEMO").setAsString("note on 1");
    t->next();
    QCOMPARE(t->state(), TableState::Browse);
    QCOMPARE(t->recNo(), 2);
    t->edit();
    t->next(); // nothing changed: dropped
    QCOMPARE(t->state(), TableState::Browse);
    t->append(); // an untouched new record is dropped too
    t->first();
    QCOMPARE(t->recordCount(), 3);
    QCOMPARE(t->fieldByName("U_MEMO").asString(), QString("note on 1"));
}

// Another program changes the record after it was read, or deletes it: an edit keeps the other
// program's change, and a post that finds no record says so instead of saving nothing.
void TestTable::editStartsFromTheFileAsItIsNow()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(3));
    auto t = openTable("veldra.DAT");
    t->setRecNo(2);
    QCOMPARE(t->fieldByName("Q_TEXT").asString(), QString("Question 2"));
    runSql("veldra.DAT", "UPDATE veldra SET Q_TEXT='Changed elsewhere' WHERE Q_ID=2");
    t->edit();
    t->fieldByName("U_MEMO").setAsString("note on 2");
    t->post();
    auto other = openTable("veldra.DAT");
    other->setRecNo(2);
    QCOMPARE(other->fieldByName("Q_TEXT").asString(), QString("Changed elsewhere"));
    QCOMPARE(other->fieldByName("U_MEMO").asString(), QString("note on 2"));

    t->setRecNo(3);
    runSql("veldra.DAT", "DELETE FROM veldra WHERE Q_ID=3");
    t->edit();
    t->fieldByName("U_MEMO").setAsString("note on 3");
    const QString error = errorOf([&] { t->post(); });
    QVERIFY2(error.contains("no longer in the table file \"veldra.DAT\""), qPrintable(error));
    QCOMPARE(t->state(), TableState::Edit);
}

void TestTable::currentSetKeepsAppendOrder()
{
    ProgramFolder folder;
    auto t = openTable("ces.DAT");
    const QList<int> origins{42, 7, 19, 3};
    for (int o : origins) {
        t->append();
        t->fieldByName("Q_OR_NUMBER").setAsInteger(o);
        t->post();
    }
    QList<int> seen;
    for (t->first(); !t->eof(); t->next())
        seen << int(t->fieldByName("Q_OR_NUMBER").asInteger()) << t->recNo();
    QCOMPARE(seen, (QList<int>{42, 1, 7, 2, 19, 3, 3, 4}));
    t->setRecNo(3);
    QCOMPARE(t->fieldByName("Q_OR_NUMBER").asInteger(), 19);
    t->prior();
    QCOMPARE(t->recNo(), 2);
    t->first();
    t->prior();
    QVERIFY(t->bof());
    QCOMPARE(t->recNo(), 1);
}

void TestTable::emptyTable()
{
    ProgramFolder folder;
    {
        auto t = openTable("ces.DAT");
        for (int i = 0; i < 5; ++i) {
            t->append();
            t->fieldByName("Q_SECT").setAsInteger(1);
            t->post();
        }
    }
    Table t;
    t.setSession(&testSession());
    t.setTableName("ces.DAT");
    QVERIFY(errorOf([&] { t.emptyTable(); }).contains("exclusive"));
    t.setExclusive(true);
    t.emptyTable();
    t.open();
    QVERIFY(t.isEmpty());
    QVERIFY(t.eof());
    QVERIFY(errorOf([&] { t.setExclusive(false); }).contains("open"));
    t.append();
    t.fieldByName("Q_SECT").setAsInteger(2);
    t.post();
    QCOMPARE(t.recNo(), 1); // numbering starts again
    t.emptyTable();
    QCOMPARE(t.recordCount(), 0);
}

void TestTable::refusedFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("other operator") << "Q_EXAM_N>2";
    QTest::newRow("not a number") << "Q_EXAM_N=abc";
    QTest::newRow("two conditions") << "Q_EXAM_N=1 OR 1=1";
    QTest::newRow("statement") << "Q_EXAM_N=1; DROP TABLE veldra";
    QTest::newRow("quoted") << "Q_EXAM_N='1'";
    QTest::newRow("unknown field") << "Q_NOPE=1";
}

void TestTable::refusedFilters()
{
    QFETCH(QString, filter);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(20));
    auto t = openTable("veldra.DAT");
    t->setFilter("Q_EXAM_N=2");
    t->setFiltered(true);
    t->next();
    const QString message = errorOf([&] {
        t->setFilter(filter);
        t->setFiltered(true);
    });
    QVERIFY2(message.contains(filter), qPrintable(message));
    // Refused before anything changed: same filter, same view, same record.
    QCOMPARE(t->filter(), QString("Q_EXAM_N=2"));
    QCOMPARE(t->recordCount(), 3);
    QCOMPARE(t->recNo(), 9);
    QCOMPARE(t->fieldByName("Q_ID").asInteger(), 9);
    t->setFiltered(false);
    QCOMPARE(t->recordCount(), 20);
}

void TestTable::filterNamingNoFieldIsRefusedOnAClosedTable()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(20));
    Table t;
    t.setSession(&testSession());
    t.setTableName("veldra.DAT");
    t.setFilter("Q_EXAM_N=2");
    t.setFiltered(true);
    QVERIFY(errorOf([&] { t.setFilter("Q_NOPE=1"); }).contains("Q_NOPE=1"));
    QCOMPARE(t.filter(), QString("Q_EXAM_N=2"));
    t.open();
    QCOMPARE(t.recordCount(), 3);
}

void TestTable::keyLookUpSeesOnlyFilteredRecords()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(10));
    auto t = openTable("veldra.DAT");
    QVERIFY(t->findKey(9));
    QCOMPARE(t->recNo(), 9);
    t->setFilter("Q_EXAM_N=2");
    t->setFiltered(true);
    QVERIFY(t->findKey(2));
    QVERIFY(!t->findKey(3));
    QVERIFY(!t->findKey(11));
}

void TestTable::badFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QByteArray() << "was not found";
    QTest::newRow("text file") << QByteArray("these are not the tables you are looking for\n") << "damaged";
    QTest::newRow("empty file") << QByteArray("") << "not a table file";
    QTest::newRow("truncated") << QByteArray("truncate") << "damaged";
    QTest::newRow("other password") << QByteArray("password") << "another table password";
}

void TestTable::badFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    ProgramFolder folder;
    const QString file = folder.file("veldra.DAT");
    if (content == "truncate" || content == "password") {
        if (content == "password") {
            Session other("Tessarin");
            other.addPassword("Wrongpasswd0000");
            createTableFile(file, other);
        } else {
            folder.writeBank(sampleQuestions(400));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.resize(f.size() / 3);
        }
    } else if (!content.isNull() || QTest::currentDataTag() == QByteArray("empty file")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(f.readAll()) : std::nullopt;
    };
    const std::optional<QByteArray> before = contents();
    Table t;
    t.setSession(&testSession());
    t.setTableName("veldra.DAT");
    t.setOutsideSource(true);
    const QString message = errorOf([&] {
        t.open();
        for (t.first(); !t.eof(); t.next())
            t.fieldByName("Q_TEXT").asString();
    });
    QVERIFY2(message.contains("veldra.DAT") && message.contains(expected), qPrintable(message));
    QVERIFY(!t.active());
    QCOMPARE(contents(), before); // nothing written, nothing made
}

void TestTable::missingWorkTablesAreCreated()
{
    ProgramFolder folder;
    for (const TableDef* def : {&currentSetTableDef(), &userSetTableDef()}) {
        auto t = openTable(def->fileName);
        QVERIFY(t->isEmpty());
        for (const FieldDef& f : def->fields)
            QVERIFY(t->findField(f.name));
    }
    QVERIFY(!QFile::exists(folder.file("veldra.DAT")));
}

void TestTable::bankValuesAreCheckedOnOpening_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Column 'Q_EXAM_N' is made typeless first, as in a bank written by another tool, so text stays text.
    QTest::newRow("exam as text") << "UPDATE veldra SET Q_EXAM_N='1' WHERE Q_ID=3"
                                  << "Q_EXAM_N"
                                  << "whole number, not \"1\"";
    QTest::newRow("section as text") << "UPDATE veldra SET Q_SECT='x9' WHERE Q_ID=3"
                                     << "Q_SECT"
                                     << "whole number, not \"x9\"";
    QTest::newRow("section a fraction") << "UPDATE veldra SET Q_SECT=2.5 WHERE Q_ID=3"
                                        << "Q_SECT"
                                        << "whole number";
    QTest::newRow("section out of range") << "UPDATE veldra SET Q_SECT=9 WHERE Q_ID=3"
                                          << "Q_SECT"
                                          << "1 to 6";
    QTest::newRow("section null") << "UPDATE veldra SET Q_SECT=NULL WHERE Q_ID=3"
                                  << "Q_SECT"
                                  << "1 to 6";
    QTest::newRow("exam out of range") << "UPDATE veldra SET Q_EXAM_N=8 WHERE Q_ID=3"
                                       << "Q_EXAM_N"
                                       << "0 to 7";
    QTest::newRow("type not a boolean") << "UPDATE veldra SET Q_TYPE=2 WHERE Q_ID=3"
                                        << "Q_TYPE"
                                        << "true or false";
    QTest::newRow("key as text") << "UPDATE veldra SET A4='yes' WHERE Q_ID=3"
                                 << "A4"
                                 << "true or false";
    QTest::newRow("explanation a blob") << "UPDATE veldra SET Q_EXPL=x'00ff' WHERE Q_ID=3"
                                        << "Q_EXPL"
                                        << "must be text";
    QTest::newRow("question too long") << "UPDATE veldra SET Q_TEXT=printf('%.*c', 65537, 'x') WHERE Q_ID=3"
                                       << "Q_TEXT"
                                       << "65537 bytes";
    QTest::newRow("answer too long") << "UPDATE veldra SET Q6=printf('%.*c', 8193, 'x') WHERE Q_ID=3"
                                     << "Q6"
                                     << "at most 8192";
    QTest::newRow("explanation too long") << "UPDATE veldra SET Q_EXPL=printf('%.*c', 8193, 'x') WHERE Q_ID=3"
                                          << "Q_EXPL"
                                          << "at most 8192";
    QTest::newRow("id gap") << "DELETE FROM veldra WHERE Q_ID=2"
                            << "Q_ID"
                            << "2 is missing";
    QTest::newRow("longest texts") << "UPDATE veldra SET Q_TEXT=printf('%.*c', 65536, 'x'), Q1=printf('%.*c', 8192, "
                                      "'x'), Q_EXPL=printf('%.*c', 8192, 'x') WHERE Q_ID=3"
                                   << QString() << QString();
    QTest::newRow("exam 0 and nulls") << "UPDATE veldra SET Q_EXAM_N=0, Q_TYPE=NULL, Q_TEXT=NULL WHERE Q_ID=3"
                                      << QString() << QString();

    // The question taken whole, as the bank compiler holds it (each question has answers a to d, key b).
    QTest::newRow("one answer") << "UPDATE veldra SET Q2='', Q3='', Q4=NULL, A1=1, A2=0 WHERE Q_ID=3"
                                << "Q1 to Q6"
                                << "at least 2 answers, not 1";
    QTest::newRow("answers of blanks")
        << "UPDATE veldra SET Q1=' ', Q2=char(9, 10), Q3=char(160, 12288), A2=0, A4=1 WHERE Q_ID=3"
        << "Q1 to Q6"
        << "at least 2 answers, not 1";
    QTest::newRow("key on an empty answer") << "UPDATE veldra SET A2=0, A5=1 WHERE Q_ID=3"
                                            << "A5"
                                            << "the key e names an empty answer";
    QTest::newRow("key on a blank answer") << "UPDATE veldra SET Q3=char(160), A2=0, A3=1 WHERE Q_ID=3"
                                           << "A3"
                                           << "the key c names an empty answer";
    QTest::newRow("single with no key") << "UPDATE veldra SET A2=0 WHERE Q_ID=3"
                                        << "A1 to A6"
                                        << "exactly one correct answer, not 0";
    QTest::newRow("single with two keys") << "UPDATE veldra SET Q_TYPE=NULL, A3=1 WHERE Q_ID=3"
                                          << "A1 to A6"
                                          << "exactly one correct answer, not 2";
    QTest::newRow("multiple with no key") << "UPDATE veldra SET Q_TYPE=1, A2=0 WHERE Q_ID=3"
                                          << "A1 to A6"
                                          << "at least one correct answer";
    QTest::newRow("NUL in the question") << "UPDATE veldra SET Q_TEXT=CAST(x'610062' AS TEXT) WHERE Q_ID=3"
                                         << "Q_TEXT"
                                         << "control character U+0000 at character 2";
    QTest::newRow("escape in an answer") << "UPDATE veldra SET Q2='second' || char(27) WHERE Q_ID=3"
                                         << "Q2"
                                         << "answer b holds the control character U+001B at character 7";
    QTest::newRow("delete in an explanation") << "UPDATE veldra SET Q_EXPL='x' || char(127) WHERE Q_ID=3"
                                              << "Q_EXPL"
                                              << "U+007F";
    QTest::newRow("bell in an exhibit name") << "UPDATE veldra SET PICT1='a' || char(7) || '.png' WHERE Q_ID=3"
                                             << "PICT1"
                                             << "U+0007";
    QTest::newRow("exhibit an absolute path") << "UPDATE veldra SET PICT1='/etc/passwd' WHERE Q_ID=3"
                                              << "PICT1"
                                              << "absolute";
    QTest::newRow("exhibit climbing out") << "UPDATE veldra SET PICT2='pictures/../../x.png' WHERE Q_ID=3"
                                          << "PICT2"
                                          << "climbs";
    QTest::newRow("a sound look-alike before a fault") << "UPDATE veldra SET PICT1='a..b.png' WHERE Q_ID=2; "
                                                          "UPDATE veldra SET A2=0 WHERE Q_ID=3"
                                                       << "A1 to A6"
                                                       << "exactly one";
    // A bank of another tool may hold feedback on its answers (held as the answers are), or none.
    QTest::newRow("feedback too long")
        << "ALTER TABLE veldra ADD COLUMN F1 TEXT; ALTER TABLE veldra ADD COLUMN F2 TEXT; "
           "UPDATE veldra SET F2=printf('%.*c', 8193, 'x') WHERE Q_ID=3"
        << "F2"
        << "at most 8192";
    QTest::newRow("escape in feedback") << "ALTER TABLE veldra ADD COLUMN f3 TEXT; "
                                           "UPDATE veldra SET f3='x' || char(27) WHERE Q_ID=3"
                                        << "F3"
                                        << "the feedback on answer c holds the control character U+001B at character 2";
    QTest::newRow("feedback of the longest, on lines of its own")
        << "ALTER TABLE veldra ADD COLUMN F1 TEXT; UPDATE veldra SET F1=printf('%.*c', 8192, 'x') WHERE Q_ID=2; "
           "UPDATE veldra SET F1='a' || char(13, 10) || 'b' WHERE Q_ID=3"
        << QString() << QString();
    // Items of other kinds than choice keep their kind and key in fields of their own, and nothing else.
    const QString kinds = "ALTER TABLE veldra ADD COLUMN Q_KIND TEXT; ALTER TABLE veldra ADD COLUMN Q_KEY TEXT; "
                          "UPDATE veldra SET Q1=NULL, Q2=NULL, Q3=NULL, Q4=NULL, Q5=NULL, Q6=NULL, A1=0, A2=0, A3=0, "
                          "A4=0, A5=0, A6=0, ";
    QTest::newRow("a sound item of each kind")
        << kinds + R"(Q_KIND='ordering', Q_KEY='{"order":["a","b"]}' WHERE Q_ID=3; )" +
               R"(UPDATE veldra SET Q1=NULL, Q2=NULL, Q3=NULL, Q4=NULL, Q5=NULL, Q6=NULL, A1=0, A2=0, A3=0, A4=0, )" +
               R"(A5=0, A6=0, Q_KIND='numerical', Q_KEY='{"values":[{"value":3,"tolerance":0.5}]}' WHERE Q_ID=2; )" +
               R"(UPDATE veldra SET Q_KIND='' WHERE Q_ID=1)"
        << QString() << QString();
    QTest::newRow("a kind of no name") << kinds + "Q_KIND='essay', Q_KEY='{}' WHERE Q_ID=3"
                                       << "Q_KIND"
                                       << "names no kind of item: \"essay\"";
    QTest::newRow("a key that is no JSON") << kinds + "Q_KIND='shortanswer', Q_KEY='Paris' WHERE Q_ID=3"
                                           << "Q_KIND"
                                           << "the key (Q_KEY) is no key of the kind \"shortanswer\"";
    QTest::newRow("a key against its kind's rules")
        << kinds + R"(Q_KIND='matching', Q_KEY='{"pairs":[{"left":"a","right":"b"}]}' WHERE Q_ID=3)"
        << "Q_KIND"
        << "the key has 1 pairs, fewer than 2";
    QTest::newRow("a key with a control character")
        << kinds + R"(Q_KIND='ordering', Q_KEY='{"order":["a","b"]}' WHERE Q_ID=3)"
        << "Q_KIND"
        << "text 1 of the order holds the control character U+001B";
    QTest::newRow("a key too long") << kinds + "Q_KIND='ordering', Q_KEY=printf('%.*c', 200000, 'x') WHERE Q_ID=3"
                                    << "Q_KEY"
                                    << "at most 196608";
    QTest::newRow("another kind beside a choice item's answers")
        << "ALTER TABLE veldra ADD COLUMN Q_KIND TEXT; ALTER TABLE veldra ADD COLUMN Q_KEY TEXT; "
           R"(UPDATE veldra SET Q_KIND='ordering', Q_KEY='{"order":["a","b"]}' WHERE Q_ID=3)"
        << "Q_KIND"
        << "an item of the kind \"ordering\" keeps its answers in Q_KEY, and Q1 to Q6 and A1 to A6 must be empty";
    QTest::newRow("tabs, line breaks, folders, a multiple-response key, a note's control characters")
        << "UPDATE veldra SET Q_TEXT='a' || char(9) || 'b' || char(13, 10), PICT1='pictures/a..b.png', "
           "Q_TYPE=1, A3=1, U_MEMO='x' || char(0, 27) WHERE Q_ID=3"
        << QString() << QString();
}

void TestTable::bankValuesAreCheckedOnOpening()
{
    QFETCH(QString, sql);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(4));
    runSql("veldra.DAT", R"(PRAGMA writable_schema=ON;
        UPDATE sqlite_schema SET sql=replace(sql, '"Q_EXAM_N" INTEGER', '"Q_EXAM_N"') WHERE name='veldra')");
    runSql("veldra.DAT", sql);
    const QString message = errorOf([] {
        Table t;
        t.setSession(&testSession());
        t.setTableName("veldra.DAT");
        t.setOutsideSource(true);
        t.open();
    });
    if (field.isEmpty()) {
        QCOMPARE(message, QString());
        return;
    }
    QVERIFY2(message.contains("\"veldra.DAT\"") && message.contains("question 3, field " + field + ": ") &&
                 message.contains(expected),
             qPrintable(message));
}

namespace {

QString bankOpeningError(const QString& fileName = "veldra.DAT")
{
    return errorOf([&] {
        Table t;
        t.setSession(&testSession());
        t.setTableName(fileName);
        t.setOutsideSource(true);
        t.open();
    });
}

// Puts bytes into the file in place of the first run of `from`, the file's size and time kept.
void rewriteInPlace(const QString& fileName, const QByteArray& from, const QByteArray& to)
{
    QFile f(fileName);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const QDateTime modified = f.fileTime(QFileDevice::FileModificationTime);
    const qint64 at = f.readAll().indexOf(from);
    QVERIFY(at > 0);
    QVERIFY(f.seek(at));
    QCOMPARE(f.write(to), qint64(to.size()));
    f.close();
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

void TestTable::changedBankIsCheckedAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("through SQLite, the time set back") << "sql"
                                                       << "exactly one correct answer, not 0";
    QTest::newRow("bytes rewritten in place, SQLite's count and the time kept") << "bytes"
                                                                                << "U+001B";
    QTest::newRow("replaced by a broken bank of the same size and time") << "replaced"
                                                                         << "exactly one correct answer, not 0";
}

void TestTable::changedBankIsCheckedAgain()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(40));
    // Found sound, and noted so beside the bank, twice, so that the second note may be believed.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(bankOpeningError(), QString());
    QVERIFY(QFile::exists("veldra.checked"));
    const QDateTime modified = QFileInfo("veldra.DAT").lastModified();
    const qint64 size = QFileInfo("veldra.DAT").size();
    if (change == "sql") {
        runSql("veldra.DAT", "UPDATE veldra SET A2=0 WHERE Q_ID=3");
    } else if (change == "bytes") {
        rewriteInPlace("veldra.DAT", "second",
                       "s\x1b"
                       "cond");
    } else {
        QVERIFY(QDir().mkpath("broken"));
        QVERIFY(QFile::copy("veldra.DAT", "broken/veldra.DAT"));
        runSql("broken/veldra.DAT", "UPDATE veldra SET A2=0 WHERE Q_ID=3");
        QVERIFY(QFile::remove("veldra.DAT"));
        QVERIFY(QFile::rename("broken/veldra.DAT", "veldra.DAT"));
    }
    {
        QFile f("veldra.DAT");
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QCOMPARE(QFileInfo("veldra.DAT").size(), size);
    QCOMPARE(QFileInfo("veldra.DAT").lastModified(), modified);
    // Refused at every opening, not only the first.
    for (int i = 0; i < 2; ++i) {
        const QString message = bankOpeningError();
        QVERIFY2(message.contains("cannot be used") && message.contains(expected), qPrintable(message));
    }
}

void TestTable::soundBankIsNotedBesideIt()
{
    // As for an installed copy, whose tables live in the user's data folder.
    ProgramFolder folder;
    QVERIFY(QDir().mkpath("data"));
    folder.writeBank(sampleQuestions(4));
    QVERIFY(QFile::rename("veldra.DAT", "data/veldra.DAT"));
    QCOMPARE(bankOpeningError("data/veldra.DAT"), QString());
    QVERIFY(QFile::exists("data/veldra.checked"));
    QVERIFY(!QFile::exists("veldra.checked"));

    // A folder that takes no file costs a check at each opening, nothing more.
    QVERIFY(QFile::remove("data/veldra.checked"));
    PermissionBitsApply permissions;
    QVERIFY(QFile::setPermissions("data", QFile::ReadOwner | QFile::ExeOwner));
    QCOMPARE(bankOpeningError("data/veldra.DAT"), QString());
    QVERIFY(!QFile::exists("data/veldra.checked"));
    QVERIFY(QFile::setPermissions("data", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestTable::checkNotesEachSection()
{
    // The check goes through every question anyway: it notes their sections for the score history,
    // which then need not go through a large bank again.
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(30));
    runSql("veldra.DAT", "UPDATE veldra SET Q_EXAM_N=0 WHERE Q_ID=4; UPDATE veldra SET Q_SECT=5 WHERE Q_ID=7");
    QCOMPARE(bankOpeningError(), QString());
    const std::optional<QByteArray> noted = versionNote("veldra.DAT", "sections");
    QVERIFY(noted);
    QByteArray stored;
    for (const QString& row :
         queryRows("veldra.DAT", "SELECT CASE WHEN Q_EXAM_N<>0 THEN Q_SECT ELSE 0 END FROM veldra ORDER BY Q_ID"))
        stored.append(char(row.toInt()));
    QCOMPARE(*noted, stored);
    QCOMPARE(noted->at(3), '\0');
    QCOMPARE(noted->at(6), '\5');
}

void TestTable::soundBankOpensWithEveryRecord_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("all") << QString();
    QTest::newRow("one exam") << "Q_EXAM_N=2";
}

void TestTable::soundBankOpensWithEveryRecord()
{
    // An opening that believes the note takes the ids as running 1 to the highest rather than reading
    // them: the records, their numbers and the keys found are those the checking opening read.
    QFETCH(QString, filter);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(30));
    const auto records = [&] {
        Table t;
        t.setSession(&testSession());
        t.setTableName("veldra.DAT");
        t.setOutsideSource(true);
        t.open();
        if (!filter.isEmpty()) {
            t.setFilter(filter);
            t.setFiltered(true);
        }
        QStringList seen;
        for (t.first(); !t.eof(); t.next())
            seen << QStringLiteral("%1 %2 %3")
                        .arg(t.recNo())
                        .arg(t.fieldByName("Q_ID").asInteger())
                        .arg(t.fieldByName("Q_TEXT").asString());
        seen << QString::number(t.recordCount());
        for (const qint64 key : {1, 30, 31})
            seen << QStringLiteral("key %1: %2").arg(key).arg(t.findKey(key) ? t.fieldByName("Q_ID").asInteger() : 0);
        return seen;
    };
    const QStringList checked = records();
    QVERIFY(QFile::exists("veldra.checked"));
    // Written after the bank changed by any clock, so that it is believed.
    QFile note("veldra.checked");
    QVERIFY(note.open(QIODevice::ReadWrite));
    QVERIFY(note.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    note.close();
    QCOMPARE(records(), checked);
    // The sample's questions take the exams 1 to 7 in turn.
    QCOMPARE(checked.size(), (filter.isEmpty() ? 30 : 5) + 1 + 3);
}

void TestTable::damagedScratchTableIsSetAside_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("random bytes") << "random"
                                  << "damaged";
    QTest::newRow("no bytes") << "empty"
                              << "not a table file";
    QTest::newRow("another stamp") << "stamp"
                                   << "another table password";
    QTest::newRow("a column missing") << "column"
                                      << "has no field";
}

void TestTable::damagedScratchTableIsSetAside()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    ProgramFolder folder;
    if (damage == "stamp") {
        Session other("Tessarin");
        other.addPassword("Wrongpasswd0000");
        createTableFile("ces.DAT", other);
    } else if (damage == "column") {
        runSql(
            "ces.DAT",
            QString("CREATE TABLE ces (Q_SECT INTEGER); PRAGMA application_id=%1").arg(testSession().passwordStamp()));
    } else {
        QFile f("ces.DAT");
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (damage == "random")
            for (int i = 0; i < 4096; ++i)
                f.putChar(char(QRandomGenerator::global()->bounded(256)));
    }
    const QByteArray damaged = [] {
        QFile f("ces.DAT");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // An earlier damaged file may hold a note not yet written back: it is never overwritten.
    {
        QFile earlier("ces.DAT.damaged");
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }

    Table t;
    t.setSession(&testSession());
    t.setTableName("ces.DAT");
    t.setExclusive(true);
    // Without leave the damage is reported and nothing is touched.
    QVERIFY(errorOf([&] { t.open(); }).contains(reason));
    QVERIFY(!QFile::exists("ces.DAT.2.damaged"));

    t.setReplaceWhenDamaged(true);
    QSignalSpy told(&t, &Table::damagedFileSetAside);
    t.emptyTable();
    t.open();
    QVERIFY(t.active());
    QVERIFY(t.isEmpty());
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0][0].toString().contains(reason), qPrintable(told[0][0].toString()));
    QCOMPARE(told[0][1].toString(), QString("ces.DAT.2.damaged"));
    QFile kept("ces.DAT.2.damaged");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    QFile earlier("ces.DAT.damaged");
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
}

void TestTable::rolledBackTransactionLeavesNothing()
{
    ProgramFolder folder;
    auto t = openTable("ces.DAT");
    {
        Transaction tx(*t);
        for (int i = 0; i < 10; ++i) {
            t->append();
            t->fieldByName("Q_SECT").setAsInteger(i);
            t->post();
        }
        QCOMPARE(t->recordCount(), 10);
    }
    QCOMPARE(t->recordCount(), 0);
    {
        Transaction tx(*t);
        t->append();
        t->fieldByName("Q_SECT").setAsInteger(1);
        t->post();
        tx.commit();
    }
    t->close();
    t->open();
    QCOMPARE(t->recordCount(), 1);
}

void TestTable::transactionFailedByTheStoreEndsCleanly()
{
    ProgramFolder folder;
    createTableFile("ces.DAT", testSession());
    // SQLite ends the transaction itself on a full disk; this trigger does the same after two rows.
    runSql("ces.DAT", "CREATE TRIGGER full AFTER INSERT ON ces WHEN (SELECT COUNT(*) FROM ces) > 2 "
                      "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    auto t = openTable("ces.DAT");
    const QString message = errorOf([&] {
        Transaction tx(*t);
        for (int i = 1; i <= 5; ++i) {
            t->append();
            t->fieldByName("Q_SECT").setAsInteger(i);
            t->post();
        }
        tx.commit();
    });
    QVERIFY2(message.contains("database or disk is full"), qPrintable(message));
    QVERIFY(!t->inTransaction());
    QCOMPARE(t->state(), TableState::Browse);
    QCOMPARE(t->recordCount(), 0);
    QCOMPARE(errorOf([&] { t->close(); }), QString());

    // Once there is room again the table works as before.
    runSql("ces.DAT", "DROP TRIGGER full");
    t->open();
    {
        Transaction tx(*t);
        t->append();
        t->fieldByName("Q_SECT").setAsInteger(1);
        t->post();
        tx.commit();
    }
    QCOMPARE(t->recordCount(), 1);
}

void TestTable::dataSourceIsTold()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(3));
    Table t;
    t.setSession(&testSession());
    t.setTableName("veldra.DAT");
    DataSource ds;
    ds.setDataSet(&t);
    QSignalSpy data(&ds, &DataSource::dataChange);
    QSignalSpy state(&ds, &DataSource::stateChange);
    t.open();
    QVERIFY(!data.isEmpty());
    QCOMPARE(state.size(), 1);
    data.clear();
    t.next();
    QCOMPARE(data.size(), 1);
    QCOMPARE(data.takeFirst().at(0).toString(), QString());
    t.edit();
    QCOMPARE(state.size(), 2);
    t.fieldByName("U_MEMO").setAsString("n");
    QCOMPARE(data.takeFirst().at(0).toString(), QString("U_MEMO"));
    t.post();
    QCOMPARE(state.size(), 3);
    data.clear();
    t.close();
    QCOMPARE(data.size(), 1);
    QCOMPARE(state.size(), 4);
}

// A listener told of a move reads the state the move ends in: the ends included, and the record
// a post moved to.
void TestTable::listenersSeeTheFinalState()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(3));
    auto t = openTable("veldra.DAT");
    QStringList seen;
    const auto record = [&] {
        seen << QString("%1%2%3").arg(t->recNo()).arg(t->bof() ? " bof" : "").arg(t->eof() ? " eof" : "");
    };
    connect(t.get(), &Table::dataChanged, record);
    connect(t.get(), &Table::stateChanged, record);
    t->next();
    t->first();
    t->last();
    t->setFilter("Q_SECT<>2");
    t->setFiltered(true);
    t->setRecNo(2);
    t->edit();
    t->fieldByName("U_MEMO").setAsString("note");
    t->post();
    QCOMPARE(seen, (QStringList{"2", "1 bof", "3 eof", "1", "2", "2", "2", "2", "2"}));
}

// The helper half of the two-process tests runs in a child copy of this executable.
static int childMain(const QStringList& args)
{
    Table t;
    t.setSession(&testSession());
    t.setTableName(args[2]);
    if (args[1] == "--make-then-die") {
        // Killed at the first write, as SIGXFSZ does by default; no core file is left beside it.
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &none);
        t.open();
        return 0;
    }
    if (args[1] == "--post-then-die") {
        t.open();
        t.append();
        t.fieldByName("Q_OR_NUMBER").setAsInteger(77);
        t.post();
        std::abort();
    }
    t.setExclusive(true);
    t.open();
    fputs("locked\n", stdout);
    fflush(stdout);
    QThread::msleep(args[3].toInt());
    return 0;
}

void TestTable::postedRecordSurvivesAKill()
{
    ProgramFolder folder;
    QProcess child;
    child.setWorkingDirectory(folder.path());
    child.start(QCoreApplication::applicationFilePath(), {"--post-then-die", folder.file("ces.DAT")});
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    auto t = openTable("ces.DAT");
    QCOMPARE(t->recordCount(), 1);
    QCOMPARE(t->fieldByName("Q_OR_NUMBER").asInteger(), 77);
}

void TestTable::tableLeftEmptyByAKillIsMadeAgain_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("journal");
    QTest::newRow("user set") << "veldrusr.DAT" << true;
    QTest::newRow("score history") << "history.DAT" << true;
    QTest::newRow("exam set") << "ces.DAT" << true;
    // The first open after the kill removed the journal; the exam set then goes the damaged way.
    QTest::newRow("user set, journal gone") << "veldrusr.DAT" << false;
    QTest::newRow("score history, journal gone") << "history.DAT" << false;
}

void TestTable::tableLeftEmptyByAKillIsMadeAgain()
{
    QFETCH(QString, file);
    QFETCH(bool, journal);
    ProgramFolder folder;
    leaveKilledWhileMade(file, journal);
    std::unique_ptr<Table> t;
    const QString message = errorOf([&] { t = openTable(file); });
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QVERIFY(t->isEmpty());
    t->append();
    t->post();
    t->close();
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{file});
    QCOMPARE(openTable(file)->recordCount(), 1);
}

void TestTable::killWhileMakingATableLeavesNoFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("user set") << "veldrusr.DAT";
    QTest::newRow("score history") << "history.DAT";
}

void TestTable::killWhileMakingATableLeavesNoFile()
{
    QFETCH(QString, file);
    ProgramFolder folder;
    QProcess child;
    child.setWorkingDirectory(folder.path());
    child.start(QCoreApplication::applicationFilePath(), {"--make-then-die", file});
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(!QFile::exists(file));
    // The next use makes it, and takes away what the killed one left.
    QVERIFY(openTable(file)->isEmpty());
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{file});
}

void TestTable::exclusiveUseHoldsAgainstAnotherProcess_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("opens");
    // Released well inside the 15 x 100 ms retries, the open goes through; held past them, it fails.
    QTest::newRow("released soon") << 300 << true;
    QTest::newRow("held") << 6000 << false;
}

void TestTable::exclusiveUseHoldsAgainstAnotherProcess()
{
    QFETCH(int, holdMs);
    QFETCH(bool, opens);
    ProgramFolder folder;
    openTable("ces.DAT")->close();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--hold-exclusive", folder.file("ces.DAT"), QString::number(holdMs)});
    QVERIFY(child.waitForReadyRead(10000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("locked"));
    Table t;
    t.setSession(&testSession());
    t.setTableName("ces.DAT");
    const QString message = errorOf([&] { t.open(); });
    if (opens)
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.contains("ces.DAT") && message.contains("another program"), qPrintable(message));
    child.kill();
    child.waitForFinished();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args[1].startsWith("--") && args[1] != "--" && !args[1].startsWith("-platform"))
        if (args[1] == "--post-then-die" || args[1] == "--hold-exclusive" || args[1] == "--make-then-die")
            return childMain(args);
    TestTable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_table.moc"
