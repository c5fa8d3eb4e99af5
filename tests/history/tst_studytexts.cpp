#include "history/StudyTexts.h"

#include <QtTest>

class TestStudyTexts : public QObject {
    Q_OBJECT

private slots:
    void percents_data();
    void percents();
    void readinessTexts();
    void dueTexts_data();
    void dueTexts();
};

void TestStudyTexts::percents_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0.0 << "0 %";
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
    Readiness r;
    r.examItems = 78;
    r.chance = 0.64;
    r.low = 0.52;
    r.high = 0.75;
    QCOMPARE(chanceText(r), QStringLiteral("Chance to pass: 64 % (likely between 52 % and 75 %)"));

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
    QVERIFY(sectionReadinessText(one).startsWith("Troubleshooting: "));
    QVERIFY(sectionReadinessText(one).endsWith(", from 1 answered question"));

    QVERIFY(readinessExplanation(r).contains(" 40000 exams of the 78 items of All Questions "));
    QVERIFY(readinessExplanation(r).contains(" against 850"));
    QVERIFY(readinessExplanation(r).contains(" 8 times in 10."));

    SectionReadiness short1 = planning;
    short1.needed = 3;
    SectionReadiness short6 = one;
    short6.needed = 4;
    SectionReadiness enough = planning;
    enough.section = 2;
    r.sections = {short1, enough, short6};
    r.needed = 7;
    QCOMPARE(evidenceNeededText(r), QStringLiteral("The chance to pass needs 7 questions more answered without the "
                                                   "key: 3 in Planning, 4 in Troubleshooting."));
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
    QCOMPARE(studyDueText(plan, "\r"), text);
    plan.neverAnswered = 2;
    QCOMPARE(studyDueText(plan, "\r"),
             text + "\r2 questions have never been answered without the key, so none of them is due.");
}

QTEST_APPLESS_MAIN(TestStudyTexts)
#include "tst_studytexts.moc"
