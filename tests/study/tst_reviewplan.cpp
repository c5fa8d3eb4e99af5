#include "study/ReviewPlan.h"

#include <QtTest>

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

// The exam of bank questions 1 to n, all in section 1.
ExamQuestions bankOf(int n)
{
    return ExamQuestions(QByteArray(n, '\1'), 1);
}

QList<int> numbersOf(const std::vector<DueQuestion>& questions)
{
    QList<int> numbers;
    for (const DueQuestion& d : questions)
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
    void reviewsAreSpreadToTheExam_data();
    void reviewsAreSpreadToTheExam();
};

void TestReviewPlan::dueDays_data()
{
    QTest::addColumn<double>("stability");
    QTest::addColumn<QDate>("due");

    // R(t, S) < 0.9 exactly when t > S: R(2, 2.3065) = (1 + 0.980346 * 2 / 2.3065)^-0.1542 = 0.909,
    // R(3, 2.3065) = 0.881, so the first day below 90 % is day 3.
    QTest::newRow("right once") << 2.3065 << day(3);
    // R(1, 0.212) = 0.766: due the next day.
    QTest::newRow("wrong once") << 0.212 << day(1);
    // R(2, 2) = 0.9 is not below it; R(3, 2) = 0.870 is.
    QTest::newRow("a whole number of days") << 2.0 << day(3);
    QTest::newRow("two weeks") << 13.826904 << day(14);
}

void TestReviewPlan::dueDays()
{
    QFETCH(double, stability);
    QFETCH(QDate, due);
    QCOMPARE(naturalDueDate(remembered(1, stability, 0)), due);
    // Alone and without an exam date, it is planned for that day.
    const ReviewPlan plan = reviewPlan({remembered(1, stability, 0)}, bankOf(1), day(0), std::nullopt);
    QCOMPARE(plan.ahead.size(), size_t(1));
    QCOMPARE(plan.ahead[0].day, due);
    QCOMPARE(plan.nextDue, std::optional<QDate>(due));
}

void TestReviewPlan::lowestRecallFirst()
{
    // On day 10: recall of S = 0.212 answered on day 8 is lowest, then S = 2.3065 from day 0, then
    // S = 2.3065 from day 5; S = 20 from day 0 is not due, nor S = 0.212 answered today.
    const ReviewPlan plan = reviewPlan({remembered(1, 2.3065, 5), remembered(2, 20, 0), remembered(3, 2.3065, 0),
                                        remembered(4, 0.212, 8), remembered(5, 0.212, 10)},
                                       bankOf(5), day(10), std::nullopt);
    QCOMPARE(numbersOf(plan.due), (QList<int>{4, 3, 1}));
    // (1 + 0.980346 * 2 / 0.212)^-0.1542 = 10.248552^-0.1542 = 0.698483
    QVERIFY(std::fabs(plan.due[0].recall - 0.698483) < 1e-6);
    QVERIFY(plan.due[0].recall < plan.due[1].recall && plan.due[1].recall < plan.due[2].recall);
    QCOMPARE(plan.neverAnswered, 0);
    QCOMPARE(plan.nextDue, std::optional<QDate>(day(11)));
}

void TestReviewPlan::onlyQuestionsThatCanBeAsked()
{
    // The exam holds the bank's questions 1 to 3 and 5 (in two sections); question 4 is in no
    // exam, question 9 is gone from the bank, and the user's own question 1 is no bank question.
    // The bank's 2, 3 and 5 were never answered.
    QuestionMemory own = remembered(1, 0.212, 0);
    own.question.source = QuestionSource::UserSet;
    const ReviewPlan plan = reviewPlan({remembered(1, 0.212, 0), remembered(4, 0.212, 0), remembered(9, 0.212, 0), own},
                                       ExamQuestions(QByteArray("\1\1\2\0\2", 5), 2), day(5), std::nullopt);
    QCOMPARE(numbersOf(plan.due), QList<int>{1});
    QCOMPARE(plan.due[0].question.source, QuestionSource::Bank);
    QCOMPARE(plan.neverAnswered, 3);

    const ReviewPlan nothingAnswered = reviewPlan({}, bankOf(2), day(5), std::nullopt);
    QVERIFY(nothingAnswered.due.empty());
    QCOMPARE(nothingAnswered.nextDue, std::optional<QDate>());
    QCOMPARE(nothingAnswered.neverAnswered, 2);
}

void TestReviewPlan::nextDueWhenNothingIsDue()
{
    const ReviewPlan plan =
        reviewPlan({remembered(1, 13.826904, 0), remembered(2, 2.3065, 1)}, bankOf(2), day(2), std::nullopt);
    QVERIFY(plan.due.empty());
    QCOMPARE(plan.nextDue, std::optional<QDate>(day(4)));
}

void TestReviewPlan::examDateShortensIntervals()
{
    const std::vector<QuestionMemory> memories{remembered(1, 13.826904, 0), remembered(2, 40, 2),
                                               remembered(3, 2.3065, 6)};
    const ExamQuestions existing = bankOf(3);
    // Without the exam date nothing is due on day 8 and the first falls due on day 9 (question 3).
    const ReviewPlan free = reviewPlan(memories, existing, day(8), std::nullopt);
    QVERIFY(free.due.empty());
    QCOMPARE(free.nextDue, std::optional<QDate>(day(9)));
    QCOMPARE(free.daysLeft, std::optional<int>());
    QCOMPARE(free.days.size(), size_t(PlanDaysShown));
    QCOMPARE(free.days[1].day, day(9));
    QCOMPARE(free.days[1].due, 1);
    // With the exam on day 10, questions 1 and 2 were answered in the fortnight before it and are
    // still recalled on the day: only question 3, due on day 9, is planned before it.
    const ReviewPlan near = reviewPlan(memories, existing, day(8), day(10));
    QCOMPARE(near.daysLeft, std::optional<int>(2));
    QCOMPARE(near.days.size(), size_t(2));
    QVERIFY(near.due.empty());
    QCOMPARE(near.days[1].due, 1);
    QCOMPARE(near.ahead[0].question.number, qint64(3));
    QCOMPARE(near.ahead[0].day, day(9));
    // With the exam on day 20 all three were answered before its last fortnight: each is gone over
    // in it, as late as its own day allows (question 1 by day 14, when it falls due), one a day.
    const ReviewPlan later = reviewPlan(memories, existing, day(8), day(20));
    QCOMPARE(later.daysLeft, std::optional<int>(12));
    QVERIFY(later.due.empty());
    QCOMPARE(numbersOf(later.ahead), (QList<int>{3, 1, 2}));
    QCOMPARE(later.ahead[0].day, day(9));
    QCOMPARE(later.ahead[1].day, day(14));
    QCOMPARE(later.ahead[2].day, day(19));
    // An exam date today or past is not ahead: the plan is as without one.
    for (const QDate& gone : {day(9), day(3)}) {
        const ReviewPlan after = reviewPlan(memories, existing, day(9), gone);
        QCOMPARE(numbersOf(after.due), QList<int>{3});
        QCOMPARE(after.daysLeft, std::optional<int>());
    }
}

void TestReviewPlan::reviewsAreSpreadToTheExam_data()
{
    QTest::addColumn<int>("answeredDay");
    QTest::addColumn<int>("examDay");
    QTest::addColumn<int>("today");

    QTest::newRow("answered a month ago, exam in 10 days") << -30 << 10 << 0;
    QTest::newRow("answered today, exam in 10 days") << 0 << 10 << 0;
    QTest::newRow("answered a week ago, exam in 5 days") << -7 << 5 << 0;
    QTest::newRow("exam in 40 days") << -3 << 40 << 0;
}

void TestReviewPlan::reviewsAreSpreadToTheExam()
{
    // 78 questions remembered for a long time (none due before the exam by recall alone) and 20 that
    // fall due soon.
    QFETCH(int, answeredDay);
    QFETCH(int, examDay);
    QFETCH(int, today);
    std::vector<QuestionMemory> memories;
    for (int n = 1; n <= 98; ++n)
        memories.push_back(remembered(n, n <= 78 ? 60.0 + n : 1.0 + n % 4, answeredDay));
    const ExamQuestions existing = bankOf(98);
    const ReviewPlan plan = reviewPlan(memories, existing, day(today), day(examDay));
    QCOMPARE(plan.daysLeft, std::optional<int>(examDay - today));
    QCOMPARE(plan.days.size(), size_t(examDay - today));
    std::vector<DueQuestion> all = plan.due;
    all.insert(all.end(), plan.ahead.begin(), plan.ahead.end());
    QCOMPARE(all.size(), size_t(98));
    int planned = 0;
    for (const PlanDay& d : plan.days)
        planned += d.due;
    int before = 0;
    for (const DueQuestion& q : all) {
        const QuestionMemory& m = memories[size_t(q.question.number - 1)];
        QVERIFY(q.day > m.lastAnswered);
        QVERIFY(q.day >= day(today));
        if (q.day < day(examDay)) {
            ++before;
            // Never after it falls due.
            QVERIFY(q.day <= std::max(naturalDueDate(m), day(today)));
        }
    }
    QCOMPARE(planned, before);
    // Every question is gone over before the exam unless it was answered in the final stretch and
    // is still recalled on the day.
    const bool inStretch = day(answeredDay) >= day(examDay - FinalStretchDays);
    QCOMPARE(before, inStretch ? 20 : 98);
    // The long-remembered ones are spread evenly over the stretch: after today (which takes the
    // questions due already) no day of it takes more than one more than another.
    if (!inStretch) {
        const int first = std::max(1, examDay - today - FinalStretchDays);
        int least = 1000, most = 0;
        for (size_t d = size_t(first); d < plan.days.size(); ++d) {
            least = std::min(least, plan.days[d].due);
            most = std::max(most, plan.days[d].due);
        }
        QVERIFY2(most - least <= 1, qPrintable(QStringLiteral("%1 to %2 a day").arg(least).arg(most)));
        QVERIFY(plan.days.back().due < 78 / 4);
    }
}

QTEST_APPLESS_MAIN(TestReviewPlan)
#include "tst_reviewplan.moc"
