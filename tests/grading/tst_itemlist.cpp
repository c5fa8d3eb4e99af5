/*
 * Checks how one item is shown in the exam's item list: its caption, its icon during the exam and
 * after grading, and the text spoken for it in each of those two states. recordOf turns each data
 * row into an AnswerRecord: choice items by their chosen letters, other kinds by a key and a typed
 * response. That one record is passed to all five functions.
 */
#include "grading/ItemList.h"

#include <QtTest>

#include <memory>

// Registering ItemIcon as a metatype lets it serve as a QTest data column.
Q_DECLARE_METATYPE(ItemIcon)

namespace {

// A key of each kind beside choice, by its name.
ItemKey keyOf(const QString& kind)
{
    // Only kind names that itemKindFromName recognises may be used, since its result is
    // dereferenced directly.
    const ItemKind k = *itemKindFromName(kind);
    // Matching gets three pairs and ordering gets the order x, y, z; every other kind gets an
    // accepted-answer list. Response indices in the rows refer to these keys.
    const QString text =
        k == ItemKind::Matching
            ? R"({"pairs":[{"left":"a","right":"1"},{"left":"b","right":"2"},{"left":"c","right":"3"}]})"
        : k == ItemKind::Ordering ? R"({"order":["x","y","z"]})"
                                  : R"({"accepted":["Paris"]})";
    return *keyFromText(k, text);
}

// chosen: the letters of a choice item, or "kind:response" for an item of another kind.
AnswerRecord recordOf(const QString& chosen, bool marked, bool correct)
{
    AnswerRecord record;
    // A colon marks an item of another kind: "shortanswer:Paris" gives a short-answer key and the
    // response "Paris".
    if (const qsizetype colon = chosen.indexOf(':'); colon >= 0) {
        record.Key = std::make_shared<const ItemKey>(keyOf(chosen.left(colon)));
        record.Response = chosen.mid(colon + 1);
    }
    // Letters are read only for choice items, with 'A' setting Chosen[0]; each letter must fall
    // inside Chosen.
    for (QChar letter : record.Key ? QString() : chosen)
        record.Chosen[letter.unicode() - 'A'] = true;
    record.Marked = marked;
    record.Correct = correct;
    return record;
}

} // namespace

class TestItemList : public QObject {
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
};

void TestItemList::rows_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<ItemIcon>("examIcon");
    QTest::addColumn<ItemIcon>("gradedIcon");
    QTest::addColumn<QString>("examSpoken");
    QTest::addColumn<QString>("gradedSpoken");

    // Captions put two spaces after the position, and spoken texts put a comma there and separate
    // the letters by spaces. The graded text adds correct or incorrect before marked.
    QTest::newRow("a and c") << 1 << "AC" << false << false << "1  AC" << IconComplete << IconIncorrect
                             << "1, A C" << "1, A C, incorrect";
    QTest::newRow("a and c marked") << 1 << "AC" << true << false << "1  AC" << IconMarked << IconIncorrect
                                    << "1, A C, marked" << "1, A C, incorrect, marked";
    // With no answer the caption ends in its two spaces and the exam icon shows incomplete.
    QTest::newRow("unanswered") << 7 << "" << false << false << "7  " << IconIncomplete << IconIncorrect
                                << "7, no answer" << "7, no answer, incorrect";
    QTest::newRow("unanswered marked") << 7 << "" << true << false << "7  " << IconMarked << IconIncorrect
                                       << "7, no answer, marked" << "7, no answer, incorrect, marked";
    // Marking decides the exam icon whatever the answer, while the graded icon follows only
    // correctness.
    QTest::newRow("marked and correct") << 12 << "B" << true << true << "12  B" << IconMarked << IconComplete
                                        << "12, B, marked" << "12, B, correct, marked";
    QTest::newRow("all six, letters in order")
        << 113 << "ABCDEF" << false << true << "113  ABCDEF" << IconComplete << IconComplete
        << "113, A B C D E F" << "113, A B C D E F, correct";
    QTest::newRow("f only") << 2 << "F" << false << false << "2  F" << IconComplete << IconIncorrect << "2, F"
                            << "2, F, incorrect";
    // Items of other kinds: the answer in words.
    QTest::newRow("typed answer") << 3 << "shortanswer:Paris" << false << true << "3  Paris" << IconComplete
                                  << IconComplete << "3, Paris"
                                  << "3, Paris, correct";
    // A response of blanks alone counts as no answer.
    QTest::newRow("typed blanks only") << 3 << "shortanswer:   " << false << false << "3  " << IconIncomplete
                                       << IconIncorrect << "3, no answer"
                                       << "3, no answer, incorrect";
    // Only the caption is cut, ending in an ellipsis; both spoken texts keep the response whole.
    QTest::newRow("long typed answer, cut in the list only")
        << 4 << "numerical:3.14159265358979323846264338327950" << false << false
        << QString("4  3.141592653589793238462643383\u2026") << IconComplete << IconIncorrect
        << "4, 3.14159265358979323846264338327950"
        << "4, 3.14159265358979323846264338327950, incorrect";
    // -1 leaves the second left without a match, so two of the three lefts count as matched.
    QTest::newRow("matching, two of three") << 5 << "matching:0,-1,2" << true << false << "5  matched 2 of 3"
                                            << IconMarked << IconIncorrect << "5, matched 2 of 3, marked"
                                            << "5, matched 2 of 3, incorrect, marked";
    // An empty ordering response counts as no answer even though the key has an order.
    QTest::newRow("ordering, untouched") << 6 << "ordering:" << false << false << "6  " << IconIncomplete
                                         << IconIncorrect << "6, no answer"
                                         << "6, no answer, incorrect";
    // Indices 1, 0, 2 pick y, x, z from the key's order, numbered from 1 in the text.
    QTest::newRow("ordering, moved") << 6 << "ordering:1,0,2" << false << false << "6  1. y; 2. x; 3. z" << IconComplete
                                     << IconIncorrect << "6, 1. y; 2. x; 3. z"
                                     << "6, 1. y; 2. x; 3. z, incorrect";
}

void TestItemList::rows()
{
    QFETCH(int, position);
    QFETCH(QString, chosen);
    QFETCH(bool, marked);
    QFETCH(bool, correct);
    QFETCH(QString, caption);
    QFETCH(ItemIcon, examIcon);
    QFETCH(ItemIcon, gradedIcon);
    QFETCH(QString, examSpoken);
    QFETCH(QString, gradedSpoken);

    const AnswerRecord record = recordOf(chosen, marked, correct);
    QCOMPARE(itemCaption(position, record), caption);
    QCOMPARE(examItemIcon(record), examIcon);
    QCOMPARE(gradedItemIcon(record), gradedIcon);
    QCOMPARE(itemSpokenText(position, record, false), examSpoken);
    QCOMPARE(itemSpokenText(position, record, true), gradedSpoken);
}

QTEST_APPLESS_MAIN(TestItemList)
#include "tst_itemlist.moc"
