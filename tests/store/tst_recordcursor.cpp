/*
 * Tests RecordCursor, which holds a position among a fixed list of rowids, with an optional set of
 * rowids that pass a filter. A small step language drives the cursor through moves and through
 * notices of inserted, rewritten and removed records. After the steps it reports rowid, record
 * number, count and the eof and bof flags as one string, so each case is one row of steps and
 * expected end. Record numbers count every record, while the count covers only records passing the
 * filter. setRecNo and stay can leave the cursor on a record the filter hides.
 */
#include "store/RecordCursor.h"

#include <QStringList>
#include <QtTest>

using Rows = std::vector<qint64>;
// Row lists and their optional form go into QTest columns; an empty optional means no filter.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(std::optional<Rows>)

namespace {

// Runs steps separated by spaces: F first, N next, P prior, L last, G<i> goTo, R<n> setRecNo,
// K<rowid> findRowid, S stay, I<rowid>+ / I<rowid>- inserted passing or not, W<rowid>+ / W<rowid>-
// rewritten, D removed. Returns where it ends: "rowid recNo count", then " eof" and " bof" when set.
QString run(RecordCursor& cursor, const QString& steps)
{
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        // The first character picks the step; the rest is its number, and a trailing + or - says
        // whether the record passes the filter.
        const QChar kind = step[0];
        const bool passes = step.endsWith('+');
        // Strips the letter and any trailing sign before parsing: "I35+" gives 35, "G9" gives 9,
        // and a bare "F" gives an empty string, read as 0.
        const qint64 n = step.mid(1, step.size() - 1 - (step.endsWith('+') || step.endsWith('-') ? 1 : 0)).toLongLong();
        if (kind == 'F')
            cursor.first();
        else if (kind == 'N')
            cursor.next();
        else if (kind == 'P')
            cursor.prior();
        else if (kind == 'L')
            cursor.last();
        else if (kind == 'G')
            cursor.goTo(int(n));
        else if (kind == 'R')
            cursor.setRecNo(int(n));
        else if (kind == 'K')
            cursor.findRowid(n);
        else if (kind == 'S')
            cursor.stay();
        else if (kind == 'I')
            cursor.inserted(n, passes);
        else if (kind == 'W')
            cursor.rewritten(n, passes);
        else if (kind == 'D')
            cursor.removed();
    }
    // The count covers only passing records, so with 20 and 40 passing, a cursor on rowid 40 reads
    // "40 4 2".
    QString where = QString("%1 %2 %3").arg(cursor.currentRowid()).arg(cursor.recNo()).arg(cursor.recordCount());
    if (cursor.eof())
        where += " eof";
    if (cursor.bof())
        where += " bof";
    return where;
}

} // namespace

class TestRecordCursor : public QObject {
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void movesAreReported();
};

void TestRecordCursor::steps_data()
{
    QTest::addColumn<std::optional<Rows>>("passing"); // none: no filter
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("ends");
    // Records with rowids 10, 20, 30, 40, 50 (record numbers 1 to 5); the filter lets 20 and 40 through.
    const std::optional<Rows> none;
    const std::optional<Rows> some = Rows{20, 40};
    const std::optional<Rows> nothing = Rows{};

    QTest::newRow("opened") << none << "" << "10 1 5";
    // first() sets bof, as a prior() at the start does.
    QTest::newRow("first") << none << "N N F" << "10 1 5 bof";
    QTest::newRow("next to the end") << none << "N N N N" << "50 5 5";
    // last() already sets eof, so a next() past the end leaves the position as it was.
    QTest::newRow("next past the end") << none << "L N" << "50 5 5 eof";
    QTest::newRow("last") << none << "L" << "50 5 5 eof";
    QTest::newRow("prior before the start") << none << "P" << "10 1 5 bof";
    QTest::newRow("prior") << none << "L P" << "40 4 5";
    QTest::newRow("goTo clamps") << none << "G9" << "50 5 5";
    QTest::newRow("filtered: first") << some << "" << "20 2 2";
    QTest::newRow("filtered: next") << some << "N" << "40 4 2";
    QTest::newRow("filtered: past the end") << some << "N N" << "40 4 2 eof";
    // With nothing passing, the cursor reports rowid 0, record 0, count 0 and both flags.
    QTest::newRow("filtered to nothing") << nothing << "N" << "0 0 0 eof bof";
    // setRecNo can land on a record the filter hides, and the count still gives the 2 passing
    // records.
    QTest::newRow("record number past the filter") << some << "R3" << "30 3 2";
    QTest::newRow("next from a hidden record") << some << "R3 N" << "40 4 2";
    QTest::newRow("prior from a hidden record") << some << "R3 P" << "20 2 2";
    // From record 1, which is hidden and lies before every passing record, next() goes to 20.
    QTest::newRow("hidden before the first") << some << "R1 N" << "20 2 2";
    // No passing record lies ahead of hidden record 5, so next() keeps the cursor on 50 and sets
    // eof.
    QTest::newRow("hidden after the last") << some << "R5 N" << "50 5 2 eof";
    QTest::newRow("record number in the filter") << some << "R4" << "40 4 2";
    QTest::newRow("key found") << some << "K40" << "40 4 2";
    // A rowid the filter hides is not found, and the cursor ends on 20, the first passing record,
    // where it began.
    QTest::newRow("key hidden by the filter") << some << "K30" << "20 2 2";
    QTest::newRow("stay on a hidden record") << some << "R3 S" << "30 3 2";
    QTest::newRow("stay off the end") << none << "L S" << "50 5 5";
    // With no filter, 35 falls between 30 and 40 as record 4 of 6, and the cursor moves to it.
    QTest::newRow("inserted") << none << "I35+" << "35 4 6";
    // An inserted record that does not pass still shifts the numbering, so 40 becomes record 5
    // while the passing count stays 2.
    QTest::newRow("inserted, hidden by the filter") << some << "N I35-" << "40 5 2";
    QTest::newRow("inserted into the filter") << some << "I35+" << "35 4 3";
    QTest::newRow("rewritten under a new key") << none << "N W45+" << "45 4 5";
    // A rewrite that takes the current record out of the filter moves the cursor to the next
    // passing record, 40, and the count falls to 1.
    QTest::newRow("rewritten out of the filter") << some << "W20-" << "40 4 1";
    // A hidden current record keeps its place when it is rewritten, whether or not it passes
    // afterwards.
    QTest::newRow("hidden record rewritten stays") << some << "R3 W30-" << "30 3 2";
    QTest::newRow("hidden record rewritten into the filter") << some << "R3 W30+" << "30 3 3";
    QTest::newRow("hidden record rewritten under a new key") << some << "R3 W35-" << "35 3 2";
    // After a removal the cursor takes the record that followed, now numbered 2. When the last
    // record is removed, it takes the one before it.
    QTest::newRow("removed") << none << "N D" << "30 2 4";
    QTest::newRow("last one removed") << none << "L D" << "40 4 4";
    // Removing the passing record 20 leaves the cursor on 40, now record 3, with a passing count
    // of 1.
    QTest::newRow("filtered one removed") << some << "D" << "40 3 1";
    QTest::newRow("hidden one removed") << some << "R3 D" << "40 3 2";
    QTest::newRow("all removed") << none << "D D D D D" << "0 0 0 eof bof";
}

void TestRecordCursor::steps()
{
    QFETCH(std::optional<Rows>, passing);
    QFETCH(QString, steps);
    QFETCH(QString, ends);
    RecordCursor cursor;
    cursor.reset({10, 20, 30, 40, 50}, passing);
    QCOMPARE(run(cursor, steps), ends);
}

// The table tells its listeners of a move; a step that only marks an end is none.
void TestRecordCursor::movesAreReported()
{
    RecordCursor cursor;
    cursor.reset({1, 2}, std::nullopt);
    // prior() at the start only sets bof and returns false, reporting no move.
    QVERIFY(!cursor.prior());
    QVERIFY(cursor.next());
    // next() from the last record only sets eof, so it returns false.
    QVERIFY(!cursor.next());
    QVERIFY(cursor.eof());
    // first() from the end is a move, although it also sets bof.
    QVERIFY(cursor.first());
    QVERIFY(cursor.bof());
}

QTEST_GUILESS_MAIN(TestRecordCursor)
#include "tst_recordcursor.moc"
