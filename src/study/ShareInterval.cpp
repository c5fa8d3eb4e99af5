#include "study/ShareInterval.h"

#include <cmath>

namespace {

// The continued fraction of the incomplete beta function (modified Lentz), which converges fast
// for x below (a + 1) / (a + b + 2).
double betaFraction(double a, double b, double x)
{
    constexpr int MostSteps = 1000;
    constexpr double Precision = 1e-14;
    constexpr double Tiny = 1e-300;
    const auto awayFromZero = [](double v) { return std::fabs(v) < Tiny ? Tiny : v; };
    double c = 1;
    double d = 1 / awayFromZero(1 - (a + b) * x / (a + 1));
    double fraction = d;
    // One term of the fraction; gives the factor it changed the value by.
    const auto step = [&](double term) {
        d = 1 / awayFromZero(1 + term * d);
        c = awayFromZero(1 + term / c);
        fraction *= d * c;
        return d * c;
    };
    for (int m = 1; m <= MostSteps; ++m) {
        step(m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)));
        if (std::fabs(step(-(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))) - 1) < Precision)
            break;
    }
    return fraction;
}

} // namespace

double betaDistribution(double a, double b, double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1) / (a + b + 2))
        return front * betaFraction(a, b, x) / a;
    return 1 - front * betaFraction(b, a, 1 - x) / b;
}

double betaQuantile(double a, double b, double p)
{
    // Bisection: the distribution rises monotonically, and 60 halvings leave less than 1e-18.
    double low = 0;
    double high = 1;
    for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2;
        if (betaDistribution(a, b, middle) < p)
            low = middle;
        else
            high = middle;
    }
    return (low + high) / 2;
}
