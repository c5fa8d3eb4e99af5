#include "study/Memory.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <iterator>

// Hand computations use the published FSRS-6 formulas with the default weights
//   w0..w20 = 0.212 1.2931 2.3065 8.2956 6.4133 0.8334 3.0194 0.001 1.8722 0.1666 0.796 1.4835
//             0.0614 0.2629 1.6483 0.6014 1.8729 0.5425 0.0912 0.0658 0.1542
//   decay = -w20 = -0.1542, factor = 0.9^(1/decay) - 1 = 0.9^-6.48508 - 1 = 0.980346
//   R(t, S) = (1 + factor * t / S)^decay
//   D0(G) = w4 - e^(w5 (G - 1)) + 1: D0(1) = 6.4133, D0(3) = 7.4133 - e^1.6668 = 7.4133 - 5.295196 = 2.118104,
//           D0(4) = 7.4133 - e^2.5002 = -4.771631 (unclamped, for the mean reversion)
//   difficulty after G: D' = D - w6 (G - 3) (10 - D) / 9, then w7 D0(4) + (1 - w7) D', within 1..10
//   after Good, t > 0:  S' = S (1 + e^w8 (11 - D) S^-w9 (e^(w10 (1 - R)) - 1))
//   after Again, t > 0: S' = min(w11 D^-w12 ((S + 1)^w13 - 1) e^(w14 (1 - R)), S / e^(w17 w18))
//   the same day:       S' = S e^(w17 (G - 3 + w18)) S^-w19, at least S after Good

Q_DECLARE_METATYPE(QVector<int>)

namespace {

StudyAnswer answer(int number, const QDateTime& when, bool correct, bool keyShown = false, int section = 1)
{
    StudyAnswer a;
    a.question = {QuestionSource::Bank, number};
    a.section = section;
    a.correct = correct;
    a.keyShown = keyShown;
    a.gradedAt = when;
    return a;
}

QDateTime at(int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(2026, 3, 1).addDays(day), QTime(hour, minute));
}

} // namespace

class TestMemory : public QObject {
    Q_OBJECT

private slots:
    void recall_data();
    void recall();
    void answers_data();
    void answers();
    void replayFollowsGradingOrder();
    void replayOrderIsAStableSortByQuestionAndTime();
    void keyShownAnswersDoNotCount();
    void daysAreCalendarDays();
    void memoriesAsTheyStoodAfterEachExam();
};

void TestMemory::recall_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("expected");
    QTest::newRow("just answered") << 0.0 << 2.3065 << 1.0;
    // (1 + factor)^decay = 1.980346^-0.1542 = 0.9: the stability is the day recall reaches 90 %
    QTest::newRow("after the stability") << 2.3065 << 2.3065 << 0.9;
    // (1 + 0.980346 * 10 / 2.3065)^-0.1542 = 5.250364^-0.1542 = e^(-0.1542 * 1.658297) = 0.774367
    QTest::newRow("ten days") << 10.0 << 2.3065 << 0.774367;
    // (1 + 0.980346 * 1 / 0.212)^-0.1542 = 5.624276^-0.1542 = e^(-0.1542 * 1.727092) = 0.766196
    QTest::newRow("a day after Again") << 1.0 << 0.212 << 0.766196;
}

void TestMemory::recall()
{
    QFETCH(double, days);
    QFETCH(double, stability);
    QFETCH(double, expected);
    QVERIFY2(std::fabs(retrievability(days, stability) - expected) < 1e-6,
             qPrintable(QString::number(retrievability(days, stability), 'f', 8)));
}

void TestMemory::answers_data()
{
    // One question answered in this order: the ratings ('G' Good, 'A' Again) and the days before each
    // answer since the one before (the first one's is not used).
    QTest::addColumn<QString>("ratings");
    QTest::addColumn<QVector<int>>("days");
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("difficulty");

    // S0(3) = w2; D0(3) = 2.118104
    QTest::newRow("right once") << "G" << QVector<int>{0} << 2.3065 << 2.118104;
    // S0(1) = w0; D0(1) = w4
    QTest::newRow("wrong once") << "A" << QVector<int>{0} << 0.212 << 6.4133;
    // R = (1 + 0.980346 * 3 / 2.3065)^-0.1542 = 2.275109^-0.1542 = 0.880948
    // S' = 2.3065 (1 + 6.502586 * 8.881896 * 0.870025 * (e^(0.796 * 0.119052) - 1))
    //    = 2.3065 (1 + 6.502586 * 8.881896 * 0.870025 * 0.099401) = 2.3065 * 5.994756 = 13.826904
    // D' = 2.118104 (Good leaves it), then 0.001 * -4.771631 + 0.999 * 2.118104 = 2.111214
    QTest::newRow("right, right three days later") << "GG" << QVector<int>{0, 3} << 13.826904 << 2.111214;
    // R = 0.880948 as above
    // long term: 1.4835 * 2.118104^-0.0614 * (3.3065^0.2629 - 1) * e^(1.6483 * 0.119052)
    //          = 1.4835 * 0.954964 * 0.369437 * 1.216811 = 0.636851
    // short-term cap: 2.3065 / e^(0.5425 * 0.0912) = 2.3065 / 1.050720 = 2.195161; the lesser holds
    // D' = 2.118104 + 6.0388 * (10 - 2.118104) / 9 = 7.406681, then 0.001 * -4.771631 + 0.999 * 7.406681 = 7.394503
    QTest::newRow("right, wrong three days later") << "GA" << QVector<int>{0, 3} << 0.636851 << 7.394503;
    // R = (1 + 0.980346 / 0.212)^-0.1542 = 0.766196
    // S' = 0.212 (1 + 6.502586 * (11 - 6.4133) * 0.212^-0.1666 * (e^(0.796 * 0.233804) - 1))
    //    = 0.212 (1 + 6.502586 * 4.5867 * 1.294889 * 0.204553) = 0.212 * 8.899959 = 1.886788
    // D' = 0.001 * -4.771631 + 0.999 * 6.4133 = 6.402115
    QTest::newRow("wrong, right the next day") << "AG" << QVector<int>{0, 1} << 1.886788 << 6.402115;
    // e^(0.5425 * 0.0912) * 2.3065^-0.0658 = 1.050720 * 0.946494 = 0.994500: below 1, so S stays
    QTest::newRow("right twice the same day") << "GG" << QVector<int>{0, 0} << 2.3065 << 2.111214;
    // S' = 0.212 * e^(0.5425 * (-2 + 0.0912)) * 0.212^-0.0658 = 0.212 * 0.355040 * 1.107458 = 0.083357
    // D' = 6.4133 + 6.0388 * 3.5867 / 9 = 8.819896, then 0.001 * -4.771631 + 0.999 * 8.819896 = 8.806304
    QTest::newRow("wrong twice the same day") << "AA" << QVector<int>{0, 0} << 0.083357 << 8.806304;
    // From 13.826904 / 2.111214 after "right, right three days later", 10 days on:
    // R = (1 + 0.980346 * 10 / 13.826904)^-0.1542 = 1.709014^-0.1542 = 0.920684
    // S' = min(1.4835 * 2.111214^-0.0614 * (14.826904^0.2629 - 1) * e^(1.6483 * 0.079316),
    //          13.826904 / 1.050720) = min(1.4835 * 0.955155 * 1.031745 * 1.139667, 13.159452) = 1.666141
    // D' = 2.111214 + 6.0388 * 7.888786 / 9 = 7.404414, then 0.001 * -4.771631 + 0.999 * 7.404414 = 7.392238
    QTest::newRow("right, right, wrong ten days later") << "GGA" << QVector<int>{0, 3, 10} << 1.666141 << 7.392238;
}

void TestMemory::answers()
{
    QFETCH(QString, ratings);
    QFETCH(QVector<int>, days);
    QFETCH(double, stability);
    QFETCH(double, difficulty);

    const auto rating = [&](int i) { return ratings[i] == 'G' ? Rating::Good : Rating::Again; };
    MemoryState m = firstMemory(rating(0));
    for (int i = 1; i < ratings.size(); ++i)
        m = nextMemory(m, days[i], rating(i));
    QVERIFY2(std::fabs(m.stability - stability) < 1e-6, qPrintable(QString::number(m.stability, 'f', 8)));
    QVERIFY2(std::fabs(m.difficulty - difficulty) < 1e-6, qPrintable(QString::number(m.difficulty, 'f', 8)));

    // The same answers through the replay of a question's record, given in any order.
    std::vector<StudyAnswer> record;
    int day = 0;
    for (int i = 0; i < ratings.size(); ++i) {
        day += i == 0 ? 0 : days[i];
        record.insert(record.begin(), answer(7, at(day, 9 + i), ratings[i] == 'G'));
    }
    const std::vector<QuestionMemory> memories = questionMemories(record);
    QCOMPARE(memories.size(), size_t(1));
    QVERIFY(std::fabs(memories[0].memory.stability - stability) < 1e-6);
    QVERIFY(std::fabs(memories[0].memory.difficulty - difficulty) < 1e-6);
    QCOMPARE(memories[0].lastAnswered, at(day).date());
    QCOMPARE(memories[0].lastCorrect, ratings.endsWith('G'));
}

void TestMemory::replayFollowsGradingOrder()
{
    // Two questions, their answers interleaved and out of order; the section is the latest one's.
    const std::vector<QuestionMemory> memories = questionMemories({
        answer(2, at(3), false, false, 4),
        answer(1, at(3), true),
        answer(2, at(0), true, false, 2),
        answer(1, at(0), true),
    });
    QCOMPARE(memories.size(), size_t(2));
    QCOMPARE(memories[0].question.number, qint64(1));
    QVERIFY(std::fabs(memories[0].memory.stability - 13.826904) < 1e-6);
    QCOMPARE(memories[1].question.number, qint64(2));
    QVERIFY(std::fabs(memories[1].memory.stability - 0.636851) < 1e-6);
    QCOMPARE(memories[1].section, 4);
    QVERIFY(!memories[1].lastCorrect);

    // A bank question and a user question of the same number are two questions.
    StudyAnswer own = answer(1, at(0), false);
    own.question.source = QuestionSource::UserSet;
    QCOMPARE(questionMemories({answer(1, at(0), true), own}).size(), size_t(2));
}

void TestMemory::replayOrderIsAStableSortByQuestionAndTime()
{
    // Many answers to a few questions of both sources, given out of time order, several at one
    // moment with different results (the order given decides), some after the key was shown.
    std::vector<StudyAnswer> given;
    unsigned next = 12345;
    const auto draw = [&next](unsigned n) {
        next = next * 1103515245 + 12345;
        return int((next >> 16) % n);
    };
    for (int i = 0; i < 600; ++i) {
        StudyAnswer a = answer(1 + draw(9), at(draw(30), 8 + draw(3) * 4), draw(3) != 0, draw(10) == 0, 1 + draw(6));
        if (draw(4) == 0)
            a.question.source = QuestionSource::UserSet;
        given.push_back(a);
    }
    // Replayed by hand, each question's answers in the order of one stable sort of them all.
    std::vector<StudyAnswer> sorted;
    std::copy_if(given.begin(), given.end(), std::back_inserter(sorted), [](const StudyAnswer& a) { return !a.keyShown; });
    std::stable_sort(sorted.begin(), sorted.end(), [](const StudyAnswer& a, const StudyAnswer& b) {
        return std::tie(a.question, a.gradedAt) < std::tie(b.question, b.gradedAt);
    });
    std::vector<QuestionMemory> expected;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const StudyAnswer& a = sorted[i];
        const Rating rating = a.correct ? Rating::Good : Rating::Again;
        if (i == 0 || !(sorted[i - 1].question == a.question)) {
            expected.push_back({a.question, a.section, firstMemory(rating), a.gradedAt.date(), a.correct});
            continue;
        }
        QuestionMemory& m = expected.back();
        m.memory = nextMemory(m.memory, int(m.lastAnswered.daysTo(a.gradedAt.date())), rating);
        m.section = a.section;
        m.lastAnswered = a.gradedAt.date();
        m.lastCorrect = a.correct;
    }

    const std::vector<QuestionMemory> memories = questionMemories(given);
    QCOMPARE(memories.size(), expected.size());
    QVERIFY(expected.size() > 9);
    for (size_t q = 0; q < expected.size(); ++q) {
        const QuestionMemory& m = memories[q];
        const QuestionMemory& e = expected[q];
        QVERIFY(m.question == e.question);
        QCOMPARE(m.section, e.section);
        QCOMPARE(m.memory.stability, e.memory.stability);
        QCOMPARE(m.memory.difficulty, e.memory.difficulty);
        QCOMPARE(m.lastAnswered, e.lastAnswered);
        QCOMPARE(m.lastCorrect, e.lastCorrect);
    }
}

void TestMemory::keyShownAnswersDoNotCount()
{
    // Right after the key was shown tells nothing: the memory is that of the wrong answer before it.
    const std::vector<QuestionMemory> memories = questionMemories({
        answer(1, at(0), false),
        answer(1, at(2), true, true),
        answer(2, at(2), true, true),
    });
    QCOMPARE(memories.size(), size_t(1));
    QCOMPARE(memories[0].question.number, qint64(1));
    QCOMPARE(memories[0].memory.stability, 0.212);
    QCOMPARE(memories[0].lastAnswered, at(0).date());
    QVERIFY(!memories[0].lastCorrect);
}

void TestMemory::daysAreCalendarDays()
{
    // Ten minutes apart across midnight is a day apart; twelve hours on one date are the same day.
    const std::vector<QuestionMemory> acrossMidnight =
        questionMemories({answer(1, at(0, 23, 55), true), answer(1, at(1, 0, 5), true)});
    const MemoryState oneDay = nextMemory(firstMemory(Rating::Good), 1, Rating::Good);
    QVERIFY(std::fabs(acrossMidnight[0].memory.stability - oneDay.stability) < 1e-9);
    const std::vector<QuestionMemory> sameDay =
        questionMemories({answer(1, at(0, 8), false), answer(1, at(0, 20), false)});
    QVERIFY(std::fabs(sameDay[0].memory.stability - 0.083357) < 1e-6);
}

void TestMemory::memoriesAsTheyStoodAfterEachExam()
{
    // Each list is what the answers graded by then give, with the counts a forecast reads; the last
    // is all of them.
    std::vector<StudyAnswer> given;
    unsigned next = 11;
    const auto draw = [&next](unsigned n) {
        next = next * 1103515245 + 12345;
        return int((next >> 16) % n);
    };
    for (int i = 0; i < 400; ++i)
        given.push_back(answer(1 + draw(12), at(draw(20), 8 + draw(3) * 4), draw(3) != 0, draw(10) == 0));
    const std::vector<QDateTime> moments{at(3, 12), at(3, 16), at(9, 8), at(19, 20)};
    const std::vector<std::vector<QuestionMemory>> lists = questionMemoriesAt(given, moments);
    QCOMPARE(lists.size(), moments.size() + 1);
    for (size_t k = 0; k <= moments.size(); ++k) {
        std::vector<StudyAnswer> byThen;
        std::copy_if(given.begin(), given.end(), std::back_inserter(byThen),
                     [&](const StudyAnswer& a) { return k == moments.size() || a.gradedAt <= moments[k]; });
        const std::vector<QuestionMemory> expected = questionMemories(byThen);
        QCOMPARE(lists[k].size(), expected.size());
        for (size_t q = 0; q < expected.size(); ++q) {
            const QuestionMemory& m = lists[k][q];
            const QuestionMemory& e = expected[q];
            QVERIFY(m.question == e.question);
            QCOMPARE(m.memory.stability, e.memory.stability);
            QCOMPARE(m.lastAnswered, e.lastAnswered);
            QCOMPARE(m.lastCorrect, e.lastCorrect);
            QCOMPARE(m.answers, e.answers);
            QCOMPARE(m.rightAnswers, e.rightAnswers);
            QCOMPARE(m.rightInARow, e.rightInARow);
            QCOMPARE(m.freshAnswers, e.freshAnswers);
            QCOMPARE(m.freshRight, e.freshRight);
        }
    }
    // The counts by hand: right, wrong, right, right is four answers, three right, two in a row, and
    // two given new or after a miss, both right.
    const std::vector<QuestionMemory> one =
        questionMemories({answer(1, at(0), true), answer(1, at(1), false), answer(1, at(2), true), answer(1, at(3), true)});
    QCOMPARE(one[0].answers, 4);
    QCOMPARE(one[0].rightAnswers, 3);
    QCOMPARE(one[0].rightInARow, 2);
    QCOMPARE(one[0].freshAnswers, 2);
    QCOMPARE(one[0].freshRight, 2);
}

QTEST_APPLESS_MAIN(TestMemory)
#include "tst_memory.moc"
