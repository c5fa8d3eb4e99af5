#include "grading/ItemList.h"

#include <QtTest>

Q_DECLARE_METATYPE(ItemIcon)

namespace {

AnswerRecord recordOf(const QString& chosen, bool marked, bool correct)
{
    AnswerRecord record;
    for (QChar letter : chosen)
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

    QTest::newRow("a and c") << 1 << "AC" << false << false << "1  AC" << IconComplete << IconIncorrect
                             << "1, A C" << "1, A C, incorrect";
    QTest::newRow("a and c marked") << 1 << "AC" << true << false << "1  AC" << IconMarked << IconIncorrect
                                    << "1, A C, marked" << "1, A C, incorrect, marked";
    QTest::newRow("unanswered") << 7 << "" << false << false << "7  " << IconIncomplete << IconIncorrect
                                << "7, no answer" << "7, no answer, incorrect";
    QTest::newRow("unanswered marked") << 7 << "" << true << false << "7  " << IconMarked << IconIncorrect
                                       << "7, no answer, marked" << "7, no answer, incorrect, marked";
    QTest::newRow("marked and correct") << 12 << "B" << true << true << "12  B" << IconMarked << IconComplete
                                        << "12, B, marked" << "12, B, correct, marked";
    QTest::newRow("all six, letters in order")
        << 113 << "ABCDEF" << false << true << "113  ABCDEF" << IconComplete << IconComplete
        << "113, A B C D E F" << "113, A B C D E F, correct";
    QTest::newRow("f only") << 2 << "F" << false << false << "2  F" << IconComplete << IconIncorrect << "2, F"
                            << "2, F, incorrect";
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
