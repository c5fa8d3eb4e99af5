#include "study/Memory.h"

#include "store/VectorState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace {

const std::array<double, 21>& w = MemoryWeights;

const double Decay = -w[20];
const double Factor = std::pow(0.9, 1 / Decay) - 1;

constexpr qint64 MillisecondsPerDay = 24 * 60 * 60 * 1000;

// A moment on the clock of the day, as the history keeps it.
qint64 momentOf(const QDateTime& at)
{
    return at.date().toJulianDay() * MillisecondsPerDay + at.time().msecsSinceStartOfDay();
}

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

// An answer as the replay takes it, carried whole so that the replay reads them one after the
// other. Its moment is a plain number made from the date and time as the history keeps them, on
// the clock of the day: converting 100,000 date-times to one time scale would cost more than the rest.
struct Replayed {
    QuestionKey question;
    qint64 moment;
    qint64 day;
    int section;
    bool correct;
};

// The answers to replay (not those given after the key was shown) in question order, each
// question's by moment, answers graded at the same moment in the order given: the order of a
// stable sort of them all, at less cost. Each question's answers are placed together by a counting
// sort, and sorted by moment only where they were not given in that order.
std::vector<Replayed> replayOrder(const std::vector<StudyAnswer>& answers)
{
    std::vector<Replayed> given;
    given.reserve(answers.size());
    // Each question numbered as it first comes, and each answer's question by that number.
    std::unordered_map<QuestionKey, size_t, QuestionKeyHash> numbers;
    std::vector<QuestionKey> questions;
    std::vector<size_t> numberOf;
    numberOf.reserve(answers.size());
    for (const StudyAnswer& a : answers) {
        if (a.keyShown)
            continue;
        given.push_back({a.question, momentOf(a.gradedAt), a.gradedAt.date().toJulianDay(), a.section, a.correct});
        const auto [number, added] = numbers.try_emplace(a.question, questions.size());
        if (added)
            questions.push_back(a.question);
        numberOf.push_back(number->second);
    }
    std::vector<size_t> byQuestion(questions.size());
    std::iota(byQuestion.begin(), byQuestion.end(), size_t(0));
    std::sort(byQuestion.begin(), byQuestion.end(), [&](size_t a, size_t b) { return questions[a] < questions[b]; });
    std::vector<size_t> placeOf(questions.size());
    for (size_t place = 0; place < byQuestion.size(); ++place)
        placeOf[byQuestion[place]] = place;
    std::vector<size_t> start(questions.size() + 1, 0);
    for (const size_t number : numberOf)
        ++start[placeOf[number] + 1];
    for (size_t place = 0; place < questions.size(); ++place)
        start[place + 1] += start[place];
    std::vector<Replayed> order(given.size());
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < given.size(); ++i)
        order[next[placeOf[numberOf[i]]]++] = given[i];
    const auto earlier = [](const Replayed& a, const Replayed& b) { return a.moment < b.moment; };
    for (size_t place = 0; place < questions.size(); ++place) {
        const auto first = order.begin() + qsizetype(start[place]), last = order.begin() + qsizetype(start[place + 1]);
        if (!std::is_sorted(first, last, earlier))
            std::stable_sort(first, last, earlier);
    }
    return order;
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

namespace {

// The replay: one list of memories for each cut (answers at or before it) and a last one of all.
std::vector<std::vector<QuestionMemory>> replay(const std::vector<StudyAnswer>& answers, const std::vector<qint64>& cuts)
{
    // Arithmetic all through, over every answer.
    clearUpperVectorState();
    const std::vector<Replayed> order = replayOrder(answers);
    std::vector<std::vector<QuestionMemory>> lists(cuts.size() + 1);
    std::vector<QuestionMemory>& memories = lists.back();
    // The cuts the question on hand has been written into.
    size_t cutsDone = 0;
    const auto closeCuts = [&](qint64 before) {
        while (cutsDone < cuts.size() && cuts[cutsDone] < before) {
            if (!memories.empty())
                lists[cutsDone].push_back(memories.back());
            ++cutsDone;
        }
    };
    qint64 lastAnswered = 0;
    for (const Replayed& r : order) {
        const Rating rating = r.correct ? Rating::Good : Rating::Again;
        if (memories.empty() || !(memories.back().question == r.question)) {
            closeCuts(std::numeric_limits<qint64>::max());
            cutsDone = 0;
            while (cutsDone < cuts.size() && cuts[cutsDone] < r.moment)
                ++cutsDone;
            const int right = r.correct ? 1 : 0;
            memories.push_back(
                {r.question, r.section, firstMemory(rating), QDate::fromJulianDay(r.day), r.correct, 1, right, right, 1, right});
        } else {
            closeCuts(r.moment);
            QuestionMemory& m = memories.back();
            m.memory = nextMemory(m.memory, int(r.day - lastAnswered), rating);
            m.section = r.section;
            m.lastAnswered = QDate::fromJulianDay(r.day);
            if (!m.lastCorrect) {
                ++m.freshAnswers;
                m.freshRight += r.correct ? 1 : 0;
            }
            m.lastCorrect = r.correct;
            ++m.answers;
            m.rightAnswers += r.correct ? 1 : 0;
            m.rightInARow = r.correct ? m.rightInARow + 1 : 0;
        }
        lastAnswered = r.day;
    }
    closeCuts(std::numeric_limits<qint64>::max());
    return lists;
}

} // namespace

std::vector<QuestionMemory> questionMemories(const std::vector<StudyAnswer>& answers)
{
    return std::move(replay(answers, {}).back());
}

std::vector<std::vector<QuestionMemory>> questionMemoriesAt(const std::vector<StudyAnswer>& answers,
                                                            const std::vector<QDateTime>& moments)
{
    std::vector<qint64> cuts;
    cuts.reserve(moments.size());
    for (const QDateTime& at : moments)
        cuts.push_back(momentOf(at));
    return replay(answers, cuts);
}
