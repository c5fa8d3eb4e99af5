#include "study/ReviewPlan.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

const QDate Start(2026, 3, 1);

QDate day(int n)
{
    return Start.addDays(n);
}

QuestionMemory remembered(int number, double stability, int lastAnswered)
{
    QuestionMemory m;
    m.question = {QuestionSource::Bank, number};
    m.section = 1;
    m.memory = {stability, 5};
    m.lastAnswered = day(lastAnswered);
    return m;
}

QuestionKey bank(qint64 number)
{
    return {QuestionSource::Bank, number};
}

QList<int> dueNumbers(const ReviewPlan& plan)
{
    QList<int> numbers;
    for (const DueQuestion& d : plan.due)
        numbers << int(d.question.number);
    return numbers;
}

} // namespace

class TestReviewPlan : public QObject {
    Q_OBJECT

private slots:
    void dueDays_data();
    void dueDays();
    void lowestRecallFirst();
    void onlyQuestionsThatCanBeAsked();
    void nextDueWhenNothingIsDue();
    void examDateShortensIntervals();
};

void TestReviewPlan::dueDays_data()
{
    QTest::addColumn<double>("stability");
    QTest::addColumn<std::optional<QDate>>("examDate");
    QTest::addColumn<QDate>("due");

    // R(t, S) < 0.9 exactly when t > S: R(2, 2.3065) = (1 + 0.980346 * 2 / 2.3065)^-0.1542 = 0.909,
    // R(3, 2.3065) = 0.881, so the first day below 90 % is day 3.
    QTest::newRow("right once") << 2.3065 << std::optional<QDate>() << day(3);
    // R(1, 0.212) = 0.766: due the next day.
    QTest::newRow("wrong once") << 0.212 << std::optional<QDate>() << day(1);
    // R(2, 2) = 0.9 is not below it; R(3, 2) = 0.870 is.
    QTest::newRow("a whole number of days") << 2.0 << std::optional<QDate>() << day(3);
    QTest::newRow("exam after the due day") << 13.826904 << std::optional<QDate>(day(20)) << day(14);
    QTest::newRow("exam on the due day") << 13.826904 << std::optional<QDate>(day(14)) << day(13);
    QTest::newRow("exam before the due day") << 13.826904 << std::optional<QDate>(day(10)) << day(9);
    // Answered the day before the exam: nothing is left before it; it is due the day after the answer.
    QTest::newRow("exam the next day") << 13.826904 << std::optional<QDate>(day(1)) << day(1);
}

void TestReviewPlan::dueDays()
{
    QFETCH(double, stability);
    QFETCH(std::optional<QDate>, examDate);
    QFETCH(QDate, due);
    QCOMPARE(dueDate(remembered(1, stability, 0), examDate), due);
}

void TestReviewPlan::lowestRecallFirst()
{
    // On day 10: recall of S = 0.212 answered on day 8 is lowest, then S = 2.3065 from day 0, then
    // S = 2.3065 from day 5; S = 20 from day 0 is not due, nor S = 0.212 answered today.
    const ReviewPlan plan = reviewPlan({remembered(1, 2.3065, 5), remembered(2, 20, 0), remembered(3, 2.3065, 0),
                                        remembered(4, 0.212, 8), remembered(5, 0.212, 10)},
                                       {bank(1), bank(2), bank(3), bank(4), bank(5)}, day(10), std::nullopt);
    QCOMPARE(dueNumbers(plan), (QList<int>{4, 3, 1}));
    // (1 + 0.980346 * 2 / 0.212)^-0.1542 = 10.248552^-0.1542 = 0.698483
    QVERIFY(std::fabs(plan.due[0].recall - 0.698483) < 1e-6);
    QVERIFY(plan.due[0].recall < plan.due[1].recall && plan.due[1].recall < plan.due[2].recall);
    QCOMPARE(plan.neverAnswered, 0);
    QCOMPARE(plan.nextDue, std::optional<QDate>(day(11)));
}

void TestReviewPlan::onlyQuestionsThatCanBeAsked()
{
    // Question 9 is gone from the bank; the user's question 1 and the bank's 2 and 3 were never
    // answered.
    const ReviewPlan plan =
        reviewPlan({remembered(1, 0.212, 0), remembered(9, 0.212, 0)},
                   {bank(1), bank(2), bank(3), {QuestionSource::UserSet, 1}, bank(2)}, day(5), std::nullopt);
    QCOMPARE(dueNumbers(plan), QList<int>{1});
    QCOMPARE(plan.due[0].question.source, QuestionSource::Bank);
    QCOMPARE(plan.neverAnswered, 3);

    const ReviewPlan nothingAnswered = reviewPlan({}, {bank(1), bank(2)}, day(5), std::nullopt);
    QVERIFY(nothingAnswered.due.empty());
    QCOMPARE(nothingAnswered.nextDue, std::optional<QDate>());
    QCOMPARE(nothingAnswered.neverAnswered, 2);
}

void TestReviewPlan::nextDueWhenNothingIsDue()
{
    const ReviewPlan plan =
        reviewPlan({remembered(1, 13.826904, 0), remembered(2, 2.3065, 1)}, {bank(1), bank(2)}, day(2), std::nullopt);
    QVERIFY(plan.due.empty());
    QCOMPARE(plan.nextDue, std::optional<QDate>(day(4)));
}

void TestReviewPlan::examDateShortensIntervals()
{
    const std::vector<QuestionMemory> memories{remembered(1, 13.826904, 0), remembered(2, 40, 2),
                                               remembered(3, 2.3065, 6)};
    const std::vector<QuestionKey> existing{bank(1), bank(2), bank(3)};
    // Without the exam date nothing is due on day 8 and the first falls due on day 9 (question 3).
    QVERIFY(reviewPlan(memories, existing, day(8), std::nullopt).due.empty());
    // With the exam on day 10, questions 1 and 2 would come due after it: both are due on day 9,
    // as is 3, which is due then anyway.
    const ReviewPlan before = reviewPlan(memories, existing, day(8), day(10));
    QVERIFY(before.due.empty());
    QCOMPARE(before.nextDue, std::optional<QDate>(day(9)));
    QCOMPARE(dueNumbers(reviewPlan(memories, existing, day(9), day(10))).size(), 3);
    // An exam date today or past is not ahead: the plan is as without one.
    for (const QDate& gone : {day(9), day(3)}) {
        const ReviewPlan after = reviewPlan(memories, existing, day(9), gone);
        QCOMPARE(dueNumbers(after), QList<int>{3});
    }
}

QTEST_APPLESS_MAIN(TestReviewPlan)
#include "tst_reviewplan.moc"
