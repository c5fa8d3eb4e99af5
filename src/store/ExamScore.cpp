#include "store/ExamScore.h"

double examScore(int correct, int items)
{
    return double(ScoreScale) * correct / items;
}

bool passes(double score)
{
    return score >= RequiredScore;
}
