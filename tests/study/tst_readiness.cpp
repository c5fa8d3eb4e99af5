#include "store/ExamScore.h"
#include "study/NormalCurve.h"
#include "study/Readiness.h"
#include "study/ShareInterval.h"

#include <QtTest>

#include <numeric>
#include <random>

namespace {

// The sections as the sample bank's "All Questions" weighs them.
constexpr std::array<int, 6> Exam = {14, 12, 13, 15, 12, 12};

const QDate Start(2026, 3, 1);

QDateTime at(int day)
{
    return QDateTime(Start.addDays(day), QTime(10, 0));
}

// The exam of these many questions per section, numbered from 1 section by section.
ExamQuestions examOf(const std::array<int, 6>& items)
{
    QByteArray sections;
    for (int s = 0; s < 6; ++s)
        sections.append(items[s], char(s + 1));
    return ExamQuestions(sections, 6);
}

// Bank question n, the exam's n-th.
QuestionKey bankQuestion(size_t n)
{
    return {QuestionSource::Bank, qint64(n)};
}

// An exam taken on `day`: of each section's questions the first `answered[s]`, the first
// `right[s]` of those right.
std::vector<StudyAnswer> examTaken(const std::array<int, 6>& items, const std::array<int, 6>& answered,
                                   const std::array<int, 6>& right, int day)
{
    std::vector<StudyAnswer> answers;
    int number = 0;
    for (int s = 0; s < 6; ++s) {
        for (int i = 0; i < items[s]; ++i) {
            ++number;
            if (i < answered[s])
                answers.push_back({{QuestionSource::Bank, number}, s + 1, i < right[s], false, at(day)});
        }
    }
    return answers;
}

std::vector<QuestionMemory> memoriesOf(const std::vector<StudyAnswer>& answers)
{
    return questionMemories(answers);
}

bool near(double value, double expected, double within = 1e-6)
{
    return std::fabs(value - expected) < within;
}

// The share right the forecast expects of the whole exam.
double expectedShare(const Readiness& r)
{
    double right = 0;
    for (const SectionReadiness& s : r.sections)
        right += s.share * s.items;
    return right / r.examItems;
}

// P(at least `least` right) when each question is right with its own chance.
double atLeast(const std::vector<double>& chances, int least)
{
    std::vector<double> counts{1.0};
    for (const double p : chances) {
        counts.push_back(0);
        for (size_t k = counts.size() - 1; k > 0; --k)
            counts[k] = counts[k] * (1 - p) + counts[k - 1] * p;
        counts[0] *= 1 - p;
    }
    double sum = 0;
    for (size_t k = size_t(std::max(least, 0)); k < counts.size(); ++k)
        sum += counts[k];
    return sum;
}

} // namespace

class TestReadiness : public QObject {
    Q_OBJECT

private slots:
    void betaQuantiles_data();
    void betaQuantiles();
    void normalQuantiles_data();
    void normalQuantiles();
    void normalQuantileUndoesTheCurve();
    void sharesAtFirstSight();
    void evidenceNeeded();
    void everySectionOfTheExamCounts();
    void oneExamLeavesRoomBothWays_data();
    void oneExamLeavesRoomBothWays();
    void stoppingPractiseLowersTheChance();
    void aDrillMovesItByWhatItWeighs();
    void sameAnswersSameForecast();
    void forecastStaysAsItWas();
    void largeBankForecastStaysAsItWas();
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

void TestReadiness::normalQuantiles_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("within");

    // Worked out to 20 digits by arbitrary-precision arithmetic (sqrt(2) erfinv(2p - 1)).
    QTest::newRow("median") << 0.5 << 0.0 << 1e-15;
    QTest::newRow("middle, below") << 0.1 << -1.281551565544600467 << 1e-15;
    QTest::newRow("middle, above") << 0.975 << 1.9599639845400542355 << 1e-15;
    QTest::newRow("near tail") << 0.995 << 2.575829303548900761 << 1e-15;
    QTest::newRow("near tail, below") << 1e-10 << -6.3613409024040562047 << 1e-14;
    QTest::newRow("far tail") << 1e-20 << -9.2623400897984075737 << 1e-14;
    QTest::newRow("farther tail") << 1e-100 << -21.273453560965324295 << 1e-13;
    // 1 - p keeps only ten digits of a share a millionth below 1.
    QTest::newRow("upper tail") << 0.999999 << 4.7534243088228989482 << 1e-10;
}

void TestReadiness::normalQuantiles()
{
    QFETCH(double, p);
    QFETCH(double, z);
    QFETCH(double, within);
    QVERIFY2(near(normalQuantile(p), z, within), qPrintable(QString::number(normalQuantile(p), 'g', 17)));
}

void TestReadiness::normalQuantileUndoesTheCurve()
{
    // Every share from 1e-20 to a half, and its mirror image: the count a forecast draws is found by
    // the quantile, so it must give back the curve's share to the last few digits.
    for (double power = -20; power <= std::log10(0.5); power += 0.01) {
        const double p = std::pow(10.0, power);
        const double back = normalDistribution(normalQuantile(p));
        QVERIFY2(std::fabs(back - p) <= 1e-13 * p, qPrintable(QStringLiteral("%1 gives %2").arg(p).arg(back)));
        QVERIFY(std::fabs(normalDistribution(normalQuantile(1 - p)) - (1 - p)) <= 1e-15);
    }
    QCOMPARE(normalQuantile(0), -std::numeric_limits<double>::infinity());
    QCOMPARE(normalQuantile(1), std::numeric_limits<double>::infinity());
}

void TestReadiness::sharesAtFirstSight()
{
    // Beta with integer a and b is the binomial tail: P(X <= x) = P(Bin(a + b - 1, x) >= a). Summed
    // by hand for Beta(31, 11) at 0.7 and for many answers, Beta(701, 301) at 0.68 and 0.70:
    QVERIFY(near(betaDistribution(31, 11, 0.7), 0.274898));
    QVERIFY(near(betaDistribution(701, 301, 0.68), 0.089090));
    QVERIFY(near(betaDistribution(701, 301, 0.70), 0.507337));

    // Section 2: 5 questions right at first sight, then one of them wrong a week later; section 5:
    // 5 wrong; section 1 never answered. The share over all sections of answers new or after a miss
    // is (5 + 1) / (10 + 2) = 0.5, so every section starts from Beta(0.5 + 4 * 0.5, 0.5 + 4 * 0.5).
    std::vector<StudyAnswer> answers = examTaken({3, 7, 0, 0, 9, 0}, {0, 5, 0, 0, 5, 0}, {0, 5, 0, 0, 0, 0}, 0);
    answers.push_back({{QuestionSource::Bank, 4}, 2, false, false, at(7)});
    const Readiness r = readiness(memoriesOf(answers), examOf({3, 7, 0, 0, 9, 0}), Start.addDays(7));
    QCOMPARE(r.examItems, 19);
    QCOMPARE(r.sections.size(), size_t(3));
    const SectionReadiness& first = r.sections[0];
    const SectionReadiness& second = r.sections[1];
    const SectionReadiness& fifth = r.sections[2];
    QCOMPARE(second.answered, 5);
    QCOMPARE(second.freshAnswers, 5); // the miss came after a right answer
    QCOMPARE(second.freshRight, 5);
    QCOMPARE(second.right, 4);
    QCOMPARE(second.priorRight, 2.5);
    QCOMPARE(second.priorWrong, 2.5);
    QCOMPARE(fifth.freshAnswers, 5);
    QCOMPARE(fifth.freshRight, 0);
    // A question never answered is right as often as the share at first sight: section 1's range is
    // that share's, Beta(2.5, 2.5), even about a half, and its share is near the mean.
    QCOMPARE(first.answered, 0);
    QVERIFY(near(first.low, betaQuantile(2.5, 2.5, 0.1)) && near(first.high, 1 - first.low));
    QVERIFY2(std::fabs(first.share - 0.5) < 0.03, qPrintable(QString::number(first.share)));
    // Section 2's share at first sight is Beta(2.5 + 5, 2.5). Questions 5 to 8 were answered right
    // once on day 0: learnt with the chance 0.2, and then recalled on day 7 with
    // (1 + 0.980346 * 7 / 2.3065)^-0.1542 = 0.8083 and by luck after; not learnt, their one answer
    // right counts against eight of the share. Question 4 was missed after: not learnt, one right
    // of two. Questions 9 and 10 are the share itself.
    const double recall = std::pow(1 + 0.980346 * 7 / 2.3065, -0.1542);
    QVERIFY(near(recall, 0.808315, 1e-5));
    const auto sectionAt = [&](double share) {
        const double rightOnce = 0.2 * (recall + (1 - recall) * std::min(share, 0.25)) + 0.8 * (8 * share + 1) / 9;
        const double missed = (8 * share + 1) / 10;
        return (4 * rightOnce + missed + 2 * share) / 7;
    };
    const double low = betaQuantile(7.5, 2.5, 0.1);
    const double high = betaQuantile(7.5, 2.5, 0.9);
    QVERIFY2(near(second.low, sectionAt(low)), qPrintable(QString::number(second.low, 'f', 6)));
    QVERIFY2(near(second.high, sectionAt(high)), qPrintable(QString::number(second.high, 'f', 6)));
    QVERIFY(second.low < second.share && second.share < second.high);
    QCOMPARE(first.needed + second.needed + fifth.needed, 3);
}

void TestReadiness::evidenceNeeded()
{
    // Five answered questions per section the exam holds, or all of them where it holds fewer.
    const std::array<int, 6> items = {14, 12, 3, 15, 12, 0};
    const Readiness few =
        readiness(memoriesOf(examTaken(items, {5, 4, 0, 9, 2, 0}, {5, 4, 0, 9, 2, 0}, 0)), examOf(items), Start);
    QCOMPARE(few.sections.size(), size_t(5));
    QCOMPARE(few.needed, 0 + 1 + 3 + 0 + 3);
    QVERIFY(!few.forecast());
    QCOMPARE(few.chance, 0.0);

    const Readiness enough =
        readiness(memoriesOf(examTaken(items, {5, 5, 3, 9, 5, 0}, {5, 5, 3, 9, 5, 0}, 0)), examOf(items), Start);
    QCOMPARE(enough.needed, 0);
    QVERIFY(enough.forecast());

    const Readiness noExam = readiness(memoriesOf(examTaken(Exam, Exam, Exam, 0)), {}, Start);
    QVERIFY(!noExam.forecast());
    QVERIFY(noExam.sections.empty());
}

void TestReadiness::everySectionOfTheExamCounts()
{
    // An exam of one's own holds up to 30 sections: the seventh and eighth count as the first does.
    // Of the last two questions, one is in no exam and one in a section the exam does not have.
    QByteArray sections;
    std::vector<StudyAnswer> answers;
    for (int s = 1; s <= 8; ++s) {
        for (int i = 0; i < 6; ++i) {
            sections.append(char(s));
            answers.push_back({bankQuestion(size_t(sections.size())), s, i < 5, false, at(0)});
        }
    }
    sections.append('\0').append(char(9));
    for (const qsizetype outside : {sections.size() - 1, sections.size()})
        answers.push_back({bankQuestion(size_t(outside)), 1, true, false, at(0)});
    const Readiness r = readiness(memoriesOf(answers), ExamQuestions(sections, 8), Start.addDays(1));
    QCOMPARE(r.examItems, 48);
    QCOMPARE(r.sections.size(), size_t(8));
    int answered = 0;
    for (const SectionReadiness& s : r.sections)
        answered += s.answered;
    QCOMPARE(answered, 48);
    QCOMPARE(r.sections.back().section, 8);
    QCOMPARE(r.sections.back().right, 5);
    QVERIFY(r.forecast());
}

void TestReadiness::oneExamLeavesRoomBothWays_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("all right") << true;
    QTest::newRow("all wrong") << false;
}

void TestReadiness::oneExamLeavesRoomBothWays()
{
    // One exam of every question, all right or all wrong, forecast for the same day: 14 of 14 right
    // tells that the share at first sight is likely between 92 % and 100 %, not that it is certain,
    // and 14 of 14 wrong the mirror image; the questions just answered lean on it.
    QFETCH(bool, right);
    const std::array<int, 6> none{};
    const Readiness r = readiness(memoriesOf(examTaken(Exam, Exam, right ? Exam : none, 0)), examOf(Exam), Start);
    QVERIFY(r.forecast());
    for (const SectionReadiness& s : r.sections) {
        const QString figures =
            QStringLiteral("section %1: %2 (%3 to %4)").arg(s.section).arg(s.share).arg(s.low).arg(s.high);
        QVERIFY2(s.high - s.low > 0.04, qPrintable(figures));
        if (right)
            QVERIFY2(s.low < 0.96 && s.high < 1, qPrintable(figures));
        else
            QVERIFY2(s.low > 0 && s.high > 0.05, qPrintable(figures));
    }
    // The same questions again the same day: passing is all but certain, and failing all but ruled
    // out (the window says "over 99 %" and "under 1 %", never 100 % or 0 %).
    QCOMPARE(r.chance, right ? 1.0 : 0.0);
}

void TestReadiness::stoppingPractiseLowersTheChance()
{
    // Three weeks of practice, all questions each week, most right, then nothing for 60 days.
    std::vector<StudyAnswer> answers;
    for (const auto& [day, right] : std::vector<std::pair<int, std::array<int, 6>>>{
             {0, {10, 9, 9, 11, 9, 9}}, {7, {12, 11, 11, 13, 10, 11}}, {14, {13, 12, 12, 14, 11, 11}}}) {
        const std::vector<StudyAnswer> exam = examTaken(Exam, Exam, right, day);
        answers.insert(answers.end(), exam.begin(), exam.end());
    }
    const std::vector<QuestionMemory> memories = memoriesOf(answers);
    const Readiness then = readiness(memories, examOf(Exam), Start.addDays(14));
    const Readiness later = readiness(memories, examOf(Exam), Start.addDays(74));
    QVERIFY(then.forecast() && later.forecast());
    const QString figures = QStringLiteral("chance %1 then %2, share %3 then %4")
                                .arg(then.chance)
                                .arg(later.chance)
                                .arg(expectedShare(then))
                                .arg(expectedShare(later));
    QVERIFY2(later.chance < then.chance - 0.1, qPrintable(figures));
    for (size_t s = 0; s < then.sections.size(); ++s)
        QVERIFY(later.sections[s].share < then.sections[s].share);
    QVERIFY2(expectedShare(later) < expectedShare(then) - 0.02, qPrintable(figures));
}

void TestReadiness::aDrillMovesItByWhatItWeighs()
{
    // One exam at about the pass mark; ten days later a drill of the ten questions missed in the
    // first two sections, all right now.
    const std::vector<StudyAnswer> exam = examTaken(Exam, Exam, {9, 7, 11, 13, 10, 10}, 0);
    std::vector<StudyAnswer> drilled = exam;
    for (int number : {10, 11, 12, 13, 14, 22, 23, 24, 25, 26})
        drilled.push_back({{QuestionSource::Bank, number}, number <= 14 ? 1 : 2, true, false, at(10)});
    const Readiness before = readiness(memoriesOf(exam), examOf(Exam), Start.addDays(10));
    const Readiness after = readiness(memoriesOf(drilled), examOf(Exam), Start.addDays(10));
    const double moved = expectedShare(after) - expectedShare(before);
    // Ten questions of 78 can move the expected share by at most 10 / 78; they move it by less, as
    // each answered twice still leans on the share.
    QVERIFY2(moved > 0.01 && moved < 10.0 / 78, qPrintable(QString::number(moved)));
    // The other sections move only as the candidate's share over all sections does: ten answers
    // after a miss count in it.
    for (size_t s = 2; s < before.sections.size(); ++s)
        QVERIFY(std::fabs(after.sections[s].share - before.sections[s].share) < 0.01);
    QVERIFY(after.chance > before.chance);
    QVERIFY2(after.chance - before.chance < 0.5,
             qPrintable(QStringLiteral("%1 to %2").arg(before.chance).arg(after.chance)));
}

void TestReadiness::sameAnswersSameForecast()
{
    const std::vector<QuestionMemory> memories = memoriesOf(examTaken(Exam, Exam, {12, 11, 11, 13, 10, 11}, 0));
    const Readiness first = readiness(memories, examOf(Exam), Start.addDays(3));
    const Readiness second = readiness(memories, examOf(Exam), Start.addDays(3));
    QVERIFY(first.forecast());
    QCOMPARE(first.chance, second.chance);
    QCOMPARE(first.low, second.low);
    QCOMPARE(first.high, second.high);
    QVERIFY(first.low <= first.chance && first.chance <= first.high);
    QVERIFY(first.low < first.high);
}

void TestReadiness::forecastStaysAsItWas()
{
    // The figures of one history pinned, so that a faster way to the same forecast keeps them.
    std::vector<StudyAnswer> answers = examTaken(Exam, Exam, {12, 11, 11, 13, 10, 11}, 0);
    const std::vector<StudyAnswer> second = examTaken(Exam, {14, 12, 0, 0, 12, 0}, {13, 12, 0, 0, 10, 0}, 5);
    answers.insert(answers.end(), second.begin(), second.end());
    const Readiness r = readiness(memoriesOf(answers), examOf(Exam), Start.addDays(12));
    QVERIFY(r.forecast());
    // The chance in 40,000ths (200 exams for each of 200 draws), its interval in 200ths.
    QCOMPARE(qRound(r.chance * 40000), 20506);
    QCOMPARE(qRound(r.low * 200), 47);
    QCOMPARE(qRound(r.high * 200), 158);
}

void TestReadiness::largeBankForecastStaysAsItWas()
{
    // A bank far larger than what was answered, each section past the size whose count is worked
    // out exactly: most questions never answered. Pinned as the forecast gave them when it still
    // went through every question of the bank for each draw.
    constexpr std::array<int, 6> Bank = {3000, 2500, 2800, 3500, 2600, 2400};
    std::vector<StudyAnswer> answers = examTaken(Bank, {40, 30, 35, 45, 30, 30}, {35, 25, 30, 38, 26, 25}, 0);
    const std::vector<StudyAnswer> second = examTaken(Bank, {20, 20, 0, 10, 5, 30}, {17, 17, 0, 9, 4, 26}, 4);
    answers.insert(answers.end(), second.begin(), second.end());
    const Readiness r = readiness(memoriesOf(answers), examOf(Bank), Start.addDays(10));
    QVERIFY(r.forecast());
    const QList<int> figures{qRound(r.chance * 40000), qRound(r.low * 200), qRound(r.high * 200)};
    QList<int> shares;
    for (const SectionReadiness& s : r.sections)
        shares << qRound(s.share * 1e6) << qRound(s.low * 1e6) << qRound(s.high * 1e6);
    // The chance in 40,000ths, its interval in 200ths; each section's share and range in millionths.
    QCOMPARE(figures, (QList<int>{9621, 0, 200}));
    QCOMPARE(shares, (QList<int>{863647, 795420, 923769, 825824, 739319, 900819, 851424, 770426, 913656, 842908, 768001,
                                 899701, 851624, 773084, 922908, 744425, 657162, 831050}));
}

void TestReadiness::calibration()
{
    // Simulated candidates, from weak to strong, practise "All Questions" one to four times a few
    // days apart and are forecast for a day from the same day to 60 days later. Each answers a
    // question they have not learnt right with a chance of its own around their ability in its
    // section; an answer right teaches it with a chance of one in five, and a question learnt is
    // right while recalled, as the memory model's recall says, but for a slip, and otherwise only
    // by a guess among three to five answers; a question learnt and then missed must be learnt
    // again. The forecast from their answers is set against the chance that they pass on the day,
    // worked out from what each of them has learnt.
    // How closely a candidate's sections keep to their level.
    constexpr double SectionSpread = 20;
    constexpr int Levels = 40;
    constexpr int CandidatesPerLevel = 4;
    constexpr double Slip = 0.03;
    constexpr double Teaches = 0.2;
    constexpr int Bands = 4;
    const ExamQuestions exam = examOf(Exam);
    const size_t examSize = size_t(exam.size());
    const auto sectionOf = [&](size_t q) { return exam.sectionOf(bankQuestion(q + 1)); };
    const int least = [] {
        int n = 0;
        while (!passes(examScore(n, 78)))
            ++n;
        return n;
    }();
    std::array<double, Bands> forecasts{};
    std::array<double, Bands> truths{};
    std::mt19937_64 random(7);
    const auto chance = [&](double p) { return std::bernoulli_distribution(std::clamp(p, 0.0, 1.0))(random); };
    for (int level = 0; level < Levels; ++level) {
        const double ability = 0.5 + 0.48 * level / (Levels - 1);
        const int band = level * Bands / Levels;
        for (int c = 0; c < CandidatesPerLevel; ++c) {
            // The candidate's own ability in each section, around their level, and the chance of each
            // question around that.
            const auto around = [&](double mean, double weight) {
                std::gamma_distribution<double> a(weight * mean), b(weight * (1 - mean));
                const double x = a(random), y = b(random);
                return x / (x + y);
            };
            std::array<double, 6> sections{};
            for (double& s : sections)
                s = around(ability, SectionSpread);
            std::vector<double> unlearnt(examSize);
            std::vector<double> guess(examSize);
            for (size_t q = 0; q < examSize; ++q) {
                unlearnt[q] = around(std::clamp(sections[size_t(sectionOf(q) - 1)], 0.02, 0.98), QuestionSpread);
                guess[q] = 1.0 / (3 + q % 3);
            }
            std::vector<bool> learnt(examSize, false);
            std::vector<std::optional<MemoryState>> memory(examSize);
            std::vector<int> lastDay(examSize, 0);
            const auto recalled = [&](size_t q, int d) { return retrievability(d - lastDay[q], memory[q]->stability); };
            std::vector<StudyAnswer> answers;
            const int exams = 1 + int(random() % 4);
            int day = 0;
            for (int e = 0; e < exams; ++e) {
                if (e > 0)
                    day += 1 + int(random() % 10);
                for (size_t q = 0; q < examSize; ++q) {
                    const bool right = learnt[q] ? (chance(recalled(q, day)) ? chance(1 - Slip) : chance(guess[q]))
                                                 : chance(unlearnt[q]);
                    const Rating rating = right ? Rating::Good : Rating::Again;
                    memory[q] = memory[q] ? nextMemory(*memory[q], day - lastDay[q], rating) : firstMemory(rating);
                    learnt[q] = right && (learnt[q] || chance(Teaches));
                    lastDay[q] = day;
                    answers.push_back({bankQuestion(q + 1), sectionOf(q), right, false, at(day)});
                }
            }
            const int examDay = day + std::array<int, 4>{0, 7, 30, 60}[random() % 4];
            const Readiness r = readiness(memoriesOf(answers), exam, Start.addDays(examDay));
            QVERIFY(r.forecast());
            std::vector<double> onTheDay;
            for (size_t q = 0; q < examSize; ++q) {
                if (!learnt[q]) {
                    onTheDay.push_back(unlearnt[q]);
                    continue;
                }
                const double recall = recalled(q, examDay);
                onTheDay.push_back(recall * (1 - Slip) + (1 - recall) * guess[q]);
            }
            forecasts[size_t(band)] += r.chance;
            truths[size_t(band)] += atLeast(onTheDay, least);
        }
    }
    constexpr double BandCandidates = double(Levels / Bands * CandidatesPerLevel);
    const double forecast = std::accumulate(forecasts.begin(), forecasts.end(), 0.0) / (Bands * BandCandidates);
    const double truth = std::accumulate(truths.begin(), truths.end(), 0.0) / (Bands * BandCandidates);
    QString figures = QStringLiteral("overall: forecast %1, pass chance %2").arg(forecast).arg(truth);
    for (int band = 0; band < Bands; ++band)
        figures += QStringLiteral("; band %1: %2, %3")
                       .arg(band)
                       .arg(forecasts[size_t(band)] / BandCandidates)
                       .arg(truths[size_t(band)] / BandCandidates);
    qInfo("%s", qPrintable(figures));
    QVERIFY2(std::fabs(forecast - truth) < 0.05, qPrintable(figures));
    for (int band = 0; band < Bands; ++band)
        QVERIFY2(std::fabs(forecasts[size_t(band)] - truths[size_t(band)]) / BandCandidates < 0.05,
                 qPrintable(figures));
}

QTEST_APPLESS_MAIN(TestReadiness)
#include "tst_readiness.moc"
