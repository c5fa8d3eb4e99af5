/*
 * Draws random question orders. A partial shuffle picks count distinct candidates, a clock-seeded
 * generator drives it, and a filter keeps the candidates found in a wanted list.
 */
#include "exam/SetDrawing.h"

#include <algorithm>
#include <chrono>

std::vector<int> drawOrder(std::vector<int> candidates, int count, std::mt19937& random)
{
    const int n = int(candidates.size());
    // A negative count draws none, and one above the pool size draws the whole pool.
    count = std::clamp(count, 0, n);
    for (int i = 0; i < count; ++i) {
        std::uniform_int_distribution<int> pick(i, n - 1);
        std::swap(candidates[i], candidates[pick(random)]);
    }
    candidates.resize(count);
    return candidates;
}

std::mt19937 clockSeededGenerator()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Both 32-bit halves of the tick count go into the seed.
    std::seed_seq seed{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
    return std::mt19937(seed);
}

std::vector<int> keptCandidates(const std::vector<int>& candidates, const std::vector<int>& wanted)
{
    // Sorted once, so each candidate costs one binary search instead of a scan of the wanted list.
    std::vector<int> sortedWanted = wanted;
    std::sort(sortedWanted.begin(), sortedWanted.end());
    std::vector<int> kept;
    for (int c : candidates)
        if (std::binary_search(sortedWanted.begin(), sortedWanted.end(), c))
            kept.push_back(c);
    return kept;
}
