/*
 * Reads the current exam's scale and pass mark at every call; on TSA-410's scale of 1000, 45 right
 * of 50 scores 900.0.
 */
#include "store/ExamScore.h"

#include "store/CurrentExam.h"

int scoreScale()
{
    return currentExam().definition.scaleTop;
}

int requiredScore()
{
    return currentExam().definition.requiredScore;
}

double examScore(int correct, int items)
{
    return double(scoreScale()) * correct / items;
}

bool passes(double score)
{
    return score >= requiredScore();
}
