/*
 * Checks the two conversions between an ItemKey and its editable text lines. keyFromLines reads
 * one line per entry and returns either a key or a problem message. keyLines writes a key back as
 * lines. Each data row gives an item kind, the text and the key or message expected. The round
 * trip test writes a key with keyLines and reads it back in the same locale.
 */
#include "sampler/KeyLines.h"

#include <QtTest>

// Registering ItemKey as a metatype lets it be a QTest data column and be fetched whole with
// QFETCH.
Q_DECLARE_METATYPE(ItemKey)

namespace {

// Builds a default ItemKey with only its kind set, so an expected key differs from the default
// only in the fields a row fills in.
ItemKey keyOf(ItemKind kind)
{
    ItemKey key;
    key.kind = kind;
    return key;
}

} // namespace

class TestKeyLines : public QObject {
    Q_OBJECT

private slots:
    void linesMakeKeys_data();
    void linesMakeKeys();
    void unreadableLines_data();
    void unreadableLines();
    void keysShowAsLinesAndBack_data();
    void keysShowAsLinesAndBack();
};

void TestKeyLines::linesMakeKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<ItemKey>("key");

    // The input's lines are trimmed and its blank lines dropped, so "  New York \n\n NYC\n" yields
    // exactly the two answers, and the true flag is kept in the key.
    ItemKey city = keyOf(ItemKind::ShortAnswer);
    city.accepted = {"New York", "NYC"};
    city.caseSensitive = true;
    QTest::newRow("short answer, blank lines dropped") << int(ItemKind::ShortAnswer) << "  New York \n\n NYC\n"
                                                       << true << city;
    ItemKey values = keyOf(ItemKind::Numerical);
    // Expected one pair per line: "3" gives {3, 0}; "3 ± 0.5" gives {3, 0.5}; "10:2" gives {10,
    // 2}; the range "1..5" gives its midpoint 3 with tolerance 2; "-1.5" gives {-1.5, 0}.
    values.values = {{3, 0}, {3, 0.5}, {10, 2}, {3, 2}, {-1.5, 0}};
    QTest::newRow("numerical, every way")
        << int(ItemKind::Numerical) << QString::fromUtf8("3\n3 ± 0.5\n10:2\n1..5\n-1.5") << false << values;
    ItemKey pairs = keyOf(ItemKind::Matching);
    pairs.pairs = {{"cat", "meow"}, {"dog", "woof"}};
    // The line "-> moo" has an empty left side, so "moo" becomes a right with no partner.
    // "dog->woof" shows the spaces around the arrow are optional.
    pairs.extraRights = {"moo"};
    QTest::newRow("matching with an extra right")
        << int(ItemKind::Matching) << "cat -> meow\ndog->woof\n-> moo" << false << pairs;
    ItemKey order = keyOf(ItemKind::Ordering);
    order.order = {"plan", "build", "test"};
    QTest::newRow("ordering") << int(ItemKind::Ordering) << "plan\nbuild\ntest" << true << order;
    // Both ordering rows pass true, yet the expected key keeps keyOf's default caseSensitive, so
    // the flag takes effect only for short answers.
    QTest::newRow("case box counts for short answers only")
        << int(ItemKind::Ordering) << "plan\nbuild\ntest" << true << order;
}

void TestKeyLines::linesMakeKeys()
{
    QFETCH(int, kind);
    QFETCH(QString, lines);
    QFETCH(bool, caseSensitive);
    QFETCH(ItemKey, key);
    // The C locale fixes "." as the decimal point whatever the machine's locale is.
    const KeyLinesReading reading = keyFromLines(ItemKind(kind), lines, caseSensitive, QLocale::c());
    QCOMPARE(reading.problem, QString());
    QVERIFY(reading.key);
    QCOMPARE(*reading.key, key);
}

void TestKeyLines::unreadableLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a word for a number") << int(ItemKind::Numerical) << "3\nthree"
                                         << QString::fromUtf8(
                                                "line 2: \"three\" is not a number, a number ± a tolerance or a range");
    // A range whose low end is above its high end is refused with the same message as a word.
    // Lines are counted from 1.
    QTest::newRow("a range upside down") << int(ItemKind::Numerical) << "5..1"
                                         << QString::fromUtf8(
                                                "line 1: \"5..1\" is not a number, a number ± a tolerance or a range");
    QTest::newRow("a pair without its arrow") << int(ItemKind::Matching) << "cat -> meow\ndog woof"
                                              << "line 2: \"dog woof\" is no pair: write left -> right";
}

void TestKeyLines::unreadableLines()
{
    QFETCH(int, kind);
    QFETCH(QString, lines);
    QFETCH(QString, problem);
    // Case sensitivity is passed as false because none of these rows depends on it.
    const KeyLinesReading reading = keyFromLines(ItemKind(kind), lines, false, QLocale::c());
    QVERIFY(!reading.key);
    QCOMPARE(reading.problem, problem);
}

void TestKeyLines::keysShowAsLinesAndBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<ItemKey>("key");
    ItemKey values = keyOf(ItemKind::Numerical);
    // 1234.5 and 0.1 are chosen so that the German row must get its decimal comma and grouping
    // right both when writing and when reading.
    values.values = {{0.1, 0}, {1234.5, 0.25}};
    QTest::newRow("numbers, English") << "en_US" << values;
    QTest::newRow("numbers, German") << "de_DE" << values;
    ItemKey pairs = keyOf(ItemKind::Matching);
    pairs.pairs = {{"a", "b"}, {"c", "d"}};
    pairs.extraRights = {"e"};
    QTest::newRow("pairs") << "en_US" << pairs;
}

void TestKeyLines::keysShowAsLinesAndBack()
{
    QFETCH(QString, locale);
    QFETCH(ItemKey, key);
    const QLocale l(locale);
    // keyLines writes the key with locale l, and keyFromLines reads it back with the same l. The
    // result must equal the original key.
    const KeyLinesReading reading = keyFromLines(key.kind, keyLines(key, l), key.caseSensitive, l);
    // If reading fails, the problem text becomes the failure message.
    QVERIFY2(reading.key, qPrintable(reading.problem));
    QCOMPARE(*reading.key, key);
}

// Runs without a QApplication, because only plain functions are called and no widget is made.
QTEST_APPLESS_MAIN(TestKeyLines)
#include "tst_keylines.moc"
