#include "study/Memory.h"

#include "platform/VectorState.h"

#include <algorithm>
#include <cmath>

namespace {

const std::array<double, 21>& w = MemoryWeights;

const double Decay = -w[20];
const double Factor = std::pow(0.9, 1 / Decay) - 1;

constexpr qint64 MillisecondsPerDay = 24 * 60 * 60 * 1000;

// FSRS keeps the state in these bounds.
constexpr double LeastStability = 0.001;
constexpr double MostStability = 36500;

double boundedStability(double stability)
{
    return std::clamp(stability, LeastStability, MostStability);
}

double boundedDifficulty(double difficulty)
{
    return std::clamp(difficulty, 1.0, 10.0);
}

// Unbounded: the mean reversion aims at the first difficulty of an Easy answer as it is.
double initialDifficulty(int grade)
{
    return w[4] - std::exp(w[5] * (grade - 1)) + 1;
}

// The terms that depend on the weights alone, worked out once: a history of 100,000 answers replays
// each of them.
const double EasyDifficulty = initialDifficulty(4);
const double SameDayGood = std::exp(w[17] * w[18]);
const double SameDayAgain = std::exp(w[17] * (-2 + w[18]));
const double RecallGrowth = std::exp(w[8]);

double sameDayStability(const MemoryState& m, Rating rating)
{
    double growth = (rating == Rating::Good ? SameDayGood : SameDayAgain) * std::pow(m.stability, -w[19]);
    if (rating == Rating::Good)
        growth = std::max(growth, 1.0);
    return m.stability * growth;
}

double recalledStability(const MemoryState& m, double recall)
{
    return m.stability * (1 + RecallGrowth * (11 - m.difficulty) * std::pow(m.stability, -w[9]) *
                                  (std::exp(w[10] * (1 - recall)) - 1));
}

double forgottenStability(const MemoryState& m, double recall)
{
    const double longTerm = w[11] * std::pow(m.difficulty, -w[12]) * (std::pow(m.stability + 1, w[13]) - 1) *
                            std::exp(w[14] * (1 - recall));
    // At most S / e^(w17 w18): a lapse always lowers the stability.
    return std::min(longTerm, m.stability / SameDayGood);
}

double nextDifficulty(double difficulty, Rating rating)
{
    const double change = -w[6] * (int(rating) - 3);
    const double damped = difficulty + change * (10 - difficulty) / 9;
    return boundedDifficulty(w[7] * EasyDifficulty + (1 - w[7]) * damped);
}

} // namespace

double retrievability(double days, double stability)
{
    return std::pow(1 + Factor * days / stability, Decay);
}

MemoryState firstMemory(Rating rating)
{
    const int grade = int(rating);
    return {boundedStability(w[grade - 1]), boundedDifficulty(initialDifficulty(grade))};
}

MemoryState nextMemory(const MemoryState& memory, int days, Rating rating)
{
    double stability = 0;
    if (days <= 0) {
        stability = sameDayStability(memory, rating);
    } else {
        const double recall = retrievability(days, memory.stability);
        stability = rating == Rating::Good ? recalledStability(memory, recall) : forgottenStability(memory, recall);
    }
    return {boundedStability(stability), nextDifficulty(memory.difficulty, rating)};
}

std::vector<QuestionMemory> questionMemories(const std::vector<StudyAnswer>& answers)
{
    // Arithmetic all through, over every answer.
    clearUpperVectorState();
    // Sorted on plain numbers made from the date and time as the history keeps them, on the clock
    // of the day: converting 100,000 date-times to one time scale would cost more than the rest.
    // Each answer is carried whole, so that the replay reads them one after the other.
    struct Replayed {
        QuestionKey question;
        qint64 moment;
        qint64 day;
        int section;
        bool correct;
    };
    std::vector<Replayed> order;
    order.reserve(answers.size());
    for (const StudyAnswer& a : answers) {
        if (a.keyShown)
            continue;
        const qint64 day = a.gradedAt.date().toJulianDay();
        order.push_back({a.question, day * MillisecondsPerDay + a.gradedAt.time().msecsSinceStartOfDay(), day,
                         a.section, a.correct});
    }
    // Answers graded at the same moment keep the order they were given in.
    std::stable_sort(order.begin(), order.end(), [](const Replayed& a, const Replayed& b) {
        return std::tie(a.question, a.moment) < std::tie(b.question, b.moment);
    });
    std::vector<QuestionMemory> memories;
    qint64 lastAnswered = 0;
    for (const Replayed& r : order) {
        const Rating rating = r.correct ? Rating::Good : Rating::Again;
        if (memories.empty() || !(memories.back().question == r.question)) {
            memories.push_back({r.question, r.section, firstMemory(rating), QDate::fromJulianDay(r.day), r.correct});
        } else {
            QuestionMemory& m = memories.back();
            m.memory = nextMemory(m.memory, int(r.day - lastAnswered), rating);
            m.section = r.section;
            m.lastAnswered = QDate::fromJulianDay(r.day);
            m.lastCorrect = r.correct;
        }
        lastAnswered = r.day;
    }
    return memories;
}
