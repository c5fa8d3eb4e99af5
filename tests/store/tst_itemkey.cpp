/*
 * Exercises the item-key layer for question kinds other than plain choice: naming kinds, storing a
 * key as text and reading it back, judging whether a key is sound, grading typed responses and
 * putting keys and responses into words. The fixture helpers shortAnswer, numerical, matching and
 * ordering build the keys. The keys travel through QtTest rows as ItemKey values, which is why
 * ItemKey is declared as a metatype. Grading rows use the C locale, so reading numbers does not
 * depend on the machine, while typedNumbers sets its locales explicitly.
 */
#include "fixtures/ItemKeys.h"
#include "store/ItemKey.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

} // namespace

// Lets ItemKey sit in QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(ItemKey)

class TestItemKey : public QObject {
    Q_OBJECT

private slots:
    void kindNames();
    void storedTextRoundTrips_data();
    void storedTextRoundTrips();
    void damagedStoredTextIsNoKey_data();
    void damagedStoredTextIsNoKey();
    void problems_data();
    void problems();
    void grading_data();
    void grading();
    void typedNumbers_data();
    void typedNumbers();
    void words();
};

void TestItemKey::kindNames()
{
    for (ItemKind kind :
         {ItemKind::Choice, ItemKind::ShortAnswer, ItemKind::Numerical, ItemKind::Matching, ItemKind::Ordering})
        QCOMPARE(itemKindFromName(itemKindName(kind)), kind);
    // An empty name stands for Choice, so an item stored without a kind reads as a choice item.
    QCOMPARE(itemKindFromName(QString()), ItemKind::Choice);
    QVERIFY(!itemKindFromName("essay"));
    // Names are matched with their case, so a capitalised "Matching" is refused.
    QVERIFY(!itemKindFromName("Matching"));
}

void TestItemKey::storedTextRoundTrips_data()
{
    QTest::addColumn<ItemKey>("key");
    QTest::newRow("short answer") << shortAnswer({"Paris", "par*", "a \\* b"}, true);
    // Values such as 0.1, one third and 1e-300 must come back equal, so keyText has to write
    // enough digits to round-trip them.
    QTest::newRow("numerical, awkward doubles") << numerical({{0.1, 0}, {1.0 / 3, 1e-300}, {-2.5e12, 0.25}});
    QTest::newRow("matching with extras") << matching({{"cat", "meow"}, {"dog", "woof"}}, {"moo"});
    // Quotes, a line break and non-ASCII letters exercise the escaping in both directions.
    QTest::newRow("ordering with quotes and breaks") << ordering({"\"first\"", "second\nline", "ünï"});
}

void TestItemKey::storedTextRoundTrips()
{
    QFETCH(ItemKey, key);
    const QString text = keyText(key);
    QVERIFY(!text.isEmpty());
    // keyFromText takes the kind beside the text, and the round trip must give a key equal to the
    // original.
    QCOMPARE(keyFromText(key.kind, text), key);
}

void TestItemKey::damagedStoredTextIsNoKey_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("not JSON") << int(ItemKind::ShortAnswer) << "accepted: Paris";
    QTest::newRow("an array") << int(ItemKind::Ordering) << "[\"a\",\"b\"]";
    // Valid JSON of the wrong shape for the kind is refused as no key at all, not read in part.
    QTest::newRow("another kind's key") << int(ItemKind::Ordering) << "{\"accepted\":[\"a\"]}";
    QTest::newRow("a number for a text") << int(ItemKind::ShortAnswer) << "{\"accepted\":[1]}";
    QTest::newRow("a value as text") << int(ItemKind::Numerical) << "{\"values\":[{\"value\":\"3\",\"tolerance\":0}]}";
    QTest::newRow("a pair without its right") << int(ItemKind::Matching) << "{\"pairs\":[{\"left\":\"a\"}]}";
    // Choice has no stored key, so even an empty object is refused for it.
    QTest::newRow("choice has no key") << int(ItemKind::Choice) << "{}";
}

void TestItemKey::damagedStoredTextIsNoKey()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QVERIFY(!keyFromText(ItemKind(kind), text));
}

void TestItemKey::problems_data()
{
    QTest::addColumn<ItemKey>("key");
    QTest::addColumn<QString>("problem");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("short answer, sound") << shortAnswer({"a"}) << "";
    // Expected messages are compared whole, so the wording, the counts and the 1-based positions
    // all belong to what is checked.
    QTest::newRow("short answer, none") << shortAnswer({}) << "has 0 accepted answers, fewer than 1";
    QTest::newRow("short answer, blank") << shortAnswer({"a", "  "}) << "accepted answer 2 is empty";
    QTest::newRow("short answer, control character")
        << shortAnswer({QString("a") + QChar(0)})
        << "accepted answer 1 holds the control character U+0000 at character 2";
    QTest::newRow("short answer, too long")
        << shortAnswer({QString(9000, 'x')}) << "accepted answer 1 is too long: 9000 bytes, at most 8192 are allowed";
    QTest::newRow("numerical, sound") << numerical({{3, 2}}) << "";
    // A negative tolerance, an infinite value and a NaN tolerance all give one message, which
    // covers the value and its tolerance together.
    QTest::newRow("numerical, negative tolerance")
        << numerical({{3, -1}}) << "accepted value 1 is not a finite number with a tolerance of 0 or more";
    QTest::newRow("numerical, infinite") << numerical({{inf, 0}})
                                         << "accepted value 1 is not a finite number with a tolerance of 0 or more";
    QTest::newRow("numerical, NaN tolerance")
        << numerical({{1, std::nan("")}}) << "accepted value 1 is not a finite number with a tolerance of 0 or more";
    QTest::newRow("matching, one pair") << matching({{"a", "b"}}) << "has 1 pairs, fewer than 2";
    QTest::newRow("matching, same left") << matching({{"a", "b"}, {"a", "c"}})
                                         << "pairs 1 and 2 have the same left text";
    QTest::newRow("matching, blank right") << matching({{"a", "b"}, {"c", ""}}) << "the right text of pair 2 is empty";
    // Right texts may repeat; only a repeated left text is refused.
    QTest::newRow("matching, shared right is sound") << matching({{"a", "yes"}, {"c", "yes"}}) << "";
    std::vector<MatchPair> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.push_back({QString::number(i), "r"});
    // The eleven left texts are all distinct, so only the count of pairs is at fault.
    QTest::newRow("matching, eleven pairs") << matching(eleven) << "has 11 pairs, more than 10";
    QTest::newRow("ordering, sound") << ordering({"a", "b"}) << "";
    QTest::newRow("ordering, one") << ordering({"a"}) << "has 1 texts to order, fewer than 2";
    QTest::newRow("ordering, blank") << ordering({"a", "b", " "}) << "text 3 of the order is empty";
}

void TestItemKey::problems()
{
    QFETCH(ItemKey, key);
    QFETCH(QString, problem);
    QCOMPARE(keyProblem(key), problem);
}

void TestItemKey::grading_data()
{
    QTest::addColumn<ItemKey>("key");
    QTest::addColumn<QString>("response");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("right");

    // There are two accepted answers, and a response that matches either one is right.
    const ItemKey city = shortAnswer({"New York", "NYC"});
    QTest::newRow("short: exact") << city << "New York" << true << true;
    // Case is folded, and blanks are trimmed and collapsed, before the texts are compared.
    QTest::newRow("short: case and blanks folded") << city << "  new   YORK " << true << true;
    QTest::newRow("short: second accepted") << city << "nyc" << true << true;
    QTest::newRow("short: wrong") << city << "Boston" << true << false;
    // An empty or blank-only response counts as unanswered, and an unanswered response is never
    // right.
    QTest::newRow("short: empty") << city << "" << false << false;
    QTest::newRow("short: blanks only") << city << "   " << false << false;
    const ItemKey cased = shortAnswer({"pH"}, true);
    QTest::newRow("short: case counts, right") << cased << "pH" << true << true;
    QTest::newRow("short: case counts, wrong") << cased << "PH" << true << false;
    const ItemKey wild = shortAnswer({"colo*r", "a \\* b"});
    QTest::newRow("short: wildcard") << wild << "Colour" << true << true;
    QTest::newRow("short: wildcard, empty run") << wild << "color" << true << true;
    // The wildcard pattern is anchored at both ends: "colo*r" takes "color" and "Colour" but not
    // "colors".
    QTest::newRow("short: wildcard anchored") << wild << "colors" << true << false;
    QTest::newRow("short: escaped star") << wild << "a * b" << true << true;
    QTest::newRow("short: escaped star is no wildcard") << wild << "a x b" << true << false;
    // Only * is special, so the dot and the parentheses match themselves and "abc (d)" is wrong.
    QTest::newRow("short: regex characters are literal") << shortAnswer({"a.c (d)"}) << "abc (d)" << true << false;

    const ItemKey tolerance = numerical({{3, 2}, {10, 0}});
    QTest::newRow("numerical: within") << tolerance << "4.5" << true << true;
    // The edge is included: 3 - 2 = 1 is right, while 5.01 lies past 3 + 2 = 5.
    QTest::newRow("numerical: edge") << tolerance << "1" << true << true;
    QTest::newRow("numerical: outside") << tolerance << "5.01" << true << false;
    QTest::newRow("numerical: second value exact") << tolerance << "10" << true << true;
    QTest::newRow("numerical: exponent") << tolerance << "1e1" << true << true;
    QTest::newRow("numerical: not a number") << tolerance << "three" << true << false;
    QTest::newRow("numerical: empty") << tolerance << "" << false << false;
    // The key holds a value and its tolerance: 0.2 ± 0.1 covers 0.1 to 0.3, and 0.3 sits on the
    // upper edge.
    QTest::newRow("numerical: range stored as middle") << numerical({{0.2, 0.1}}) << "0.3" << true << true;

    const ItemKey pairs = matching({{"cat", "meow"}, {"dog", "woof"}, {"cow", "moo"}}, {"quack"});
    // matchRights: meow 0, woof 1, moo 2, quack 3
    QTest::newRow("matching: all right") << pairs << "0,1,2" << true << true;
    // Each index gives the right chosen for that left text, in left order; here dog gets 3, the
    // extra "quack", so the response is wrong.
    QTest::newRow("matching: one wrong") << pairs << "0,3,2" << true << false;
    // -1 marks a left text with nothing chosen. One gap leaves the response answered but wrong,
    // while all -1 counts as unanswered.
    QTest::newRow("matching: one missing") << pairs << "0,1,-1" << true << false;
    QTest::newRow("matching: none chosen") << pairs << "-1,-1,-1" << false << false;
    QTest::newRow("matching: empty") << pairs << "" << false << false;
    // An index past the four rights makes the response wrong; it raises no error.
    QTest::newRow("matching: out of range") << pairs << "0,1,9" << true << false;
    const ItemKey shared = matching({{"a", "yes"}, {"b", "no"}, {"c", "yes"}});
    // Rights are judged by their text: c is given index 0, whose text "yes" is c's right too.
    QTest::newRow("matching: shared right") << shared << "0,1,0" << true << true;

    const ItemKey steps = ordering({"plan", "build", "test"});
    // An ordering response lists the key's text indexes in the order chosen, so "0,1,2" keeps the
    // key's order.
    QTest::newRow("ordering: right") << steps << "0,1,2" << true << true;
    QTest::newRow("ordering: wrong") << steps << "1,0,2" << true << false;
    QTest::newRow("ordering: untouched") << steps << "" << false << false;
    // Fewer indexes than texts is answered but wrong, whereas a part that is not a number makes
    // the whole response unanswered.
    QTest::newRow("ordering: short") << steps << "0,1" << true << false;
    QTest::newRow("ordering: garbage") << steps << "0,x,2" << false << false;
    const ItemKey twins = ordering({"a", "b", "a"});
    // Texts are compared, not indexes: "2,1,0" gives a, b, a, which equals the key.
    QTest::newRow("ordering: equal texts either way") << twins << "2,1,0" << true << true;
}

void TestItemKey::grading()
{
    QFETCH(ItemKey, key);
    QFETCH(QString, response);
    QFETCH(bool, answered);
    QFETCH(bool, right);
    QCOMPARE(isAnswered(key, response), answered);
    // Grading takes a locale for reading numeric responses, and the C locale keeps these rows the
    // same on every machine.
    QCOMPARE(isRightResponse(key, response, QLocale::c()), right);
}

void TestItemKey::typedNumbers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("point, English") << "en_US"
                                    << " -1.5 " << true << -1.5;
    QTest::newRow("comma, German") << "de_DE"
                                   << "1,5" << true << 1.5;
    // A German locale still reads a point as well as a comma.
    QTest::newRow("point, German") << "de_DE"
                                   << "1.5" << true << 1.5;
    // Under an English locale a comma in "1,5" makes the text no number.
    QTest::newRow("comma, English") << "en_US"
                                    << "1,5" << false << 0.0;
    QTest::newRow("exponent") << "en_US"
                              << "2.5e-3" << true << 0.0025;
    QTest::newRow("words") << "en_US"
                           << "two" << false << 0.0;
    QTest::newRow("infinity") << "en_US"
                              << "inf" << false << 0.0;
    QTest::newRow("empty") << "en_US"
                           << "" << false << 0.0;
}

void TestItemKey::typedNumbers()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> number = typedNumber(typed, QLocale(locale));
    QCOMPARE(number.has_value(), isNumber);
    if (number)
        QCOMPARE(*number, value);
}

void TestItemKey::words()
{
    // The expected strings assume C-locale number formatting, so the default locale is fixed
    // before the words are built.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(keyInWords(shortAnswer({"Paris", "paris*"}, true)), "Paris or paris* (case counts)");
    QCOMPARE(keyInWords(numerical({{3, 2}, {10, 0}})), QString::fromUtf8("3 ± 2 or 10"));
    const ItemKey pairs = matching({{"cat", "meow"}, {"dog", "woof"}});
    QCOMPARE(keyInWords(pairs), QString::fromUtf8("cat → meow; dog → woof"));
    // "0,0" gives dog the right that belongs to cat, so one of the two pairs is matched.
    QCOMPARE(responseInWords(pairs, "0,0"), "matched 1 of 2");
    const ItemKey steps = ordering({"plan", "build"});
    QCOMPARE(keyInWords(steps), "1. plan; 2. build");
    // An ordering response in words lists the texts in the chosen order, so "1,0" puts build
    // first.
    QCOMPARE(responseInWords(steps, "1,0"), "1. build; 2. plan");
    // A short-answer response is shown exactly as typed, blanks kept.
    QCOMPARE(responseInWords(shortAnswer({"a"}), " typed "), " typed ");
}

QTEST_APPLESS_MAIN(TestItemKey)
#include "tst_itemkey.moc"
