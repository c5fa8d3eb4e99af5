#include "store/ExamScore.h"
#include "study/Readiness.h"
#include "study/ShareInterval.h"

#include <QtTest>

#include <numeric>
#include <random>

namespace {

// The sections as the sample bank's "All Questions" weighs them.
constexpr std::array<int, 6> Exam = {14, 12, 13, 15, 12, 12};

QuestionMemory latest(int number, int section, bool right)
{
    QuestionMemory m;
    m.question = {QuestionSource::Bank, number};
    m.section = section;
    m.memory = {2.3065, 2.118104};
    m.lastAnswered = QDate(2026, 3, 1);
    m.lastCorrect = right;
    return m;
}

// A candidate who answered `answered[s]` questions of section s + 1, `right[s]` of them right.
std::vector<QuestionMemory> candidate(const std::array<int, 6>& answered, const std::array<int, 6>& right)
{
    std::vector<QuestionMemory> memories;
    int number = 0;
    for (int s = 0; s < 6; ++s)
        for (int i = 0; i < answered[s]; ++i)
            memories.push_back(latest(++number, s + 1, i < right[s]));
    return memories;
}

bool near(double value, double expected, double within = 1e-6)
{
    return std::fabs(value - expected) < within;
}

} // namespace

class TestReadiness : public QObject {
    Q_OBJECT

private slots:
    void betaQuantiles_data();
    void betaQuantiles();
    void sectionShares();
    void evidenceNeeded();
    void sameAnswersSameForecast();
    void forecastStaysAsItWas_data();
    void forecastStaysAsItWas();
    void allRightIsNearlyCertain();
    void calibration();
};

void TestReadiness::betaQuantiles_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("x");

    // Beta(1, 1) is uniform: P(X <= x) = x.
    QTest::newRow("uniform") << 1.0 << 1.0 << 0.1 << 0.1;
    // Beta(k + 1, 1), all k answers right: P(X <= x) = x^(k + 1), so x = p^(1 / (k + 1)).
    QTest::newRow("five right, low") << 6.0 << 1.0 << 0.1 << 0.681292;  // 0.1^(1/6)
    QTest::newRow("five right, high") << 6.0 << 1.0 << 0.9 << 0.982593; // 0.9^(1/6)
    // Beta(1, k + 1), all k wrong: P(X <= x) = 1 - (1 - x)^(k + 1), so x = 1 - (1 - p)^(1 / (k + 1)).
    QTest::newRow("three wrong, low") << 1.0 << 4.0 << 0.1 << 0.025996;  // 1 - 0.9^(1/4)
    QTest::newRow("three wrong, high") << 1.0 << 4.0 << 0.9 << 0.437659; // 1 - 0.1^(1/4)
    // Beta(2, 2): P(X <= x) = 3x^2 - 2x^3; 3 * 0.1958^2 - 2 * 0.1958^3 = 0.1
    QTest::newRow("one of two") << 2.0 << 2.0 << 0.1 << 0.195800;
    QTest::newRow("one of two, median") << 2.0 << 2.0 << 0.5 << 0.5;
}

void TestReadiness::betaQuantiles()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, p);
    QFETCH(double, x);
    QVERIFY2(near(betaQuantile(a, b, p), x), qPrintable(QString::number(betaQuantile(a, b, p), 'f', 8)));
    QVERIFY(near(betaDistribution(a, b, x), p, 1e-5));
}

void TestReadiness::sectionShares()
{
    // Beta with integer a and b is the binomial tail: P(X <= x) = P(Bin(a + b - 1, x) >= a). Summed
    // by hand for Beta(31, 11) at 0.7 and for many answers, Beta(701, 301) at 0.68 and 0.70:
    QVERIFY(near(betaDistribution(31, 11, 0.7), 0.274898));
    QVERIFY(near(betaDistribution(701, 301, 0.68), 0.089090));
    QVERIFY(near(betaDistribution(701, 301, 0.70), 0.507337));

    // Section 2: 5 of 5 right, section 5: 0 of 5; section 6 is not in this exam, so its answer counts
    // nowhere. The overall share is (5 + 1) / (10 + 2) = 0.5, so each section starts from
    // Beta(4 * 0.5, 4 * 0.5) = Beta(2, 2).
    std::vector<QuestionMemory> memories = candidate({0, 5, 0, 0, 5, 0}, {0, 5, 0, 0, 0, 0});
    memories.push_back(latest(100, 6, true));
    const Readiness r = readiness(memories, {0, 7, 0, 0, 9, 0});
    QCOMPARE(r.examItems, 16);
    QCOMPARE(r.sections.size(), size_t(2));
    // Beta(2 + 5, 2): P(X <= x) = P(Bin(8, x) >= 7) = 8x^7 - 7x^8, which is 0.1 at x = 0.593755 and
    // 0.9 at x = 0.931374; the share is the mean, 7 / 9.
    const SectionReadiness& second = r.sections[0];
    QCOMPARE(second.section, 2);
    QCOMPARE(second.items, 7);
    QCOMPARE(second.answered, 5);
    QCOMPARE(second.right, 5);
    QCOMPARE(second.priorRight, 2.0);
    QCOMPARE(second.priorWrong, 2.0);
    QVERIFY(near(second.share, 7.0 / 9));
    QVERIFY(near(second.low, 0.593755) && near(second.high, 0.931374));
    // Beta(2, 2 + 5) is its mirror image.
    const SectionReadiness& fifth = r.sections[1];
    QCOMPARE(fifth.section, 5);
    QCOMPARE(fifth.right, 0);
    QVERIFY(near(fifth.share, 2.0 / 9));
    QVERIFY(near(fifth.low, 1 - 0.931374) && near(fifth.high, 1 - 0.593755));
    QCOMPARE(second.needed + fifth.needed, 0);
}

void TestReadiness::evidenceNeeded()
{
    // Five answered questions per section the exam holds, or all of them where it holds fewer.
    const Readiness few = readiness(candidate({5, 4, 0, 9, 2, 0}, {5, 4, 0, 9, 2, 0}), {14, 12, 3, 15, 12, 0});
    QCOMPARE(few.sections.size(), size_t(5));
    QCOMPARE(few.needed, 0 + 1 + 3 + 0 + 3);
    QVERIFY(!few.forecast());
    QCOMPARE(few.chance, 0.0);

    const Readiness enough = readiness(candidate({5, 5, 3, 9, 5, 0}, {5, 5, 3, 9, 5, 0}), {14, 12, 3, 15, 12, 0});
    QCOMPARE(enough.needed, 0);
    QVERIFY(enough.forecast());

    const Readiness noExam = readiness(candidate({5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}), {0, 0, 0, 0, 0, 0});
    QVERIFY(!noExam.forecast());
    QVERIFY(noExam.sections.empty());
}

void TestReadiness::sameAnswersSameForecast()
{
    const std::vector<QuestionMemory> memories = candidate(Exam, {12, 11, 11, 13, 10, 11});
    const Readiness first = readiness(memories, Exam);
    const Readiness second = readiness(memories, Exam);
    QVERIFY(first.forecast());
    QCOMPARE(first.chance, second.chance);
    QCOMPARE(first.low, second.low);
    QCOMPARE(first.high, second.high);
    QVERIFY(first.low <= first.chance && first.chance <= first.high);
    QVERIFY(first.low < first.high);
}

void TestReadiness::forecastStaysAsItWas_data()
{
    QTest::addColumn<QList<int>>("exam");
    QTest::addColumn<QList<int>>("answered");
    QTest::addColumn<QList<int>>("right");
    // The chance in 40,000ths (200 exams for each of 200 draws), its interval in 200ths.
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");

    const QList<int> sample(Exam.begin(), Exam.end());
    QTest::newRow("sample bank, most right") << sample << sample << QList<int>{12, 11, 11, 13, 10, 11} << 26483 << 50 << 192;
    QTest::newRow("sample bank, about the pass mark")
        << sample << QList<int>{10, 10, 10, 10, 10, 10} << QList<int>{8, 9, 8, 8, 9, 8} << 14984 << 7 << 159;
    QTest::newRow("300 items, part answered") << QList<int>{50, 45, 55, 40, 60, 50} << QList<int>{30, 20, 40, 10, 50, 25}
                                              << QList<int>{26, 17, 35, 9, 43, 22} << 31308 << 83 << 200;
}

void TestReadiness::forecastStaysAsItWas()
{
    const auto six = [](const QList<int>& list) {
        std::array<int, 6> counts{};
        std::copy(list.begin(), list.end(), counts.begin());
        return counts;
    };
    QFETCH(QList<int>, exam);
    QFETCH(QList<int>, answered);
    QFETCH(QList<int>, right);
    QFETCH(int, chance);
    QFETCH(int, low);
    QFETCH(int, high);
    const Readiness r = readiness(candidate(six(answered), six(right)), six(exam));
    QVERIFY(r.forecast());
    QCOMPARE(qRound(r.chance * 40000), chance);
    QCOMPARE(qRound(r.low * 200), low);
    QCOMPARE(qRound(r.high * 200), high);
}

void TestReadiness::allRightIsNearlyCertain()
{
    const Readiness r = readiness(candidate(Exam, Exam), Exam);
    QVERIFY2(r.chance > 0.95, qPrintable(QString::number(r.chance)));
    QVERIFY(r.high == 1.0);
    const Readiness none = readiness(candidate(Exam, {0, 0, 0, 0, 0, 0}), Exam);
    QCOMPARE(none.chance, 0.0);
}

void TestReadiness::calibration()
{
    // Candidates of known ability per section, from weak to strong, each answering every question of
    // the exam once; the forecast from those answers is set against how often the same candidates
    // pass exams simulated from the abilities themselves.
    constexpr std::array<double, 6> Offsets = {-0.04, 0.02, 0, 0.03, -0.02, 0.01};
    constexpr int Levels = 40;
    constexpr int CandidatesPerLevel = 3;
    constexpr int ExamsPerCandidate = 400;
    // Weak, lower middle, upper middle, strong: forecasts summed and exams passed.
    constexpr int Bands = 4;
    std::array<double, Bands> forecasts{};
    std::array<int, Bands> passed{};
    std::mt19937_64 random(7);
    for (int level = 0; level < Levels; ++level) {
        const double ability = 0.6 + 0.39 * level / (Levels - 1);
        const int band = level * Bands / Levels;
        std::array<double, 6> abilities{};
        for (int s = 0; s < 6; ++s)
            abilities[s] = std::clamp(ability + Offsets[s], 0.0, 1.0);
        for (int c = 0; c < CandidatesPerLevel; ++c) {
            std::array<int, 6> right{};
            for (int s = 0; s < 6; ++s)
                for (int i = 0; i < Exam[s]; ++i)
                    right[s] += std::bernoulli_distribution(abilities[s])(random) ? 1 : 0;
            const Readiness r = readiness(candidate(Exam, right), Exam);
            QVERIFY(r.forecast());
            forecasts[band] += r.chance;
            for (int e = 0; e < ExamsPerCandidate; ++e) {
                int correct = 0;
                for (int s = 0; s < 6; ++s)
                    correct += std::binomial_distribution<int>(Exam[s], abilities[s])(random);
                if (passes(examScore(correct, 78)))
                    ++passed[band];
            }
        }
    }
    const auto mean = [](const auto& values, double count) {
        return std::accumulate(values.begin(), values.end(), 0.0) / count;
    };
    const double forecast = mean(forecasts, Levels * CandidatesPerLevel);
    const double rate = mean(passed, Levels * CandidatesPerLevel * ExamsPerCandidate);
    QVERIFY2(std::fabs(forecast - rate) < 0.05,
             qPrintable(QStringLiteral("forecast %1, pass rate %2").arg(forecast).arg(rate)));
    // Within a band of ability the forecast leans towards the middle, as any forecast from a few
    // answers must (a strong candidate's answers may be a lucky run), but not far.
    constexpr double BandCandidates = double(Levels / Bands * CandidatesPerLevel);
    for (int band = 0; band < Bands; ++band) {
        const double bandForecast = forecasts[band] / BandCandidates;
        const double bandRate = passed[band] / (BandCandidates * ExamsPerCandidate);
        QVERIFY2(
            std::fabs(bandForecast - bandRate) < 0.08,
            qPrintable(QStringLiteral("band %1: forecast %2, pass rate %3").arg(band).arg(bandForecast).arg(bandRate)));
    }
}

QTEST_APPLESS_MAIN(TestReadiness)
#include "tst_readiness.moc"
