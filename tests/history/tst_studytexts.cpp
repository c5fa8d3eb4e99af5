/*
 * Checks the wording that StudyTexts builds from readiness estimates, review plans and due counts:
 * percentages, pass chances with their likely ranges, section shares, the questions still needed,
 * day lines and due messages. Each case sets only the fields its text uses and compares the whole
 * string, so singular and plural forms, the today and dated forms and the clamping at the ends of
 * the scale are all pinned down.
 */
#include "history/StudyTexts.h"

#include <QtTest>

class TestStudyTexts : public QObject {
    Q_OBJECT

private slots:
    void percents_data();
    void percents();
    void readinessTexts();
    void planTexts();
    void dueTexts_data();
    void dueTexts();
};

void TestStudyTexts::percents_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0.0 << "0 %";
    // percentText rounds to the nearest whole percent, with halves going to the even one: 62.5
    // gives 62, while 62.51 gives 63.
    QTest::newRow("a half rounds to even") << 0.625 << "62 %";
    QTest::newRow("above a half") << 0.6251 << "63 %";
    QTest::newRow("all") << 1.0 << "100 %";
}

void TestStudyTexts::percents()
{
    QFETCH(double, share);
    QFETCH(QString, text);
    QCOMPARE(percentText(share), text);
}

void TestStudyTexts::readinessTexts()
{
    const QDate today(2026, 12, 14);
    Readiness r;
    r.day = today;
    r.examItems = 78;
    r.chance = 0.64;
    r.low = 0.52;
    r.high = 0.75;
    // A day equal to today is worded "today"; the range comes from low and high, each worded as a
    // percent.
    QCOMPARE(chanceText(r, today), QStringLiteral("Chance to pass today: 64 % (likely between 52 % and 75 %)"));
    QCOMPARE(readinessExplanation(r, today),
             QStringLiteral("How likely you are to pass All Questions (78 items, 850 of 1000 needed) if you take it "
                            "today, from how likely you are to know each question then, given your answers and how "
                            "memory fades; the true figure lies in the range 8 times in 10."));
    Readiness dated = r;
    dated.day = QDate(2027, 1, 10);
    QCOMPARE(chanceText(dated, today),
             QStringLiteral("Chance to pass on 2027-01-10: 64 % (likely between 52 % and 75 %)"));
    QVERIFY(readinessExplanation(dated, today).contains(" if you take it on 2027-01-10, "));

    SectionReadiness planning;
    planning.section = 1;
    planning.answered = 12;
    planning.share = 0.78;
    planning.low = 0.66;
    planning.high = 0.88;
    QCOMPARE(sectionReadinessText(planning),
             QStringLiteral("Planning: 78 % right (likely between 66 % and 88 %), from 12 answered questions"));
    SectionReadiness one = planning;
    one.section = 6;
    one.answered = 1;
    // Section numbers are worded as names, 1 as Planning and 6 as Troubleshooting; one answered
    // question takes the singular.
    QVERIFY(sectionReadinessText(one).startsWith("Troubleshooting: "));
    QVERIFY(sectionReadinessText(one).endsWith(", from 1 answered question"));

    SectionReadiness short1 = planning;
    short1.needed = 3;
    SectionReadiness short6 = one;
    short6.needed = 4;
    SectionReadiness enough = planning;
    enough.section = 2;
    r.sections = {short1, enough, short6};
    r.needed = 7;
    // Only sections with a needed count appear, in the order r.sections holds them, so section 2
    // is left out; the total shown is r.needed.
    QCOMPARE(evidenceNeededText(r), QStringLiteral("The chance to pass needs 7 questions more answered without the "
                                                   "key: 3 in Planning, 4 in Troubleshooting."));

    r.chance = 1;
    r.low = 0.97;
    r.high = 1;
    // Chances are clamped in wording: 1 reads "over 99 %", and when both ends of the range are
    // under 1 % the range reads "likely under 1 %".
    QCOMPARE(chanceText(r, today), QStringLiteral("Chance to pass today: over 99 % (likely between 97 % and over 99 %)"));
    r.chance = 0.001;
    r.low = 0;
    r.high = 0.004;
    QCOMPARE(chanceText(r, today), QStringLiteral("Chance to pass today: under 1 % (likely under 1 %)"));

    QCOMPARE(trendText({0.41}), QStringLiteral("After your latest graded exam: 41 %"));
    // A single figure names the latest exam; several are counted, and an empty one reads "none
    // yet".
    QCOMPARE(trendText({std::nullopt, 0.412, 0.655}),
             QStringLiteral("After each of your latest 3 graded exams: none yet, 41 %, 66 %"));
}

void TestStudyTexts::planTexts()
{
    const QDate today(2026, 12, 14); // a Monday
    ReviewPlan plan;
    // With daysLeft unset no date is given; once it is set, the exam date is today plus daysLeft,
    // and one day takes the singular.
    QCOMPARE(daysLeftText(plan, today), QStringLiteral("No exam date is set: each question is due on its own day."));
    plan.daysLeft = 10;
    QCOMPARE(daysLeftText(plan, today), QStringLiteral("10 days until the exam on 2026-12-24."));
    plan.daysLeft = 1;
    QCOMPARE(daysLeftText(plan, today), QStringLiteral("1 day until the exam on 2026-12-15."));
    QCOMPARE(planDayText({today, 8}, today), QStringLiteral("Mon 2026-12-14 (today): 8 questions"));
    QCOMPARE(planDayText({today.addDays(1), 1}, today), QStringLiteral("Tue 2026-12-15: 1 question"));
    QCOMPARE(planDayText({today.addDays(2), 0}, today), QStringLiteral("Wed 2026-12-16: 0 questions"));
    // recallText rounds down, unlike percentText, so 0.8999 reads 89 % rather than 90 %.
    QCOMPARE(recallText(0.8999), QStringLiteral("89 %"));
    QCOMPARE(recallText(0.9), QStringLiteral("90 %"));
    QCOMPARE(recallText(1.0), QStringLiteral("100 %"));
    QCOMPARE(dayText(today, today), QStringLiteral("today"));
    QCOMPARE(dayText(today.addDays(3), today), QStringLiteral("Thu 2026-12-17"));
}

void TestStudyTexts::dueTexts_data()
{
    QTest::addColumn<int>("due");
    QTest::addColumn<QDate>("nextDue");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1 << QDate() << "1 question is due for review.";
    QTest::newRow("several") << 12 << QDate() << "12 questions are due for review.";
    QTest::newRow("none yet") << 0 << QDate(2026, 3, 14)
                              << "No question is due for review; the next falls due on 2026-03-14.";
    // With nothing due, the text names nextDue when it is set and otherwise says nothing has been
    // answered.
    QTest::newRow("nothing answered") << 0 << QDate() << "No question is due for review: none has been answered yet.";
}

void TestStudyTexts::dueTexts()
{
    QFETCH(int, due);
    QFETCH(QDate, nextDue);
    QFETCH(QString, text);
    ReviewPlan plan;
    plan.due.resize(size_t(due));
    if (nextDue.isValid())
        plan.nextDue = nextDue;
    QCOMPARE(dueText(plan), text);
    QCOMPARE(neverAnsweredText(1),
             QStringLiteral("1 question has never been answered without the key, so it is not due."));
    QCOMPARE(neverAnsweredText(30),
             QStringLiteral("30 questions have never been answered without the key, so none of them is due."));
    // studyDueText adds the never-answered sentence after the given separator only when
    // neverAnswered is above zero; at zero its text equals dueText's.
    QCOMPARE(studyDueText(plan, "\r"), text);
    plan.neverAnswered = 2;
    QCOMPARE(studyDueText(plan, "\r"),
             text + "\r2 questions have never been answered without the key, so none of them is due.");
}

QTEST_APPLESS_MAIN(TestStudyTexts)
#include "tst_studytexts.moc"
