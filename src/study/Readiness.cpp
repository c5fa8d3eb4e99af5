#include "study/Readiness.h"

#include "store/ExamScore.h"
#include "store/VectorState.h"
#include "study/ShareInterval.h"

#include <algorithm>
#include <random>

namespace {

// Any fixed number: the forecast must not change from one opening of the window to the next.
constexpr std::mt19937_64::result_type Seed = 20260410;

double betaDraw(std::mt19937_64& random, double a, double b)
{
    const double x = std::gamma_distribution<double>(a)(random);
    const double y = std::gamma_distribution<double>(b)(random);
    return x / (x + y);
}

// A section's count right out of n items at share p, drawn by inversion: the cumulative binomial
// distribution over the counts where it is not negligible. Built once for each draw of the shares
// and used for all its exams, it costs less than a binomial sampler drawing each count afresh.
class CountDraw {
public:
    CountDraw(int n, double p)
    {
        if (p <= 0 || p >= 1) {
            first_ = p <= 0 ? 0 : n;
            cumulative_ = {1.0};
            guide_ = {0};
            return;
        }
        // Outward from the most likely count by the ratio of neighbouring terms, which needs no
        // factorials and cannot underflow before the terms stop mattering.
        constexpr double Negligible = 1e-16;
        const int mode = std::clamp(int((n + 1) * p), 0, n);
        std::vector<double> below;
        double weight = 1;
        for (int k = mode; k > 0 && weight >= Negligible; --k) {
            weight *= k / double(n - k + 1) * (1 - p) / p;
            below.push_back(weight);
        }
        first_ = mode - int(below.size());
        cumulative_.assign(below.rbegin(), below.rend());
        cumulative_.push_back(1);
        weight = 1;
        for (int k = mode; k < n && weight >= Negligible; ++k) {
            weight *= double(n - k) / (k + 1) * p / (1 - p);
            cumulative_.push_back(weight);
        }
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
    // all short of it): the binary search's answer, found from the guide in a step or two. Stepping
    // back first keeps it exact where rounding put `uniform` in the slice after its own.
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

// The pass chance for each draw of the shares, in draw order.
std::vector<double> simulatedChances(const std::vector<SectionReadiness>& sections, int examItems)
{
    // Arithmetic all through, over 40,000 simulated exams.
    clearUpperVectorState();
    std::mt19937_64 random(Seed);
    // 53 random bits as a double in [0, 1).
    const auto uniform = [&random] { return double(random() >> 11) * 0x1.0p-53; };
    std::vector<double> chances;
    chances.reserve(SimulatedShares);
    std::vector<CountDraw> sectionScores;
    for (int draw = 0; draw < SimulatedShares; ++draw) {
        sectionScores.clear();
        for (const SectionReadiness& s : sections)
            sectionScores.emplace_back(s.items,
                                       betaDraw(random, s.priorRight + s.right, s.priorWrong + s.answered - s.right));
        int passed = 0;
        for (int exam = 0; exam < SimulatedExamsPerShares; ++exam) {
            int correct = 0;
            for (const CountDraw& score : sectionScores)
                correct += score(uniform());
            if (passes(examScore(correct, examItems)))
                ++passed;
        }
        chances.push_back(double(passed) / SimulatedExamsPerShares);
    }
    return chances;
}

} // namespace

Readiness readiness(const std::vector<QuestionMemory>& memories, const std::array<int, 6>& itemsPerSection)
{
    Readiness result;
    for (int section = 1; section <= int(itemsPerSection.size()); ++section) {
        const int items = itemsPerSection[section - 1];
        if (items <= 0)
            continue;
        SectionReadiness s;
        s.section = section;
        s.items = items;
        result.sections.push_back(s);
        result.examItems += items;
    }
    for (const QuestionMemory& m : memories) {
        const auto s = std::find_if(result.sections.begin(), result.sections.end(),
                                    [&](const SectionReadiness& r) { return r.section == m.section; });
        if (s == result.sections.end())
            continue;
        ++s->answered;
        if (m.lastCorrect)
            ++s->right;
    }
    const double tail = (1 - IntervalCertainty) / 2;
    int allRight = 0;
    int allAnswered = 0;
    for (const SectionReadiness& s : result.sections) {
        allRight += s.right;
        allAnswered += s.answered;
    }
    // Laplace's rule keeps the overall share inside (0, 1), so both prior counts are above 0.
    const double overall = (allRight + 1.0) / (allAnswered + 2.0);
    for (SectionReadiness& s : result.sections) {
        s.priorRight = PriorAnswers * overall;
        s.priorWrong = PriorAnswers * (1 - overall);
        const double a = s.priorRight + s.right;
        const double b = s.priorWrong + s.answered - s.right;
        s.share = a / (a + b);
        s.low = betaQuantile(a, b, tail);
        s.high = betaQuantile(a, b, 1 - tail);
        s.needed = std::max(0, std::min(LeastAnswersPerSection, s.items) - s.answered);
        result.needed += s.needed;
    }
    if (!result.forecast())
        return result;

    std::vector<double> chances = simulatedChances(result.sections, result.examItems);
    double sum = 0;
    for (const double c : chances)
        sum += c;
    result.chance = sum / double(chances.size());
    std::sort(chances.begin(), chances.end());
    const auto rank = [&](double p) { return chances[size_t(p * double(chances.size() - 1) + 0.5)]; };
    result.low = rank(tail);
    result.high = rank(1 - tail);
    return result;
}
