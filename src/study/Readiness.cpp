#include "study/Readiness.h"

#include "store/ExamScore.h"
#include "store/VectorState.h"
#include "study/NormalCurve.h"
#include "study/ShareInterval.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <variant>

namespace {

// Any fixed number: the forecast must not change from one opening of the window to the next.
constexpr std::mt19937_64::result_type Seed = 20260410;

double betaDraw(std::mt19937_64& random, double a, double b)
{
    const double x = std::gamma_distribution<double>(a)(random);
    const double y = std::gamma_distribution<double>(b)(random);
    return x / (x + y);
}

// How many right answers a section's questions get, as a distribution over the counts: the exact
// sum of their chances up to ExactItems questions, beyond it the normal curve of the same mean and
// spread, which by then is as good and costs a fraction.
constexpr size_t ExactItems = 500;

struct CountShares {
    int first = 0;              // the count the shares start at
    std::vector<double> shares; // of first, first + 1, ...
};

// How many of the questions are right, worked out exactly from each one's chance.
CountShares exactShares(const std::vector<double>& chances)
{
    // Counts whose share is below this are left out at either end.
    constexpr double Negligible = 1e-16;
    CountShares result;
    std::vector<double>& s = result.shares;
    s.assign(1, 1.0);
    s.reserve(chances.size() + 1);
    for (const double p : chances) {
        s.push_back(0);
        for (size_t k = s.size() - 1; k > 0; --k)
            s[k] = s[k] * (1 - p) + s[k - 1] * p;
        s[0] *= 1 - p;
        while (s.size() > 1 && s.back() < Negligible)
            s.pop_back();
        while (s.size() > 1 && s.front() < Negligible) {
            s.erase(s.begin());
            ++result.first;
        }
    }
    return result;
}

// A count drawn by inversion from its distribution, with a guide into the cumulative shares so
// that each draw takes a step or two rather than a search.
class CountDraw {
public:
    explicit CountDraw(const CountShares& counts) : first_(counts.first)
    {
        cumulative_ = counts.shares;
        double sum = 0;
        for (double& c : cumulative_)
            c = sum += c;
        for (double& c : cumulative_)
            c /= sum;
        // Where the search starts for a number in each of as many equal slices of [0, 1).
        guide_.resize(cumulative_.size());
        size_t at = 0;
        for (size_t slice = 0; slice < guide_.size(); ++slice) {
            const double from = double(slice) / double(guide_.size());
            while (at + 1 < cumulative_.size() && cumulative_[at] < from)
                ++at;
            guide_[slice] = at;
        }
    }

    // The first count whose cumulative share reaches `uniform` (the last where rounding left them
    // all short of it). Stepping back first keeps it exact where rounding put `uniform` in the
    // slice after its own.
    int operator()(double uniform) const
    {
        size_t at = guide_[std::min(size_t(uniform * double(guide_.size())), guide_.size() - 1)];
        while (at > 0 && cumulative_[at - 1] >= uniform)
            --at;
        while (at + 1 < cumulative_.size() && cumulative_[at] < uniform)
            ++at;
        return first_ + int(at);
    }

private:
    int first_ = 0;
    std::vector<double> cumulative_;
    std::vector<size_t> guide_;
};

// A count drawn by inversion from the normal curve of the chances' sum (mean) and the sum of
// p (1 - p) (variance) over n questions, cut at 9 spreads either side and at 0 and n: the count k
// takes the curve from k - 0.5 to k + 0.5. The uniform number is placed on the curve and turned back
// into the count whose stretch holds it, so that no draw builds the curve count by count.
class NormalCountDraw {
public:
    NormalCountDraw(double mean, double variance, int n)
        : mean_(mean), spread_(std::sqrt(std::max(variance, 1e-12))),
          first_(std::clamp(std::floor(mean - 9 * spread_), 0.0, double(n))),
          last_(std::clamp(std::ceil(mean + 9 * spread_), 0.0, double(n))),
          below_(normalDistribution((first_ - 0.5 - mean) / spread_)),
          within_(normalDistribution((last_ + 0.5 - mean) / spread_) - below_)
    {
    }

    // The first count whose share of the curve up to its upper boundary reaches `uniform`.
    int operator()(double uniform) const
    {
        const double boundary = mean_ + spread_ * normalQuantile(below_ + uniform * within_);
        return int(std::clamp(std::ceil(boundary - 0.5), first_, last_));
    }

private:
    double mean_;
    double spread_;
    double first_; // the counts drawn, as whole numbers
    double last_;
    double below_;  // the curve below the first count
    double within_; // and from there to the last
};

// A section's count of right answers, drawn from one uniform number in [0, 1).
using SectionScore = std::variant<CountDraw, NormalCountDraw>;

// What the forecast knows of one question of the exam.
struct QuestionState {
    int answers = 0; // that count
    int rightAnswers = 0;
    double learnt = 0; // the chance its answers right in a row have made it a lasting memory
    double recall = 0; // predicted for the day
};

// The question's chance on the day, given the share at first sight of its section.
double questionChance(const QuestionState& q, double firstSight)
{
    if (q.answers == 0)
        return firstSight;
    const double luck = std::min(GuessChance, firstSight);
    const double unlearnt = (QuestionSpread * firstSight + q.rightAnswers) / (QuestionSpread + q.answers);
    return q.learnt * (q.recall + (1 - q.recall) * luck) + (1 - q.learnt) * unlearnt;
}

// One section's questions as the forecast goes through them: those answered, and the count of those
// never answered, whose chance is the share at first sight itself, so that a bank of 100,000
// questions answered in a few hundred costs the draws a few hundred questions, not every one.
class SectionQuestions {
public:
    explicit SectionQuestions(int items) : items_(items) {}

    void addAnswered(const QuestionState& q) { answered_.push_back(q); }

    // Counted exactly, question by question, rather than by the normal curve.
    bool exact() const { return size_t(items_) <= ExactItems; }

    // Each chance; only where it counts exactly.
    void chances(double firstSight, std::vector<double>& out) const
    {
        out.clear();
        for (const QuestionState& q : answered_)
            out.push_back(questionChance(q, firstSight));
        out.insert(out.end(), size_t(unanswered()), firstSight);
    }

    // The section's expected count of right answers, and its variance.
    std::pair<double, double> sum(double firstSight) const
    {
        double mean = 0;
        double variance = 0;
        for (const QuestionState& q : answered_) {
            const double p = questionChance(q, firstSight);
            mean += p;
            variance += p * (1 - p);
        }
        mean += unanswered() * firstSight;
        variance += unanswered() * firstSight * (1 - firstSight);
        return {mean, variance};
    }

    int items() const { return items_; }

private:
    int unanswered() const { return items_ - int(answered_.size()); }

    int items_;
    std::vector<QuestionState> answered_;
};

// The forecast's draws: for each, the pass chance and each section's average chance.
struct Draws {
    std::vector<double> chances;
    std::vector<std::vector<double>> sectionShares; // by section, in draw order
};

Draws simulate(const std::vector<SectionReadiness>& sections, const std::vector<SectionQuestions>& questions,
               int examItems, int shares, int examsPerShares)
{
    // Arithmetic all through, over thousands of simulated exams.
    clearUpperVectorState();
    std::mt19937_64 random(Seed);
    // 53 random bits as a double in [0, 1).
    const auto uniform = [&random] { return double(random() >> 11) * 0x1.0p-53; };
    Draws draws;
    draws.chances.reserve(size_t(shares));
    draws.sectionShares.resize(sections.size());
    std::vector<double> firstSight(sections.size());
    std::vector<double> chances;
    std::vector<SectionScore> sectionScores;
    for (int draw = 0; draw < shares; ++draw) {
        for (size_t s = 0; s < sections.size(); ++s) {
            const SectionReadiness& r = sections[s];
            firstSight[s] = betaDraw(random, r.priorRight + r.freshRight, r.priorWrong + r.freshAnswers - r.freshRight);
        }
        sectionScores.clear();
        for (size_t s = 0; s < sections.size(); ++s) {
            const SectionQuestions& q = questions[s];
            if (q.exact()) {
                q.chances(firstSight[s], chances);
                double sum = 0;
                for (const double c : chances)
                    sum += c;
                draws.sectionShares[s].push_back(chances.empty() ? 0 : sum / double(chances.size()));
                sectionScores.emplace_back(CountDraw(exactShares(chances)));
            } else {
                const auto [mean, variance] = q.sum(firstSight[s]);
                draws.sectionShares[s].push_back(mean / q.items());
                sectionScores.emplace_back(NormalCountDraw(mean, variance, q.items()));
            }
        }
        int passed = 0;
        for (int exam = 0; exam < examsPerShares; ++exam) {
            int correct = 0;
            for (const SectionScore& score : sectionScores) {
                const double u = uniform();
                correct += std::visit([u](const auto& draw) { return draw(u); }, score);
            }
            if (passes(examScore(correct, examItems)))
                ++passed;
        }
        draws.chances.push_back(double(passed) / examsPerShares);
    }
    return draws;
}

// The mean of the values and the range that holds IntervalCertainty of them.
struct Spread {
    double mean = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> values)
{
    Spread s;
    for (const double v : values)
        s.mean += v;
    s.mean /= double(values.size());
    std::sort(values.begin(), values.end());
    const double tail = (1 - IntervalCertainty) / 2;
    const auto rank = [&](double p) { return values[size_t(p * double(values.size() - 1) + 0.5)]; };
    s.low = rank(tail);
    s.high = rank(1 - tail);
    return s;
}

} // namespace

Readiness readiness(const std::vector<QuestionMemory>& memories, const ExamQuestions& exam, const QDate& day,
                    int shares, int examsPerShares)
{
    Readiness result;
    result.day = day;
    // Where each section of the exam stands in the forecast's list, for those it holds.
    std::vector<size_t> place(size_t(exam.sectionCount()) + 1, 0);
    for (int section = 1; section <= exam.sectionCount(); ++section) {
        if (exam.items(section) == 0)
            continue;
        place[size_t(section)] = result.sections.size();
        SectionReadiness s;
        s.section = section;
        s.items = exam.items(section);
        result.sections.push_back(s);
        result.examItems += s.items;
    }

    // Each question answered goes straight to its section, which keeps only what its draws need.
    std::vector<SectionQuestions> bySection;
    bySection.reserve(result.sections.size());
    for (const SectionReadiness& s : result.sections)
        bySection.emplace_back(s.items);
    for (const QuestionMemory& memory : memories) {
        const int section = exam.sectionOf(memory.question);
        if (section == 0)
            continue;
        QuestionState state;
        state.answers = memory.answers;
        state.rightAnswers = memory.rightAnswers;
        state.learnt = 1 - std::pow(1 - TeachChance, memory.rightInARow);
        state.recall =
            retrievability(double(std::max<qint64>(0, memory.lastAnswered.daysTo(day))), memory.memory.stability);
        bySection[place[size_t(section)]].addAnswered(state);
        SectionReadiness& s = result.sections[place[size_t(section)]];
        ++s.answered;
        s.right += memory.lastCorrect ? 1 : 0;
        s.freshAnswers += memory.freshAnswers;
        s.freshRight += memory.freshRight;
    }

    int allRight = 0;
    int allAnswers = 0;
    for (const SectionReadiness& s : result.sections) {
        allRight += s.freshRight;
        allAnswers += s.freshAnswers;
    }
    // Laplace's rule keeps the overall share inside (0, 1).
    const double overall = (allRight + 1.0) / (allAnswers + 2.0);
    for (SectionReadiness& s : result.sections) {
        s.priorRight = FloorAnswers + PriorAnswers * overall;
        s.priorWrong = FloorAnswers + PriorAnswers * (1 - overall);
        s.needed = std::max(0, std::min(LeastAnswersPerSection, s.items) - s.answered);
        result.needed += s.needed;
    }
    if (result.examItems == 0)
        return result;

    const Draws draws = simulate(result.sections, bySection, result.examItems, shares, examsPerShares);
    // A section's share rises with its share at first sight, so its range is the shares at that
    // one's quantiles, worked out exactly rather than read off the draws.
    const double tail = (1 - IntervalCertainty) / 2;
    for (size_t s = 0; s < result.sections.size(); ++s) {
        SectionReadiness& r = result.sections[s];
        const double a = r.priorRight + r.freshRight;
        const double b = r.priorWrong + r.freshAnswers - r.freshRight;
        const auto shareAt = [&](double firstSight) { return bySection[s].sum(firstSight).first / r.items; };
        r.share = spreadOf(draws.sectionShares[s]).mean;
        r.low = shareAt(betaQuantile(a, b, tail));
        r.high = shareAt(betaQuantile(a, b, 1 - tail));
    }
    if (!result.forecast())
        return result;
    const Spread chance = spreadOf(draws.chances);
    result.chance = chance.mean;
    result.low = chance.low;
    result.high = chance.high;
    return result;
}
